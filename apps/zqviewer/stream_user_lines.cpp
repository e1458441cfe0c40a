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

inline DWORD Little(const unsigned char* p, int bytes) {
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

__extension__ typedef unsigned __int128 Word16;

// The number as "%*i" / "%*u" write one in its type's width: digits without leading zeros,
// right-aligned, the sign before them; in the low `width` bytes of a word, first character
// lowest, for a store of the whole word. Without a branch: random numbers would mispredict.
// A magnitude below 10^5 in at most 8 characters:
inline uint64_t SmallNumber(uint32_t magnitude, bool negative, unsigned width) {
    uint64_t digits = EightDigits(magnitude);
    const unsigned zeros = std::min(unsigned(std::countr_zero(digits ^ kZeros)) / 8, 7u);
    const uint64_t lead = (1ull << (8 * zeros)) - 1;
    digits = (digits & ~lead) | (kSpaces & lead);
    // A blank before the digits becomes the '-' (there is one: no magnitude fills the width).
    digits ^= (uint64_t(negative) * 0x0Dull) << (8 * (zeros ? zeros - 1 : 0));
    return digits >> (8 * (8 - width));
}

// Any 32-bit magnitude in 10 characters, or 11 with room for the sign:
inline Word16 BigNumber(uint32_t magnitude, bool negative, unsigned width) {
    const uint32_t top = magnitude / 100000000; // at most 42
    const uint64_t pair = 0x3030 + (top / 10) + ((top % 10) << 8);
    const uint64_t eight = EightDigits(magnitude % 100000000);
    Word16 digits = 0x20 | (Word16(pair) << 8) | (Word16(eight) << 24);
    const uint64_t topZeros = pair ^ 0x3030;
    const unsigned zeros = topZeros
                               ? unsigned(std::countr_zero(topZeros)) / 8
                               : 2 + std::min(unsigned(std::countr_zero(eight ^ kZeros)) / 8, 7u);
    const Word16 lead = (Word16(1) << (8 * (zeros + 1))) - 1;
    const Word16 spaces = (Word16(kSpaces) << 64) | kSpaces;
    digits = (digits & ~lead) | (spaces & lead);
    digits ^= Word16(uint64_t(negative) * 0x0Dull) << (8 * zeros);
    return width == 11 ? digits : digits >> 8;
}

// The text of every 8-bit number, "%4i" and "%3u" (and a blank), a word each.
struct ByteTexts {
    uint32_t signedText[256], unsignedText[256];
    ByteTexts() {
        for (unsigned b = 0; b < 256; ++b) {
            const int8_t v = int8_t(b);
            const uint64_t s = SmallNumber(v < 0 ? 0u - uint32_t(v) : uint32_t(v), v < 0, 4);
            const uint64_t u = SmallNumber(b, false, 3) | (uint64_t(' ') << 24);
            signedText[b] = uint32_t(s);
            unsignedText[b] = uint32_t(u);
        }
    }
};
const ByteTexts kBytes;

// Characters that the number, hex and binary elements write.
bool Plain(const StreamLines& cells) {
    for (const char* c = " -0123456789abcdef"; *c; ++c) {
        const Glyph& g = cells.Cell(BYTE(*c));
        if (g.length != 1 || g.bytes[0] != *c || (*c != ' ' && cells.Blank(BYTE(*c)))) return false;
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
        Element e{&d, size_t(relative), needed, position, shown, Kind::Converted};
        const bool whole = e.at + e.needed <= record && shown == wide;
        if (whole && plain) {
            switch (d.fieldType) {
            case C_USER::typeInt8:
                e.kind = Kind::Int8;
                break;
            case C_USER::typeUInt8:
                e.kind = Kind::UInt8;
                break;
            case C_USER::typeInt16:
                e.kind = Kind::Int16;
                break;
            case C_USER::typeUInt16:
                e.kind = Kind::UInt16;
                break;
            case C_USER::typeInt32:
                e.kind = Kind::Int32;
                break;
            case C_USER::typeUInt32:
                e.kind = Kind::UInt32;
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
        // Numbers and digits are a byte a character; a cell's glyph takes up to three.
        lineBound += e.kind < Kind::Text ? shown : 3 * shown;
        position += shown;
        nextShown();
    }
}

// A number or a glyph is written a whole word at a time, up to 16 bytes past its own.
constexpr size_t kSlack = 32;

size_t StreamUserLines::Bound(size_t count) const {
    return count / record * lineBound + kSlack;
}

size_t StreamUserLines::RecordsWithin(size_t bytes) const {
    return std::max<size_t>(1, bytes > kSlack ? (bytes - kSlack) / lineBound : 0);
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
char* StreamUserLines::Line(const unsigned char* in, char* p, char* text,
                            unsigned char* bytes) const {
    char* end = p;
    for (const Element& e : elements) {
        const USERDEFINITION& d = *static_cast<const USERDEFINITION*>(e.definition);
        const unsigned char* at = in + e.at;
        switch (e.kind) {
        // As "%4i" ... "%11li" write the record's little-endian numbers.
        case Kind::Int8: {
            std::memcpy(p, &kBytes.signedText[*at], 4);
            p += 4;
            end = p;
            continue;
        }
        case Kind::UInt8:
            std::memcpy(p, &kBytes.unsignedText[*at], 4);
            p += 3;
            end = p;
            continue;
        case Kind::Int16: {
            const int16_t v = int16_t(Little(at, 2));
            const uint64_t number = SmallNumber(v < 0 ? 0u - uint32_t(v) : uint32_t(v), v < 0, 6);
            std::memcpy(p, &number, 8);
            p += 6;
            end = p;
            continue;
        }
        case Kind::UInt16: {
            const uint64_t number = SmallNumber(Little(at, 2), false, 5);
            std::memcpy(p, &number, 8);
            p += 5;
            end = p;
            continue;
        }
        case Kind::Int32: {
            const int32_t v = int32_t(Little(at, 4));
            const Word16 number = BigNumber(v < 0 ? 0u - uint32_t(v) : uint32_t(v), v < 0, 11);
            std::memcpy(p, &number, 16);
            p += 11;
            end = p;
            continue;
        }
        case Kind::UInt32: {
            const Word16 number = BigNumber(Little(at, 4), false, 10);
            std::memcpy(p, &number, 16);
            p += 10;
            end = p;
            continue;
        }
        case Kind::Bits: {
            const DWORD mask = d.bitMask;
            const DWORD value = mask ? (Little(at, 2) & mask) >> std::countr_zero(mask) : 0;
            const uint64_t number = SmallNumber(value, false, unsigned(e.shown));
            std::memcpy(p, &number, 8);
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
    // An element's working text and bytes, as the view's FormatLine has them.
    std::vector<char> text(kMostWidth + 1);
    std::vector<unsigned char> bytes(kMostWidth);
    char* p = out;
    for (size_t at = 0; at + record <= count; at += record) {
        p = Line(in + at, p, text.data(), bytes.data());
        *p++ = '\n';
    }
    return size_t(p - out);
}
