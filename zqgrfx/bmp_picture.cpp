// C_BMP as a picture object: the whole bitmap loaded into one block of global memory, drawn
// stretched into any rectangle.
#include "zqgrfx.h"

#include <algorithm>
#include <cstring>

void C_BMP::LoadPicture(HFILE hFile, HLOCAL hInfo, LONG imageSize) {
    // A picture whose size is only claimed by its header is not taken on trust.
    const unsigned long long total = 1ull * infoSize + DWORD(std::max<LONG>(imageSize, 0));
    if (total > maxPicture) return;
    // Zeroed, so that rows a short file leaves out show colour 0 rather than stale memory.
    hBits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(total));
    if (!hBits) return;
    auto* block = static_cast<BYTE*>(GlobalLock(hBits));
    std::memcpy(block, LocalLock(hInfo), infoSize);
    LocalUnlock(hInfo);
    // A run-length picture's encoded bytes are bounded only by the image size its header
    // states: the one kept is the number of bytes this block holds.
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    if (header->biCompression == BI_RLE8 || header->biCompression == BI_RLE4)
        header->biSizeImage = DWORD(imageSize);
    BYTE* at = block + infoSize;
    DWORD missing = DWORD(imageSize);
    while (missing > 0) {
        const UINT piece = UINT(std::min<DWORD>(missing, 32768));
        const UINT got = _lread(hFile, at, piece);
        if (got == 0 || got == 0xFFFF) break; // the end of a short file, or a failed read
        at += got;
        missing -= got;
    }
    GlobalUnlock(hBits);
}

void C_BMP::Display(HDC hDC, WORD /*unused*/, const tagRECT& rect) {
    if (!hBits) return; // nothing was loaded: nothing is drawn
    auto* block = static_cast<BYTE*>(GlobalLock(hBits));
    if (!block) return;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block);
    // Uncompressed pixels have sizes the reader has checked against the block; run-length
    // pixels are decoded within the image size the block holds. A run-length picture without
    // colour entries (biClrUsed 0) would send the driver looking for a full table that is not
    // there, and other compressions are not drawn.
    const DWORD compression = info->bmiHeader.biCompression;
    const bool runLength = compression == BI_RLE8 || compression == BI_RLE4;
    if (compression != BI_RGB && !(runLength && info->bmiHeader.biClrUsed != 0)) {
        GlobalUnlock(hBits);
        return;
    }
    SetStretchBltMode(hDC, COLORONCOLOR);
    StretchDIBits(hDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0,
                  WORD(info->bmiHeader.biWidth), WORD(info->bmiHeader.biHeight), block + infoSize,
                  info, DIB_RGB_COLORS, SRCCOPY);
    GlobalUnlock(hBits);
}
