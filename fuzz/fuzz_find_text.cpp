// Fuzz target for Find's text in a character set: the input's first byte chooses the set and
// whether case is ignored, the second the pattern's length; then come the pattern (UTF-8 as
// typed, well-formed or not) and the bytes searched. Checked: decoding never reads past what it
// is given and gives well-formed UTF-8; text that encodes decodes back to itself, and bytes with
// no invalid sequence encode back to themselves; the matcher's first and last match are the
// first and last place where each character of the pattern, or one of its case forms, stands
// in the bytes, one after the other.
#include "find_folding.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool WellFormed(const std::string& s) {
    const BYTE* p = reinterpret_cast<const BYTE*>(s.data());
    for (size_t i = 0; i < s.size();) {
        const TEXT_CHAR c = DecodeCharacter(p + i, s.size() - i, CHARSET_UTF8);
        if (c.invalid || c.length == 0) return false;
        i += c.length;
    }
    return true;
}

std::vector<DWORD> CodePoints(const std::string& utf8) {
    std::vector<DWORD> out;
    const BYTE* p = reinterpret_cast<const BYTE*>(utf8.data());
    for (size_t i = 0; i < utf8.size();) {
        const TEXT_CHAR c = DecodeCharacter(p + i, utf8.size() - i, CHARSET_UTF8);
        out.push_back(c.codePoint);
        i += c.length;
    }
    return out;
}

bool FormOf(DWORD text, DWORD c) {
    return text == c || text == ZqLowerCase(c) || text == ZqUpperCase(c) ||
           text == ZqLowerCase(ZqUpperCase(c));
}

// The pattern at data[at ..): every character of the file's set in turn one of the case forms
// of the pattern's character there (the characters themselves when case counts).
bool FoldedAt(const std::vector<DWORD>& pattern, const BYTE* data, size_t n, size_t at,
              WORD charset, bool ignoreCase) {
    for (DWORD c : pattern) {
        if (at >= n) return false;
        const TEXT_CHAR t = DecodeCharacter(data + at, n - at, charset);
        if (t.invalid || t.length == 0) return false;
        if (ignoreCase ? !FormOf(t.codePoint, c) : t.codePoint != c) return false;
        at += t.length;
    }
    return true;
}

// Bytes compared as they stand, A-Z matching a-z when case is ignored.
bool BytesAt(const std::string& pattern, const BYTE* data, size_t n, size_t at, bool ignoreCase) {
    if (at + pattern.size() > n) return false;
    for (size_t k = 0; k < pattern.size(); ++k) {
        BYTE a = BYTE(pattern[k]), b = data[at + k];
        if (ignoreCase) {
            if (a >= 'A' && a <= 'Z') a = BYTE(a + 32);
            if (b >= 'A' && b <= 'Z') b = BYTE(b + 32);
        }
        if (a != b) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const WORD charset = WORD(data[0] % kCharsetCount);
    const bool ignoreCase = (data[0] >> 3) & 1;
    const size_t patternLength = std::min<size_t>(data[1] % 48, size - 2);
    const std::string pattern(reinterpret_cast<const char*>(data + 2), patternLength);
    // The searched bytes in a buffer of their own size, so that a read past them is seen.
    const std::vector<BYTE> text(data + 2 + patternLength, data + size);
    const size_t n = text.size();

    // Decoding, from an even and an odd offset.
    for (DWORD offset = 0; offset < 2; ++offset) {
        const std::string decoded = DecodeText(text.data(), n, charset, offset);
        Check(WellFormed(decoded));
    }
    bool clean = true;
    for (size_t i = 0; i < n;) {
        const TEXT_CHAR c = DecodeCharacter(text.data() + i, n - i, charset);
        Check(c.length > 0 && c.length <= n - i);
        if (c.invalid) clean = false;
        i += c.length;
    }
    const std::string decoded = DecodeText(text.data(), n, charset);
    std::string again;
    if (clean && charset != CHARSET_OEM) {
        Check(EncodeText(decoded, charset, &again));
        Check(again.size() == n && (n == 0 || std::memcmp(again.data(), text.data(), n) == 0));
    }
    if (EncodeText(pattern, charset, &again)) {
        Check(WellFormed(pattern));
        const std::string back =
            DecodeText(reinterpret_cast<const BYTE*>(again.data()), again.size(), charset);
        if (charset != CHARSET_OEM) Check(back == pattern);
    }

    if (pattern.empty()) return 0;
    std::string why;
    const std::unique_ptr<PATTERN_MATCHER> m = MakeMatcher(pattern, ignoreCase, charset, &why);
    if (!m) {
        Check(!why.empty());
        return 0;
    }
    const size_t length = m->Length();
    Check(length > 0);
    const size_t first = m->First(text.data(), n), last = m->Last(text.data(), n);
    // Where the slow search finds it, at each place a match may start.
    const bool byBytes =
        charset == CHARSET_OEM || !ignoreCase ||
        (WellFormed(pattern) && (charset == CHARSET_UTF8 || charset == CHARSET_LATIN1) && [&] {
            for (char c : pattern)
                if ((unsigned char)c >= 0x80) return false;
            return true;
        }());
    std::string bytes = pattern;
    if (charset != CHARSET_OEM) Check(EncodeText(pattern, charset, &bytes));
    const std::vector<DWORD> points = CodePoints(pattern);
    size_t slowFirst = PATTERN_MATCHER::npos, slowLast = PATTERN_MATCHER::npos;
    for (size_t at = 0; n >= length && at <= n - length; ++at) {
        const bool here =
            byBytes ? BytesAt(bytes, text.data(), n, at,
                              ignoreCase && (charset == CHARSET_OEM || charset == CHARSET_UTF8 ||
                                             charset == CHARSET_LATIN1))
                    : FoldedAt(points, text.data(), n, at, charset, true);
        if (!here) continue;
        if (slowFirst == PATTERN_MATCHER::npos) slowFirst = at;
        slowLast = at;
    }
    Check(first == slowFirst);
    Check(last == slowLast);
    return 0;
}
