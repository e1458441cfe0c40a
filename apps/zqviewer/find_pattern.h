#pragma once
// What the Find dialog asks for, turned into the bytes to look for: text as it is typed, or
// hexadecimal bytes ("de ad be ef", spaces optional), and the matcher that finds those bytes
// in a block of memory, forward or backward, with or without regard to case.
#include <cstddef>
#include <cstdint>
#include <string>

#include "find_scan.h"

// The longest pattern the Find dialog takes, in bytes.
constexpr size_t FIND_MAX_PATTERN = 256;

// Parses hexadecimal bytes: pairs of hex digits, spaces and tabs anywhere between pairs
// ("de ad be ef", "DEADBEEF", "de adbe ef"). On failure returns false and leaves in `error`
// the text the dialog shows.
bool ParseHexBytes(const std::string& text, std::string& bytes, std::string& error);

// Checks a text pattern the same way (empty or too long); true when it can be searched for.
bool CheckTextPattern(const std::string& text, std::string& error);

// What a search asks of a matcher: the longest match, and the first and last match in a block.
class PATTERN_MATCHER {
  public:
    static constexpr size_t npos = size_t(-1);
    virtual ~PATTERN_MATCHER() = default;
    // The most bytes a match takes; blocks overlap by one less.
    virtual size_t Length() const = 0;
    // The first match that starts in data[0 .. n - Length()], or npos.
    virtual size_t First(const uint8_t* data, size_t n) const = 0;
    // The last match that starts in data[0 .. n - Length()], or npos.
    virtual size_t Last(const uint8_t* data, size_t n) const = 0;
};

// Finds one pattern in blocks of memory. With ignoreCase the letters A-Z and a-z match each
// other; every other byte matches only itself (files are bytes, of no known code page).
class BYTE_MATCHER : public PATTERN_MATCHER {
  public:
    BYTE_MATCHER(const std::string& pattern, bool ignoreCase);

    size_t Length() const override { return length_; }
    size_t First(const uint8_t* data, size_t n) const override;
    size_t Last(const uint8_t* data, size_t n) const override;

  private:
    bool Equal(const uint8_t* at) const;
    FIND_ENDS ends_{};

    std::string pattern_; // folded when ignoreCase
    size_t length_;
    bool ignoreCase_;
    uint8_t fold_[256];
    // Horspool shifts of the backward search, keyed by the window's first byte.
    size_t shiftBackward_[256];
};
