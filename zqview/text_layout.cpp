// Line layout of the Unicode text view.
#include "text_layout.h"

#include <algorithm>

namespace {

constexpr DWORD kReplacement = 0xFFFD;
// Symbols the usual fonts have (the Control Pictures block is in hardly any): a return arrow
// for a line feed, an arrow for a tab shown as one cell.
constexpr DWORD kLineFeedSymbol = 0x21B5, kTabSymbol = 0x2192;

bool IsUtf16(WORD charset) {
    return charset == CHARSET_UTF16LE || charset == CHARSET_UTF16BE;
}

bool IsControl(DWORD cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
}

} // namespace

DWORD ControlSymbol(DWORD cp) {
    // Caret notation, as cat -v and less write it: ^[ for ESC, ^? for DEL, and for the C1
    // controls a tilde before the letter of the C0 control 0x80 below them.
    if (cp < 0x20) return cp + 0x40;
    if (cp == 0x7F) return '?';
    return cp - 0x80 + 0x40;
}

void TEXT_LINE_LAYOUT::LayOut(const BYTE* data, size_t size, size_t begin, size_t end,
                              DWORD lineOffset, const TEXT_LAYOUT_OPTIONS& o, LONG stopCell) {
    units.clear();
    points.clear();
    cells = 0;
    complete = true;
    if (end > size) end = size;
    if (begin > end) begin = end;
    // Decoding starts at a boundary the line's neighbours agree on: UTF-8 and the Latin sets
    // find their own from a few bytes back; UTF-16 units lie on even file offsets.
    size_t at = begin >= 3 ? begin - 3 : 0;
    const DWORD dataOffset = lineOffset - DWORD(begin);
    if (IsUtf16(o.charset) && ((dataOffset + at) & 1)) ++at;
    if (o.charset == CHARSET_LATIN1 || o.charset == CHARSET_OEM) at = begin;
    LONG cell = 0;
    while (at < end) {
        TEXT_CHAR c = DecodeCharacter(data + at, size - at, o.charset);
        if (c.length == 0) break;
        if (at < begin) {
            at += c.length;
            continue;
        }
        TEXT_UNIT u{DWORD(at - begin), c.length, UNIT_CHARACTER, 1, cell, DWORD(points.size()), 1};
        DWORD shown = c.codePoint;
        if (c.invalid) {
            u.kind = UNIT_INVALID;
            shown = kReplacement;
        } else if (c.codePoint == 0xFEFF && dataOffset + at == 0) {
            u.kind = UNIT_BOM;
            u.cells = 0;
            u.pointCount = 0;
        } else if (c.codePoint == '\t') {
            u.kind = UNIT_TAB;
            if (o.tabWidth == 0) {
                shown = kTabSymbol;
            } else {
                u.cells = BYTE(o.tabWidth - cell % o.tabWidth);
                shown = ' ';
            }
        } else if (c.codePoint == '\n' ||
                   (c.codePoint == '\r' && at + c.length < size &&
                    DecodeCharacter(data + at + c.length, size - at - c.length, o.charset)
                            .codePoint == '\n' &&
                    at + c.length < end)) {
            u.kind = UNIT_LINE_END;
            if (c.codePoint == '\r') u.length = WORD(u.length * 2);
            if (!o.showLineEnds) {
                u.cells = 0;
                u.pointCount = 0;
            } else if (c.codePoint == '\r') {
                u.cells = 3; // ^M and the line feed's arrow
                u.pointCount = 3;
                points.push_back('^');
                points.push_back('M');
                shown = kLineFeedSymbol;
            } else {
                shown = kLineFeedSymbol;
            }
        } else if (IsControl(c.codePoint)) {
            u.kind = UNIT_CONTROL;
            u.cells = 2;
            u.pointCount = 2;
            points.push_back(c.codePoint < 0x80 ? '^' : '~');
            shown = ControlSymbol(c.codePoint);
        } else {
            const WORD w = ZqCharacterCells(c.codePoint);
            u.cells = BYTE(w == 0 ? 1 : w);
        }
        if (u.pointCount) points.push_back(shown);
        at += u.length;
        // The combining marks after a character go with it: the cursor never stops on them.
        if (u.kind == UNIT_CHARACTER) {
            while (at < end) {
                TEXT_CHAR m = DecodeCharacter(data + at, size - at, o.charset);
                if (m.length == 0 || m.invalid || ZqCharacterCells(m.codePoint) != 0 ||
                    IsControl(m.codePoint) || m.codePoint == 0xFEFF)
                    break;
                points.push_back(m.codePoint);
                ++u.pointCount;
                u.length = WORD(u.length + m.length);
                at += m.length;
            }
        }
        cell += u.cells;
        units.push_back(u);
        if (cell > stopCell) {
            complete = at >= end;
            break;
        }
    }
    cells = cell;
}

int TEXT_LINE_LAYOUT::UnitAtColumn(DWORD column) const {
    if (units.empty()) return -1;
    // Units are in column order: the last one that starts at or before the column.
    auto it = std::upper_bound(units.begin(), units.end(), column,
                               [](DWORD c, const TEXT_UNIT& u) { return c < u.column; });
    int i = it == units.begin() ? 0 : int(it - units.begin()) - 1;
    if (units[size_t(i)].kind == UNIT_BOM && size_t(i) + 1 < units.size()) ++i;
    return i;
}

int TEXT_LINE_LAYOUT::FirstUnit() const {
    if (units.empty()) return -1;
    return units[0].kind == UNIT_BOM && units.size() > 1 ? 1 : 0;
}

int TEXT_LINE_LAYOUT::UnitAtCell(LONG cell) const {
    if (units.empty()) return -1;
    for (size_t i = 0; i < units.size(); ++i) {
        const TEXT_UNIT& u = units[i];
        if (u.kind == UNIT_BOM) continue;
        if (cell < u.cell + LONG(u.cells)) return int(i);
        if (u.cells == 0 && cell == u.cell) return int(i);
    }
    return int(units.size()) - 1;
}

std::string TEXT_LINE_LAYOUT::Cells(LONG from, LONG width, int* lead) const {
    std::string out;
    *lead = 0;
    LONG filled = 0;
    for (const TEXT_UNIT& u : units) {
        if (u.cells == 0) continue;
        const LONG a = u.cell, b = u.cell + u.cells;
        if (b <= from) continue;
        if (a >= from + width) break;
        if (u.kind == UNIT_TAB && u.pointCount == 1 && points[u.firstPoint] == ' ') {
            const LONG n = std::min(b, from + width) - std::max(a, from);
            out.append(size_t(n), ' ');
            filled += n;
            continue;
        }
        WORD k = 0;
        if (a < from) {
            if (u.kind == UNIT_CHARACTER) {
                // Only the second half of a wide character is in the window.
                *lead = 1;
                filled -= 1;
            } else {
                // Symbols of one cell each: the ones left of the window are not drawn.
                k = WORD(from - a);
                filled -= from - a;
            }
        }
        for (; k < u.pointCount; ++k)
            AppendUtf8(points[u.firstPoint + k], &out);
        filled += u.cells;
    }
    if (filled < width) out.append(size_t(width - filled), ' ');
    return out;
}

std::string TEXT_LINE_LAYOUT::Text() const {
    std::string out;
    for (const TEXT_UNIT& u : units) {
        if (u.kind == UNIT_TAB && u.pointCount == 1 && points[u.firstPoint] == ' ') {
            out.append(u.cells, ' ');
            continue;
        }
        for (WORD k = 0; k < u.pointCount; ++k)
            AppendUtf8(points[u.firstPoint + k], &out);
    }
    return out;
}
