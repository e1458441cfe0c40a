// C_BMP: construction and destruction of views and picture objects, the row bookkeeping of a
// paint, palette realisation on focus, and the view operations that do nothing here.
#include "zqgrfx.h"

C_BMP::C_BMP(HWND hWindow, const char* path, DISPLAY_SETTINGS* displaySettings, LONG bandSize,
             LONG offset)
    : C_DISPLAY(hWindow, path, displaySettings), hPalette(0), bitmapOffset(offset),
      bufferSize(bandSize), inMemory(0), hBits(0), infoSize(0) {
    settings->currentLine = 0;
    settings->currentColumn = 0;
    SetupPalette();
}

C_BMP::C_BMP(HWND hWindow, const char* path, LONG offset)
    : C_DISPLAY(hWindow, path, nullptr), hPalette(0), bitmapOffset(offset), bufferSize(0),
      inMemory(1), hBits(0), infoSize(0) {
    SetupPalette();
}

C_BMP::~C_BMP() {
    if (hPalette) DeleteObject(hPalette);
    if (inMemory && hBits) GlobalFree(hBits);
}

void C_BMP::GetRecordLength(const BITMAPINFOHEADER& info, LONG imageSize) {
    // ReadBitmapInfo has refused heights of 0 and rows that do not fit 16 bits.
    settings->recordLength = info.biHeight > 0 ? WORD(imageSize / info.biHeight) : 0;
    // Stored rows are as long as width and bit count make them, padded to 32 bits, and the
    // display driver reads them so. An image size padded beyond its rows would give a longer
    // row length and draw the picture sheared in bands: the real row length is taken.
    switch (info.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        if (info.biCompression == BI_RGB && info.biWidth > 0)
            settings->recordLength = WORD((1ll * info.biWidth * info.biBitCount + 31) / 32 * 4);
        break;
    default:
        break;
    }
    settings->lineCount = DWORD(info.biHeight);
    settings->leftColumn = info.biWidth;
}

void C_BMP::HaveFocus() {
    HDC hDC = GetDC(hWnd);
    SelectPalette(hDC, hPalette, FALSE);
    RealizePalette(hDC);
    ReleaseDC(hWnd, hDC);
}

void C_BMP::SetRecord(HWND /*hWindow*/, DWORD /*record*/) {}
void C_BMP::SetColumn(HWND /*hWindow*/, WORD /*column*/) {}
void C_BMP::SetByte(HWND /*hWindow*/, DWORD /*position*/) {}
void C_BMP::SetHeader(HWND /*hWindow*/, DWORD /*headerLength*/) {}
// The palette and the file position are taken at construction; every paint re-reads the
// headers, so there is nothing to check here.
void C_BMP::Reestablish() {}
