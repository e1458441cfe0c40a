// The streaming dumper. Reads the file in large blocks straight from the descriptor, hands each
// record to the view's FormatLine with the view's settings pointed at the block, and collects
// the lines in one output buffer that is written out whenever it fills.
#include "stream.h"

#include "layouts.h"
#include "zqview.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Code page 437 above 0x7F and below 0x20, as the OEM font shows those bytes.
const char* const kCp437Low[32] = {
    " ",      "\u263A", "\u263B", "\u2665", "\u2666", "\u2663", "\u2660", "\u2022",
    "\u25D8", "\u25CB", "\u25D9", "\u2642", "\u2640", "\u266A", "\u266B", "\u263C",
    "\u25BA", "\u25C4", "\u2195", "\u203C", "\u00B6", "\u00A7", "\u25AC", "\u21A8",
    "\u2191", "\u2193", "\u2192", "\u2190", "\u221F", "\u2194", "\u25B2", "\u25BC"};
const char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

struct Glyph {
    char bytes[4];
    unsigned char length;
};

// The UTF-8 text of every byte value, made once.
const Glyph* Glyphs() {
    static Glyph table[256];
    static bool made = false;
    if (made) return table;
    for (int b = 0; b < 256; ++b) {
        Glyph& g = table[b];
        if (b < 32) {
            g.length = (unsigned char)std::strlen(kCp437Low[b]);
            std::memcpy(g.bytes, kCp437Low[b], g.length);
            continue;
        }
        unsigned c = b < 0x7F ? unsigned(b) : b == 0x7F ? 0x2302u : unsigned(kCp437High[b - 128]);
        if (c < 0x80) {
            g.bytes[0] = char(c);
            g.length = 1;
        } else if (c < 0x800) {
            g.bytes[0] = char(0xC0 | (c >> 6));
            g.bytes[1] = char(0x80 | (c & 0x3F));
            g.length = 2;
        } else {
            g.bytes[0] = char(0xE0 | (c >> 12));
            g.bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
            g.bytes[2] = char(0x80 | (c & 0x3F));
            g.length = 3;
        }
    }
    made = true;
    return table;
}

// Output collected in one buffer and written whenever it holds more than its threshold.
class Output {
  public:
    explicit Output(int fd) : fd_(fd) { buffer_.reserve(kSize + 256 * 1024); }
    std::string& Text() { return buffer_; }
    bool Flush(bool always) {
        if (!always && buffer_.size() < kSize) return true;
        size_t done = 0;
        while (done < buffer_.size()) {
            ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += size_t(n);
        }
        buffer_.clear();
        return true;
    }

  private:
    static constexpr size_t kSize = 1 << 20;
    int fd_;
    std::string buffer_;
};

// Reads up to `want` bytes at the descriptor's position; 0 at the end or on an error.
size_t ReadSome(int fd, unsigned char* to, size_t want) {
    size_t got = 0;
    while (got < want) {
        ssize_t n = ::read(fd, to + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    return got;
}

} // namespace

void AppendCells(std::string& out, const unsigned char* cells, size_t count, bool keepBlanks) {
    while (!keepBlanks && count > 0 && cells[count - 1] == ' ')
        --count;
    const Glyph* glyphs = Glyphs();
    size_t start = out.size();
    out.resize(start + count * 3);
    char* p = out.data() + start;
    for (size_t i = 0; i < count; ++i) {
        unsigned char b = cells[i];
        if (b >= 0x20 && b < 0x7F) {
            *p++ = char(b);
        } else {
            const Glyph& g = glyphs[b];
            std::memcpy(p, g.bytes, 4);
            p += g.length;
        }
    }
    out.resize(size_t(p - out.data()));
}

WORD StreamRecordLength(Mode mode) {
    switch (mode) {
    case Mode::Hex:
        return 16;
    case Mode::Dump:
        return 64;
    case Mode::Binary:
        return 8;
    case Mode::Fixed:
        return kDefaultFixedRecord;
    default:
        return 0;
    }
}

int StreamAll(const StreamRequest& r, int fd, std::string* error, bool* truncated) {
    *truncated = false;
    if (r.mode == Mode::Bitmap) {
        *error = "a bitmap has no lines to stream";
        return 2;
    }
    if (r.mode == Mode::User && !r.layout) {
        *error = "user records need a layout";
        return 2;
    }
    int in = ::open(r.path.c_str(), O_RDONLY);
    struct stat st {};
    if (in < 0 || fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        if (in >= 0) ::close(in);
        *error = "Could not open file for reading";
        return 1;
    }
    posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
    unsigned long long size = (unsigned long long)st.st_size;
    if (size > 0xFFFFFFFFull) {
        *truncated = true;
        size = 0xFFFFFFFFull;
    }
    const unsigned long long header = std::min<unsigned long long>(r.header, size);
    const unsigned long long data = size - header;
    if (header && ::lseek(in, off_t(header), SEEK_SET) < 0) {
        ::close(in);
        *error = "Could not open file for reading";
        return 1;
    }

    // The view does the formatting; its settings stand in for a window's.
    DISPLAY_SETTINGS s{};
    s.headerLength = DWORD(header);
    s.offsetRadix = r.radix;
    s.maskMode = r.mask;
    s.recordLength = r.record ? r.record : StreamRecordLength(r.mode);
    HFONT font = HFONT(GetStockObject(OEM_FIXED_FONT));
    std::unique_ptr<C_HEX> view;
    switch (r.mode) {
    case Mode::Hex:
        s.recordLength = std::min<WORD>(s.recordLength, C_HEX::maxHexRecord);
        view.reset(new C_HEX(0, font, r.path.c_str(), &s));
        break;
    case Mode::Dump:
        s.recordLength = std::min<WORD>(s.recordLength, C_DUMP::maxDumpRecord);
        view.reset(new C_DUMP(0, font, r.path.c_str(), &s));
        break;
    case Mode::Binary:
        s.recordLength = std::min<WORD>(s.recordLength, C_BINARY::maxBinaryRecord);
        view.reset(new C_BINARY(0, font, r.path.c_str(), &s));
        break;
    case Mode::Fixed:
    case Mode::Text: // the text view's lines are the fixed view's
        view.reset(new C_FIXED(0, font, r.path.c_str(), &s));
        break;
    case Mode::User:
        view.reset(new C_USER(0, font, &s, MakeDefinitionBlock(*r.layout), r.layout->align,
                              r.path.c_str()));
        break;
    case Mode::Bitmap:
        break;
    }
    const bool text = r.mode == Mode::Text;
    WORD record = s.recordLength;
    size_t width = record;
    if (r.mode == Mode::Hex || r.mode == Mode::Dump || r.mode == Mode::Binary) {
        width = view->GetTotalLength(0);
    } else if (r.mode == Mode::User) {
        auto* user = static_cast<C_USER*>(view.get());
        record = s.recordLength; // the view's own, from the layout
        if (!user->definitions || record == 0) {
            ::close(in);
            *error = "the layout describes no record";
            return 2;
        }
        unsigned long total = 0;
        for (WORD i = 0; i < user->fieldCount; ++i)
            total += (unsigned long)user->definitions[i].elementCount *
                     C_USER::OutputLen(user->definitions[i], 32000);
        width = std::min<unsigned long>(total, 32000);
        s.leftColumn = 0;
        user->firstField = 0;
        user->firstElement = 0;
        s.lineWidth = SHORT(width);
    } else if (text) {
        record = WORD(std::min<DWORD>(C_TEXT::longestPendingLine, 32767));
        width = record;
    }
    if (record == 0) record = 1;
    s.lineWidth = SHORT(std::min<size_t>(width, 32767));

    // Whole records per block, about a mebibyte of them.
    const size_t perBlock = std::max<size_t>(1, (1u << 20) / record);
    const size_t blockSize = perBlock * record;
    std::vector<unsigned char> block(blockSize + (text ? record : 0));
    std::vector<unsigned char> line(std::max<size_t>(width, record) + 16);
    Output out(fd);
    unsigned long long done = 0;
    bool ok = true;

    if (!text) {
        while (done < data && ok) {
            size_t want = size_t(std::min<unsigned long long>(blockSize, data - done));
            size_t got = ReadSome(in, block.data(), want);
            if (got == 0) break;
            s.topByte = DWORD(done);
            for (size_t at = 0, row = 0; at < got; at += record, ++row) {
                size_t n = std::min<size_t>(record, got - at);
                std::memcpy(line.data(), block.data() + at, n);
                view->FormatLine(SHORT(std::min<size_t>(n, 32767)), DWORD(row), line.data(),
                                 SHORT(WORD(width)));
                AppendCells(out.Text(), line.data(), r.mode == Mode::Fixed ? n : width);
                out.Text() += '\n';
            }
            done += got;
            ok = out.Flush(false);
        }
    } else {
        // Lines end at a line feed; a longer line is cut into pieces as the text view cuts it.
        size_t pending = 0; // bytes of an unfinished line at the block's start
        for (;;) {
            size_t want = size_t(std::min<unsigned long long>(blockSize, data - done));
            size_t got = want ? ReadSome(in, block.data() + pending, want) : 0;
            done += got;
            size_t have = pending + got;
            bool last = got == 0;
            size_t at = 0;
            while (at < have && ok) {
                const unsigned char* start = block.data() + at;
                size_t left = std::min<size_t>(have - at, record);
                const void* lf = std::memchr(start, '\n', left);
                size_t n;
                if (lf)
                    n = size_t(static_cast<const unsigned char*>(lf) - start) + 1;
                else if (left == record || last)
                    n = left;
                else
                    break; // the rest of the line is in the next block
                size_t shown = n;
                if (lf) {
                    --shown;
                    if (shown && start[shown - 1] == '\r') --shown;
                }
                std::memcpy(line.data(), start, shown);
                view->FormatLine(SHORT(shown), 0, line.data(), SHORT(shown));
                AppendCells(out.Text(), line.data(), shown, true);
                out.Text() += '\n';
                at += n;
                ok = out.Flush(false);
            }
            pending = have - at;
            std::memmove(block.data(), block.data() + at, pending);
            if (last || !ok) break;
        }
    }
    ::close(in);
    if (ok) ok = out.Flush(true);
    (void)ok; // a closed pipe simply ends the stream, as for any filter
    return 0;
}
