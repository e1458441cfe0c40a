#pragma once
// Which lines pass a filter: patterns, each a text (matched as Find matches it) or a regular
// expression (RE2: linear in the text, so no pattern can make the viewer hang), combined as
// all of them or any of them, and optionally inverted. A line is given without its line end.
#include "find_pattern.h"

#include <memory>
#include <string>
#include <vector>

namespace re2 {
class RE2;
}

struct FILTER_PATTERN {
    std::string text;
    bool regex = false;
    bool ignoreCase = false;
    // The lines' character set (CHARSET_*, 0: bytes as they stand): a text is looked for as
    // the set writes it, folded as Find folds it; a regular expression is compiled for UTF-8,
    // the lines of another set decoded for it (LINE_FILTER::Passes, DECODED_TEXT).
    unsigned short charset = 0;
};

class LINE_PATTERN {
  public:
    // A pattern that cannot be used leaves `error` set (the library's message for a regular
    // expression) and matches nothing.
    explicit LINE_PATTERN(const FILTER_PATTERN& pattern);
    ~LINE_PATTERN();
    LINE_PATTERN(LINE_PATTERN&&) noexcept;

    bool Ok() const { return error.empty(); }
    // Whether the pattern occurs in the line.
    bool In(const char* line, size_t length) const;
    // The first match at or after `from` in text[0, length) that cannot cross a line end:
    // its start and length, or false. An empty match of a regular expression counts.
    bool Next(const char* text, size_t length, size_t from, size_t* start, size_t* size) const;
    bool IsRegex() const { return regex_ != nullptr; }

    std::string error;

  private:
    std::unique_ptr<PATTERN_MATCHER> literal_;
    bool acrossLines_ = false;
    std::unique_ptr<re2::RE2> regex_;
};

class LINE_FILTER {
  public:
    enum class Combine { All, Any };
    LINE_FILTER(const std::vector<FILTER_PATTERN>& patterns, Combine combine, bool invert);

    // Empty when every pattern can be used; else the first pattern's trouble.
    const std::string& Error() const { return error_; }
    // `charset` and `offset` (the line's file offset, which gives UTF-16 its units): the
    // lines' set, in which the regular expressions read the line decoded (0: bytes as UTF-8).
    bool Passes(const char* line, size_t length, unsigned short charset = 0,
                unsigned long long offset = 0) const;
    // One pattern, not inverted: the lines that pass are found by searching for the pattern
    // rather than by testing each line.
    const LINE_PATTERN* Single() const {
        return patterns_.size() == 1 && !invert_ ? &patterns_[0] : nullptr;
    }

  private:
    std::vector<LINE_PATTERN> patterns_;
    Combine combine_;
    bool invert_;
    std::string error_;
};
