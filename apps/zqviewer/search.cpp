// The incremental file search. Forward steps read on from where the last one stopped, keeping
// the last Length() - 1 bytes of each read in front of the next so that a match across two
// reads (or two steps) is found; backward steps read the slice before the last one.
#include "search.h"

#include "file_watch.h"
#include "navigate/line_filter.h"
#include "find_folding.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The views show a file up to its 4 GiB - 1st byte: offsets 0 .. 0xFFFFFFFE.
constexpr uint64_t kVisibleLimit = 0xFFFFFFFFull;
// How many times, a millisecond apart, a file with new times at its old length is looked at
// again for the length an append gives it.
constexpr int kSettleLooks = 5;

} // namespace

FILE_SEARCH::FILE_SEARCH() : buffer_(new uint8_t[readBytes + FIND_MAX_PATTERN]) {}

FILE_SEARCH::~FILE_SEARCH() = default;

bool FILE_SEARCH::Begin(const char* path, const FIND_REQUEST& request, DWORD rangeStart,
                        DWORD from) {
    path_ = path ? path : "";
    request_ = request;
    message_.clear();
    restarts_ = 0;
    bytesRead_ = 0;
    match_ = 0;
    if (request.pattern.empty() || request.pattern.size() > FIND_MAX_PATTERN) {
        End(FIND_STATE::Ended, "Nothing to find");
        return false;
    }
    std::string why;
    if (request.regex)
        matcher_ = std::make_unique<BYTE_MATCHER>(request.pattern, request.ignoreCase);
    else
        matcher_ = MakeMatcher(request.pattern, request.ignoreCase, request.charset, &why);
    if (!matcher_) {
        End(FIND_STATE::Ended, why.c_str());
        return false;
    }
    std::string error;
    if (request.regex && !PrepareRegex(&error)) {
        message_ = "Not a regular expression: " + error;
        End(FIND_STATE::Ended);
        return false;
    }
    HFILE file = _lopen(path_.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) {
        End(FIND_STATE::Ended, "Could not open file for reading");
        return false;
    }
    fileSize_ = ZqFileLength(file);
    identity_ = ZQFILEIDENTITY{};
    ZqFileIdentity(file, &identity_);
    SampleTail(file);
    _lclose(file);
    rangeStart_ = rangeStart;
    from_ = from;
    limit_ = std::min<uint64_t>(fileSize_, kVisibleLimit);
    next_ = std::clamp<uint64_t>(from_, rangeStart_, limit_);
    state_ = FIND_STATE::Running;
    return true;
}

void FILE_SEARCH::Cancel() {
    if (state_ == FIND_STATE::Running) End(FIND_STATE::Cancelled);
}

void FILE_SEARCH::End(FIND_STATE state, const char* message) {
    state_ = state;
    if (message) message_ = message;
}

double FILE_SEARCH::Progress() const {
    uint64_t total, done;
    if (!request_.backward) {
        const uint64_t start = std::clamp<uint64_t>(from_, rangeStart_, limit_);
        total = limit_ - start;
        done = next_ > start ? next_ - start : 0;
    } else {
        const uint64_t start = std::clamp<uint64_t>(from_, rangeStart_, limit_);
        total = start - rangeStart_;
        done = start > next_ ? start - next_ : 0;
    }
    if (state_ == FIND_STATE::NotFound || total == 0) return 1.0;
    return std::min(1.0, double(done) / double(total));
}

void FILE_SEARCH::Restart(const ZQFILEIDENTITY& now, DWORD size) {
    fileSize_ = size;
    identity_ = now;
    limit_ = std::min<uint64_t>(size, kVisibleLimit);
    next_ = std::clamp<uint64_t>(from_, rangeStart_, limit_);
}

void FILE_SEARCH::SampleTail(HFILE file) {
    constexpr uint64_t kTail = 4096;
    const uint64_t end = std::min<uint64_t>(fileSize_, kVisibleLimit);
    tailAt_ = end > kTail ? end - kTail : 0;
    tail_.assign(size_t(end - tailAt_), '\0');
    if (tail_.empty()) return;
    if (_llseek(file, LONG(DWORD(tailAt_)), SEEK_SET) == HFILE_ERROR ||
        _lread(file, tail_.data(), UINT(tail_.size())) != tail_.size())
        tail_.clear(); // unreadable now: no growth can be told from a rewrite
}

bool FILE_SEARCH::TailUnchanged(HFILE file) {
    if (tail_.empty()) return tailAt_ == 0 && fileSize_ == 0;
    std::string now(tail_.size(), '\0');
    return _llseek(file, LONG(DWORD(tailAt_)), SEEK_SET) != HFILE_ERROR &&
           _lread(file, now.data(), UINT(now.size())) == now.size() && now == tail_;
}

bool FILE_SEARCH::OpenAndCheck(HFILE& file) {
    file = _lopen(path_.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) {
        End(FIND_STATE::Ended, "The file is gone: search ended");
        return false;
    }
    DWORD size = ZqFileLength(file);
    ZQFILEIDENTITY now{};
    ZqFileIdentity(file, &now);
    if (SameFileState(now, identity_)) return true;
    const bool sameFile = now.qwDevice == identity_.qwDevice && now.qwInode == identity_.qwInode;
    // New times at the same length: a writer that appends sets the times before the length,
    // so the length is given a moment to follow before the change counts as a rewrite.
    for (int i = 0; sameFile && now.qwSize == identity_.qwSize && i < kSettleLooks; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ZqFileIdentity(file, &now);
        size = ZqFileLength(file);
    }
    if (sameFile && now.qwSize > identity_.qwSize && TailUnchanged(file)) {
        // Grown, as a log grows: the bytes that ended the file are still there, so what was
        // searched is taken to be unchanged, and a forward search goes on into the new bytes.
        fileSize_ = size;
        identity_ = now;
        if (!request_.backward) limit_ = std::min<uint64_t>(size, kVisibleLimit);
        SampleTail(file);
        return true;
    }
    // Shorter, or rewritten: what was searched may no longer be there.
    // Matches already reported cannot be taken back.
    const char* why = everyMatch                  ? "The file changed: search ended"
                      : ++restarts_ > maxRestarts ? "The file keeps changing: search ended"
                                                  : nullptr;
    if (!why) {
        Restart(now, size);
        SampleTail(file);
        message_ = "The file changed: search started again";
    }
    _lclose(file);
    file = HFILE_ERROR;
    if (why) End(FIND_STATE::Ended, why);
    return false;
}

long FILE_SEARCH::ReadAt(HFILE file, uint64_t offset, uint8_t* buffer, UINT count) {
    if (_llseek(file, LONG(DWORD(offset)), SEEK_SET) == HFILE_ERROR) return -1;
    const UINT n = _lread(file, buffer, count);
    if (n == 0xFFFF) return -1;
    bytesRead_ += n;
    return long(n);
}

FIND_STATE FILE_SEARCH::Step() {
    if (state_ != FIND_STATE::Running) return state_;
    HFILE file;
    if (!OpenAndCheck(file)) return state_;
    if (request_.regex && request_.backward)
        StepRegexBackward(file);
    else if (request_.regex)
        StepRegexForward(file);
    else if (request_.backward)
        StepBackward(file);
    else
        StepForward(file);
    _lclose(file);
    return state_;
}

void FILE_SEARCH::StepForward(HFILE file) {
    const size_t m = matcher_->Length();
    const auto started = Clock::now();
    uint8_t* buffer = buffer_.get();
    // buffer[0 .. have) holds the file's bytes from offset `base` on, which the last read left
    // unexamined (or, after a reported match, partly examined: starts below next_ are done).
    uint64_t base = next_;
    size_t have = 0;
    DWORD readInStep = 0;
    if (_llseek(file, LONG(DWORD(next_)), SEEK_SET) == HFILE_ERROR && next_ + m <= limit_) {
        End(FIND_STATE::Ended, "The file could not be read: search ended");
        return;
    }
    for (;;) {
        if (next_ + m > limit_) {
            End(FIND_STATE::NotFound);
            return;
        }
        const uint64_t at = base + have;
        const UINT want = UINT(std::min<uint64_t>(readBytes, limit_ - at));
        const UINT n = want ? _lread(file, buffer + have, want) : 0;
        if (n == 0xFFFF) {
            End(FIND_STATE::Ended, "The file could not be read: search ended");
            return;
        }
        bytesRead_ += n;
        readInStep += n;
        const size_t total = have + n;
        for (;;) {
            const size_t skip = size_t(next_ - base);
            const size_t found =
                total > skip ? matcher_->First(buffer + skip, total - skip) : BYTE_MATCHER::npos;
            if (found == BYTE_MATCHER::npos) break;
            match_ = DWORD(next_ + found);
            if (!everyMatch) {
                End(FIND_STATE::Found);
                return;
            }
            everyMatch(match_);
            next_ = uint64_t(match_) + m; // no overlaps, as grep -o counts them
        }
        if (n < want) {
            // Shorter than it said: the next step's check sees the change.
            limit_ = at + n;
            return;
        }
        // Every start up to total - m has been tried; keep the rest for the next read.
        if (total >= m) next_ = std::max<uint64_t>(next_, base + total - m + 1);
        const size_t keep = size_t(base + total - next_);
        std::memmove(buffer, buffer + total - keep, keep);
        base = next_;
        have = keep;
        if (readInStep >= stepBytes ||
            std::chrono::duration<double>(Clock::now() - started).count() >= stepSeconds)
            return;
    }
}

void FILE_SEARCH::StepBackward(HFILE file) {
    const size_t m = matcher_->Length();
    const auto started = Clock::now();
    uint8_t* buffer = buffer_.get();
    DWORD readInStep = 0;
    for (;;) {
        // Starts below `top` are still to be examined, and a match must end by limit_.
        const uint64_t top = limit_ >= m ? std::min(next_, limit_ - m + 1) : 0;
        if (top <= rangeStart_) {
            End(FIND_STATE::NotFound);
            return;
        }
        const uint64_t low = top - std::min<uint64_t>(top - rangeStart_, readBytes);
        const UINT want = UINT(top - low + m - 1);
        const long n = ReadAt(file, low, buffer, want);
        if (n < 0) {
            End(FIND_STATE::Ended, "The file could not be read: search ended");
            return;
        }
        readInStep += DWORD(n);
        if (UINT(n) < want) {
            // Shorter than it said: the next step's check sees the change.
            limit_ = low + DWORD(n);
            return;
        }
        const size_t found = matcher_->Last(buffer, size_t(n));
        if (found != BYTE_MATCHER::npos) {
            match_ = DWORD(low + found);
            End(FIND_STATE::Found);
            return;
        }
        next_ = low;
        if (readInStep >= stepBytes ||
            std::chrono::duration<double>(Clock::now() - started).count() >= stepSeconds)
            return;
    }
}
