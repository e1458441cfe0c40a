// The elements of a user record's line, walked once as the view's FormatLine walks them, then
// written for every record.
#include "stream_user_lines.h"

#include "zqview.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kMostWidth = 32000; // the view's widest line

// A field occupies bytes of the record: a known type with elements of at least one byte.
bool Shown(const USERDEFINITION& d) {
    return d.elementCount != 0 && C_USER::TypeLength(d) != 0;
}

DWORD Little(const unsigned char* p, int bytes) {
    DWORD value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// Eight decimal digits of n < 10^8 as ASCII, the first at the lowest address: both halves of
// four digits at once, then their pairs, then their single digits, in lanes of one word.
uint64_t EightDigits(uint32_t n) {
    const uint64_t merged = uint64_t(n / 10000) | (uint64_t(n % 10000) << 32);
    const uint64_t hundreds_ = ((merged * 10486u) >> 20) & ((0x7Full << 32) | 0x7Full);
    const uint64_t pairs = ((merged - 100u * hundreds_) << 16) + hundreds_;
    uint64_t tens = (pairs * 103u) >> 10;
    tens &= (0xFull << 48) | (0xFull << 32) | (0xFull << 16) | 0xFull;
    tens += (pairs - 10u * tens) << 8;
    return tens + 0x3030303030303030ull;
}

constexpr uint64_t kZeros = 0x3030303030303030ull, kSpaces = 0x2020202020202020ull;

// Writes the last `width` characters of the number as "%*i" / "%*u" write one of its type's
// widest width (at most 11): its digits without leading zeros, right-aligned, its sign before
// them. Writes 16 bytes at `out`, of which the first `width` are the number's.
template <bool kSmall> void Number(char* out, uint32_t magnitude, bool negative, size_t width) {
    uint64_t high = kZeros;
    if (!kSmall) {
        const uint32_t top = magnitude / 100000000; // at most 42
        high += (uint64_t(top / 10) << 48) | (uint64_t(top % 10) << 56);
        magnitude %= 100000000;
    }
    uint64_t low = EightDigits(magnitude);
    // Leading zeros, all but the last digit, become blanks.
    const uint64_t h = high ^ kZeros, l = low ^ kZeros;
    size_t zeros = h ? size_t(std::countr_zero(h)) / 8
                     : 8 + (l ? std::min<size_t>(size_t(std::countr_zero(l)) / 8, 7) : 7);
    if (zeros >= 8) {
        high = kSpaces;
        const size_t z = zeros - 8;
        const uint64_t mask = z ? ~0ull >> (64 - 8 * z) : 0;
        low = (low & ~mask) | (kSpaces & mask);
    } else if (zeros) {
        const uint64_t mask = ~0ull >> (64 - 8 * zeros);
        high = (high & ~mask) | (kSpaces & mask);
    }
    char digits[32] = {};
    std::memcpy(digits, &high, 8);
    std::memcpy(digits + 8, &low, 8);
    if (negative) digits[zeros - 1] = '-';
    std::memcpy(out, digits + 16 - width, 16);
}

// Characters that the number, hex and binary elements write.
bool Plain(const StreamLines& cells) {
    for (const char* c = " -0123456789abcdef"; *c; ++c) {
        const Glyph& g = cells.Cell(BYTE(*c));
        if (g.length != 1 || g.bytes[0] != *c || (*c != ' ' && cells.Blank(BYTE(*c))))
            return false;
    }
    return true;
}

} // namespace

bool StreamUserLines::Serve(size_t width) {
    return width > 0 && width <= kMostWidth && StreamLines::Serve(Mode::Fixed, width);
}

StreamUserLines::StreamUserLines(C_USER& view, size_t recordLength, size_t lineWidth,
                                 std::unique_ptr<StreamLines> lineCells)
    : record(recordLength), width(lineWidth), maxWidth(std::min(lineWidth, kMostWidth)),
      cells(std::move(lineCells)) {
    const USERDEFINITION* defs = view.definitions;
    const WORD count = view.fieldCount;
    if (!defs || count == 0) return;
    // The walk of FormatLine over a whole record, from the window's first element.
    WORD field = view.firstField, element = view.firstElement;
    if (field >= count) field = 0, element = 0;
    if (element >= defs[field].elementCount) element = 0;
    auto nextShown = [&] {
        view.NextField(field, element);
        for (WORD guard = 0; guard < count && !Shown(defs[field]); ++guard) {
            if (field == 0 && element == 0) break;
            element = WORD(defs[field].elementCount - 1);
            view.NextField(field, element);
        }
    };
    const long long left = view.settings->leftColumn;
    const size_t bytesSize = std::max<size_t>(maxWidth, 8);
    std::vector<char> text(std::max<size_t>(maxWidth, 25) + 1);
    std::vector<unsigned char> blank(bytesSize, ' ');
    const bool plain = Plain(*cells);
    size_t position = 0;
    for (bool first = true; position < width; first = false) {
        if (!first && field == 0 && element == 0) break;
        const USERDEFINITION& d = defs[field];
        if (d.elementCount == 0) {
            nextShown();
            continue;
        }
        const long long relative = (long long)view.GetCurrentColumn(field, element) - left;
        if (relative < 0 || relative >= (long long)record) break;
        size_t needed = C_USER::TypeLength(d);
        if (d.fieldType == C_USER::typeHex)
            needed = std::min(needed, (maxWidth + 1) / 2);
        else if (d.fieldType == C_USER::typeBinary)
            needed = std::min(needed, (maxWidth + 7) / 8);
        needed = std::min(needed, bytesSize);
        // The width of its text depends on its definition alone.
        const size_t wide = C_USER::Convert(blank.data(), text.data(), 0, d, WORD(maxWidth));
        const size_t shown = std::min(wide, width - position);
        Element e{&d, size_t(relative), needed, position, shown, Kind::Converted, 0};
        const bool whole = e.at + e.needed <= record && shown == wide;
        if (whole && plain) {
            switch (d.fieldType) {
            case C_USER::typeInt8:
            case C_USER::typeInt16:
            case C_USER::typeInt32:
                e.kind = Kind::Signed, e.bytes = (unsigned char)C_USER::TypeLength(d);
                break;
            case C_USER::typeUInt8:
            case C_USER::typeUInt16:
            case C_USER::typeUInt32:
                e.kind = Kind::Unsigned, e.bytes = (unsigned char)C_USER::TypeLength(d);
                break;
            case C_USER::typeBits:
                e.kind = Kind::Bits;
                break;
            case C_USER::typeHex:
            case C_USER::typeBinary:
                e.kind = Kind::Digits;
                break;
            default:
                break;
            }
        }
        if (e.at + e.needed <= record && d.fieldType == C_USER::typeChars) e.kind = Kind::Text;
        elements.push_back(e);
        position += shown;
        nextShown();
    }
}

size_t StreamUserLines::Bound(size_t count) const {
    // A cell takes at most 3 bytes; a number or a glyph is written a whole word at a time.
    return count / record * (3 * width + 1) + 32;
}

// The cells of n bytes of text, each as the font draws it; `end` follows the last one that is
// not a blank.
char* StreamUserLines::Cells(const unsigned char* text, size_t n, char* p, char*& end) const {
    for (size_t i = 0; i < n; ++i) {
        const Glyph& g = cells->Cell(text[i]);
        std::memcpy(p, g.bytes, 4);
        p += g.length;
        end = cells->Blank(text[i]) ? end : p;
    }
    return p;
}

// One record's line, its last blanks left out, without its line feed.
char* StreamUserLines::Line(const unsigned char* in, char* p) const {
    char* end = p;
    char text[kMostWidth + 1];
    unsigned char bytes[kMostWidth];
    for (const Element& e : elements) {
        const USERDEFINITION& d = *static_cast<const USERDEFINITION*>(e.definition);
        const unsigned char* at = in + e.at;
        switch (e.kind) {
        case Kind::Signed: {
            // As "%4i", "%6i" and "%11li" write the record's little-endian number.
            const int shift = 32 - 8 * e.bytes;
            const int32_t v = int32_t(Little(at, e.bytes) << shift) >> shift;
            const uint32_t magnitude = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
            if (e.bytes == 4)
                Number<false>(p, magnitude, v < 0, e.shown);
            else
                Number<true>(p, magnitude, v < 0, e.shown);
            p += e.shown;
            end = p;
            continue;
        }
        case Kind::Unsigned:
            if (e.bytes == 4)
                Number<false>(p, Little(at, 4), false, e.shown);
            else
                Number<true>(p, Little(at, e.bytes), false, e.shown);
            p += e.shown;
            end = p;
            continue;
        case Kind::Bits: {
            const DWORD mask = d.bitMask;
            const DWORD value = mask ? (Little(at, 2) & mask) >> std::countr_zero(mask) : 0;
            Number<true>(p, value, false, e.shown);
            p += e.shown;
            end = p;
            continue;
        }
        case Kind::Digits:
            C_USER::Convert(at, text, 0, d, WORD(maxWidth));
            std::memcpy(p, text, e.shown);
            p += e.shown;
            end = p;
            continue;
        case Kind::Text:
            p = Cells(at, e.shown, p, end);
            continue;
        case Kind::Converted:
            break;
        }
        for (size_t i = 0; i < e.needed; ++i)
            bytes[i] = e.at + i < record ? in[e.at + i] : ' ';
        C_USER::Convert(bytes, text, 0, d, WORD(maxWidth));
        p = Cells(reinterpret_cast<const unsigned char*>(text), e.shown, p, end);
    }
    return end;
}

size_t StreamUserLines::Format(const unsigned char* in, size_t count, char* out) const {
    char* p = out;
    for (size_t at = 0; at + record <= count; at += record) {
        p = Line(in + at, p);
        *p++ = '\n';
    }
    return size_t(p - out);
}
