/*
 * Reads a bounded stretch of a file and finds the runs of unequal bytes between two such
 * stretches, beside a process-wide switch that neither of these functions consults.
 */
#include "compare/change_marks.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {
bool g_marking = true;
}

bool MarkingChanges() {
    return g_marking;
}

void SetMarkingChanges(bool on) {
    g_marking = on;
}

bool ReadShown(const std::string& path, unsigned long long start, size_t length, std::string* out) {
    out->clear();
    // With O_NONBLOCK, opening a named pipe does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    out->resize(length);
    size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, out->data() + got, length - got, off_t(start + got));
        if (n < 0 && errno == EINTR) continue;
        // The end of the file and a read error both stop here, and the bytes got so far still
        // count as success.
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    out->resize(got);
    return true;
}

std::vector<DIFF_RANGE> ChangedRanges(unsigned long long start, const std::string& before,
                                      const std::string& now) {
    std::vector<DIFF_RANGE> ranges;
    // Only the common length is compared. With start 100, "abcd" against "aXYd" gives the one
    // range {101, 2}.
    const size_t n = std::min(before.size(), now.size());
    for (size_t i = 0; i < n;) {
        if (before[i] == now[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && before[j] != now[j])
            ++j;
        ranges.push_back(DIFF_RANGE{start + i, j - i});
        i = j;
    }
    return ranges;
}
