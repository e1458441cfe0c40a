// C_UTEXT's painting: each visible line laid out in display cells and drawn as UTF-8 from the
// window's first cell on, the cursor's character found in its line, and the cell-based
// horizontal scroll position.
#include "utext_view.h"

#include <algorithm>
#include <cstring>

namespace {

const COLORREF kCursorColour = RGB(127, 0, 0);

} // namespace

// Sizes and scroll position are settled first, then the rows are drawn, and the cursor goes on
// last because it inverts cells that are already painted.
void C_UTEXT::Display(HDC hDC, HWND hWindow, tagRECT* paint, SHORT scrollBars,
                      WORD /*requestedLength*/) {
    const HFILE hFile = OpenForDisplay(hDC, hWindow);
    if (hFile == HFILE_ERROR) return;
    TEXTMETRIC tm;
    std::memset(&tm, 0, sizeof tm);
    GetTextMetrics(hDC, &tm);

    const WORD first = GetStartingLine(paint);
    const SHORT count = GetNumberLines(hWindow, paint);
    const WORD width = GetTotalLength(hWindow);
    RECT client;
    GetClientRect(hWindow, &client);
    // Both sizes must be stored before SetPosition, which uses lineWidth to decide whether the
    // cursor's cell is in view.
    settings->visibleLines = GetNumberLines(hWindow, &client);
    settings->lineWidth = (SHORT)width;
    SetPosition(hWindow);

    DISPLAY_SETTINGS* s = settings;
    // After the loop recordLength is the current line's lineLength if that line was painted,
    // otherwise the value it had before.
    WORD saved = s->recordLength;
    TEXT_LINE_LAYOUT layout;
    const std::string blank(width, ' ');
    // The bound is inclusive, so count + 1 rows are drawn.
    for (long r = first; r <= (long)first + count; ++r) {
        const DWORD line = s->topLine + (DWORD)r;
        const int y = (int)(tm.tmHeight * r);
        TEXT_FORMAT entry;
        if (HasLines() && line <= LastLine() && GetTxtInfo(line, &entry, hIndexFile) &&
            LayOutLine(line, &layout, hFile, s->leftColumn + width)) {
            if (line == s->currentLine) saved = entry.lineLength;
            int lead = 0;
            // The text may begin lead cells left of the window, so it is drawn from a negative x:
            // lead 1 with charWidth 8 gives -8.
            const std::string text = layout.Cells(s->leftColumn, width, &lead);
            ZqTextOutUtf8(hDC, -lead * (int)charWidth, y, text.data(), (int)text.size());
        } else {
            TextOut(hDC, 0, y, blank.data(), (int)blank.size());
        }
    }
    s->recordLength = saved;
    _lclose(hFile);
    _lclose(hIndexFile);
    hIndexFile = HFILE_ERROR;
    ShowCursor(hDC, hWindow);
    if (scrollBars) SetScrollBars(hWindow);
}

void C_UTEXT::SetPosition(HWND hWindow) {
    DISPLAY_SETTINGS* s = settings;
    // The vertical part is the text view's; the horizontal one counts cells.
    const LONG left = s->leftColumn;
    // The base call may change leftColumn, so the old value is put back and judged in cells below.
    C_TEXT::SetPosition(hWindow);
    s->leftColumn = left;
    if (DataLength() == 0) {
        s->leftColumn = 0;
        cursorCell = 0;
        cursorCells = 1;
        return;
    }
    TEXT_LINE_LAYOUT layout;
    if (HasLines() && s->currentLine <= LastLine() && LayOutLine(s->currentLine, &layout))
        StandOn(layout, layout.UnitAtColumn(s->currentColumn));
    const long long width = s->lineWidth;
    // Scrolling happens only when some cell of the character is outside the window, and then puts
    // it mid-window. With width 80 and leftColumn 0, a two-cell character at cell 79 ends at 81,
    // so leftColumn becomes 39.
    if (cursorCell < s->leftColumn || (long long)cursorCell + cursorCells > s->leftColumn + width) {
        const long long half = width > 0 ? width / 2 : 0;
        s->leftColumn = cursorCell >= half ? (LONG)(cursorCell - half) : 0;
    }
}

void C_UTEXT::SetScrollBars(HWND hWindow) {
    C_TEXT::SetScrollBars(hWindow);
    int horizontal = 0;
    // A line of one cell or none stays at 0, which also avoids dividing by zero. Cell 25 of 101
    // gives 2500.
    if (lineCells > 1) {
        const double position = (double)cursorCell / (double)(lineCells - 1) * 10000.0;
        horizontal = position > 10000 ? 10000 : position < 0 ? 0 : (int)position;
    }
    SetScrollPos(hWindow, SB_HORZ, horizontal, TRUE);
}

void C_UTEXT::ShowCursor(HDC hDC, HWND /*hWindow*/) {
    DISPLAY_SETTINGS* s = settings;
    if (DataLength() == 0) return;
    HBRUSH brush = CreateSolidBrush(kCursorColour);
    HGDIOBJ old = SelectObject(hDC, brush);
    const long column = (long)cursorCell - (long)s->leftColumn;
    const long row = (long)s->currentLine - (long)s->topLine;
    InvertCells(hDC, column, 0, cursorCells, long(s->visibleLines) + 1);
    InvertCells(hDC, 0, row, WORD(s->lineWidth), 1);
    // GDI cannot delete a brush that is still selected, so the old one goes back first.
    SelectObject(hDC, old);
    DeleteObject(brush);
}
