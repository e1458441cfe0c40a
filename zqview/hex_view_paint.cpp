// C_HEX painting: one open, one seek and one read per visible row, through the layout hooks;
// then the cursor and the scroll bars.
#include "hex.h"

#include <algorithm>
#include <cstring>

namespace {

const char kOpenError[] = "Could not open file for reading";

} // namespace

void C_HEX::Display(HDC hDC, HWND hWindow, tagRECT* paint, SHORT scrollBars, WORD requestedLength) {
    DISPLAY_SETTINGS& s = *settings;
    if (fileError) {
        TextOut(hDC, 0, 0, kOpenError, int(sizeof kOpenError - 1));
        return;
    }
    HFILE hFile = OpenViewedFile();
    if (hFile == HFILE_ERROR) {
        fileError = 1;
        TextOut(hDC, 0, 0, kOpenError, int(sizeof kOpenError - 1));
        return;
    }
    s.fileSize = ZqFileLength(hFile);
    TEXTMETRIC tm{};
    GetTextMetrics(hDC, &tm);
    s.recordLength = GetRecordLength(hWindow, requestedLength);

    const WORD first = GetStartingLine(paint);
    const SHORT rows = GetNumberLines(hWindow, paint);
    const WORD length = GetTotalLength(hWindow);

    // NOTE: GetRecord fills up to a whole record before FormatLine lays it out, so the
    // buffer holds at least one record even where a descendant's line is shorter.
    const UINT size = std::max<UINT>(std::max<UINT>(length, UINT(s.recordLength)), 1);
    HLOCAL hBuffer = LocalAlloc(LMEM_FIXED, size);
    unsigned char* buffer = hBuffer ? static_cast<unsigned char*>(LocalLock(hBuffer)) : nullptr;

    RECT client{};
    GetClientRect(hWindow, &client);
    s.visibleLines = GetNumberLines(hWindow, &client);
    s.lineWidth = SHORT(length);
    SetPosition(hWindow);

    if (buffer) {
        // The first row's record lies past the 32-bit range only when it lies past the end of
        // the file (which is at most 4 GiB - 1 long): then every row is blank and nothing is read.
        const unsigned long long start =
            (unsigned long long)first * s.recordLength + s.headerLength + s.topByte;
        const bool beyond = start > 0xFFFFFFFFull;
        if (!beyond) _llseek(hFile, LONG(DWORD(start)), 0);
        unsigned long long position = start;
        for (DWORD row = first; row <= DWORD(first) + DWORD(std::max<SHORT>(rows, 0)); ++row) {
            WORD count = beyond ? 0 : GetRecord(buffer, hFile);
            // NOTE: a file of 4 GiB or more is viewed as its first fileSize bytes; what lies
            // beyond is never shown (it would carry wrapped offsets).
            const unsigned long long left = position < s.fileSize ? s.fileSize - position : 0;
            if (count > left) {
                std::memset(buffer + left, ' ', count - left);
                count = WORD(left);
            }
            FormatLine(SHORT(count), row, buffer, SHORT(length));
            TextOut(hDC, 0, int(tm.tmHeight * long(row)), reinterpret_cast<LPCSTR>(buffer), length);
            position += s.recordLength;
        }
        LocalUnlock(hBuffer);
    }
    if (hBuffer) LocalFree(hBuffer);
    _lclose(hFile);
    ShowCursor(hDC, hWindow);
    if (scrollBars) SetScrollBars(hWindow);
}

void C_HEX::SetScrollBars(HWND hWindow) {
    const DISPLAY_SETTINGS& s = *settings;
    const DWORD record = s.recordLength;
    double current = 0, total = 1;
    if (s.fileSize > 0 && record > 0) {
        current = double(s.cursorByte / record);
        total = double(s.fileSize / record);
    }
    if (total > 0) SetScrollPos(hWindow, SB_VERT, int(current / total * 10000), TRUE);
    current = 0;
    total = 1;
    if (record > 1) {
        current = double(s.cursorByte % record);
        total = double(record - 1);
    }
    if (total > 0) SetScrollPos(hWindow, SB_HORZ, int(current / total * 10000), TRUE);
}
