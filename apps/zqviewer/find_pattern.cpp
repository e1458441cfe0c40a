// Parsing of the Find dialog's patterns and the block matcher (forward: both ends of the
// pattern compared at many places at once; backward: Horspool's skip; the C library's memchr
// and memrchr for a single byte).
#include "find_pattern.h"
#include "find_scan.h"

#include <cstring>

namespace {

// Gives -1 for anything that is not a hex digit, so a caller can tell it from the digit 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Works as a two-state reader: `high` holds the first digit of an unfinished pair, or -1 between
// pairs. `bytes` is cleared at the start and may hold the pairs read so far when the parse fails;
// `error` is written only on failure.
bool ParseHexBytes(const std::string& text, std::string& bytes, std::string& error) {
    bytes.clear();
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            // A blank may separate pairs but not split one: "de ad" passes, "d ead" stops here.
            if (high >= 0) {
                error = "Hex bytes are pairs of digits: a single digit stands alone";
                return false;
            }
            continue;
        }
        const int d = HexDigit(c);
        if (d < 0) {
            error = std::string("Not a hex digit: \"") + c + "\"";
            return false;
        }
        if (high < 0) {
            high = d;
            continue;
        }
        // For "de", 13 << 4 | 14 gives 0xde.
        bytes += char(high << 4 | d);
        high = -1;
    }
    if (high >= 0) {
        error = "Hex bytes are pairs of digits: the last digit has no partner";
        return false;
    }
    if (bytes.empty()) {
        error = "Type the bytes to find, as in \"de ad be ef\"";
        return false;
    }
    if (bytes.size() > FIND_MAX_PATTERN) {
        error = "At most 256 bytes can be searched for";
        return false;
    }
    return true;
}

bool CheckTextPattern(const std::string& text, std::string& error) {
    if (text.empty()) {
        error = "Type the text to find";
        return false;
    }
    if (text.size() > FIND_MAX_PATTERN) {
        error = "At most 256 characters can be searched for";
        return false;
    }
    return true;
}

BYTE_MATCHER::BYTE_MATCHER(const std::string& pattern, bool ignoreCase)
    : pattern_(pattern), length_(pattern.size()), ignoreCase_(ignoreCase) {
    for (int c = 0; c < 256; ++c)
        fold_[c] = uint8_t(ignoreCase && c >= 'A' && c <= 'Z' ? c + 32 : c);
    // The pattern is folded once here, so comparisons need to fold only the data's side.
    for (char& c : pattern_)
        c = char(fold_[uint8_t(c)]);
    // A byte found nowhere past the pattern's start lets the window move by the whole length.
    for (size_t c = 0; c < 256; ++c)
        shiftBackward_[c] = length_ ? length_ : 1;
    // A shift is keyed by a byte of the text, so a folded letter gives both of its cases.
    auto set = [&](size_t* table, uint8_t folded, size_t shift) {
        table[folded] = shift;
        if (ignoreCase && folded >= 'a' && folded <= 'z') table[folded - 32] = shift;
    };
    // Moving the window left by k puts pattern_[k] over the byte that was at its start. Going down
    // to k = 1 leaves the smallest shift for a repeated byte: "abcab" gives a 3, b 1, c 2. Index 0
    // is left out because a shift of 0 would never advance. For an empty pattern length_ - 1 wraps
    // round, and k < length_ ends the loop at once.
    for (size_t k = length_ - 1; k >= 1 && k < length_; --k)
        set(shiftBackward_, uint8_t(pattern_[k]), k);
    if (length_) {
        const auto letter = [&](uint8_t c) { return ignoreCase && c >= 'a' && c <= 'z'; };
        ends_.first = uint8_t(pattern_[0]);
        ends_.last = uint8_t(pattern_[length_ - 1]);
        ends_.foldFirst = letter(ends_.first);
        ends_.foldLast = letter(ends_.last);
        ends_.span = length_ - 1;
    }
}

// The caller must make sure that length_ bytes can be read at `at`.
bool BYTE_MATCHER::Equal(const uint8_t* at) const {
    if (!ignoreCase_) return std::memcmp(at, pattern_.data(), length_) == 0;
    for (size_t k = 0; k < length_; ++k)
        if (fold_[at[k]] != uint8_t(pattern_[k])) return false;
    return true;
}

size_t BYTE_MATCHER::First(const uint8_t* data, size_t n) const {
    if (length_ == 0 || n < length_) return npos;
    if (!ignoreCase_ && length_ == 1) {
        const void* at = std::memchr(data, uint8_t(pattern_[0]), n);
        return at ? size_t(static_cast<const uint8_t*>(at) - data) : npos;
    }
    // Both ends compared at many places at once pass over most of a block; each place where
    // they match is compared whole.
    for (size_t i = 0;; ++i) {
        // The search resumes one place after a candidate that failed, so overlapping candidates
        // are not missed.
        i = NextCandidate(data, n, i, ends_);
        if (i == SIZE_MAX) return npos;
        if (Equal(data + i)) return i;
    }
}

size_t BYTE_MATCHER::Last(const uint8_t* data, size_t n) const {
    if (length_ == 0 || n < length_) return npos;
    if (!ignoreCase_ && length_ == 1) {
        const void* at = memrchr(data, uint8_t(pattern_[0]), n);
        return at ? size_t(static_cast<const uint8_t*>(at) - data) : npos;
    }
    const uint8_t first = uint8_t(pattern_[0]);
    for (size_t i = n - length_;;) {
        const uint8_t c = data[i];
        if (fold_[c] == first && Equal(data + i)) return i;
        const size_t shift = shiftBackward_[c];
        // Tested before subtracting, since i is unsigned and would wrap; i equal to shift still
        // leaves place 0 to try.
        if (i < shift) return npos;
        i -= shift;
    }
}
