// C_FIXED: fixed-length records as lines of characters, scrolled sideways by leftColumn.
#include "fixed.h"

#include <algorithm>
#include <cstring>

namespace {
using Wide = long long;
}

C_FIXED::C_FIXED(HWND hWindow, HFONT hFont, const char* path, DISPLAY_SETTINGS* displaySettings)
    : C_HEX(hWindow, hFont, path, displaySettings) {}

C_FIXED::~C_FIXED() = default;

// ---------------------------------------------------------------- line geometry

WORD C_FIXED::GetRecordLength(HWND /*hWindow*/, WORD /*requestedLength*/) {
    // The record length comes from the settings, not from the window or the request; 0 becomes 1.
    return settings->recordLength ? settings->recordLength : 1;
}

// The line is as wide as the window in whole characters, whatever the record length: 645 pixels at
// 8 per character give 80.
WORD C_FIXED::GetTotalLength(HWND hWindow) {
    RECT client{};
    GetClientRect(hWindow, &client);
    return WORD(std::max(0, client.right / charWidth));
}

WORD C_FIXED::GetStartingLine(tagRECT* paint) {
    return C_HEX::GetStartingLine(paint);
}

SHORT C_FIXED::GetNumberLines(HWND hWindow, tagRECT* rect) {
    return C_HEX::GetNumberLines(hWindow, rect);
}

// Expects the file pointer at a record's start and a buffer of at least lineWidth bytes. With
// record 100, left 20 and width 30 it skips 20, reads 30 and skips 50, which leaves the pointer at
// the next record. With width 90 it reads the remaining 80 bytes and the last 10 cells stay blank.
WORD C_FIXED::GetRecord(unsigned char* buffer, HFILE hFile) {
    const DISPLAY_SETTINGS& s = *settings;
    const Wide record = s.recordLength;
    const Wide left = std::max<LONG>(LONG(s.leftColumn), 0);
    const WORD width = WORD(s.lineWidth); // the paint stored the line length here
    const LONG here = _llseek(hFile, LONG(left), 1);
    std::memset(buffer, ' ', width);
    // NOTE: only a file of 4 GiB or more reports this length; it is viewed as its first
    // 0xFFFFFFFF bytes, so a read never reaches past them (nor a position that cannot be told).
    Wide available = 1LL << 32;
    // The DWORD cast keeps positions from 2 GiB up positive, although _llseek returns a signed
    // value.
    if (s.fileSize == 0xFFFFFFFFu)
        available = here == HFILE_ERROR ? 0 : Wide(s.fileSize) - Wide(DWORD(here));
    UINT read = 0;
    if (left + width <= record) {
        read = _lread(hFile, buffer, UINT(std::min<Wide>(width, available)));
        _llseek(hFile, LONG(record - left - width), 1);
    } else if (record > left) {
        read = _lread(hFile, buffer, UINT(std::min<Wide>(record - left, available)));
    } else {
        return 0;
    }
    return read == UINT(HFILE_ERROR) ? 0 : WORD(read);
}

// GetRecord has already placed the visible bytes and blanked the rest, so just the count bytes
// read are masked, and there is no offset column.
void C_FIXED::FormatLine(SHORT count, DWORD /*line*/, unsigned char* buffer, SHORT /*length*/) {
    MaskLine(SHORT(settings->maskMode), buffer, count);
}

// ---------------------------------------------------------------- cursor

void C_FIXED::ShowCursor(HDC hDC, HWND /*hWindow*/) {
    const DISPLAY_SETTINGS& s = *settings;
    const DWORD record = s.recordLength;
    if (DataLength() == 0 || record == 0) return;
    // Relative to the window's left edge, so it is negative when the cursor lies left of the
    // visible part.
    const Wide column = Wide(s.cursorByte % record) - s.leftColumn;
    const DWORD row = (s.cursorByte - s.topByte) / record;
    HBRUSH brush = CreateSolidBrush(RGB(127, 0, 0));
    HGDIOBJ old = SelectObject(hDC, brush);
    InvertCells(hDC, long(std::clamp<Wide>(column, -(1 << 20), 1 << 20)), 0, 1,
                long(s.visibleLines) + 1);
    InvertCells(hDC, 0, long(std::min<DWORD>(row, 1u << 20)), WORD(s.lineWidth), 1);
    SelectObject(hDC, old);
    DeleteObject(brush);
}

// The base class goes first, then the sideways scroll is settled. A visible column leaves
// leftColumn alone; any other is centred: with width 80, column 200 gives 160, and column 30 gives
// 0 instead of -10. A negative leftColumn turns into a huge unsigned value, fails the test and is
// replaced.
void C_FIXED::SetPosition(HWND hWindow) {
    C_HEX::SetPosition(hWindow);
    DISPLAY_SETTINGS& s = *settings;
    if (s.recordLength == 0) return;
    const DWORD column = s.cursorByte % s.recordLength;
    const WORD width = WORD(s.lineWidth);
    const DWORD left = DWORD(s.leftColumn);
    if (left <= column && Wide(column) < Wide(left) + width) return;
    s.leftColumn = std::max<LONG>(LONG(column) - width / 2, 0);
}

// ---------------------------------------------------------------- movement

void C_FIXED::Home(HWND hWindow) {
    if (fileError) return;
    // Moves to the first record but keeps the column: with 100-byte records, byte 250 becomes 50.
    if (settings->recordLength > 0) settings->cursorByte %= settings->recordLength;
    Repaint(hWindow, FALSE);
}

void C_FIXED::End(HWND hWindow) {
    if (fileError) return;
    DISPLAY_SETTINGS& s = *settings;
    const DWORD record = s.recordLength;
    if (record == 0) return;
    const DWORD data = DataLength();
    const DWORD records = data / record;
    const DWORD column = s.cursorByte % record;
    // A partial last record counts as a record. With 100-byte records and column 30, 250 data
    // bytes lead to byte 230, while 200 lead to 130. Data shorter than one record leaves the
    // cursor where it is.
    if (records > 0)
        StoreCursor(Wide(data % record == 0 ? records - 1 : records) * record + column);
    Repaint(hWindow, FALSE);
}

void C_FIXED::BegOfRecord(HWND hWindow) {
    if (fileError) return;
    const DWORD record = settings->recordLength;
    if (record == 0) return;
    settings->cursorByte = settings->cursorByte / record * record;
    Repaint(hWindow, FALSE);
}

void C_FIXED::EndOfRecord(HWND hWindow) {
    if (fileError) return;
    const DWORD record = settings->recordLength;
    if (record == 0) return;
    // Computed in 64 bits, since the last byte of a record near the top of the DWORD range could
    // wrap.
    StoreCursor(Wide(settings->cursorByte / record) * record + record - 1);
    Repaint(hWindow, FALSE);
}

void C_FIXED::Right(HWND hWindow) {
    DISPLAY_SETTINGS& s = *settings;
    const DWORD record = s.recordLength;
    if (fileError || record == 0) return;
    // cursorByte excludes the header while fileSize includes it. With a 10-byte header and a
    // 110-byte file, byte 99 is the last and the move stops there.
    if (Wide(s.cursorByte) + s.headerLength + 1 >= Wide(s.fileSize)) return;
    const WORD width = WORD(s.lineWidth);
    HDC hDC = GetDC(hWindow);
    // Drawing inverts, so this call removes the old marking. It must run before cursorByte,
    // leftColumn or topByte change, or it would invert other cells.
    ShowCursor(hDC, hWindow);
    s.cursorByte += 1;
    const DWORD column = s.cursorByte % record;
    // The cursor has crossed into the next record, so the view returns to column 0. If that record
    // lies below the visible lines, the top advances by one record: 25 lines of 100 bytes from
    // byte 0 scroll when the cursor reaches 2500.
    if (column == 0) {
        bool changed = false;
        if (s.leftColumn != 0) {
            s.leftColumn = 0;
            changed = true;
        }
        if (Wide(s.cursorByte) >= Wide(s.topByte) + Wide(s.visibleLines) * record) {
            s.topByte += record;
            changed = true;
        }
        if (changed) Repaint(hWindow, FALSE);
    } else if (Wide(column) >= Wide(s.leftColumn) + width) {
        s.leftColumn += 1;
        // One column of scroll moves the existing pixels; just the uncovered strip is left to be
        // painted.
        ScrollWindow(hWindow, -charWidth, 0, nullptr, nullptr);
    }
    ShowCursor(hDC, hWindow);
    ReleaseDC(hWindow, hDC);
    SetScrollBars(hWindow);
}

void C_FIXED::Left(HWND hWindow) {
    DISPLAY_SETTINGS& s = *settings;
    const DWORD record = s.recordLength;
    if (fileError || record == 0 || s.cursorByte == 0) return;
    const WORD width = WORD(s.lineWidth);
    HDC hDC = GetDC(hWindow);
    ShowCursor(hDC, hWindow);
    const DWORD before = s.cursorByte % record;
    s.cursorByte -= 1;
    // Uses the column from before the step, because cursorByte already points into the previous
    // record here.
    if (s.leftColumn == 0 && before == 0) {
        // Back onto the previous record's last byte. A record narrower than the window keeps
        // its end in view; a wider one waits for the repaint's SetPosition to centre it.
        if (width >= record)
            s.leftColumn = std::max<LONG>(LONG(record) - width / 2, 0);
        else
            s.leftColumn = LONG(record);
        // Steps the top back one record when the cursor has left the window upward, stopping at 0
        // so that the unsigned value cannot wrap.
        if (s.cursorByte < s.topByte) s.topByte = s.topByte > record ? s.topByte - record : 0;
        Repaint(hWindow, FALSE);
    } else if (Wide(before) == Wide(s.leftColumn)) {
        s.leftColumn -= 1;
        ScrollWindow(hWindow, charWidth, 0, nullptr, nullptr);
    }
    ShowCursor(hDC, hWindow);
    ReleaseDC(hWindow, hDC);
    SetScrollBars(hWindow);
}
