// Fuzz target for the line filters and the regular-expression search: the input's first byte
// chooses a text or a regular expression, case, the combination and the inversion and the
// character set the search decodes, the second the pattern's length, which a second pattern
// of the same length follows; the rest is lines. Checked: every match lies in its text, starts
// where it was asked to or later and holds no line feed; a text's match is where a plain search
// finds it; a filter of two patterns passes a line as its patterns say; the decoded search
// gives back matches on the bytes of whole characters.
#include "navigate/decoded_text.h"
#include "navigate/line_filter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

unsigned char Fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

size_t SlowFind(const std::string& pattern, const char* text, size_t n, size_t from,
                bool ignoreCase) {
    for (size_t at = from; at + pattern.size() <= n; ++at) {
        size_t k = 0;
        for (; k < pattern.size(); ++k) {
            unsigned char a = (unsigned char)pattern[k], b = (unsigned char)text[at + k];
            if (ignoreCase) a = Fold(a), b = Fold(b);
            if (a != b) break;
        }
        if (k == pattern.size()) return at;
    }
    return std::string::npos;
}

// Every match of the pattern in the text, one search after the other, as the searches step.
void Walk(const LINE_PATTERN& p, const FILTER_PATTERN& f, const char* text, size_t n) {
    size_t from = 0, start = 0, size = 0;
    int steps = 0;
    while (from <= n && p.Next(text, n, from, &start, &size)) {
        Check(start >= from && start <= n && size <= n - start);
        Check(size == 0 || std::memchr(text + start, '\n', size) == nullptr);
        if (!f.regex) {
            Check(size == f.text.size());
            Check(start == SlowFind(f.text, text, n, from, f.ignoreCase));
        }
        from = start + (size ? size : 1);
        Check(++steps <= int(n) + 2);
    }
    if (!f.regex && p.Ok() && f.text.find('\n') == std::string::npos && from <= n)
        Check(SlowFind(f.text, text, n, from, f.ignoreCase) == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const BYTE flags = data[0];
    const size_t length = std::min<size_t>(data[1] % 32, (size - 2) / 2);
    const char* rest = reinterpret_cast<const char*>(data + 2);
    FILTER_PATTERN a{std::string(rest, length), bool(flags & 1), bool(flags & 2)};
    FILTER_PATTERN b{std::string(rest + length, length), bool(flags & 4), bool(flags & 2)};
    const std::vector<char> text(rest + 2 * length, reinterpret_cast<const char*>(data) + size);
    const size_t n = text.size();

    LINE_PATTERN pa(a), pb(b);
    Check(pa.Ok() || !pa.error.empty());
    const auto combine = flags & 8 ? LINE_FILTER::Combine::Any : LINE_FILTER::Combine::All;
    const bool invert = flags & 16;
    LINE_FILTER filter({a, b}, combine, invert);
    Check(filter.Error().empty() == (pa.Ok() && pb.Ok()));

    // The lines, each in a buffer of its own, without its line feed.
    for (size_t begin = 0; begin <= n;) {
        const void* lf = n > begin ? std::memchr(text.data() + begin, '\n', n - begin) : nullptr;
        const size_t end = lf ? size_t(static_cast<const char*>(lf) - text.data()) : n;
        const std::vector<char> line(text.begin() + long(begin), text.begin() + long(end));
        Walk(pa, a, line.data(), line.size());
        const bool inA = pa.In(line.data(), line.size()), inB = pb.In(line.data(), line.size());
        if (filter.Error().empty()) {
            const bool pass = combine == LINE_FILTER::Combine::All ? inA && inB : inA || inB;
            Check(filter.Passes(line.data(), line.size()) == (pass != invert));
        }
        begin = end + 1;
    }

    // The regular-expression search over the whole text as the file's set decodes it.
    if (!pa.Ok()) return 0;
    const WORD charset = WORD((flags >> 5) % kCharsetCount);
    const size_t region = n - std::min<size_t>(n, flags >> 6);
    const DWORD offset = (flags >> 7) & 1;
    DECODED_TEXT decoded;
    decoded.Decode(text.data(), region, n, charset, offset);
    const bool whole =
        charset == CHARSET_LATIN1 || charset == CHARSET_UTF16LE || charset == CHARSET_UTF16BE;
    // Where the characters of the decoded text start and end.
    std::vector<bool> bounds(n + 4, false);
    for (size_t i = charset >= CHARSET_UTF16LE && charset <= CHARSET_UTF16BE ? offset : 0;;) {
        bounds[i] = true;
        if (i >= region) break;
        const TEXT_CHAR c =
            DecodeCharacter(reinterpret_cast<const BYTE*>(text.data()) + i, n - i, charset);
        i += c.length ? c.length : 1;
    }
    size_t from = 0, start = 0, got = 0;
    int steps = 0;
    while (from <= region && decoded.Next(pa, from, &start, &got)) {
        Check(start >= from || start == region);
        Check(start <= region && start + got <= n);
        if (whole && got) Check(bounds[start] && bounds[start + got]);
        from = start + 1;
        Check(++steps <= int(region) + 2);
    }
    return 0;
}
