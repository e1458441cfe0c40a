// The seek walks byte by byte through blocks of both files held in memory, so each step costs
// a few block reads; equal blocks far from the start are passed over by one compare.
#include "compare/diff_seek.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

constexpr uint64_t kBlock = 1 << 20;

bool OpenRegular(const std::string& path, int* fd, uint64_t* length, std::string* error) {
    *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (*fd < 0 || fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = path + ": " + (*fd < 0 ? std::strerror(errno) : "not a regular file");
        return false;
    }
    *length = uint64_t(st.st_size);
    return true;
}

size_t ReadAt(int fd, char* to, size_t n, uint64_t offset) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, to + got, n - got, off_t(offset + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += size_t(r);
    }
    return got;
}

} // namespace

DIFF_SEEK::~DIFF_SEEK() {
    if (a_ >= 0) ::close(a_);
    if (b_ >= 0) ::close(b_);
}

bool DIFF_SEEK::Begin(const std::string& first, const std::string& second, int64_t shift,
                      uint64_t from, bool backward, std::string* error) {
    state_ = State::Failed;
    if (!OpenRegular(first, &a_, &lengthA_, error) || !OpenRegular(second, &b_, &lengthB_, error))
        return false;
    shift_ = shift;
    lo_ = uint64_t(std::max<long long>(0, -shift));
    const long long hi = std::min<long long>((long long)lengthA_, (long long)lengthB_ - shift);
    hi_ = hi > (long long)lo_ ? uint64_t(hi) : lo_;
    from_ = std::min(from, lengthA_);
    at_ = from_;
    backward_ = backward;
    phase_ = 0;
    // Before the common part (bytes that a shift passes over) the offset is in no run.
    if (!backward && at_ < lo_) {
        at_ = lo_;
        phase_ = 1;
    }
    blockA_.clear();
    blockB_.clear();
    state_ = State::Running;
    return true;
}

bool DIFF_SEEK::Load(uint64_t at) {
    // Forward the block starts at `at`, backward it ends just after it.
    const uint64_t start = backward_ ? std::max(lo_, at + 1 > kBlock ? at + 1 - kBlock : 0) : at;
    const uint64_t end = std::min(hi_, start + kBlock);
    blockA_.resize(size_t(end - start));
    blockB_.resize(size_t(end - start));
    const size_t ga = ReadAt(a_, blockA_.data(), blockA_.size(), start);
    const size_t gb =
        ReadAt(b_, blockB_.data(), blockB_.size(), uint64_t((long long)start + shift_));
    const size_t n = std::min(ga, gb);
    blockA_.resize(n);
    blockB_.resize(n);
    blockStart_ = start;
    if (n == 0) {
        error_ = "the files could not be read";
        return false;
    }
    return true;
}

bool DIFF_SEEK::Differs(uint64_t at) {
    if (at < blockStart_ || at >= blockStart_ + blockA_.size()) {
        if (!Load(at)) return false;
    }
    const size_t i = size_t(at - blockStart_);
    return blockA_[i] != blockB_[i];
}

double DIFF_SEEK::Progress() const {
    const uint64_t total = backward_ ? from_ - lo_ : hi_ - std::min(from_, hi_);
    const uint64_t done = backward_ ? from_ - std::min(at_, from_) : at_ - std::min(from_, at_);
    return total ? std::min(1.0, double(done) / double(total)) : 1.0;
}

DIFF_SEEK::State DIFF_SEEK::Step(double seconds) {
    if (state_ != State::Running) return state_;
    const auto started = std::chrono::steady_clock::now();
    const auto late = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >=
               seconds;
    };
    if (!backward_) {
        // Phase 0: out of the run the offset is in; phase 1: on to the next run's first byte.
        while (at_ < hi_) {
            if (!Differs(at_) && !error_.empty()) return state_ = State::Failed;
            const size_t n = blockA_.size();
            const char* a = blockA_.data();
            const char* b = blockB_.data();
            size_t i = size_t(at_ - blockStart_);
            if (phase_ == 0) {
                while (i < n && a[i] != b[i])
                    ++i;
                if (i < n) phase_ = 1;
            }
            if (phase_ == 1 && i < n) {
                if (std::memcmp(a + i, b + i, n - i) == 0) {
                    i = n;
                } else {
                    while (a[i] == b[i])
                        ++i;
                    found_ = blockStart_ + i;
                    at_ = found_;
                    return state_ = State::Found;
                }
            }
            at_ = blockStart_ + i;
            if (late()) return state_;
        }
        // The first file's bytes past the second's end are the last run.
        if (phase_ == 1 && hi_ < lengthA_ && from_ < hi_) {
            found_ = hi_;
            return state_ = State::Found;
        }
        return state_ = State::None;
    }
    // Backward. Phase 0: back to the first byte of the run the offset is in; phase 1: back over
    // equal bytes to the run before; phase 2: back to that run's first byte.
    if (phase_ == 0) {
        if (at_ >= hi_) {
            // In the first file's tail past the second's end: that run starts at hi_.
            at_ = hi_ < lengthA_ && from_ > hi_ ? hi_ : std::min(at_, hi_);
        } else {
            while (at_ > lo_ && Differs(at_) && Differs(at_ - 1))
                --at_;
        }
        if (!error_.empty()) return state_ = State::Failed;
        phase_ = 1;
    }
    for (uint64_t k = 0;; ++k) {
        if ((k & 0xFFFF) == 0xFFFF && late()) return state_;
        if (at_ <= lo_) {
            if (phase_ == 2) {
                found_ = at_;
                return state_ = State::Found;
            }
            return state_ = State::None;
        }
        const bool d = Differs(at_ - 1);
        if (!error_.empty()) return state_ = State::Failed;
        if (phase_ == 1) {
            if (d) phase_ = 2;
            // A whole equal block below is passed over at once.
            if (!d && at_ - 1 == blockStart_ + blockA_.size() - 1 &&
                std::memcmp(blockA_.data(), blockB_.data(), blockA_.size()) == 0) {
                at_ = blockStart_;
                continue;
            }
            --at_;
            continue;
        }
        if (!d) {
            found_ = at_;
            return state_ = State::Found;
        }
        --at_;
    }
}
