// Ranges of the command line and the raw extraction.
#include "batch/extract.h"

#include "goto.h"
#include "selection/save_job.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs one side of the range through ParseGoto and then narrows what that accepts: the result must
// still be an offset, a negative relative value is refused, and a positive one passes only when
// mayBeLength is set. So "+16" is taken after the colon and refused before it.
bool Offset(const std::string& text, bool mayBeLength, bool* isLength, unsigned long long* value,
            std::string* error) {
    GOTO_REQUEST r;
    if (!ParseGoto(text, GOTO_KIND::Offset, r, *error)) return false;
    *isLength = r.relative > 0;
    if (r.kind != GOTO_KIND::Offset || r.relative < 0 || (r.relative > 0 && !mayBeLength)) {
        *error = "\"" + text + "\" is not an offset";
        return false;
    }
    *value = r.value;
    return true;
}

void Say(int fd, const std::string& text) {
    const std::string line = "zqviewer: " + text + "\n";
    if (::write(fd, line.data(), line.size()) < 0) return;
}

} // namespace

bool ParseRange(const std::string& text, BYTE_RANGE* range, std::string* error) {
    *range = BYTE_RANGE{};
    // Kept before anything is checked, because ResolveRange quotes it in its messages.
    range->text = text;
    // Splits at the first colon, so a second one lands in the END part and is left for Offset to
    // judge. A lone ":" leaves both have flags false, which stands for the whole file.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        *error = "--range wants START:END or START:+LENGTH (\"" + text + "\")";
        return false;
    }
    const std::string start = text.substr(0, colon), end = text.substr(colon + 1);
    std::string why;
    bool length = false;
    if (!start.empty()) {
        if (!Offset(start, false, &length, &range->start, &why)) {
            *error = "--range " + text + ": " + why;
            return false;
        }
        range->haveStart = true;
    }
    if (!end.empty()) {
        if (!Offset(end, true, &range->endIsLength, &range->end, &why)) {
            *error = "--range " + text + ": " + why;
            return false;
        }
        range->haveEnd = true;
    }
    return true;
}

bool ResolveRange(const BYTE_RANGE& r, unsigned long long size, unsigned long long* start,
                  unsigned long long* end, std::string* error) {
    *start = r.haveStart ? r.start : 0;
    // A missing END means the file's end, and a length is added to the start but held at the
    // largest value. With start 16 and length 2^64-1 the plain sum would wrap to 15 and be
    // reported as running backwards instead of past the end.
    if (!r.haveEnd)
        *end = size;
    else if (r.endIsLength)
        *end = r.end > ~0ull - *start ? ~0ull : *start + r.end;
    else
        *end = r.end;
    const std::string where = "--range " + r.text + ": ";
    // A start equal to the size passes and can give an empty range. This test comes first, so
    // 200:150 in a 100-byte file is reported for its start.
    if (*start > size) {
        *error = where + "starts past the end of the file (" + std::to_string(size) + " bytes)";
        return false;
    }
    if (*end < *start) {
        *error = where + "ends before it starts";
        return false;
    }
    if (*end > size) {
        *error = where + "ends past the end of the file (" + std::to_string(size) + " bytes)";
        return false;
    }
    return true;
}

int RunExtract(const std::string& path, const BYTE_RANGE* range, const std::string& output,
               int outFd, int errFd) {
    struct stat st {};
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a regular file goes on, since st_size is the bound that the range is checked against.
    if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (in >= 0) ::close(in);
        Say(errFd, path + ": Could not open file for reading");
        return 1;
    }
    unsigned long long start = 0, end = (unsigned long long)st.st_size;
    std::string error;
    // The size goes in by value, so end can be both the size and the place for the result. With no
    // range given, the two values set above stand for the whole file.
    if (range && !ResolveRange(*range, end, &start, &end, &error)) {
        ::close(in);
        Say(errFd, path + ": " + error);
        return 2;
    }
    if (output != "-") {
        // Into a temporary file renamed into place, as Save selection as... writes it.
        ::close(in);
        bool exists = false;
        if (!CheckSaveTarget(output, path, &exists, &error)) {
            Say(errFd, error);
            return 2;
        }
        SAVE_JOB job;
        if (job.Begin(path, start, end - start, output))
            while (job.Step() == SAVE_STATE::Running) {
            }
        // Tested whether Begin refused or a Step failed, so one place reports both.
        if (job.State() != SAVE_STATE::Done) {
            Say(errFd, output + ": " + job.Message());
            return 1;
        }
        return 0;
    }
    std::vector<char> buffer(1 << 20);
    // The position moves by what pread really gave, so a short read only costs another round.
    for (unsigned long long at = start; at < end;) {
        const ssize_t n =
            ::pread(in, buffer.data(),
                    size_t(std::min<unsigned long long>(buffer.size(), end - at)), off_t(at));
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes counts as a failure here: end was fixed from the size at opening, so the file
        // must have become shorter since.
        if (n <= 0) {
            ::close(in);
            Say(errFd, path + ": the file ends before the range does (it has changed)");
            return 1;
        }
        // A pipe may take only part of the buffer, so the rest is written from put onwards before
        // the next read.
        for (ssize_t put = 0; put < n;) {
            const ssize_t w = ::write(outFd, buffer.data() + put, size_t(n - put));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ::close(in);
                // A closed pipe ends the output, as for any filter.
                if (errno == EPIPE) return 0;
                Say(errFd, std::string("could not write the output: ") + std::strerror(errno));
                return 1;
            }
            put += w;
        }
        at += (unsigned long long)n;
    }
    ::close(in);
    return 0;
}
