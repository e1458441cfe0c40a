// The file is read in large blocks; each block's whole lines are looked at, and the piece of
// a line that runs on into the next block is carried over. With one pattern the lines are
// found by searching the block for the pattern, so lines without a match cost one pass of the
// search; otherwise every line is tested.
#include "navigate/filter_batch.h"

#include "navigate/decoded_text.h"
#include "output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kBlock = 4 << 20;
// The offsets that the views and --find reach.
constexpr unsigned long long kReachable = 0xFFFFFFFFull;

// Output collected and written in large pieces.
struct Output {
    int fd;
    std::string buffer;
    void Add(const char* data, size_t n) {
        buffer.append(data, n);
        if (buffer.size() >= (1 << 20)) Flush();
    }
    void Flush() {
        WriteAll(fd, buffer);
        buffer.clear();
    }
};

// Hands the file's lines to `lines(text, regionEnd, atEnd, base)` a block at a time: text holds
// whole lines up to regionEnd (the last one without its line feed only at the end of the
// file), base is the file offset of text[0]. False with `error` when the file cannot be read.
template <typename Lines>
bool ForEachBlock(const std::string& path, std::string* error, const Lines& lines) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        *error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = "is a folder";
        ::close(fd);
        return false;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::string buffer(kBlock, '\0');
    size_t have = 0;
    unsigned long long base = 0;
    for (;;) {
        if (have == buffer.size()) buffer.resize(buffer.size() * 2); // a line longer than a block
        ssize_t n;
        do
            n = ::read(fd, buffer.data() + have, buffer.size() - have);
        while (n < 0 && errno == EINTR);
        if (n < 0 && errno == EAGAIN) n = 0; // a FIFO without a writer: nothing more comes
        if (n < 0) {
            *error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        have += size_t(n);
        const bool atEnd = n == 0;
        const void* lf = have ? memrchr(buffer.data(), '\n', have) : nullptr;
        const size_t region = atEnd ? have
                              : lf  ? size_t(static_cast<const char*>(lf) - buffer.data()) + 1
                                    : 0;
        if (region && !lines(buffer.data(), region, atEnd, base)) break;
        if (atEnd) break;
        std::memmove(buffer.data(), buffer.data() + region, have - region);
        have -= region;
        base += region;
    }
    ::close(fd);
    return true;
}

} // namespace

int RunFilterBatch(const std::string& path, const LINE_FILTER& filter, bool lineNumbers, int outFd,
                   int errFd) {
    if (!filter.Error().empty()) {
        WriteAll(errFd, "zqviewer: --filter: " + filter.Error() + "\n");
        return 2;
    }
    Output out{outFd, {}};
    bool any = false;
    unsigned long long lineNumber = 0; // lines before the current position
    const LINE_PATTERN* single = filter.Single();
    auto print = [&](const char* line, size_t length) {
        any = true;
        if (lineNumbers) {
            const std::string n = std::to_string(lineNumber + 1) + ":";
            out.Add(n.data(), n.size());
        }
        out.Add(line, length);
        out.Add("\n", 1);
    };
    std::string error;
    const bool ok = ForEachBlock(path, &error, [&](const char* text, size_t region, bool, auto) {
        // The last line has a line feed unless the file ends without one.
        const bool open = text[region - 1] != '\n';
        size_t pos = 0;
        if (single) {
            size_t start, size;
            while (pos < region && single->Next(text, region, pos, &start, &size)) {
                // A match at the very end belongs to a line only when the file ends in one.
                if (start >= region && !(open && start == region)) break;
                const void* before = start > pos ? memrchr(text + pos, '\n', start - pos) : nullptr;
                const size_t lineStart =
                    before ? size_t(static_cast<const char*>(before) - text) + 1 : pos;
                const void* after = std::memchr(text + start, '\n', region - start);
                const size_t lineEnd =
                    after ? size_t(static_cast<const char*>(after) - text) : region;
                if (lineNumbers)
                    lineNumber += size_t(std::count(text + pos, text + lineStart, '\n'));
                print(text + lineStart, lineEnd - lineStart);
                ++lineNumber;
                pos = lineEnd + 1;
            }
            if (lineNumbers && pos < region)
                lineNumber += size_t(std::count(text + pos, text + region, '\n'));
            return true;
        }
        while (pos < region) {
            const void* lf = std::memchr(text + pos, '\n', region - pos);
            const size_t end = lf ? size_t(static_cast<const char*>(lf) - text) : region;
            if (filter.Passes(text + pos, end - pos)) print(text + pos, end - pos);
            ++lineNumber;
            pos = end + 1;
        }
        return true;
    });
    out.Flush();
    if (!ok) {
        WriteAll(errFd, "zqviewer: " + path + ": " + error + "\n");
        return 2;
    }
    return any ? 0 : 1;
}

int RunFindRegexBatch(const std::string& path, const FILTER_PATTERN& pattern, int outFd, int errFd,
                      WORD charset) {
    const LINE_PATTERN p(pattern);
    if (!p.Ok()) {
        WriteAll(errFd, "zqviewer: --find-regex: " + p.error + "\n");
        return 2;
    }
    Output out{outFd, {}};
    bool any = false;
    std::string error;
    const bool ok =
        ForEachBlock(path, &error, [&](const char* text, size_t region, bool, auto base) {
            DECODED_TEXT decoded;
            decoded.Decode(text, region, region, charset, base);
            size_t pos = 0, start, size;
            while (pos <= region && decoded.Next(p, pos, &start, &size)) {
                if (size == 0) { // matches of nothing are not shown, as grep -o shows none
                    pos = start + 1;
                    continue;
                }
                if (base + start + size > kReachable) return false;
                any = true;
                const std::string line = std::to_string(base + start) + "\n";
                out.Add(line.data(), line.size());
                pos = start + size;
            }
            return base + region < kReachable;
        });
    out.Flush();
    if (!ok) {
        WriteAll(errFd, "zqviewer: " + path + ": " + error + "\n");
        return 2;
    }
    return any ? 0 : 1;
}
