// C_BMP: reading a bitmap file's headers and colour table, making its palette, and reading one
// band of pixel rows for a paint.
//
// A bitmap file is outside data. Every size is computed in 64-bit arithmetic and checked before
// anything is allocated; ReadBitmapInfo refuses (0, shown as "Not a Windows bitmap file"):
//  - a file header without "BM", or one that does not lie wholly in the file;
//  - an info header shorter than 16 bytes (other than the 12-byte OS/2 one) or running past
//    the end of the file;
//  - pixel data that would start inside the headers, and a colour table that runs past the end
//    of the file or would not fit the 16-bit header block;
//  - a width of 0 or less, a height of 0 or above 65535, and a negative (top-down) height: rows
//    are read and placed bottom row first;
//  - an image size of 0 or beyond 2^31 - 1, and a row length (image size / height) of 0 or
//    beyond 16 bits;
//  - an uncompressed picture whose rows, by width and bit count, are longer than that row
//    length: the display driver would read past the rows handed to it;
//  - an uncompressed picture of 8 bits or fewer without colour entries: its header block
//    (biClrUsed 0) would send the driver looking for a full colour table that is not there.
// A file that holds fewer pixel rows than its headers promise is accepted: the rows missing are
// not drawn.
#include "zqgrfx.h"

#include <algorithm>
#include <cstring>

namespace {

const char kRle8Text[] = "8 bit RLE is not currently supported";
const char kRle4Text[] = "4 bit RLE is not currently supported";

bool ReadExactly(HFILE file, void* buffer, UINT count) {
    return count == 0 || _lread(file, buffer, count) == count;
}

WORD Little16(const BYTE* p) {
    return WORD(p[0] | (p[1] << 8));
}

} // namespace

WORD C_BMP::ReadBitmapInfo(HFILE hFile, HLOCAL* hInfo, LONG* imageSize, HLOCAL* hLogPalette,
                           WORD* infoSizeOut) {
    if (hInfo) *hInfo = 0;
    if (bitmapOffset < 0) return 0;
    const DWORD fileLength = ZqFileLength(hFile);
    if (fileLength == 0xFFFFFFFF || DWORD(bitmapOffset) >= fileLength) return 0;
    // Bytes of the bitmap present in the file; all its offsets count from bitmapOffset.
    const long long available = static_cast<long long>(fileLength) - bitmapOffset;
    if (_llseek(hFile, bitmapOffset, 0) != bitmapOffset) return 0;

    BITMAPFILEHEADER file;
    if (!ReadExactly(hFile, &file, sizeof file) || file.bfType != 0x4D42) return 0;
    DWORD headerSize = 0;
    if (!ReadExactly(hFile, &headerSize, sizeof headerSize)) return 0;

    BITMAPINFOHEADER header = {};
    long long entrySize;
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        BYTE core[8];
        if (!ReadExactly(hFile, core, sizeof core)) return 0;
        header.biWidth = static_cast<SHORT>(Little16(core));
        header.biHeight = static_cast<SHORT>(Little16(core + 2));
        header.biPlanes = Little16(core + 4);
        header.biBitCount = Little16(core + 6);
        entrySize = sizeof(RGBTRIPLE);
    } else {
        // Width, height, planes and bit count need 16 bytes; a longer header than 40 bytes
        // keeps the layout of the first 40, and the rest is skipped.
        if (headerSize < 16) return 0;
        if (static_cast<long long>(sizeof file) + headerSize > available) return 0;
        const DWORD kept = std::min<DWORD>(headerSize, sizeof header) - sizeof headerSize;
        if (!ReadExactly(hFile, reinterpret_cast<BYTE*>(&header) + sizeof headerSize, UINT(kept)))
            return 0;
        if (headerSize > sizeof header &&
            _llseek(hFile, LONG(headerSize - sizeof header), 1) == HFILE_ERROR)
            return 0;
        entrySize = sizeof(RGBQUAD);
    }

    // Everything between the headers and the pixel data is the colour table.
    const long long tableStart = static_cast<long long>(sizeof file) + headerSize;
    if (file.bfOffBits < tableStart) return 0;
    const long long colours = (file.bfOffBits - tableStart) / entrySize;
    if (colours > static_cast<long long>(maxColours)) return 0;
    if (tableStart + colours * entrySize > available) return 0;

    if (header.biWidth <= 0 || header.biHeight <= 0) return 0;
    // Scan-line numbers travel as 16-bit values to the display calls; a taller picture would be
    // drawn at the wrong rows.
    if (header.biHeight > 0xFFFF) return 0;
    const long long height = header.biHeight;
    long long image = header.biSizeImage;
    if (image == 0) {
        const long long rest = available - file.bfOffBits;
        image = rest >= 0 && rest % height == 0
                    ? rest
                    : static_cast<long long>(file.bfSize) - file.bfOffBits;
    }
    if (image <= 0 || image > 0x7FFFFFFF) return 0;
    const long long row = image / height;
    if (row == 0 || row > 0xFFFF) return 0;
    if (header.biCompression == BI_RGB) {
        const long long bits = 1ll * header.biWidth * header.biBitCount;
        if ((bits + 31) / 32 * 4 > row) return 0;
        // biClrUsed 0 tells the driver that a full table of 2^bits colours follows the header.
        if (header.biBitCount <= 8 && colours == 0) return 0;
    }

    const WORD n = WORD(colours);
    const WORD blockSize = WORD(sizeof header + sizeof(RGBQUAD) * n);
    HLOCAL block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, blockSize);
    if (!block) return 0;
    auto* info = static_cast<BITMAPINFO*>(LocalLock(block));
    bool read = true;
    if (entrySize == sizeof(RGBTRIPLE)) {
        HLOCAL temporary = n ? LocalAlloc(LMEM_FIXED, UINT(3 * n)) : 0;
        if (n && !temporary) {
            read = false;
        } else if (n) {
            auto* triples = static_cast<BYTE*>(LocalLock(temporary));
            read = ReadExactly(hFile, triples, UINT(3 * n));
            for (WORD i = 0; read && i < n; ++i) {
                info->bmiColors[i].rgbBlue = triples[3 * i];
                info->bmiColors[i].rgbGreen = triples[3 * i + 1];
                info->bmiColors[i].rgbRed = triples[3 * i + 2];
            }
            LocalUnlock(temporary);
            LocalFree(temporary);
        }
    } else {
        read = ReadExactly(hFile, info->bmiColors, UINT(sizeof(RGBQUAD) * n));
    }
    HLOCAL palette = 0;
    if (read && hLogPalette) {
        // Room for the record's one built-in entry even when the table is empty.
        palette = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT,
                             UINT(std::max<DWORD>(sizeof(LOGPALETTE), 4 + 4 * DWORD(n))));
        read = palette != 0;
    }
    if (!read) {
        LocalUnlock(block);
        LocalFree(block);
        return 0;
    }

    header.biSize = sizeof header;
    header.biClrUsed = n;
    info->bmiHeader = header;
    if (palette) {
        auto* logical = static_cast<LOGPALETTE*>(LocalLock(palette));
        logical->palVersion = 0x300;
        logical->palNumEntries = n;
        for (WORD i = 0; i < n; ++i) {
            logical->palPalEntry[i].peRed = info->bmiColors[i].rgbRed;
            logical->palPalEntry[i].peGreen = info->bmiColors[i].rgbGreen;
            logical->palPalEntry[i].peBlue = info->bmiColors[i].rgbBlue;
            logical->palPalEntry[i].peFlags = 0;
        }
        LocalUnlock(palette);
        *hLogPalette = palette;
    }
    LocalUnlock(block);
    if (hInfo)
        *hInfo = block;
    else
        LocalFree(block);
    if (imageSize) *imageSize = LONG(image);
    if (infoSizeOut) *infoSizeOut = blockSize;
    return 1;
}

void C_BMP::SetupPalette() {
    HFILE file = _lopen(fileName, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) {
        fileError = 1;
        return;
    }
    HLOCAL info = 0, palette = 0;
    LONG image = 0;
    WORD size = 0;
    if (!ReadBitmapInfo(file, &info, &image, &palette, &size)) {
        _lclose(file);
        return;
    }
    infoSize = size;
    hPalette = CreatePalette(static_cast<const LOGPALETTE*>(LocalLock(palette)));
    LocalUnlock(palette);
    if (inMemory) LoadPicture(file, info, image);
    LocalFree(info);
    LocalFree(palette);
    _lclose(file);
}

WORD C_BMP::FillBuffer(HDC hDC, HFILE hFile, char* buffer, WORD rowsDone, WORD& rowsRead,
                       const BITMAPINFOHEADER& info, tagRECT* rect) {
    rowsRead = 0;
    switch (info.biCompression) {
    case BI_RGB:
        break;
    case BI_RLE8:
        TextOut(hDC, 0, 0, kRle8Text, int(sizeof kRle8Text - 1));
        return 0;
    case BI_RLE4:
        TextOut(hDC, 0, 0, kRle4Text, int(sizeof kRle4Text - 1));
        return 0;
    default:
        return 0;
    }
    const long long record = settings->recordLength;
    const long long rows = static_cast<long long>(rect->bottom) - rect->top;
    if (record == 0 || rows <= rowsDone) return 0;
    long long band = std::max<LONG>(bufferSize, 0) / record;
    // One read moves at most 65534 bytes (65535 would read as the error value).
    band = std::min(band, 65534 / record);
    if (rowsDone + band >= rows) band = rows - rowsDone;
    if (band <= 0) return 0;
    const UINT got = _lread(hFile, buffer, UINT(band * record));
    if (got == 0 || got == 0xFFFF) return 0;
    rowsRead = WORD(got / record);
    return rowsRead ? 1 : 0;
}
