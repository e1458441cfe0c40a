// The incremental search for a regular expression. A match never holds a line feed and ^ and
// $ are a line's ends, so each read is widened to whole lines: back to the start of the line
// it begins in, and (backward) on to the end of the line it ends in. A Latin-1 or UTF-16 file's
// bytes are decoded to UTF-8 for the expression, and its matches traced back to their bytes. A line
// longer than kLongestLine is taken in pieces of that length, and a match across two pieces is not
// found.
#include "search.h"

#include "navigate/decoded_text.h"
#include "navigate/line_filter.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kLongestLine = 64 * 1024;
constexpr uint64_t kRead = 256 * 1024;

// The bytes [from, to) of the file, or false.
bool ReadRange(HFILE file, uint64_t from, uint64_t to, std::string* bytes, uint64_t* counted) {
    bytes->resize(size_t(to - from));
    size_t got = 0;
    if (_llseek(file, LONG(DWORD(from)), SEEK_SET) == HFILE_ERROR) return false;
    while (got < bytes->size()) {
        const UINT want = UINT(std::min<size_t>(bytes->size() - got, 0xF000));
        const UINT n = _lread(file, bytes->data() + got, want);
        if (n == 0xFFFF) return false;
        got += n;
        if (n < want) break;
    }
    bytes->resize(got);
    *counted += got;
    return true;
}

// The start of the line that holds `at` (at most kLongestLine before it).
bool LineStart(HFILE file, uint64_t floor, uint64_t at, std::string* scratch, uint64_t* counted,
               uint64_t* start) {
    const uint64_t from = at - std::min(at - floor, kLongestLine);
    if (!ReadRange(file, from, at, scratch, counted)) return false;
    const void* lf = scratch->empty() ? nullptr : memrchr(scratch->data(), '\n', scratch->size());
    *start = lf ? from + uint64_t(static_cast<const char*>(lf) - scratch->data()) + 1 : from;
    return true;
}

} // namespace

bool FILE_SEARCH::PrepareRegex(std::string* error) {
    regex_ =
        std::make_unique<LINE_PATTERN>(FILTER_PATTERN{request_.pattern, true, request_.ignoreCase});
    if (regex_->Ok()) return true;
    *error = regex_->error;
    return false;
}

void FILE_SEARCH::StepRegexForward(HFILE file) {
    const auto started = Clock::now();
    std::string& text = regexText_;
    uint64_t readInStep = 0;
    for (;;) {
        if (next_ >= limit_) {
            End(FIND_STATE::NotFound);
            return;
        }
        uint64_t start = next_;
        // Where the last read's whole lines ended, a line starts: no need to look back.
        const bool atLineStart = next_ == regexLineStart_ || next_ == rangeStart_;
        if ((!atLineStart && !LineStart(file, rangeStart_, next_, &text, &bytesRead_, &start)) ||
            !ReadRange(file, start, std::min(limit_, start + kRead), &text, &bytesRead_)) {
            End(FIND_STATE::Ended, "The file could not be read: search ended");
            return;
        }
        if (text.empty()) {
            limit_ = start; // shorter than it said: the next step's check sees the change
            return;
        }
        // Whole lines only, unless the file ends here or one line fills the read.
        size_t region = text.size();
        if (start + region < limit_) {
            const void* lf = memrchr(text.data(), '\n', text.size());
            if (lf) region = size_t(static_cast<const char*>(lf) - text.data()) + 1;
        }
        // In the file's character set: a character across the region's end is read whole.
        DECODED_TEXT decoded;
        decoded.Decode(text.data(), region, text.size(), request_.charset, start);
        size_t pos = size_t(next_ - start), at, size;
        while (pos <= region && decoded.Next(*regex_, pos, &at, &size)) {
            if (size == 0 || at >= region) { // a match of nothing is nothing to show
                pos = at + 1;
                continue;
            }
            match_ = DWORD(start + at);
            End(FIND_STATE::Found);
            return;
        }
        next_ = start + region;
        if (text[region - 1] == '\n') regexLineStart_ = next_;
        readInStep += region;
        if (readInStep >= stepBytes ||
            std::chrono::duration<double>(Clock::now() - started).count() >= stepSeconds)
            return;
    }
}

void FILE_SEARCH::StepRegexBackward(HFILE file) {
    const auto started = Clock::now();
    std::string& text = regexText_;
    std::string& tail = regexScratch_;
    uint64_t readInStep = 0;
    for (;;) {
        // Matches must start below `top`; they may run on to the end of top's line.
        const uint64_t top = std::min(next_, limit_);
        if (top <= rangeStart_) {
            End(FIND_STATE::NotFound);
            return;
        }
        const uint64_t low = top - std::min<uint64_t>(top - rangeStart_, kRead);
        uint64_t start = low, end = top;
        if (!LineStart(file, rangeStart_, low, &tail, &bytesRead_, &start) ||
            !ReadRange(file, top, std::min(limit_, top + kLongestLine), &tail, &bytesRead_)) {
            End(FIND_STATE::Ended, "The file could not be read: search ended");
            return;
        }
        const void* lf = tail.empty() ? nullptr : std::memchr(tail.data(), '\n', tail.size());
        end = top + (lf ? uint64_t(static_cast<const char*>(lf) - tail.data()) : tail.size());
        // Decoded text takes its line feed's byte too: in UTF-16 it is half of the unit.
        const bool decodes = request_.charset == CHARSET_LATIN1 ||
                             request_.charset == CHARSET_UTF16LE ||
                             request_.charset == CHARSET_UTF16BE;
        if (lf && decodes) ++end;
        if (!ReadRange(file, start, end, &text, &bytesRead_)) {
            End(FIND_STATE::Ended, "The file could not be read: search ended");
            return;
        }
        if (text.size() < end - start) {
            limit_ = start + text.size(); // shorter than it said
            return;
        }
        // The last place in [low's line start, top) where a match starts: every place where
        // one does, as a forward search from each would find it.
        size_t pos = 0, at, size;
        bool found = false;
        const size_t below = size_t(top - start);
        DECODED_TEXT decoded;
        decoded.Decode(text.data(), text.size(), text.size(), request_.charset, start);
        while (pos <= text.size() && decoded.Next(*regex_, pos, &at, &size)) {
            if (at >= below) break;
            if (size) {
                found = true;
                match_ = DWORD(start + at);
            }
            pos = at + 1;
        }
        if (found) {
            End(FIND_STATE::Found);
            return;
        }
        next_ = start;
        readInStep += top - start;
        if (readInStep >= stepBytes ||
            std::chrono::duration<double>(Clock::now() - started).count() >= stepSeconds)
            return;
    }
}
