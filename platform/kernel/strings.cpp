// String calls of the kernel and the window manager: lstr*, wsprintf and the Windows-1252 and
// code page 437 character conversions.
#include "kernel/kernel.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Implements string, formatting and character-conversion calls on zero-terminated byte strings,
// with no state kept between calls. Conversion between the two code pages goes byte to Unicode to
// byte through the tables below, and a character the target lacks becomes '?'. Case mapping works
// on Windows-1252 bytes by fixed offsets and serves both the case-blind comparison and the Ansi
// calls. Formatted output is collected through Out, which drops what exceeds the limit below.
constexpr int kPrintfLimit = 1024; // bytes, terminator included

// Unicode of the code page 437 bytes 0x80-0xFF.
const uint16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Unicode of the Windows-1252 bytes 0x80-0x9F (0 where the code page leaves a hole); the
// bytes 0xA0-0xFF are the Unicode code points of the same value.
const uint16_t kAnsiC1[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                              0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns 0 for a hole in the table but also for byte 0, so a caller must tell the two apart by
// the byte itself.
uint16_t AnsiToUnicode(unsigned char c) {
    if (c < 0x80 || c >= 0xA0) return c;
    return kAnsiC1[c - 0x80];
}

unsigned char UnicodeToAnsi(uint16_t u) {
    // Zero leaves here, so the search below cannot mistake it for one of the table's holes.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return (unsigned char)u;
    // The index found gives the byte: 0x0192 stands at index 3 and becomes 0x83.
    for (int i = 0; i < 32; ++i)
        if (kAnsiC1[i] == u) return (unsigned char)(0x80 + i);
    return '?';
}

unsigned char UnicodeToOem(uint16_t u) {
    if (u < 0x80) return (unsigned char)u;
    // For example, 0x00E9 stands at index 2 and becomes 0x82.
    for (int i = 0; i < 128; ++i)
        if (kOemHigh[i] == u) return (unsigned char)(0x80 + i);
    return '?';
}

unsigned char UpperAnsi(unsigned char c) {
    if (c >= 'a' && c <= 'z') return (unsigned char)(c - 32);
    // 0xF7 is the division sign and has no case; subtracting 32 would turn it into the
    // multiplication sign, 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return (unsigned char)(c - 32);
    // These three letters lie 16 from their capitals, not 32: 0x9A becomes 0x8A.
    if (c == 0x9A || c == 0x9C || c == 0x9E) return (unsigned char)(c - 16);
    // The capital of 0xFF lies outside the regular block; subtracting 32 would give 0xDF, the
    // sharp s.
    if (c == 0xFF) return 0x9F;
    return c;
}

unsigned char LowerAnsi(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return (unsigned char)(c + 32);
    // 0xD7, the multiplication sign, is left out for the same reason as 0xF7 in UpperAnsi. The two
    // ranges must stay mirror images.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return (unsigned char)(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return (unsigned char)(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

// A value that fits in 16 bits is taken as a character passed in place of a pointer. Null counts
// as one too, so AnsiUpper and AnsiLower return it unchanged instead of reading through it.
bool IsCharPointer(const void* p) {
    return ((uintptr_t)p >> 16) != 0;
}

// Output that stops at the API's limit instead of overrunning the caller's buffer.
struct Out {
    char* buffer;
    int length = 0;
    void Put(char c) {
        // The last byte stays free for the terminator: length stops at 1023, so the closing zero
        // lands at index 1023 at the latest. Dropped characters are not counted.
        if (length < kPrintfLimit - 1) buffer[length++] = c;
    }
    void Put(const char* s, int n) {
        for (int i = 0; i < n; ++i)
            Put(s[i]);
    }
};

} // namespace

int lstrlen(LPCSTR text) {
    return text ? (int)strlen(text) : 0;
}

LPSTR lstrcpy(LPSTR to, LPCSTR from) {
    if (!to) return nullptr;
    if (!from) from = "";
    // memmove allows the two strings to overlap; the extra byte is the terminator.
    memmove(to, from, strlen(from) + 1);
    return to;
}

LPSTR lstrcpyn(LPSTR to, LPCSTR from, int size) {
    if (!to || size <= 0) return to;
    if (!from) from = "";
    // Reads at most size - 1 bytes of the source, so a longer text is cut and still terminated; a
    // size of 1 gives an empty string.
    size_t n = strnlen(from, (size_t)size - 1);
    memmove(to, from, n);
    to[n] = 0;
    return to;
}

LPSTR lstrcat(LPSTR to, LPCSTR from) {
    if (!to) return nullptr;
    // Both lengths are taken before any byte moves, so appending a string to itself works: "ab"
    // becomes "abab".
    if (from) memmove(to + strlen(to), from, strlen(from) + 1);
    return to;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    int r = strcmp(a ? a : "", b ? b : "");
    // strcmp promises only a sign; this narrows it to -1, 0 or 1.
    return r < 0 ? -1 : r > 0;
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    const unsigned char* x = (const unsigned char*)(a ? a : "");
    const unsigned char* y = (const unsigned char*)(b ? b : "");
    for (;; ++x, ++y) {
        unsigned char cx = LowerAnsi(*x), cy = LowerAnsi(*y);
        // A shorter string ends here too, since its terminator differs from the other's character:
        // "ab" against "abc" compares 0 with 'c' and gives -1.
        if (cx != cy) return cx < cy ? -1 : 1;
        if (!cx) return 0;
    }
}

// Each conversion is read as flags, width, precision, size and type, then its text is built in
// digits or pointed to in place, and finally padded. The result is the number of characters
// stored, without the terminator.
int wvsprintf(LPSTR buffer, LPCSTR format, va_list args) {
    if (!buffer) return 0;
    Out out{buffer};
    const char* f = format ? format : "";
    while (*f) {
        if (*f != '%') {
            out.Put(*f++);
            continue;
        }
        // Keeps the place of the '%', so that an unfinished or unknown conversion can be copied
        // out as written.
        const char* start = f++;
        bool left = false, zero = false, alt = false;
        for (;; ++f) {
            if (*f == '-')
                left = true;
            else if (*f == '0')
                zero = true;
            else if (*f == '#')
                alt = true;
            else
                break;
        }
        int width = 0;
        // Clamping after each digit keeps a long run of digits from overflowing the int; a wider
        // field could not fit in the output anyway.
        while (*f >= '0' && *f <= '9')
            width = width * 10 + (*f++ - '0'), width = width > 1023 ? 1023 : width;
        // -1 means no precision was given, while "." without digits means 0. Only 's' uses it.
        int precision = -1;
        if (*f == '.') {
            ++f;
            precision = 0;
            while (*f >= '0' && *f <= '9')
                precision = precision * 10 + (*f++ - '0'),
                precision = precision > 1023 ? 1023 : precision;
        }
        bool wide = false;
        if (*f == 'l' || *f == 'L')
            wide = true, ++f;
        else if (*f == 'h')
            ++f;
        char type = *f;
        // The format ended inside a conversion, as in "50%". Leaving here keeps f from stepping
        // past the terminator.
        if (!type) {
            out.Put(start, (int)(f - start));
            break;
        }
        ++f;
        char digits[64];
        int n = 0;
        const char* text = digits;
        char prefix[3] = {0};
        switch (type) {
        case 'd':
        case 'i': {
            // An int is fetched with or without 'l', so the caller must pass a 32-bit value either
            // way. Without 'l' only the low 16 bits count: 40000 prints as -25536.
            int v = va_arg(args, int);
            long long value = wide ? (int32_t)v : (int16_t)v;
            n = snprintf(digits, sizeof digits, "%lld", value);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned v = va_arg(args, unsigned);
            unsigned long long value = wide ? (uint32_t)v : (uint16_t)v;
            const char* fmt = type == 'u' ? "%llu" : type == 'x' ? "%llx" : "%llX";
            n = snprintf(digits, sizeof digits, fmt, value);
            // The prefix follows the case of the type, so 255 gives 0xff or 0XFF; zero gets none.
            if (alt && type != 'u' && value) prefix[0] = '0', prefix[1] = type;
            break;
        }
        case 'c':
            digits[0] = (char)va_arg(args, int);
            n = 1;
            break;
        case 's': {
            text = va_arg(args, const char*);
            if (!text) text = "(null)";
            // With a precision, the text need not be terminated within that many bytes.
            n = precision >= 0 ? (int)strnlen(text, (size_t)precision) : (int)strlen(text);
            // Strings are padded with spaces even when the '0' flag is given.
            zero = false;
            break;
        }
        case '%':
            out.Put('%');
            continue;
        default:
            // Not a conversion the API knows: the text stands as written.
            out.Put(start, (int)(f - start));
            continue;
        }
        int prefixLength = (int)strlen(prefix);
        // Negative when the text is wider than the field; the padding loops then do nothing and
        // the text is not cut.
        int pad = width - n - prefixLength;
        if (!left && !zero)
            for (; pad > 0; --pad)
                out.Put(' ');
        out.Put(prefix, prefixLength);
        if (!left && zero) {
            // Zero padding goes after the sign.
            if (text == digits && n > 0 && digits[0] == '-') {
                // "%05d" with -42 has n = 3 and pad = 2: the sign goes out first, then "00", then
                // "42", giving "-0042".
                out.Put('-');
                ++text;
                --n;
            }
            for (; pad > 0; --pad)
                out.Put('0');
        }
        out.Put(text, n);
        // Padding is left over here only for '-', because the loops above count pad down to zero.
        for (; pad > 0; --pad)
            out.Put(' ');
    }
    buffer[out.length] = 0;
    return out.length;
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintf(buffer, format, args);
    va_end(args);
    return n;
}

LPSTR AnsiUpper(LPSTR text) {
    if (!IsCharPointer(text)) return (LPSTR)(uintptr_t)UpperAnsi((unsigned char)(uintptr_t)text);
    for (char* p = text; *p; ++p)
        *p = (char)UpperAnsi((unsigned char)*p);
    return text;
}

LPSTR AnsiLower(LPSTR text) {
    if (!IsCharPointer(text)) return (LPSTR)(uintptr_t)LowerAnsi((unsigned char)(uintptr_t)text);
    for (char* p = text; *p; ++p)
        *p = (char)LowerAnsi((unsigned char)*p);
    return text;
}

// Steps one byte, but stays on the terminator, so repeated calls cannot run past the end.
LPSTR AnsiNext(LPCSTR text) {
    if (!text) return nullptr;
    return (LPSTR)(*text ? text + 1 : text);
}

// Does not step back beyond start; with a null start, text comes back unchanged.
LPSTR AnsiPrev(LPCSTR start, LPCSTR text) {
    if (!text) return nullptr;
    return (LPSTR)(start && text > start ? text - 1 : text);
}

void OemToAnsi(LPCSTR from, LPSTR to) {
    if (!from || !to) return;
    // One byte in gives one byte out, and each is read before it is written, so both pointers may
    // name the same buffer. The terminator is copied before the loop ends.
    for (;; ++from, ++to) {
        unsigned char c = (unsigned char)*from;
        *to = (char)(c < 0x80 ? c : UnicodeToAnsi(kOemHigh[c - 0x80]));
        if (!c) break;
    }
}

void AnsiToOem(LPCSTR from, LPSTR to) {
    if (!from || !to) return;
    for (;; ++from, ++to) {
        unsigned char c = (unsigned char)*from;
        // Zero for a high byte marks a hole in Windows-1252, such as 0x81, which is written as
        // '?'.
        uint16_t u = AnsiToUnicode(c);
        *to = (char)(c < 0x80 ? c : u ? UnicodeToOem(u) : '?');
        if (!c) break;
    }
}
