// Decoding the bytes at the cursor. Every value is made by hand from the bytes, so the host's
// own byte order and time zone never show through: times are UTC, calendars proleptic.
#include "inspect.h"

#include "window/byte_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

const char* const kPastEnd = "\xE2\x80\x94"; // an em dash

namespace {

std::string Utf8(unsigned c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

std::string CodePoint(unsigned c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", c);
    return text;
}

uint64_t Read(const unsigned char* b, size_t n, bool big) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v |= uint64_t(b[big ? n - 1 - i : i]) << (8 * i);
    return v;
}

// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
void CivilFromDays(long long z, long long* y, unsigned* m, unsigned* d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = (long long)yoe + era * 400 + (*m <= 2);
}

// Seconds since the Unix epoch as "YYYY-MM-DD hh:mm:ss UTC" (fraction: digits after the
// seconds, "" for none); years outside 1 to 9999 have no such form.
std::string UtcTime(long long seconds, const char* fraction = "") {
    long long days = seconds / 86400, rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    long long y;
    unsigned m, d;
    CivilFromDays(days, &y, &m, &d);
    if (y < 1 || y > 9999) return "out of range";
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld%s UTC", y, m, d,
                  rest / 3600, rest / 60 % 60, rest % 60, fraction);
    return text;
}

std::string Float(double v, int digits) {
    if (std::isnan(v)) return std::signbit(v) ? "-NaN" : "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

// The character that starts at b: its text and code point, "invalid" for a byte that starts
// no well-formed sequence (a continuation byte, an overlong form, a surrogate, beyond U+10FFFF),
// kPastEnd for a sequence cut off by the end of the file.
std::string Utf8At(const unsigned char* b, size_t count) {
    if (count == 0) return kPastEnd;
    const unsigned char c = b[0];
    if (c < 0x80)
        return (c < 0x20 || c == 0x7F ? std::string() : std::string(1, char(c)) + " ") +
               CodePoint(c);
    size_t n = 0;
    unsigned cp = 0, min = 0;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, cp = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, cp = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, cp = c & 0x07, min = 0x10000;
    else
        return "invalid";
    for (size_t i = 1; i < n; ++i) {
        if (i >= count) return kPastEnd;
        if ((b[i] & 0xC0) != 0x80) return "invalid";
        cp = (cp << 6) | (b[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return "invalid";
    // C1 controls draw nothing; their code point is what tells.
    if (cp < 0xA0) return CodePoint(cp);
    return Utf8(cp) + " " + CodePoint(cp);
}

std::string DosDate(unsigned v) {
    const unsigned day = v & 31, month = (v >> 5) & 15, year = 1980 + (v >> 9);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", year, month, day);
    if (day == 0 || month == 0 || month > 12) return std::string(text) + " (invalid)";
    return text;
}

std::string DosTime(unsigned v) {
    const unsigned seconds = (v & 31) * 2, minutes = (v >> 5) & 63, hours = v >> 11;
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", hours, minutes, seconds);
    if (hours > 23 || minutes > 59 || seconds > 59) return std::string(text) + " (invalid)";
    return text;
}

std::string FileTime(uint64_t ticks) {
    // 100-nanosecond ticks since 1601-01-01, 11644473600 seconds before the Unix epoch.
    const long long seconds = (long long)(ticks / 10000000u) - 11644473600LL;
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%07u", unsigned(ticks % 10000000u));
    return UtcTime(seconds, fraction);
}

std::string Guid(const unsigned char* b, bool big) {
    // Little endian: the layout of the Windows GUID record (three integers, then eight bytes);
    // big endian: the bytes in order, as RFC 4122 writes them.
    char text[48];
    std::snprintf(text, sizeof text, "{%08llX-%04llX-%04llX-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  (unsigned long long)Read(b, 4, big), (unsigned long long)Read(b + 4, 2, big),
                  (unsigned long long)Read(b + 6, 2, big), b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

std::string Number(long long v) {
    return std::to_string(v);
}
std::string Unsigned(unsigned long long v) {
    return std::to_string(v);
}

} // namespace

std::vector<InspectRow> InspectBytes(unsigned long long offset, const unsigned char* b,
                                     size_t count, bool big) {
    std::vector<InspectRow> rows;
    rows.reserve(24);
    auto add = [&](const char* name, size_t need, auto&& value) {
        rows.push_back({name, count >= need ? std::string(value()) : std::string(kPastEnd)});
    };
    char text[64];
    std::snprintf(text, sizeof text, "0x%08llX (%llu)", offset, offset);
    rows.push_back({"Offset", text});
    rows.push_back({"Byte order", big ? "big endian" : "little endian"});
    add("Class", 1, [&] { return std::string(ByteClassName(ClassOfByte(b[0]))); });
    if (count >= 1) rows.back().byteClass = int(ClassOfByte(b[0]));
    add("Binary", 1, [&] {
        std::string s;
        for (int bit = 7; bit >= 0; --bit)
            s += (b[0] >> bit) & 1 ? '1' : '0';
        return s;
    });
    add("int8", 1, [&] { return Number(int8_t(b[0])); });
    add("uint8", 1, [&] { return Unsigned(b[0]); });
    add("int16", 2, [&] { return Number(int16_t(Read(b, 2, big))); });
    add("uint16", 2, [&] { return Unsigned(Read(b, 2, big)); });
    add("int32", 4, [&] { return Number(int32_t(Read(b, 4, big))); });
    add("uint32", 4, [&] { return Unsigned(Read(b, 4, big)); });
    add("int64", 8, [&] { return Number((long long)int64_t(Read(b, 8, big))); });
    add("uint64", 8, [&] { return Unsigned(Read(b, 8, big)); });
    add("float32", 4, [&] {
        const uint32_t bits = uint32_t(Read(b, 4, big));
        float f;
        std::memcpy(&f, &bits, 4);
        return Float(f, 9);
    });
    add("float64", 8, [&] {
        const uint64_t bits = Read(b, 8, big);
        double d;
        std::memcpy(&d, &bits, 8);
        return Float(d, 17);
    });
    add("OEM", 1, [&] {
        const unsigned c = ZqOemCharacter(b[0]);
        return (c ? Utf8(c) + " " : std::string()) + CodePoint(c);
    });
    rows.back().oem = count >= 1;
    add("Latin-1", 1, [&] {
        const unsigned c = b[0];
        const bool drawn = (c >= 0x20 && c < 0x7F) || c >= 0xA0;
        return (drawn ? Utf8(c) + " " : std::string()) + CodePoint(c);
    });
    rows.push_back({"UTF-8", Utf8At(b, count)});
    add("DOS date", 2, [&] { return DosDate(unsigned(Read(b, 2, big))); });
    add("DOS time", 2, [&] { return DosTime(unsigned(Read(b, 2, big))); });
    add("Unix time 32", 4, [&] { return UtcTime(int32_t(Read(b, 4, big))); });
    add("Unix time 64", 8, [&] { return UtcTime((long long)int64_t(Read(b, 8, big))); });
    add("FILETIME", 8, [&] { return FileTime(Read(b, 8, big)); });
    add("GUID", 16, [&] { return Guid(b, big); });
    return rows;
}

bool InspectFile(const std::string& path, unsigned long long offset, bool bigEndian,
                 std::vector<InspectRow>* rows) {
    rows->clear();
    HFILE f = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    if (f == HFILE_ERROR) return false;
    // A FIFO or a terminal would block the read, or never end.
    const UINT kind = ZqFileKind(f);
    if (kind != ZQFILE_REGULAR && kind != ZQFILE_BLOCK) {
        _lclose(f);
        return false;
    }
    unsigned char bytes[kInspectBytes] = {};
    UINT got = 0;
    // The kernel's offsets are 32-bit: past them nothing can be read.
    if (offset <= 0xFFFFFFFFull && _llseek(f, LONG(DWORD(offset)), 0) != HFILE_ERROR) {
        got = _lread(f, bytes, UINT(kInspectBytes));
        if (got == UINT(HFILE_ERROR)) got = 0;
    }
    _lclose(f);
    *rows = InspectBytes(offset, bytes, got, bigEndian);
    return true;
}

std::string InspectText(const std::vector<InspectRow>& rows) {
    size_t width = 0;
    for (const InspectRow& r : rows)
        width = std::max(width, r.name.size());
    std::string out;
    for (const InspectRow& r : rows)
        out += r.name + std::string(width + 2 - r.name.size(), ' ') + r.value + "\n";
    return out;
}
