// Byte-by-byte comparison of two files in steps of whole blocks: equal blocks are passed over
// by one memory compare, and only a block that differs is looked at eight bytes at a time.
#include "compare/file_compare.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

constexpr size_t kBlock = 1 << 20;

// Reads exactly `want` bytes at `offset` unless the file ends; -1 on an error.
long long ReadFull(int fd, char* to, size_t want, uint64_t offset) {
    size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd, to + got, want - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += size_t(n);
    }
    return (long long)got;
}

// The first index in [from, n) where a and b differ (equal == false) or agree (equal ==
// true), or n.
size_t Next(const char* a, const char* b, size_t from, size_t n, bool equal) {
    size_t i = from;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        const uint64_t d = x ^ y;
        if (!equal && d) return i + size_t(__builtin_ctzll(d) / 8);
        if (equal) {
            // A byte agrees where its eight bits of d are all zero; the lowest such byte is the
            // lowest flagged here (a borrow can only flag bytes above a zero one).
            const uint64_t zero = (d - 0x0101010101010101ull) & ~d & 0x8080808080808080ull;
            if (zero) return i + size_t(__builtin_ctzll(zero) / 8);
        }
    }
    for (; i < n; ++i)
        if ((a[i] == b[i]) == equal) return i;
    return n;
}

} // namespace

FILE_COMPARE::~FILE_COMPARE() {
    if (a_ >= 0) ::close(a_);
    if (b_ >= 0) ::close(b_);
}

bool FILE_COMPARE::Begin(const std::string& first, const std::string& second, int64_t shift,
                         std::string* error) {
    names_[0] = first;
    names_[1] = second;
    shift_ = shift;
    int* fds[2] = {&a_, &b_};
    uint64_t* lengths[2] = {&lengthA_, &lengthB_};
    for (int k = 0; k < 2; ++k) {
        // Never blocks on a FIFO without a writer; such files are refused below.
        int fd = ::open(names_[k].c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
            *error = names_[k] + ": " + std::strerror(errno);
            if (fd >= 0) ::close(fd);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            *error = names_[k] + (S_ISDIR(st.st_mode) ? ": is a folder" : ": not a regular file");
            ::close(fd);
            return false;
        }
        *fds[k] = fd;
        *lengths[k] = uint64_t(st.st_size);
    }
    // First-file offsets n with 0 <= n + shift < the second's length.
    const long long lo = std::max<long long>(0, -shift);
    const long long hi = std::min<long long>((long long)lengthA_, (long long)lengthB_ - shift);
    start_ = uint64_t(lo);
    end_ = hi > lo ? uint64_t(hi) : start_;
    at_ = start_;
    bufA_.resize(kBlock);
    bufB_.resize(kBlock);
    return true;
}

uint64_t FILE_COMPARE::Unmatched() const {
    // What the shift passes over at the start of one file is not compared, and is no
    // difference; what either file has past the common part is.
    const long long endB = (long long)end_ + shift_;
    return (lengthA_ > end_ ? lengthA_ - end_ : 0) +
           ((long long)lengthB_ > endB ? uint64_t((long long)lengthB_ - std::max(endB, 0ll)) : 0);
}

bool FILE_COMPARE::Step(const std::function<void(const DIFF_RANGE&)>& found, uint64_t bytes,
                        double seconds) {
    if (Failed() || a_ < 0) return false;
    const auto started = std::chrono::steady_clock::now();
    uint64_t done = 0;
    while (at_ < end_) {
        const size_t want = size_t(std::min<uint64_t>(kBlock, end_ - at_));
        const long long ga = ReadFull(a_, bufA_.data(), want, at_);
        const long long gb = ReadFull(b_, bufB_.data(), want, uint64_t((long long)at_ + shift_));
        if (ga < 0 || gb < 0) {
            error_ = names_[ga < 0 ? 0 : 1] + ": " + std::strerror(errno);
            return false;
        }
        // A file that shrank meanwhile: the common part ends where it ends now.
        const size_t n = size_t(std::min(ga, gb));
        const char* a = bufA_.data();
        const char* b = bufB_.data();
        if (!open_ && std::memcmp(a, b, n) == 0) {
            // The whole block agrees: nothing to look at.
        } else {
            size_t i = 0;
            while (i < n) {
                if (!open_) {
                    i = Next(a, b, i, n, false);
                    if (i == n) break;
                    open_ = true;
                    openStart_ = at_ + i;
                }
                i = Next(a, b, i, n, true);
                if (i == n) break;
                found(DIFF_RANGE{openStart_, at_ + i - openStart_});
                open_ = false;
            }
        }
        at_ += n;
        done += n;
        if (n < want) end_ = at_;
        if (at_ < end_ &&
            (done >= bytes ||
             std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >=
                 seconds))
            return true;
    }
    if (open_) {
        found(DIFF_RANGE{openStart_, end_ - openStart_});
        open_ = false;
    }
    return false;
}
