// The batch comparison: the file comparison run to its end, its ranges printed as they come.
#include "compare/compare_batch.h"

#include "compare/file_compare.h"
#include "output.h"

#include <unistd.h>

int RunCompareBatch(const std::string& first, const std::string& second, int64_t shift, int outFd,
                    int errFd) {
    FILE_COMPARE compare;
    std::string error;
    if (!compare.Begin(first, second, shift, &error)) {
        WriteAll(errFd, "zqviewer: " + error + "\n");
        return 2;
    }
    std::string out;
    bool differ = false;
    const auto found = [&](const DIFF_RANGE& r) {
        differ = true;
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
    if (compare.Unmatched()) {
        differ = true;
        // As cmp says it: the file whose bytes run out first, after how many of them.
        if (shift == 0) {
            const bool firstShorter = compare.FirstLength() < compare.SecondLength();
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
