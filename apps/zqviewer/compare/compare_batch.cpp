// The batch comparison: the file comparison run to its end, its ranges printed as they come.
#include "compare/compare_batch.h"

#include "compare/change_marks.h"
#include "compare/file_compare.h"
#include "output.h"
#include "stream.h"
#include "zqview.h"

#include <algorithm>
#include <memory>

namespace {

// The hex view's record length, and also the unit in which ranges are turned into rows.
constexpr unsigned kRowBytes = 16;
constexpr unsigned long long kRowsARange = 8; // more are counted, not shown

// The rows of both files around each range, laid out by the hex view itself.
class RowPrinter {
  public:
    // Sets up a hex view that is used only to lay out lines. It is given the address of s_,
    // through which Line later passes each row's offset.
    RowPrinter(const std::string& first, const std::string& second, int64_t shift)
        : first_(first), second_(second), shift_(shift) {
        s_.offsetRadix = 16;
        s_.maskMode = 1;
        s_.recordLength = kRowBytes;
        view_ =
            std::make_unique<C_HEX>(0, HFONT(GetStockObject(OEM_FIXED_FONT)), first.c_str(), &s_);
        width_ = view_->GetTotalLength(0);
        // One buffer serves both ways: Line puts a row's raw bytes at its front and reads the
        // laid-out text back from it.
        line_.resize(width_ + kRowBytes);
    }
    // Turns a byte range into whole rows and prints those not yet dealt with. Offset 30 with
    // length 10 covers bytes 30 to 39, so rows 1 and 2. The length must be at least 1, or the last
    // row comes out wrong.
    void Range(const DIFF_RANGE& r, std::string* out) {
        const unsigned long long firstRow = r.offset / kRowBytes;
        const unsigned long long lastRow = (r.offset + r.length - 1) / kRowBytes;
        // Two ranges can share a row. After the example above next_ is 3, so a range at offset 44
        // in row 2 prints nothing more.
        unsigned long long row = std::max(firstRow, next_);
        const unsigned long long end = std::min(lastRow, firstRow + kRowsARange - 1);
        for (; row <= end; ++row)
            Row(row, out);
        if (lastRow > end) {
            *out += "  ... " + std::to_string(lastRow - end) + " more rows\n";
            // Rows that were only counted are passed as well, so next_ moves beyond the whole
            // range.
            row = lastRow + 1;
        }
        next_ = std::max(next_, row);
    }

  private:
    void Row(unsigned long long row, std::string* out) {
        const unsigned long long at = row * kRowBytes;
        std::string a, b;
        ReadShown(first_, at, kRowBytes, &a);
        const long long other = (long long)at + shift_;
        // A negative offset has no bytes in the second file, so b stays empty and Line says so.
        if (other >= 0) ReadShown(second_, uint64_t(other), kRowBytes, &b);
        Line("< ", a, at, out);
        Line("> ", b, uint64_t(std::max<long long>(other, 0)), out);
        std::string marks(width_ + 2, ' ');
        // Goes to the longer of the two rows, so bytes that only one file has are marked too.
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
            // The 2 is the width of the "< " prefix. Byte 2 has its hex digits in columns 20 and
            // 21 and its character in column 65. These numbers follow the hex view's layout for 16
            // bytes a row and must change with it.
            marks[2 + 12 + 3 * i] = marks[2 + 13 + 3 * i] = '^';
            marks[2 + 3 * kRowBytes + 13 + i] = '^';
        }
        while (!marks.empty() && marks.back() == ' ')
            marks.pop_back();
        *out += marks + "\n";
    }
    void Line(const char* side, const std::string& bytes, unsigned long long offset,
              std::string* out) {
        *out += side;
        if (bytes.empty()) {
            *out += "(no bytes here)\n";
            return;
        }
        s_.topByte = DWORD(offset);
        std::copy(bytes.begin(), bytes.end(), line_.begin());
        view_->FormatLine(SHORT(bytes.size()), 0, line_.data(), SHORT(width_));
        AppendCells(*out, line_.data(), width_, false);
        *out += '\n';
    }

    std::string first_, second_;
    int64_t shift_;
    // Declared before view_, so that it is destroyed after the view that was given its address.
    DISPLAY_SETTINGS s_{};
    std::unique_ptr<C_HEX> view_;
    size_t width_ = 0;
    std::vector<unsigned char> line_;
    unsigned long long next_ = 0; // rows before this one have been shown
};

} // namespace

#include <unistd.h>

// Streams the differences out while the comparison runs. Output already written stays when a later
// read fails, and only the exit status 2 tells the caller that it is incomplete.
int RunCompareBatch(const std::string& first, const std::string& second, int64_t shift, int outFd,
                    int errFd, bool rows) {
    FILE_COMPARE compare;
    std::string error;
    if (!compare.Begin(first, second, shift, &error)) {
        WriteAll(errFd, "zqviewer: " + error + "\n");
        return 2;
    }
    std::string out;
    bool differ = false;
    std::unique_ptr<RowPrinter> printer;
    if (rows) printer = std::make_unique<RowPrinter>(first, second, shift);
    const auto found = [&](const DIFF_RANGE& r) {
        differ = true;
        if (printer) {
            printer->Range(r, &out);
            // Written out in pieces of about 64 KiB, so memory does not grow with the number of
            // differences.
            if (out.size() >= 65536) {
                WriteAll(outFd, out);
                out.clear();
            }
            return;
        }
        // Offsets are held from 0 and printed from 1, so a difference in the very first byte is
        // printed as 1.
        out += std::to_string(r.offset + 1);
        out += ' ';
        out += std::to_string(r.length);
        out += '\n';
        if (out.size() >= 65536) {
            WriteAll(outFd, out);
            out.clear();
        }
    };
    while (compare.Step(found)) {
    }
    WriteAll(outFd, out);
    if (compare.Failed()) {
        WriteAll(errFd, "zqviewer: " + compare.Error() + "\n");
        return 2;
    }
    // Bytes without a counterpart are tested separately, so files that agree as far as the shorter
    // one goes still end with status 1.
    if (compare.Unmatched()) {
        differ = true;
        // As cmp says it: the file whose bytes run out first, after how many of them.
        if (shift == 0) {
            const bool firstShorter = compare.FirstLength() < compare.SecondLength();
            // With lengths 10 and 14 the message names the first file and byte 10.
            const uint64_t at = firstShorter ? compare.FirstLength() : compare.SecondLength();
            WriteAll(errFd, "zqviewer: EOF on " + (firstShorter ? first : second) +
                                (at ? " after byte " + std::to_string(at) : " which is empty") +
                                "\n");
        } else {
            WriteAll(errFd, "zqviewer: " + std::to_string(compare.Unmatched()) +
                                " bytes have no counterpart at shift " + std::to_string(shift) +
                                "\n");
        }
    }
    return differ ? 1 : 0;
}
