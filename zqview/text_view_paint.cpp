// C_TEXT's painting: the rows of the lines indexed so far through the fixed-record reading,
// the crosshair cursor, keeping the cursor inside the window, and the two scroll-box
// positions on the 0..10000 scale.
#include "text_view.h"

#include <cstring>

namespace {

const char kNoFile[] = "Could not open file for reading";
const char kNoIndex[] = "Could not open index file";
const COLORREF kCursorColour = RGB(127, 0, 0);

} // namespace

HFILE C_TEXT::OpenForDisplay(HDC hDC, HWND hWindow) {
    // NOTE: the error comes first: a view made on a file that cannot be opened never finds its
    // cursor (no step can read the file), and would otherwise stay blank without a word.
    if (fileError) {
        TextOut(hDC, 0, 0, kNoFile, (int)std::strlen(kNoFile));
        return HFILE_ERROR;
    }
    if (locatingCursor) return HFILE_ERROR;
    RefuseUnreachableHeader(hWindow);
    // Nothing before the header is shown: the lines after it are not known yet.
    if (HeaderPending()) return HFILE_ERROR;
    HFILE hFile = OpenViewedFile();
    if (hFile == HFILE_ERROR) {
        TextOut(hDC, 0, 0, kNoFile, (int)std::strlen(kNoFile));
        fileError = 1;
        return HFILE_ERROR;
    }
    hIndexFile = indexFileName[0] ? _lopen(indexFileName, OF_READ) : HFILE_ERROR;
    if (hIndexFile == HFILE_ERROR) {
        TextOut(hDC, 0, 0, kNoIndex, (int)std::strlen(kNoIndex));
        _lclose(hFile);
        return HFILE_ERROR;
    }
    return hFile;
}

void C_TEXT::Display(HDC hDC, HWND hWindow, tagRECT* paint, SHORT scrollBars,
                     WORD /*requestedLength*/) {
    const HFILE hFile = OpenForDisplay(hDC, hWindow);
    if (hFile == HFILE_ERROR) return;
    TEXTMETRIC tm;
    std::memset(&tm, 0, sizeof tm);
    GetTextMetrics(hDC, &tm);

    const WORD first = GetStartingLine(paint);
    const SHORT count = GetNumberLines(hWindow, paint);
    const WORD width = GetTotalLength(hWindow);
    HLOCAL hLine = width ? LocalAlloc(LMEM_FIXED, width) : 0;
    unsigned char* line = hLine ? static_cast<unsigned char*>(LocalLock(hLine)) : nullptr;

    RECT client;
    GetClientRect(hWindow, &client);
    settings->visibleLines = GetNumberLines(hWindow, &client);
    settings->lineWidth = (SHORT)width;
    SetPosition(hWindow);

    WORD saved = settings->recordLength;
    if (line) {
        for (long r = first; r <= (long)first + count; ++r) {
            if (SetLineSettings(hFile, &saved, settings->topLine + (DWORD)r)) {
                WORD m = GetRecord(line, hFile);
                FormatLine((SHORT)m, (DWORD)r, line, (SHORT)width);
            } else {
                settings->recordLength = 0;
                std::memset(line, ' ', width);
            }
            TextOut(hDC, 0, (int)(tm.tmHeight * r), reinterpret_cast<const char*>(line), width);
        }
        LocalUnlock(hLine);
        LocalFree(hLine);
        settings->recordLength = saved;
    } else if (hLine) {
        LocalFree(hLine);
    }
    _lclose(hFile);
    _lclose(hIndexFile);
    hIndexFile = HFILE_ERROR;
    ShowCursor(hDC, hWindow);
    if (scrollBars) SetScrollBars(hWindow);
}

void C_TEXT::SetPosition(HWND /*hWindow*/) {
    DISPLAY_SETTINGS* s = settings;
    if (DataLength() == 0) {
        s->topByte = 0;
        s->cursorByte = 0;
        s->leftColumn = 0;
        return;
    }
    if (ShownLines() > 0 && s->currentLine > LastLine()) s->currentLine = LastLine();
    const long long visible = s->visibleLines;
    if (s->currentLine < s->topLine ||
        (long long)s->currentLine >= (long long)s->topLine + visible) {
        const DWORD half = visible > 0 ? (DWORD)(visible / 2) : 0;
        s->topLine = s->currentLine >= half ? s->currentLine - half : 0;
        TEXT_FORMAT entry;
        GetTxtInfo(s->topLine, &entry, hIndexFile == HFILE_ERROR ? 0 : hIndexFile);
        s->topByte = entry.lineOffset;
    }
    const long long column = s->currentColumn;
    if (column < s->leftColumn || column >= (long long)s->leftColumn + s->lineWidth) {
        const long long half = s->lineWidth > 0 ? s->lineWidth / 2 : 0;
        s->leftColumn = column >= half ? (LONG)(column - half) : 0;
    }
}

void C_TEXT::SetScrollBars(HWND hWindow) {
    DISPLAY_SETTINGS* s = settings;
    if (s->lineCount == 0 || (lineMap && ShownLines() == 0)) {
        SetScrollPos(hWindow, SB_VERT, 0, TRUE);
    } else {
        const long long divisor =
            lineMap ? (long long)ShownLines() - 1 : (long long)s->lineCount - s->headerLine - 1;
        // With exactly one displayed line there is nothing to divide by: the box stays.
        if (divisor != 0) {
            double position = (double)s->currentLine / (double)divisor * 10000.0;
            if (position < 0) position = 0;
            if (position > 10000) position = 10000;
            SetScrollPos(hWindow, SB_VERT, (int)position, TRUE);
        }
    }
    int horizontal = 0;
    if (s->recordLength > 1) {
        double position = (double)s->currentColumn / (double)(s->recordLength - 1) * 10000.0;
        horizontal = position > 10000 ? 10000 : (int)position;
    }
    SetScrollPos(hWindow, SB_HORZ, horizontal, TRUE);
}

void C_TEXT::ShowCursor(HDC hDC, HWND /*hWindow*/) {
    DISPLAY_SETTINGS* s = settings;
    if (DataLength() == 0) return;
    HBRUSH brush = CreateSolidBrush(kCursorColour);
    HGDIOBJ old = SelectObject(hDC, brush);
    // The screen column and row are 16-bit differences, as the rest of the view keeps them.
    const SHORT column = (SHORT)(s->currentColumn - (SHORT)s->leftColumn);
    const SHORT row = (SHORT)(s->currentLine - s->topLine);
    InvertCells(hDC, column, 0, 1, long(s->visibleLines) + 1);
    InvertCells(hDC, 0, row, WORD(s->lineWidth), 1);
    SelectObject(hDC, old);
    DeleteObject(brush);
}
