// C_HEX navigation: the immediate moves (Up, Down, Right, Left) that redraw the cursor and
// scroll at once, the deferred moves that only change the settings and repaint, and the
// cursor itself, a cross of inverted bands that a second drawing erases.
#include "hex.h"

#include <algorithm>
#include <cmath>

namespace {

// Sums of positions are taken in 64 bits so that a file near 4 GiB never wraps a test.
using Wide = long long;

// The cursor's brush: inverting with it twice restores the picture.
constexpr COLORREF kCursorColour = RGB(127, 0, 0);

// Coordinates beyond 2^30 in either direction are cut there, so a cell far off the window stays
// far off on the same side instead of wrapping into the picture when narrowed to int.
int ClampToInt(Wide v) {
    return static_cast<int>(std::clamp<Wide>(v, -(1LL << 30), 1LL << 30));
}

} // namespace

void C_HEX::Repaint(HWND hWindow, BOOL erase) {
    InvalidateRgn(hWindow, 0, erase);
}

// PATINVERT combines the brush currently selected in hDC with the pixels, so the caller must
// select the cursor's brush first. The products are taken in 64 bits before they are clamped.
void C_HEX::InvertCells(HDC hDC, long column, long row, long columns, long rows) {
    PatBlt(hDC, ClampToInt(Wide(column) * charWidth), ClampToInt(Wide(row) * charHeight),
           ClampToInt(Wide(columns) * charWidth), ClampToInt(Wide(rows) * charHeight), PATINVERT);
}

// Draws or erases, depending on whether the cross is already there, so the settings must be the
// same for both drawings of a pair. With 16-byte records, topByte 16 and cursorByte 35, the cursor
// is at column 3 of row 1: the bands cover text columns 21 and 22 (the hex digits), column 64 (the
// character) and row 1.
void C_HEX::ShowCursor(HDC hDC, HWND /*hWindow*/) {
    const DWORD record = settings->recordLength;
    if (DataLength() == 0 || record == 0) return;
    const DWORD column = settings->cursorByte % record;
    const DWORD row = (settings->cursorByte - settings->topByte) / record;
    HBRUSH brush = CreateSolidBrush(kCursorColour);
    HGDIOBJ old = SelectObject(hDC, brush);
    // visibleLines counts whole rows only; the extra one carries the vertical bands through a
    // partly visible row at the bottom.
    const long height = long(settings->visibleLines) + 1;
    InvertCells(hDC, long(3 * column + 12), 0, 2, height);
    InvertCells(hDC, long(3 * record + 13 + column), 0, 1, height);
    // A cursor above topByte makes the unsigned row huge; the cap keeps it positive as a long, and
    // the band falls far below the window.
    InvertCells(hDC, 0, long(std::min<DWORD>(row, 1u << 20)), WORD(settings->lineWidth), 1);
    // The brush must be out of the device context before it can be deleted.
    SelectObject(hDC, old);
    DeleteObject(brush);
}

// Relies on recordLength, visibleLines and fileSize being current, which is why Display sets them
// first. Afterwards topByte starts a record and the cursor lies on a data byte inside the window.
void C_HEX::SetPosition(HWND /*hWindow*/) {
    DISPLAY_SETTINGS& s = *settings;
    const DWORD data = DataLength();
    if (data == 0) {
        s.topByte = 0;
        s.cursorByte = 0;
        s.leftColumn = 0;
        return;
    }
    const DWORD record = std::max<DWORD>(s.recordLength, 1);
    // The record length may have changed since topByte was set: 100 becomes 96 with 16-byte
    // records.
    s.topByte -= s.topByte % record;
    // cursorByte and topByte count from the header's end, so the header is added before comparing
    // with the file's size.
    if (Wide(s.cursorByte) + s.headerLength >= Wide(s.fileSize)) s.cursorByte = data - 1;
    const Wide window = Wide(s.visibleLines) * record;
    if (s.topByte <= s.cursorByte && Wide(s.cursorByte) < Wide(s.topByte) + window) return;
    // A cursor outside the window is brought to its middle row. With 16-byte records, 20 visible
    // lines and cursorByte 1000, topByte becomes 1000 - 160 - 8 = 832, which puts the cursor on
    // row 10.
    const Wide half = Wide(s.visibleLines / 2) * record;
    if (half > Wide(s.cursorByte))
        s.topByte = 0;
    else
        s.topByte = DWORD(Wide(s.cursorByte) - half - s.cursorByte % record);
}

// ---------------------------------------------------------------- immediate moves

void C_HEX::Down(HWND hWindow) {
    DISPLAY_SETTINGS& s = *settings;
    if (fileError) return;
    const DWORD record = std::max<DWORD>(s.recordLength, 1);
    // The move needs a byte directly below: with 40 data bytes and 16-byte records, 20 goes to 36,
    // but 25 stays because 41 is past the end.
    if (Wide(s.cursorByte) + s.headerLength + record >= Wide(s.fileSize)) return;
    HDC hDC = GetDC(hWindow);
    // Erase while the settings still describe the old position, and before ScrollWindow shifts the
    // pixels; otherwise the second drawing would miss the old bands and leave them on the screen.
    ShowCursor(hDC, hWindow);
    s.cursorByte += record;
    if (Wide(s.cursorByte) >= Wide(s.topByte) + Wide(s.visibleLines) * record) {
        s.topByte += record;
        ScrollWindow(hWindow, 0, -charHeight, nullptr, nullptr);
    }
    ShowCursor(hDC, hWindow);
    ReleaseDC(hWindow, hDC);
    SetScrollBars(hWindow);
}

void C_HEX::Up(HWND hWindow) {
    DISPLAY_SETTINGS& s = *settings;
    if (fileError) return;
    const DWORD record = std::max<DWORD>(s.recordLength, 1);
    if (s.cursorByte < record) return;
    HDC hDC = GetDC(hWindow);
    ShowCursor(hDC, hWindow);
    s.cursorByte -= record;
    // The cursor has moved up by one row, so a window that contained it needs to scroll by one
    // record at most.
    if (s.topByte > s.cursorByte) {
        s.topByte = s.topByte > record ? s.topByte - record : 0;
        ScrollWindow(hWindow, 0, charHeight, nullptr, nullptr);
    }
    ShowCursor(hDC, hWindow);
    ReleaseDC(hWindow, hDC);
    SetScrollBars(hWindow);
}

void C_HEX::Right(HWND hWindow) {
    DISPLAY_SETTINGS& s = *settings;
    if (fileError) return;
    if (Wide(s.cursorByte) + s.headerLength + 1 >= Wide(s.fileSize)) return;
    const DWORD record = std::max<DWORD>(s.recordLength, 1);
    HDC hDC = GetDC(hWindow);
    ShowCursor(hDC, hWindow);
    s.cursorByte += 1;
    // Stepping off the last column lands on the next row's first, so even a one-byte move may have
    // to scroll.
    if (Wide(s.cursorByte) >= Wide(s.topByte) + Wide(s.visibleLines) * record) {
        s.topByte += record;
        ScrollWindow(hWindow, 0, -charHeight, nullptr, nullptr);
    }
    ShowCursor(hDC, hWindow);
    ReleaseDC(hWindow, hDC);
    SetScrollBars(hWindow);
}

void C_HEX::Left(HWND hWindow) {
    DISPLAY_SETTINGS& s = *settings;
    if (fileError) return;
    if (s.cursorByte == 0) return;
    const DWORD record = std::max<DWORD>(s.recordLength, 1);
    HDC hDC = GetDC(hWindow);
    ShowCursor(hDC, hWindow);
    s.cursorByte -= 1;
    // Stepping left from column 0 lands on the last column of the row above, which may lie over
    // the window.
    if (s.topByte > s.cursorByte) {
        s.topByte = s.topByte > record ? s.topByte - record : 0;
        ScrollWindow(hWindow, 0, charHeight, nullptr, nullptr);
    }
    ShowCursor(hDC, hWindow);
    ReleaseDC(hWindow, hDC);
    SetScrollBars(hWindow);
}

// ---------------------------------------------------------------- deferred moves
// Each only changes the settings; the next Display clamps the cursor and scrolls to it.

void C_HEX::Home(HWND hWindow) {
    if (fileError) return;
    settings->cursorByte = 0;
    Repaint(hWindow, FALSE);
}

void C_HEX::End(HWND hWindow) {
    if (fileError) return;
    // With no data this is 0xFFFFFFFF, which SetPosition turns into 0.
    settings->cursorByte = DataLength() - 1;
    Repaint(hWindow, FALSE);
}

void C_HEX::PageUp(HWND hWindow, SHORT lines) {
    DISPLAY_SETTINGS& s = *settings;
    if (fileError) return;
    const DWORD record = std::max<DWORD>(s.recordLength, 1);
    const Wide distance = Wide(lines) * record;
    // Too few rows above: go to the first record but keep the column. With 16-byte records, three
    // lines up from 40 gives 8.
    if (distance > Wide(s.cursorByte))
        s.cursorByte %= record;
    else
        StoreCursor(Wide(s.cursorByte) - distance);
    Repaint(hWindow, FALSE);
}

void C_HEX::PageDown(HWND hWindow, SHORT lines) {
    DISPLAY_SETTINGS& s = *settings;
    if (fileError) return;
    const DWORD record = std::max<DWORD>(s.recordLength, 1);
    const Wide distance = Wide(lines) * record;
    // A page that would pass the end goes to the last byte and gives up the column: from 30, five
    // 16-byte lines in 100 data bytes would reach 110, so the cursor goes to 99.
    if (Wide(s.cursorByte) + s.headerLength + distance > Wide(s.fileSize)) {
        End(hWindow); // through the virtual table: a fixed view goes to its last record
        return;
    }
    StoreCursor(Wide(s.cursorByte) + distance);
    Repaint(hWindow, FALSE);
}

void C_HEX::TabLeft(HWND hWindow, SHORT count) {
    if (fileError) return;
    if (Wide(count) > Wide(settings->cursorByte))
        settings->cursorByte = 0;
    else
        StoreCursor(Wide(settings->cursorByte) - count);
    Repaint(hWindow, FALSE);
}

void C_HEX::TabRight(HWND hWindow, SHORT count) {
    if (fileError) return;
    StoreCursor(Wide(settings->cursorByte) + count);
    Repaint(hWindow, FALSE);
}

void C_HEX::SetRecord(HWND hWindow, DWORD record) {
    if (fileError) return;
    const DWORD length = std::max<DWORD>(settings->recordLength, 1);
    // Records count from 0 after the header and the column is kept: record 5 from cursorByte 35
    // with 16-byte records gives 80 + 3 = 83.
    StoreCursor(Wide(record) * length + settings->cursorByte % length);
    Repaint(hWindow, TRUE);
}

void C_HEX::SetRecord(HWND hWindow, double fraction) {
    if (fileError) return;
    const DWORD length = std::max<DWORD>(settings->recordLength, 1);
    // For 1000 bytes in 16-byte records this is 63, so a fraction of 0.5 selects record 31.
    const double records = std::ceil(double(settings->fileSize) / length); // header included
    double k = std::trunc(records * fraction);
    // NOTE: a thumb position outside 0..1 (or not a number) cannot name a record before the
    // first or past the 32-bit range.
    if (!(k > 0)) k = 0;
    k = std::min(k, 4294967295.0);
    // The cast selects the DWORD overload, which is virtual, so a descendant's own version handles
    // the record number.
    SetRecord(hWindow, DWORD(k));
}

void C_HEX::SetColumn(HWND hWindow, WORD column) {
    if (fileError) return;
    const DWORD length = std::max<DWORD>(settings->recordLength, 1);
    // The column is not limited to the record: column 20 from cursorByte 35 with 16-byte records
    // gives 52, column 4 of the following row.
    StoreCursor(Wide(settings->cursorByte / length) * length + column);
    Repaint(hWindow, TRUE);
}

void C_HEX::SetColumn(HWND hWindow, double fraction) {
    if (fileError) return;
    const DWORD length = std::max<DWORD>(settings->recordLength, 1);
    double column = std::trunc(length * fraction);
    // The negated test also sends a fraction that is not a number to column 0.
    if (!(column > 0)) column = 0;
    column = std::min(column, 4294967295.0);
    StoreCursor(Wide(settings->cursorByte / length) * length + Wide(column));
    Repaint(hWindow, TRUE);
}

void C_HEX::SetByte(HWND hWindow, DWORD position) {
    if (fileError) return;
    // The position counts from the header's end; one past the data is taken to the last byte by
    // SetPosition at the next paint.
    settings->cursorByte = position;
    Repaint(hWindow, TRUE);
}

void C_HEX::SetHeader(HWND hWindow, DWORD headerLength) {
    if (fileError) return;
    // cursorByte keeps its value but now names another byte of the file: 10 is file byte 10
    // without a header and 110 after a header of 100. A header that leaves no data makes
    // SetPosition reset the positions to 0.
    settings->headerLength = headerLength;
    Repaint(hWindow, TRUE);
}
