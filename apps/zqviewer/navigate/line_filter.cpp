// Filter patterns: a text through the Find matcher, a regular expression through RE2, which
// is told never to match a line feed so that no match reaches into the next line, and to
// take ^ and $ at every line's start and end, as line tools do.
#include "navigate/line_filter.h"

#include "find_folding.h"
#include "navigate/decoded_text.h"

#include <re2/re2.h>

LINE_PATTERN::LINE_PATTERN(const FILTER_PATTERN& p) {
    if (p.text.empty()) {
        error = "Type a pattern";
        return;
    }
    if (!p.regex) {
        if (p.charset == CHARSET_OEM) {
            literal_ = std::make_unique<BYTE_MATCHER>(p.text, p.ignoreCase);
        } else {
            literal_ = MakeMatcher(p.text, p.ignoreCase, p.charset, &error);
            if (!literal_) return;
        }
        // A text with a line feed in it never lies within one line.
        acrossLines_ = p.text.find('\n') != std::string::npos;
        return;
    }
    RE2::Options options;
    // ^ and $ at every line's ends; the classes and word boundaries of the usual syntax kept.
    options.set_posix_syntax(true);
    options.set_one_line(false);
    options.set_perl_classes(true);
    options.set_word_boundary(true);
    options.set_case_sensitive(!p.ignoreCase);
    options.set_never_nl(true);
    options.set_log_errors(false);
    // Leftmost-longest, as grep -E picks its match.
    options.set_longest_match(true);
    // Text is UTF-8 (RE2's default): '.' is a character and case folds beyond A-Z.
    // Lines of another set are decoded for it (LINE_FILTER::Passes, DECODED_TEXT).
    auto compiled = std::make_unique<re2::RE2>(p.text, options);
    if (!compiled->ok()) {
        error = compiled->error();
        return;
    }
    regex_ = std::move(compiled);
}

LINE_PATTERN::~LINE_PATTERN() = default;
LINE_PATTERN::LINE_PATTERN(LINE_PATTERN&&) noexcept = default;

bool LINE_PATTERN::In(const char* line, size_t length) const {
    size_t start, size;
    return Next(line, length, 0, &start, &size);
}

bool LINE_PATTERN::Next(const char* text, size_t length, size_t from, size_t* start,
                        size_t* size) const {
    if (from > length) return false;
    if (literal_) {
        if (acrossLines_) return false;
        const size_t at =
            literal_->First(reinterpret_cast<const uint8_t*>(text) + from, length - from);
        if (at == BYTE_MATCHER::npos) return false;
        *start = from + at;
        *size = literal_->Length();
        return true;
    }
    if (!regex_) return false;
    re2::StringPiece match;
    const re2::StringPiece whole(text, length);
    if (!regex_->Match(whole, from, length, RE2::UNANCHORED, &match, 1)) return false;
    *start = size_t(match.data() - text);
    *size = match.size();
    return true;
}

LINE_FILTER::LINE_FILTER(const std::vector<FILTER_PATTERN>& patterns, Combine combine, bool invert)
    : combine_(combine), invert_(invert) {
    for (const FILTER_PATTERN& p : patterns) {
        patterns_.emplace_back(p);
        if (error_.empty() && !patterns_.back().Ok())
            error_ = "\"" + p.text + "\": " + patterns_.back().error;
    }
    if (patterns_.empty()) error_ = "no pattern";
}

bool LINE_FILTER::Passes(const char* line, size_t length, WORD charset,
                         unsigned long long offset) const {
    // A regular expression reads the line's text, decoded once when its set is not UTF-8.
    DECODED_TEXT decoded;
    bool decodedYet = false;
    bool pass = combine_ == Combine::All;
    for (const LINE_PATTERN& p : patterns_) {
        bool in;
        if (p.IsRegex() && charset != 0) {
            if (!decodedYet) decoded.Decode(line, length, length, charset, offset);
            decodedYet = true;
            size_t start, size;
            in = decoded.Next(p, 0, &start, &size);
        } else {
            in = p.In(line, length);
        }
        if (combine_ == Combine::All && !in) {
            pass = false;
            break;
        }
        if (combine_ == Combine::Any && in) {
            pass = true;
            break;
        }
    }
    return pass != invert_;
}
