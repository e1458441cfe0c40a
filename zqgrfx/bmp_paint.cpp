// C_BMP as a view: each paint re-reads the headers and draws only the stored rows that meet the
// repainted rectangle, a band at a time, unscaled and moved by the scroll offsets.
#include "zqgrfx.h"

namespace {

const char kOpenText[] = "Could not open file for reading";
const char kNotBitmapText[] = "Not a Windows bitmap file";

} // namespace

void C_BMP::SetStartPosition(HFILE hFile, tagRECT* rect, const BITMAPINFOHEADER& info,
                             WORD& firstRow) {
    // The stored row shown in the rectangle's last window row; rows below it are skipped.
    const long long stored =
        static_cast<long long>(info.biHeight) - WORD(settings->currentLine) - rect->bottom;
    if (stored > 0) {
        firstRow = WORD(stored);
        // Below the picture's height, so within its image size and a 32-bit offset.
        _llseek(hFile, LONG(stored * settings->recordLength), 1);
    } else {
        firstRow = 0;
    }
}

void C_BMP::Display(HDC hDC, HWND /*hWindow*/, tagRECT* paint, SHORT updateBars,
                    WORD /*requestedLength*/) {
    if (!settings) return; // a picture object paints through its other form
    if (fileError) {
        TextOut(hDC, 0, 0, kOpenText, int(sizeof kOpenText - 1));
        return;
    }
    HFILE file = _lopen(fileName, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) {
        fileError = 1;
        TextOut(hDC, 0, 0, kOpenText, int(sizeof kOpenText - 1));
        return;
    }
    HLOCAL hInfo = 0;
    LONG image = 0;
    if (!ReadBitmapInfo(file, &hInfo, &image, nullptr, nullptr)) {
        TextOut(hDC, 0, 0, kNotBitmapText, int(sizeof kNotBitmapText - 1));
        _lclose(file);
        return;
    }
    HPALETTE oldPalette = SelectPalette(hDC, hPalette, FALSE);
    hBits = bufferSize > 0 ? GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, DWORD(bufferSize)) : 0;
    char* buffer = hBits ? static_cast<char*>(GlobalLock(hBits)) : nullptr;
    auto* info = static_cast<BITMAPINFO*>(LocalLock(hInfo));
    const BITMAPINFOHEADER& header = info->bmiHeader;

    GetRecordLength(header, image);
    WORD row = 0;
    SetStartPosition(file, paint, header, row);
    const WORD first = row;
    if (updateBars) SetScrollBars(hWnd);
    WORD rowsRead = 0;
    // The picture is placed whole at (-currentColumn, -currentLine); each band fills in its
    // scan lines, so the bands stack up from the rectangle's bottom.
    while (buffer && FillBuffer(hDC, file, buffer, WORD(row - first), rowsRead, header, paint)) {
        SetDIBitsToDevice(hDC, -int(settings->currentColumn), -int(settings->currentLine),
                          WORD(header.biWidth), WORD(header.biHeight), 0, 0, row, rowsRead, buffer,
                          info, DIB_RGB_COLORS);
        row = WORD(row + rowsRead);
    }

    SelectPalette(hDC, oldPalette, FALSE);
    if (hBits) {
        GlobalUnlock(hBits);
        GlobalFree(hBits);
        hBits = 0;
    }
    LocalUnlock(hInfo);
    LocalFree(hInfo);
    _lclose(file);
}
