// The Unicode case-folding matcher: one alternation of byte strings per character of the
// pattern, searched by RE2 over bytes (its Latin-1 mode), so it runs in linear time whatever
// the pattern.
#include "find_folding.h"

#include <re2/re2.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class FOLDING_MATCHER : public PATTERN_MATCHER {
  public:
    FOLDING_MATCHER(const std::string& expression, size_t longest)
        : re_(expression, Options()), length_(longest) {}
    bool Ok() const { return re_.ok(); }

    size_t Length() const override { return length_; }
    size_t First(const uint8_t* data, size_t n) const override {
        if (n < length_) return npos;
        return From(data, n, 0);
    }
    size_t Last(const uint8_t* data, size_t n) const override {
        if (n < length_) return npos;
        size_t last = npos;
        for (size_t at = From(data, n, 0); at != npos; at = From(data, n, at + 1))
            last = at;
        return last;
    }

  private:
    static RE2::Options Options() {
        RE2::Options o;
        o.set_encoding(RE2::Options::EncodingLatin1);
        o.set_log_errors(false);
        o.set_case_sensitive(true);
        o.set_dot_nl(true);
        return o;
    }
    // The first match that starts at `from` or later and no later than n - Length().
    size_t From(const uint8_t* data, size_t n, size_t from) const {
        const size_t limit = n - length_;
        if (from > limit) return npos;
        re2::StringPiece text(reinterpret_cast<const char*>(data), n), match;
        if (!re_.Match(text, from, n, RE2::UNANCHORED, &match, 1)) return npos;
        const size_t at = size_t(match.data() - text.data());
        return at <= limit ? at : npos;
    }
    RE2 re_;
    size_t length_;
};

std::string Byte(unsigned char c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    return hex;
}

// An expression that matches exactly the given byte strings, written as a tree of their
// common beginnings: no two branches of an alternation start with the same byte. (RE2 2022's
// own factoring of such alternations loses matches over bytes from 0x80 up in Latin-1 mode.)
std::string Alternatives(std::vector<std::string> strings) {
    std::sort(strings.begin(), strings.end());
    strings.erase(std::unique(strings.begin(), strings.end()), strings.end());
    std::string out;
    std::vector<std::string> branches;
    bool empty = false;
    for (size_t i = 0; i < strings.size();) {
        if (strings[i].empty()) {
            empty = true;
            ++i;
            continue;
        }
        const char first = strings[i][0];
        std::vector<std::string> rest;
        size_t j = i;
        for (; j < strings.size() && !strings[j].empty() && strings[j][0] == first; ++j)
            rest.push_back(strings[j].substr(1));
        branches.push_back(Byte((unsigned char)first) + Alternatives(rest));
        i = j;
    }
    if (branches.empty()) return "";
    if (branches.size() == 1 && !empty) return branches[0];
    out = "(?:";
    for (size_t k = 0; k < branches.size(); ++k) {
        if (k) out += '|';
        out += branches[k];
    }
    if (empty) out += '|';
    return out + ')';
}

} // namespace

std::unique_ptr<PATTERN_MATCHER> MakeMatcher(const std::string& pattern, bool ignoreCase,
                                             WORD charset, std::string* why) {
    if (charset == CHARSET_OEM || charset >= kCharsetCount)
        return std::make_unique<BYTE_MATCHER>(pattern, ignoreCase);
    std::string bytes;
    if (!EncodeText(pattern, charset, &bytes)) {
        *why = std::string("The text cannot be written in ") + CharsetName(charset);
        return nullptr;
    }
    // The search's blocks overlap by a pattern's length: it must fit them in any set.
    const char* tooLong = "The text takes more than 256 bytes in the file's character set";
    if (bytes.size() > FIND_MAX_PATTERN) {
        *why = tooLong;
        return nullptr;
    }
    // Plain ASCII folds as the byte matcher folds it, in the sets that write ASCII as bytes.
    const bool ascii =
        std::all_of(pattern.begin(), pattern.end(), [](char c) { return (unsigned char)c < 0x80; });
    const bool byteSet = charset == CHARSET_UTF8 || charset == CHARSET_LATIN1;
    if (!ignoreCase || (ascii && byteSet)) return std::make_unique<BYTE_MATCHER>(bytes, ignoreCase);
    std::string expression;
    size_t longest = 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(pattern.data());
    for (size_t i = 0; i < pattern.size();) {
        const TEXT_CHAR c = DecodeCharacter(p + i, pattern.size() - i, CHARSET_UTF8);
        i += c.length;
        const DWORD forms[] = {c.codePoint, ZqLowerCase(c.codePoint), ZqUpperCase(c.codePoint),
                               ZqLowerCase(ZqUpperCase(c.codePoint))};
        std::vector<std::string> variants;
        size_t widest = 0;
        for (DWORD f : forms) {
            std::string v;
            if (!EncodeCharacter(f, charset, &v)) continue;
            if (std::find(variants.begin(), variants.end(), v) == variants.end())
                variants.push_back(v);
            widest = std::max(widest, v.size());
        }
        longest += widest;
        expression += Alternatives(variants);
    }
    if (longest > FIND_MAX_PATTERN) {
        *why = tooLong;
        return nullptr;
    }
    auto m = std::make_unique<FOLDING_MATCHER>(expression, longest);
    if (!m->Ok()) {
        *why = "The text is too long to search for without regard to case";
        return nullptr;
    }
    return m;
}
