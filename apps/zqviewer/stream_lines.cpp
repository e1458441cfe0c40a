// The byte modes' lines from tables. Each line is written in one pass from its record: offset,
// the record's columns, then its characters, with the blanks a view's line ends in left out.
#include "stream_lines.h"

#include "window/char_column.h"
#include "zqview.h"

#include <algorithm>
#include <cstring>

namespace {

struct GlyphTable {
    Glyph glyph[256];
    explicit GlyphTable(WORD charColumn);
};

GlyphTable::GlyphTable(WORD charColumn) : glyph{} {
    for (int b = 0; b < 256; ++b) {
        Glyph& g = glyph[b];
        // What the font draws; where it draws nothing (byte 0) the cell shows blank.
        const unsigned c = CharColumnCharacter(charColumn, BYTE(b));
        if (c < 0x80) {
            g.bytes[0] = char(c);
            g.length = 1;
        } else if (c < 0x800) {
            g.bytes[0] = char(0xC0 | (c >> 6));
            g.bytes[1] = char(0x80 | (c & 0x3F));
            g.length = 2;
        } else {
            g.bytes[0] = char(0xE0 | (c >> 12));
            g.bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
            g.bytes[2] = char(0x80 | (c & 0x3F));
            g.length = 3;
        }
    }
}

// The columns of the views' lines: a ten-digit offset and two blanks, then the record.
constexpr size_t kOffset = 10, kLead = 12;

const char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536"
                      "37383940414243444546474849505152535455565758596061626364656667686970717273"
                      "7475767778798081828384858687888990919293949596979899";

} // namespace

// Made once (also when the formatting threads first ask).
const Glyph* CellGlyphs(WORD charColumn) {
    static const GlyphTable oem(CHAR_COLUMN_OEM), latin1(CHAR_COLUMN_LATIN1),
        ascii(CHAR_COLUMN_ASCII);
    return charColumn == CHAR_COLUMN_LATIN1  ? latin1.glyph
           : charColumn == CHAR_COLUMN_ASCII ? ascii.glyph
                                             : oem.glyph;
}

bool StreamLines::Serve(Mode mode, size_t record) {
    if (record == 0) return false;
    switch (mode) {
    case Mode::Hex:
        return record <= C_HEX::maxHexRecord;
    case Mode::Dump:
        return record <= C_DUMP::maxDumpRecord;
    case Mode::Binary:
        return record <= C_BINARY::maxBinaryRecord;
    case Mode::Fixed:
        // The fixed view masks what a signed 16-bit count reaches.
        return record <= 32767;
    default:
        return false;
    }
}

StreamLines::StreamLines(Mode lineMode, size_t recordLength, C_HEX& view, bool decimalOffsets,
                         WORD maskMode, const Glyph* glyphs)
    : mode(lineMode), record(recordLength),
      decimal(decimalOffsets), hex{}, shown{}, blank{}, bits{} {
    unsigned char cells[256];
    for (int b = 0; b < 256; ++b)
        cells[b] = BYTE(b);
    view.MaskLine(SHORT(maskMode), cells, 256);
    for (int b = 0; b < 256; ++b) {
        char digits[16];
        view.FormatNumber(digits, 2, DWORD(b), 16);
        const char entry[4] = {digits[0], digits[1], ' ', ' '};
        std::memcpy(&hex[b], entry, 4);
        shown[b] = glyphs[cells[b]];
        blank[b] = cells[b] == ' ';
        char eight[8];
        for (int bit = 0; bit < 8; ++bit)
            eight[bit] = (b & (0x80 >> bit)) ? '1' : '0';
        std::memcpy(&bits[b], eight, 8);
    }
}

size_t StreamLines::Bound(size_t count) const {
    const size_t lines = (count + record - 1) / record;
    // A line feed each, and room for the last table entry's whole word.
    return lines * LineBound() + 8;
}

size_t StreamLines::RecordsWithin(size_t bytes) const {
    return std::max<size_t>(1, bytes > 8 ? (bytes - 8) / LineBound() : 0);
}

size_t StreamLines::LineBound() const {
    size_t line = 0;
    switch (mode) {
    case Mode::Hex:
        line = kLead + 3 * record + 1 + 3 * record;
        break;
    case Mode::Dump:
        line = kLead + 3 * record;
        break;
    case Mode::Binary:
        line = kLead + 8 * record;
        break;
    default:
        line = 3 * record;
        break;
    }
    return line + 1;
}

char* StreamLines::Offset(char* p, uint32_t offset) const {
    if (decimal) {
        for (int pair = 4; pair >= 0; --pair) {
            std::memcpy(p + 2 * pair, kPairs + 2 * (offset % 100), 2);
            offset /= 100;
        }
    } else {
        p[0] = '0';
        p[1] = '0';
        for (int i = 0; i < 4; ++i)
            std::memcpy(p + 2 + 2 * i, &hex[(offset >> (24 - 8 * i)) & 0xFF], 2);
    }
    p[kOffset] = ' ';
    p[kOffset + 1] = ' ';
    return p + kLead;
}

// Bytes of `in` before those that show as the line's last blanks.
size_t StreamLines::Trimmed(const unsigned char* in, size_t n) const {
    while (n > 0 && blank[in[n - 1]])
        --n;
    return n;
}

// The cells of n bytes (none of them the last blanks), each as the font draws it.
char* StreamLines::Characters(char* p, const unsigned char* in, size_t n) const {
    for (size_t i = 0; i < n; ++i) {
        const Glyph& g = shown[in[i]];
        std::memcpy(p, g.bytes, 4);
        p += g.length;
    }
    return p;
}

char* StreamLines::HexLine(char* p, const unsigned char* in, size_t n, uint32_t offset) const {
    char* start = p;
    p = Offset(p, offset);
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(p, &hex[in[i]], 4);
        p += 3;
    }
    const size_t cells = Trimmed(in, n);
    if (cells == 0) return start + kLead + 3 * n - 1; // blanks up to the last digit
    // Blanks up to the character column (3R + 13), then the characters.
    const size_t pad = 3 * (record - n) + 1;
    std::memset(p, ' ', pad);
    return Characters(p + pad, in, cells);
}

char* StreamLines::DumpLine(char* p, const unsigned char* in, size_t n, uint32_t offset) const {
    char* start = p;
    p = Offset(p, offset);
    const size_t cells = Trimmed(in, n);
    if (cells == 0) return start + kOffset;
    return Characters(p, in, cells);
}

char* StreamLines::BinaryLine(char* p, const unsigned char* in, size_t n, uint32_t offset) const {
    p = Offset(p, offset);
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(p, &bits[in[i]], 8);
        p += 8;
    }
    return p;
}

size_t StreamLines::Format(const unsigned char* in, size_t count, unsigned long long offset,
                           char* out) const {
    char* p = out;
    for (size_t at = 0; at < count; at += record) {
        const size_t n = std::min(record, count - at);
        // The views' offsets are 32-bit: a file is shown up to its 4 GiB - 1st byte.
        const uint32_t shownOffset = uint32_t(offset + at);
        switch (mode) {
        case Mode::Hex:
            p = HexLine(p, in + at, n, shownOffset);
            break;
        case Mode::Dump:
            p = DumpLine(p, in + at, n, shownOffset);
            break;
        case Mode::Binary:
            p = BinaryLine(p, in + at, n, shownOffset);
            break;
        default:
            p = Characters(p, in + at, Trimmed(in + at, n));
            break;
        }
        *p++ = '\n';
    }
    return size_t(p - out);
}
