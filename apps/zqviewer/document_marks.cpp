// Tints over what a document's view drew: the cells that show given bytes, in whichever mode
// (both columns in Hex, the fields' columns in User records, the lines' columns in Text), drawn
// as D xnor P so that the characters stay readable and the view's own inversions (the cursor)
// draw and erase over them in any order. The selection, the search's matches, the changes and
// the differences of a comparison all go through here.
#include "document.h"

#include <algorithm>

namespace {

constexpr DWORD kMarkRop = 0x00A50065; // PDxn
constexpr int kOffsetColumns = 12;     // ten digits, two spaces

} // namespace

void DocClient::DrawByteMarks(HDC hdc, const std::vector<DIFF_RANGE>& ranges,
                              COLORREF colour) const {
    if (ranges.empty() || !view || view->fileError || mode == Mode::Bitmap) return;
    const auto* hex = static_cast<const C_HEX*>(view);
    const DISPLAY_SETTINGS& d = settings;
    const long long cw = std::max<int>(1, hex->charWidth), ch = std::max<int>(1, hex->charHeight);
    RECT client{};
    GetClientRect(hWnd, &client);
    const long long columns = client.right / cw + 1;
    const long long rows = (long long)d.visibleLines + 1;
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(hdc, brush);
    auto band = [&](long long column, long long row, long long count) {
        if (column < 0) {
            count += column;
            column = 0;
        }
        count = std::min(count, columns - column);
        if (count <= 0) return;
        PatBlt(hdc, int(column * cw), int(row * ch), int(count * cw), int(ch), kMarkRop);
    };
    const unsigned long long header = d.headerLength;
    const unsigned long long fileEnd = d.fileSize;
    // Each row is looked at once, against every range.
    const auto each = [&](const auto& mark) {
        for (const DIFF_RANGE& m : ranges)
            mark(m.offset, std::min<unsigned long long>(m.offset + m.length, fileEnd));
    };
    if (mode == Mode::Text) {
        auto* text = static_cast<C_TEXT*>(view);
        HFILE index = text->indexFileName[0] ? _lopen(text->indexFileName, OF_READ) : HFILE_ERROR;
        auto* unicode = dynamic_cast<C_UTEXT*>(view);
        TEXT_LINE_LAYOUT layout;
        for (long long r = 0; index != HFILE_ERROR && r < rows; ++r) {
            TEXT_FORMAT e{};
            if (!text->GetTxtInfo(DWORD(d.topLine + r), &e, index) || e.lineLength == 0) break;
            bool laidOut = false;
            each([&](unsigned long long start, unsigned long long end) {
                const unsigned long long lo = std::max<unsigned long long>(start, e.lineOffset);
                const unsigned long long hi = std::min<unsigned long long>(
                    end, (unsigned long long)e.lineOffset + e.lineLength);
                if (lo >= hi) return;
                if (!unicode) {
                    band((long long)(lo - e.lineOffset) - d.leftColumn, r, (long long)(hi - lo));
                    return;
                }
                // In a Unicode character set the cells of the characters that hold the bytes.
                if (!laidOut) laidOut = unicode->LayOutLine(DWORD(d.topLine + r), &layout);
                if (!laidOut || layout.units.empty()) return;
                const TEXT_UNIT& a =
                    layout.units[size_t(layout.UnitAtColumn(DWORD(lo - e.lineOffset)))];
                const TEXT_UNIT& b =
                    layout.units[size_t(layout.UnitAtColumn(DWORD(hi - 1 - e.lineOffset)))];
                const long long to = (long long)b.cell + std::max<int>(1, b.cells);
                band((long long)a.cell - d.leftColumn, r, to - a.cell);
            });
        }
        if (index != HFILE_ERROR) _lclose(index);
    } else if (d.recordLength > 0) {
        const long long R = d.recordLength;
        // The columns of the user records' elements shown, left to right.
        struct Cell {
            long long column, width, offset, length;
        };
        std::vector<Cell> cells;
        if (mode == Mode::User) {
            const auto* user = static_cast<const C_USER*>(view);
            WORD field = user->firstField, element = user->firstElement;
            long long at = 0;
            for (int guard = 0;
                 user->definitions && guard < 70000 && field < user->fieldCount && at < columns;
                 ++guard) {
                const USERDEFINITION& def = user->definitions[field];
                const long long w = C_USER::OutputLen(def, WORD(std::max<int>(d.lineWidth, 1)));
                const bool bits = def.fieldType == C_USER::typeBits;
                const long long size = bits ? 2 : std::max<WORD>(1, C_USER::TypeLength(def));
                cells.push_back({at, w, def.fieldOffset + (bits ? 0 : size * element), size});
                at += w;
                if (++element >= def.elementCount) {
                    element = 0;
                    ++field;
                }
            }
        }
        for (long long r = 0; r < rows; ++r) {
            each([&](unsigned long long start, unsigned long long end) {
                if (end <= header) return;
                const long long s = (long long)(std::max(start, header) - header);
                const long long e = (long long)(end - header);
                const long long rowStart = (long long)d.topByte + r * R;
                const long long a = std::max(s, rowStart) - rowStart;
                const long long b = std::min(e, rowStart + R) - rowStart;
                if (a >= b) return;
                switch (mode) {
                case Mode::Hex:
                    band(kOffsetColumns + 3 * a, r, 3 * (b - a) - 1);
                    band(3 * R + 13 + a, r, b - a);
                    break;
                case Mode::Dump:
                    band(kOffsetColumns + a, r, b - a);
                    break;
                case Mode::Binary:
                    band(kOffsetColumns + 8 * a, r, 8 * (b - a));
                    break;
                case Mode::Fixed:
                    band(a - d.leftColumn, r, b - a);
                    break;
                case Mode::User:
                    for (const Cell& c : cells)
                        if (c.offset < b && c.offset + c.length > a) band(c.column, r, c.width);
                    break;
                default:
                    break;
                }
            });
        }
    }
    SelectObject(hdc, old);
    DeleteObject(brush);
}
