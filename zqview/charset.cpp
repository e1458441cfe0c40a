// Decoding and encoding of the text view's character sets.
#include "charset.h"

#include <cctype>

namespace {

// Windows-1252's 0x80-0x9F; 0 marks the five bytes the code page leaves unassigned.
const WORD kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Reads one character from 16-bit units in the given byte order. A valid surrogate pair takes 4
// bytes; every other result from two or more bytes takes 2.
TEXT_CHAR Utf16(const BYTE* p, size_t left, bool little) {
    auto unit = [&](size_t i) -> DWORD {
        return little ? DWORD(p[i] | (p[i + 1] << 8)) : DWORD((p[i] << 8) | p[i + 1]);
    };
    // An odd byte at the end is consumed as one invalid character, so a caller's loop still
    // reaches the end.
    if (left < 2) return {0, WORD(left), true};
    const DWORD u = unit(0);
    // A high surrogate needs a low one right after it: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF) {
        if (left >= 4) {
            const DWORD v = unit(2);
            if (v >= 0xDC00 && v <= 0xDFFF)
                return {0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00), 4, false};
        }
        // Only the unpaired unit is consumed, so the unit after it is decoded in its own right.
        return {0, 2, true};
    }
    if (u >= 0xDC00 && u <= 0xDFFF) return {0, 2, true};
    return {u, 2, false};
}

// A lead byte and continuation bytes that a longer sequence would need to be complete.
bool CutOff(const BYTE* d, size_t left) {
    const size_t need = d[0] >= 0xF0 && d[0] <= 0xF4 ? 4 : d[0] >= 0xE0 ? 3 : d[0] >= 0xC2 ? 2 : 0;
    if (need == 0 || left >= need) return false;
    // A lead byte alone at the end skips this loop and counts as cut off; E2 82 does too, being
    // two good bytes of three.
    for (size_t i = 1; i < left; ++i)
        if ((d[i] & 0xC0) != 0x80) return false;
    return true;
}

} // namespace

// For nonempty data the length is nonzero even when the character is invalid; the loops that add
// it to their position rely on this to move forward.
TEXT_CHAR DecodeCharacter(const BYTE* data, size_t left, WORD charset) {
    if (left == 0) return {0, 0, true};
    switch (charset) {
    case CHARSET_UTF8: {
        DWORD cp = 0;
        const int n =
            ZqNextUtf8(reinterpret_cast<const char*>(data), int(left > 4 ? 4 : left), &cp);
        // Skips a single byte, so decoding can pick up again at the very next one.
        if (n == 0) return {0, 1, true};
        return {cp, WORD(n), false};
    }
    case CHARSET_UTF16LE:
        return Utf16(data, left, true);
    case CHARSET_UTF16BE:
        return Utf16(data, left, false);
    case CHARSET_LATIN1:
        // Only 0x80 to 0x9F differ from the code point of the same number: 0x80 gives 0x20AC,
        // while 0x81 has a 0 in the table and is invalid.
        if (data[0] >= 0x80 && data[0] < 0xA0) {
            const WORD u = kCp1252High[data[0] - 0x80];
            return u ? TEXT_CHAR{u, 1, false} : TEXT_CHAR{0, 1, true};
        }
        return {data[0], 1, false};
    default:
        return {ZqOemCharacter(data[0]), 1, false};
    }
}

// Does no range check of its own; EncodeCharacter rejects surrogates and values above 0x10FFFF
// before calling it. Example: 0x20AC becomes E2 82 AC.
void AppendUtf8(DWORD c, std::string* out) {
    if (c < 0x80) {
        *out += char(c);
    } else if (c < 0x800) {
        *out += char(0xC0 | (c >> 6));
        *out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += char(0xE0 | (c >> 12));
        *out += char(0x80 | ((c >> 6) & 0x3F));
        *out += char(0x80 | (c & 0x3F));
    } else {
        *out += char(0xF0 | (c >> 18));
        *out += char(0x80 | ((c >> 12) & 0x3F));
        *out += char(0x80 | ((c >> 6) & 0x3F));
        *out += char(0x80 | (c & 0x3F));
    }
}

bool EncodeCharacter(DWORD c, WORD charset, std::string* out) {
    // Checked ahead of the switch, so the UTF-8 and UTF-16 cases below cannot fail.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    switch (charset) {
    case CHARSET_UTF8:
        AppendUtf8(c, out);
        return true;
    case CHARSET_UTF16LE:
    case CHARSET_UTF16BE: {
        auto unit = [&](DWORD u) {
            const char lo = char(u & 0xFF), hi = char(u >> 8);
            if (charset == CHARSET_UTF16LE) {
                *out += lo;
                *out += hi;
            } else {
                *out += hi;
                *out += lo;
            }
        };
        if (c < 0x10000) {
            unit(c);
        } else {
            // The reverse of the pair arithmetic in Utf16: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        return true;
    }
    case CHARSET_LATIN1:
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            *out += char(c);
            return true;
        }
        // The table's 0 entries cannot match here, because a code point of 0 has already been
        // written as a plain byte above.
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == c) {
                *out += char(0x80 + i);
                return true;
            }
        return false;
    default:
        // Searches the byte-to-character mapping backwards; if several bytes show the same
        // character, the lowest one is used. Code point 0 is kept out of the search and always
        // becomes byte 0.
        for (int b = 0; b < 256; ++b)
            if (ZqOemCharacter(BYTE(b)) == c && c != 0) {
                *out += char(b);
                return true;
            }
        if (c == 0) {
            *out += '\0';
            return true;
        }
        return false;
    }
}

std::string DecodeText(const BYTE* data, size_t length, WORD charset, DWORD offset) {
    std::string out;
    size_t i = 0;
    // Half a UTF-16 unit before the first boundary is no character of its own.
    if ((charset == CHARSET_UTF16LE || charset == CHARSET_UTF16BE) && (offset & 1) && length) {
        AppendUtf8(0xFFFD, &out);
        // With offset 5, data[0] is the second half of the unit at 4, so decoding starts at
        // data[1], file offset 6.
        i = 1;
    }
    while (i < length) {
        const TEXT_CHAR c = DecodeCharacter(data + i, length - i, charset);
        if (c.length == 0) break;
        AppendUtf8(c.invalid ? 0xFFFD : c.codePoint, &out);
        i += c.length;
    }
    return out;
}

// `out` is cleared first, so it must not be the same string as `utf8`. On failure it keeps the
// characters encoded before the bad one; use it only when the result is true.
bool EncodeText(const std::string& utf8, WORD charset, std::string* out) {
    out->clear();
    const BYTE* p = reinterpret_cast<const BYTE*>(utf8.data());
    for (size_t i = 0; i < utf8.size();) {
        const TEXT_CHAR c = DecodeCharacter(p + i, utf8.size() - i, CHARSET_UTF8);
        if (c.invalid || !EncodeCharacter(c.codePoint, charset, out)) return false;
        i += c.length;
    }
    return true;
}

const char* CharsetName(WORD charset) {
    switch (charset) {
    case CHARSET_UTF8:
        return "UTF-8";
    case CHARSET_LATIN1:
        return "Latin-1";
    case CHARSET_UTF16LE:
        return "UTF-16 LE";
    case CHARSET_UTF16BE:
        return "UTF-16 BE";
    default:
        return "OEM bytes";
    }
}

// Drops hyphens, underscores and spaces and lowers the case before the look-up, so "ISO-8859-1"
// becomes "iso88591" and each name from CharsetName is accepted back. `charset` is left untouched
// when nothing matches.
bool ParseCharset(const std::string& name, WORD* charset) {
    std::string w;
    for (char c : name)
        if (c != '-' && c != '_' && c != ' ') w += char(std::tolower((unsigned char)c));
    struct Name {
        const char* word;
        WORD charset;
    };
    static const Name names[] = {
        {"utf8", CHARSET_UTF8},          {"latin1", CHARSET_LATIN1},
        {"iso88591", CHARSET_LATIN1},    {"cp1252", CHARSET_LATIN1},
        {"windows1252", CHARSET_LATIN1}, {"utf16le", CHARSET_UTF16LE},
        {"utf16be", CHARSET_UTF16BE},    {"oem", CHARSET_OEM},
        {"oembytes", CHARSET_OEM},       {"cp437", CHARSET_OEM},
    };
    for (const Name& n : names)
        if (w == n.word) {
            *charset = n.charset;
            return true;
        }
    return false;
}

// The length is tested before any byte is read, so a short or empty sample gives 0.
WORD ByteOrderMark(const BYTE* d, size_t n, WORD charset) {
    switch (charset) {
    case CHARSET_UTF8:
        return n >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF ? 3 : 0;
    case CHARSET_UTF16LE:
        return n >= 2 && d[0] == 0xFF && d[1] == 0xFE ? 2 : 0;
    case CHARSET_UTF16BE:
        return n >= 2 && d[0] == 0xFE && d[1] == 0xFF ? 2 : 0;
    default:
        return 0;
    }
}

WORD DetectCharset(const BYTE* d, size_t n) {
    if (ByteOrderMark(d, n, CHARSET_UTF8)) return CHARSET_UTF8;
    if (ByteOrderMark(d, n, CHARSET_UTF16LE)) return CHARSET_UTF16LE;
    if (ByteOrderMark(d, n, CHARSET_UTF16BE)) return CHARSET_UTF16BE;
    // UTF-16 text of Latin letters has a NUL in every other byte: count them by parity.
    size_t zeroEven = 0, zeroOdd = 0;
    for (size_t i = 0; i < n; ++i)
        if (d[i] == 0) ++(i % 2 ? zeroOdd : zeroEven);
    const size_t half = n / 2;
    if (half >= 2) {
        // The high byte of a Latin letter is 0 and lies at odd positions in little-endian text. At
        // least 30% of the odd bytes must be NUL and under 10% of the even ones: in 48 00 69 00,
        // half is 2, zeroOdd 2 and zeroEven 0, so 20 >= 6 and 0 < 2 hold.
        if (zeroOdd * 10 >= half * 3 && zeroEven * 10 < half) return CHARSET_UTF16LE;
        if (zeroEven * 10 >= half * 3 && zeroOdd * 10 < half) return CHARSET_UTF16BE;
    }
    bool valid = true;
    for (size_t i = 0; i < n && valid;) {
        if (d[i] < 0x80) {
            ++i;
            continue;
        }
        DWORD cp;
        const size_t left = n - i;
        const int got =
            ZqNextUtf8(reinterpret_cast<const char*>(d + i), int(left > 4 ? 4 : left), &cp);
        if (got) {
            i += size_t(got);
        } else if (CutOff(d + i, left)) {
            break; // cut off by the sample's end: give it the benefit
        } else {
            valid = false;
        }
    }
    // An empty sample ends here as UTF-8; one malformed sequence that is not merely cut off is
    // enough for Latin-1.
    return valid ? CHARSET_UTF8 : CHARSET_LATIN1;
}
