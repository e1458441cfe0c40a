// Device-independent bitmaps: header checks, row decoding for 1, 4, 8, 16, 24 and 32 bits
// per pixel and of run-length (RLE8, RLE4) pictures, drawing them (SetDIBitsToDevice,
// StretchDIBits), converting to and from bitmaps, and whole .bmp files. Every call reads only
// the rows and bytes it draws; a run-length picture no more than its stated image size.
#include "gdi/gdi_internal.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace zqg;

namespace {

// Limits one side only. Two sides at this limit still multiply to 2^40, so code that allocates
// whole pictures also tests width times height, in long long, against kMaxPixels.
constexpr int kMaxSide = 1 << 20;

// Splits a colour mask into the position of its lowest set bit and the length of the unbroken run
// of ones from there: 0x03E0 gives shift 5 and bits 5.
void MaskInfo(uint32_t mask, uint32_t* shift, uint32_t* bits) {
    *shift = *bits = 0;
    // Without this return the search for a set bit below would have nothing to stop it. A zero
    // mask leaves 0 bits, which Channel turns into 0.
    if (!mask) return;
    while (!((mask >> *shift) & 1))
        ++*shift;
    // The bound is tested before the shift, since shifting a 32-bit value by 32 is undefined. The
    // mask 0xFF000000 reaches 24 + 8 = 32 and stops there.
    while (*shift + *bits < 32 && ((mask >> (*shift + *bits)) & 1))
        ++*bits;
}

// Brings a masked field to 8 bits. Short fields are scaled so that their largest value becomes
// 255: of 5 bits, 31 gives 255 and 16 gives 16 * 255 / 31 = 131. Longer ones lose their low bits.
inline uint32_t Channel(uint32_t v, uint32_t mask, uint32_t shift, uint32_t bits) {
    if (!bits) return 0;
    uint32_t c = (v & mask) >> shift;
    if (bits >= 8) return c >> (bits - 8);
    return c * 255 / ((1u << bits) - 1);
}

inline uint32_t Pix(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}

} // namespace

namespace zqg {

// Sets size, pixels and tags together so that both arrays keep one entry per pixel; earlier
// contents are lost. The product is taken in size_t, but bounding w and h is the caller's task.
void InitSurface(zqp::Surface* s, int w, int h, uint32_t fill) {
    s->width = w;
    s->height = h;
    s->pixels.assign((size_t)w * h, fill);
    s->tags.assign((size_t)w * h, 0);
}

} // namespace zqg

namespace {

// A run-length picture as the header describes it; its bits hold `size` bytes.
struct Rle {
    DWORD compression = BI_RGB; // BI_RLE8, BI_RLE4, or BI_RGB for pixels stored row by row
    size_t size = 0;            // biSizeImage: the only bound on the encoded bytes
};

// ParseDib that also accepts a run-length picture (RLE8 of 8 bits, RLE4 of 4 bits, stored
// bottom row first), whose compression and encoded size go into `rle`.
bool ParseDibHeader(const BITMAPINFO* info, UINT colorUse, const Dc* dc, size_t available,
                    DibFormat* f, Rle* rle) {
    // The header's first four bytes give its size and decide which layout follows, so at least
    // those must be there before anything is read.
    if (!info || available < 4 || (colorUse != DIB_RGB_COLORS && colorUse != DIB_PAL_COLORS))
        return false;
    const uint8_t* base = (const uint8_t*)info;
    DWORD size;
    std::memcpy(&size, base, 4);
    long long width, height;
    int bpp;
    DWORD compression = BI_RGB, clrUsed = 0;
    size_t entry;
    // This older header has neither a compression field nor a colour count, so both keep their
    // defaults, and its colour table has three bytes per entry instead of four.
    if (size == sizeof(BITMAPCOREHEADER)) {
        if (available < size) return false;
        BITMAPCOREHEADER h;
        std::memcpy(&h, base, sizeof h);
        width = h.bcWidth;
        height = h.bcHeight;
        bpp = h.bcBitCount;
        entry = 3;
    } else if (size >= sizeof(BITMAPINFOHEADER) && size <= 124) {
        if (available < size) return false;
        BITMAPINFOHEADER h;
        std::memcpy(&h, base, sizeof h);
        width = h.biWidth;
        height = h.biHeight;
        bpp = h.biBitCount;
        compression = h.biCompression;
        clrUsed = h.biClrUsed;
        entry = 4;
        // With a null `rle` the compression stays as it is and is refused below. That is how
        // ParseDib, and through it SetDIBits and DecodeBmpFile, turn run-length pictures away.
        if (rle && (compression == BI_RLE8 || compression == BI_RLE4)) {
            if (bpp != (compression == BI_RLE8 ? 8 : 4) || height < 0) return false;
            rle->compression = compression;
            rle->size = h.biSizeImage;
            compression = BI_RGB; // the colour table is read as for stored rows
        }
    } else {
        return false;
    }
    // Both signs of the height are bounded while it is still a long long, so the negation below
    // cannot overflow even for the smallest int.
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || height < -kMaxSide)
        return false;
    f->width = (int)width;
    f->topDown = height < 0;
    f->height = (int)(height < 0 ? -height : height);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    f->bpp = bpp;
    // Rows are padded to 32 bits. Five pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes for 15 bytes of pixels.
    f->stride = (((size_t)width * bpp + 31) / 32) * 4;
    size_t offset = size;
    if (compression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32) return false;
        // Headers of 52 bytes or more hold the three masks inside, at byte 40. After a shorter one
        // they follow the header and push the colour table back by 12: a 40-byte header has its
        // masks at 40 and its table at 52.
        size_t at = size >= 52 ? 40 : size;
        if (at == size) offset += 12;
        if (available < at + 12) return false;
        std::memcpy(f->mask, base + at, 12);
    } else if (compression == BI_RGB) {
        // Without explicit masks, 16-bit pixels have five bits per channel and an unused top bit.
        if (bpp == 16) {
            f->mask[0] = 0x7C00, f->mask[1] = 0x03E0, f->mask[2] = 0x001F;
        } else {
            f->mask[0] = 0xFF0000, f->mask[1] = 0x00FF00, f->mask[2] = 0x0000FF;
        }
    } else {
        return false; // other compressions are not drawn
    }
    for (int c = 0; c < 3; ++c)
        MaskInfo(f->mask[c], &f->shift[c], &f->bits[c]);
    // Clearing the whole table first makes a pixel whose index lies beyond the entries read below
    // come out as 0, black, instead of a value left from earlier use.
    std::fill(std::begin(f->table), std::end(f->table), 0u);
    f->tableSize = 0;
    if (bpp <= 8) {
        // A count of 0 means a full table, and a larger count is cut to what the depth can index:
        // 300 colours at 8 bits become 256.
        size_t n = clrUsed ? std::min<size_t>(clrUsed, (size_t)1 << bpp) : (size_t)1 << bpp;
        // Here the table holds 16-bit palette indexes instead of colours, whichever header came
        // before, so the entry size is replaced.
        if (colorUse == DIB_PAL_COLORS) entry = 2;
        // The first test keeps the subtraction from wrapping around, and dividing instead of
        // multiplying keeps the comparison free of overflow.
        if (available < offset || (available - offset) / entry < n) return false;
        const uint8_t* t = base + offset;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* e = t + i * entry;
            if (colorUse == DIB_PAL_COLORS) {
                WORD idx;
                std::memcpy(&idx, e, 2);
                // The palette index is resolved now, through the device context, so row decoding
                // later needs no context and a palette change after this call has no effect on
                // `f`.
                f->table[i] = ToPixel(dc, PALETTEINDEX(idx));
            } else {
                f->table[i] = Pix(e[2], e[1], e[0]);
            }
        }
        f->tableSize = (int)n;
        offset += n * entry;
    } else if (clrUsed && clrUsed <= 0x10000) {
        offset += (size_t)clrUsed * entry; // an optimisation palette that true colour ignores
    }
    // The length of header, masks and colour table together. DecodeBmpFile takes the pixels from
    // here when the file gives no usable offset.
    f->headerBytes = offset;
    return true;
}

// Decodes a run-length picture into one index byte per pixel, rows bottom first and padded to
// 32 bits like stored rows, so that it is drawn as an 8-bit picture with the same colour table.
// Reads only the `size` encoded bytes and writes only inside the picture; pixels the encoding
// skips (by a delta, an early end of line or of the picture) keep index 0. False when the
// picture is too large to decode.
bool DecodeRle(const uint8_t* src, size_t size, bool rle4, DibFormat* f,
               std::vector<uint8_t>* out) {
    // The encoded size says nothing about the decoded one, so the area is checked before memory is
    // taken for it.
    if ((long long)f->width * f->height > kMaxPixels) return false;
    const size_t stride = (((size_t)f->width * 8 + 31) / 32) * 4;
    out->assign(stride * (size_t)f->height, 0);
    long long x = 0, y = 0;
    // Pixels past the right edge are dropped but still counted in x, so a run that is too long
    // does not wrap into the next row. x and y start at 0 and only grow or return to 0, so upper
    // bounds suffice.
    auto put = [&](uint8_t index) {
        if (x < f->width && y < f->height) (*out)[(size_t)y * stride + (size_t)x] = index;
        ++x;
    };
    size_t i = 0;
    // Each step needs a full pair of bytes; a lone last byte ends the decoding, as does reaching
    // the row above the picture's top.
    while (i + 2 <= size && y < f->height) {
        const uint8_t count = src[i], value = src[i + 1];
        i += 2;
        // For 4 bits the high half comes first: count 5 with value 0x3A writes 3, A, 3, A, 3.
        if (count > 0) {
            // A run: one index, or for 4 bits two indexes taking turns.
            for (int k = 0; k < count; ++k)
                put(rle4 ? ((k & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta: right and up
            if (i + 2 > size) break;
            x += src[i];
            y += src[i + 1];
            i += 2;
        } else { // `value` pixels stored as they are, padded to a 16-bit boundary
            // Two 4-bit pixels share a byte, rounded up: 5 pixels take 3 bytes, and the padding
            // below moves on by 4.
            const size_t bytes = rle4 ? ((size_t)value + 1) / 2 : value;
            // A literal block may claim more bytes than are left. Pixels are taken from those
            // present, and the step after the loop is cut likewise, so i does not pass `size` and
            // `size - i` cannot wrap.
            const size_t have = std::min(bytes, size - i);
            for (size_t k = 0; k < (size_t)value; ++k) {
                const size_t at = rle4 ? k / 2 : k;
                if (at >= have) break;
                put(rle4 ? ((k & 1) ? src[i + at] & 0x0F : src[i + at] >> 4) : src[i + at]);
            }
            i += std::min(size - i, (bytes + 1) & ~(size_t)1);
        }
    }
    // From here on `f` describes the decoded rows, not the encoded ones. The colour table stays
    // valid because 4-bit indexes are below 16 and were simply widened to a byte.
    f->bpp = 8;
    f->stride = stride;
    return true;
}

// The pixel rows a drawing call works on: the caller's bits, or for a run-length picture its
// decoded rows (then all of them, from the picture's bottom row).
const uint8_t* DrawnRows(const void* bits, const Rle& rle, DibFormat* f,
                         std::vector<uint8_t>* decoded) {
    // Stored rows are passed through without a copy. In the other case the result points into
    // `decoded`, which therefore has to live, unchanged, as long as the drawing does.
    if (rle.compression == BI_RGB) return (const uint8_t*)bits;
    if (!DecodeRle((const uint8_t*)bits, rle.size, rle.compression == BI_RLE4, f, decoded))
        return nullptr;
    return decoded->data();
}

} // namespace

namespace zqg {

bool ParseDib(const BITMAPINFO* info, UINT colorUse, const Dc* dc, size_t available, DibFormat* f) {
    return ParseDibHeader(info, colorUse, dc, available, f, nullptr);
}

// Converts n pixels from column x0 on into 0x00RRGGBB values. Nothing is clipped here: the caller
// must keep x0 and x0 + n within the picture's width and pass the start of the row, not of the
// column.
void DecodeDibRow(const DibFormat& f, const uint8_t* row, int x0, int n, uint32_t* out) {
    switch (f.bpp) {
    case 1:
        for (int i = 0; i < n; ++i) {
            int x = x0 + i;
            // The leftmost pixel is the highest bit of its byte. Column 10 is in byte 1, and 7 - 2
            // = 5 is its shift.
            out[i] = f.table[(row[x >> 3] >> (7 - (x & 7))) & 1];
        }
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            int x = x0 + i;
            // Even columns are in the high half of the byte, odd ones in the low half.
            out[i] = f.table[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
        }
        break;
    case 8:
        for (int i = 0; i < n; ++i)
            out[i] = f.table[row[x0 + i]];
        break;
    case 16:
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = row + 2 * (size_t)(x0 + i);
            // Put together byte by byte, low byte first, so that a row may start at any address.
            uint32_t v = p[0] | (p[1] << 8);
            out[i] = Pix(Channel(v, f.mask[0], f.shift[0], f.bits[0]),
                         Channel(v, f.mask[1], f.shift[1], f.bits[1]),
                         Channel(v, f.mask[2], f.shift[2], f.bits[2]));
        }
        break;
    case 24:
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = row + 3 * (size_t)(x0 + i);
            out[i] = Pix(p[2], p[1], p[0]);
        }
        break;
    case 32:
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = row + 4 * (size_t)(x0 + i);
            // The top byte is widened to unsigned first, because shifting a value of 128 or more
            // by 24 does not fit a signed int.
            uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
            out[i] = Pix(Channel(v, f.mask[0], f.shift[0], f.bits[0]),
                         Channel(v, f.mask[1], f.shift[1], f.bits[1]),
                         Channel(v, f.mask[2], f.shift[2], f.bits[2]));
        }
        break;
    default:
        std::fill(out, out + n, 0u);
    }
}

// Parses the info header behind the file header, finds the pixels, and decodes every row into
// `out` with the top row first, whichever way the file stores them. `out` stays untouched when a
// check fails.
bool DecodeBmpFile(const void* data, size_t size, zqp::Surface* out, std::vector<uint8_t>* alpha) {
    if (!data || size < sizeof(BITMAPFILEHEADER) + 4) return false;
    const uint8_t* p = (const uint8_t*)data;
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, p, sizeof fh);
    if (fh.bfType != 0x4D42) return false;
    DibFormat f;
    size_t avail = size - sizeof fh;
    // The table is read as plain colours, so no device context is needed to resolve palette
    // indexes.
    if (!ParseDib((const BITMAPINFO*)(p + sizeof fh), DIB_RGB_COLORS, nullptr, avail, &f))
        return false;
    if ((long long)f.width * f.height > kMaxPixels) return false;
    size_t off = fh.bfOffBits;
    // Writers that leave the offset out (or point into the header) mean "right after it".
    if (off < sizeof fh + f.headerBytes || off >= size) off = sizeof fh + f.headerBytes;
    // Every row has to be present before the surface is made. The division avoids a large product,
    // and the stride is not 0 since the width is at least 1.
    if (off > size || (size - off) / f.stride < (size_t)f.height) return false;
    InitSurface(out, f.width, f.height, 0);
    // An empty `alpha` tells the caller that the picture was not 32 bits deep. Otherwise it
    // receives each pixel's fourth byte as stored, in the same top-first order as the surface.
    if (alpha) alpha->clear();
    if (alpha && f.bpp == 32) alpha->assign((size_t)f.width * f.height, 0);
    for (int r = 0; r < f.height; ++r) {
        const uint8_t* row = p + off + (size_t)r * f.stride;
        int y = f.topDown ? r : f.height - 1 - r;
        DecodeDibRow(f, row, 0, f.width, out->Row(y));
        if (alpha && f.bpp == 32)
            for (int x = 0; x < f.width; ++x)
                (*alpha)[(size_t)y * f.width + x] = row[4 * x + 3];
    }
    return true;
}

} // namespace zqg

// Draws unscaled. Rows and ySrc count in storage order, so from the bottom for a bottom-up
// picture, and stored `bits` begin with row startScan, not with row 0.
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT numScans, const void* bits, const BITMAPINFO* info,
                      UINT colorUse) {
    Canvas cv;
    DibFormat f;
    Rle rle;
    // The caller passes no buffer length, so SIZE_MAX switches off the length checks; header and
    // bits must really be as long as the header says.
    if (!bits || !Resolve(hdc, &cv) || !ParseDibHeader(info, colorUse, cv.dc, SIZE_MAX, &f, &rle))
        return 0;
    if (numScans == 0 || width <= 0 || height <= 0 || (long long)startScan >= f.height) return 0;
    // A run-length picture's bits encode it whole; the scan lines asked for are taken from it.
    std::vector<uint8_t> rleRows;
    const uint8_t* src = DrawnRows(bits, rle, &f, &rleRows);
    if (!src) return 0;
    // Decoded rows begin at row 0 while stored ones begin at startScan. Moving the pointer lets
    // the loop subtract startScan in both cases.
    if (rle.compression != BI_RGB) src += (size_t)startScan * f.stride;
    // Columns and rows are cut to the picture and to the scans supplied. With xSrc -3 and width
    // 10, columns 0 to 6 remain and start 3 pixels right of xDest.
    long long colA = std::max<long long>(xSrc, 0);
    long long colB = std::min<long long>((long long)xSrc + width, f.width);
    long long rowA = std::max<long long>({(long long)ySrc, (long long)startScan, 0});
    long long rowB = std::min<long long>(
        {(long long)ySrc + height, (long long)startScan + numScans, (long long)f.height});
    zqp::Surface& s = *cv.surface;
    // Drawn rows are at most the clip's; the display composes no more than that again.
    Touch(cv, cv.clip.Bounds());
    for (long long r = rowA; r < rowB && colA < colB; ++r) {
        long long dy = f.topDown ? (long long)yDest + (r - ySrc)
                                 : (long long)yDest + ((long long)ySrc + height - 1 - r);
        long long sy = dy + cv.dy;
        if (sy < 0 || sy >= s.height) continue;
        const uint8_t* row = src + (size_t)(r - startScan) * f.stride;
        long long sxA = (long long)xDest + (colA - xSrc) + cv.dx;
        long long sxB = sxA + (colB - colA);
        for (const RECT& c : cv.clip.Rects()) {
            if (sy < c.top || sy >= c.bottom) continue;
            long long a = std::max<long long>(sxA, c.left), b = std::min<long long>(sxB, c.right);
            if (a >= b) continue;
            // What the clip rectangle cuts off at the left is skipped in the source by the same
            // amount, as nothing is scaled.
            int col0 = (int)(colA + (a - sxA));
            DecodeDibRow(f, row, col0, (int)(b - a), s.Row((int)sy) + a);
            // Tags of overwritten pixels go back to 0, the value InitSurface gives them, so that
            // none outlives the pixel it belonged to.
            std::fill(s.TagRow((int)sy) + a, s.TagRow((int)sy) + b, (uint16_t)0);
        }
    }
    // Counts the scans taken from startScan up to the picture's end, however few of them the clip
    // let through.
    return (int)std::min<long long>(numScans, (long long)f.height - startScan);
}

// Scales by nearest pixel: columns are mapped once into colMap, then each visible line finds its
// source row, decodes it if it is a new one, and is combined with the surface through RopSpan.
int StretchDIBits(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc,
                  int widthSrc, int heightSrc, const void* bits, const BITMAPINFO* info,
                  UINT colorUse, DWORD rop) {
    Canvas cv;
    DibFormat f;
    Rle rle;
    if (!bits || !Resolve(hdc, &cv) || !ParseDibHeader(info, colorUse, cv.dc, SIZE_MAX, &f, &rle))
        return 0;
    if (!widthDest || !heightDest || !widthSrc || !heightSrc) return 0;
    uint32_t pattern = 0;
    if (RopUsesPattern(rop)) BrushPixel(cv.dc, cv.dc->st.brush, &pattern);
    std::vector<uint8_t> rleRows;
    const uint8_t* src = DrawnRows(bits, rle, &f, &rleRows);
    if (!src) return 0;
    long long dW = std::llabs((long long)widthDest), dH = std::llabs((long long)heightDest);
    long long sW = std::llabs((long long)widthSrc), sH = std::llabs((long long)heightSrc);
    // Negative extents reach left or up from the given corner, so the rectangles are first made
    // positive: xDest 100 with width -20 becomes 80 with width 20.
    long long dX0 = std::min<long long>(xDest, (long long)xDest + widthDest) + cv.dx;
    long long dY0 = std::min<long long>(yDest, (long long)yDest + heightDest) + cv.dy;
    long long sX0 = std::min<long long>(xSrc, (long long)xSrc + widthSrc);
    long long sY0 = std::min<long long>(ySrc, (long long)ySrc + heightSrc);
    // The picture is mirrored when just one of the two extents is negative; two negative ones
    // cancel out.
    bool flipX = (widthDest < 0) != (widthSrc < 0), flipY = (heightDest < 0) != (heightSrc < 0);

    RECT bounds = cv.clip.Bounds();
    long long xa = std::max<long long>(bounds.left, dX0),
              xb = std::min<long long>(bounds.right, dX0 + dW);
    long long ya = std::max<long long>(bounds.top, dY0),
              yb = std::min<long long>(bounds.bottom, dY0 + dH);
    if (xa >= xb || ya >= yb) return (int)sH;
    Touch(cv, RECT{(int)xa, (int)ya, (int)xb, (int)yb});
    // Nearest source column of every visible destination column (-1: outside the picture).
    std::vector<int> colMap((size_t)(xb - xa));
    // The range of columns in use, so that a row is decoded no wider than the visible part needs.
    int minCol = INT_MAX, maxCol = -1;
    for (long long x = xa; x < xb; ++x) {
        long long t = Nearest(x - dX0, sW, dW);
        if (flipX) t = sW - 1 - t;
        long long col = sX0 + t;
        int v = col >= 0 && col < f.width ? (int)col : -1;
        colMap[(size_t)(x - xa)] = v;
        if (v >= 0) minCol = std::min(minCol, v), maxCol = std::max(maxCol, v);
    }
    if (maxCol < 0) return (int)sH;
    std::vector<uint32_t> decoded((size_t)(maxCol - minCol + 1));
    std::vector<uint32_t> span;
    // When enlarging, neighbouring lines share a source row, which is then decoded once. -1
    // matches no row, so the first visible one is decoded.
    long long lastRow = -1;
    zqp::Surface& s = *cv.surface;
    for (long long y = ya; y < yb; ++y) {
        long long t = Nearest(y - dY0, sH, dH); // from the source rectangle's top
        if (flipY) t = sH - 1 - t;
        // sY0 counts from the bottom in a bottom-up picture, so its top line is the last row: sY0
        // 0 and sH 10 give row 9 for t 0.
        long long dibRow = f.topDown ? sY0 + t : sY0 + sH - 1 - t;
        if (dibRow < 0 || dibRow >= f.height) continue;
        if (dibRow != lastRow) {
            DecodeDibRow(f, src + (size_t)dibRow * f.stride, minCol, maxCol - minCol + 1,
                         decoded.data());
            lastRow = dibRow;
        }
        for (const RECT& c : cv.clip.Rects()) {
            if (y < c.top || y >= c.bottom) continue;
            long long a = std::max<long long>(xa, c.left), b = std::min<long long>(xb, c.right);
            uint32_t* out = s.Row((int)y);
            uint16_t* tags = s.TagRow((int)y);
            for (long long x = a; x < b;) {
                // Runs of columns that fall inside the picture.
                while (x < b && colMap[(size_t)(x - xa)] < 0)
                    ++x;
                long long e = x;
                while (e < b && colMap[(size_t)(e - xa)] >= 0)
                    ++e;
                if (e == x) break;
                // Source pixels are gathered side by side first, because the raster operation
                // works on a contiguous span.
                span.resize((size_t)(e - x));
                for (long long k = x; k < e; ++k)
                    span[(size_t)(k - x)] = decoded[(size_t)(colMap[(size_t)(k - xa)] - minCol)];
                RopSpan(out + x, tags + x, span.data(), nullptr, pattern, (int)(e - x), rop);
                x = e;
            }
        }
    }
    return (int)sH;
}

// Stores rows from startScan on; `bits` points at that row. Returns how many rows landed inside
// the bitmap, leaving out those that fall below its last line.
static int DibIntoBitmap(Bitmap* b, const DibFormat& f, UINT startScan, UINT numScans,
                         const uint8_t* bits) {
    long long rowB = std::min<long long>((long long)startScan + numScans, f.height);
    int cols = std::min(f.width, b->surface.width);
    int done = 0;
    for (long long r = startScan; r < rowB; ++r) {
        // Placed by the picture's height, not the bitmap's, so with unequal heights the top lines
        // of both coincide.
        long long y = f.topDown ? r : (long long)f.height - 1 - r;
        if (y < 0 || y >= b->surface.height) continue;
        uint32_t* out = b->surface.Row((int)y);
        DecodeDibRow(f, bits + (size_t)(r - startScan) * f.stride, 0, cols, out);
        // A monochrome bitmap holds just black and white. The channel sum decides at about half of
        // 765: grey 128 gives 384 and turns white, grey 127 gives 381 and turns black.
        if (b->mono)
            for (int x = 0; x < cols; ++x)
                out[x] = ((out[x] & 0xFF) + ((out[x] >> 8) & 0xFF) + ((out[x] >> 16) & 0xFF)) >= 384
                             ? 0x00FFFFFF
                             : 0;
        std::fill(b->surface.TagRow((int)y), b->surface.TagRow((int)y) + cols, (uint16_t)0);
        ++done;
    }
    return done;
}

// The size comes from `header` and the pixels from `info`, which may differ: DibIntoBitmap then
// fills the part they share and the rest stays 0.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT colorUse) {
    if (!header) return 0;
    long long w, h;
    if (header->biSize == sizeof(BITMAPCOREHEADER)) {
        const BITMAPCOREHEADER* c = (const BITMAPCOREHEADER*)header;
        w = c->bcWidth;
        h = c->bcHeight;
    } else if (header->biSize >= sizeof(BITMAPINFOHEADER)) {
        w = header->biWidth;
        h = std::llabs((long long)header->biHeight);
    } else {
        return 0;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) return 0;
    auto b = std::make_unique<Bitmap>();
    InitSurface(&b->surface, (int)w, (int)h, 0);
    if ((init & CBM_INIT) && bits && info) {
        DibFormat f;
        // A header that cannot be read fails the whole call; the new bitmap is still owned by `b`
        // and is freed on return.
        if (!ParseDib(info, colorUse, GetDc(hdc), SIZE_MAX, &f)) return 0;
        DibIntoBitmap(b.get(), f, 0, (UINT)std::min<long long>(f.height, 0xFFFF),
                      (const uint8_t*)bits);
        // Rows from 0xFFFF on go in a second call, whose pointer must be moved by as many rows,
        // since DibIntoBitmap expects `bits` to begin at startScan.
        if (f.height > 0xFFFF)
            DibIntoBitmap(b.get(), f, 0xFFFF, (UINT)(f.height - 0xFFFF),
                          (const uint8_t*)bits + (size_t)0xFFFF * f.stride);
    }
    return Insert(std::move(b));
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT numScans, const void* bits,
              const BITMAPINFO* info, UINT colorUse) {
    Bitmap* b = Get<Bitmap>(bitmap);
    DibFormat f;
    // A bitmap marked shared is refused here, before any of its pixels change.
    if (!b || b->shared || !bits || !ParseDib(info, colorUse, GetDc(hdc), SIZE_MAX, &f)) return 0;
    return DibIntoBitmap(b, f, startScan, numScans, (const uint8_t*)bits);
}

// With null `bits` it fills in the header and returns the height; otherwise it writes 24-bit or
// 32-bit rows. The buffer needs numScans rows of the bitmap's own width, padded to 32 bits.
int GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT numScans, void* bits, BITMAPINFO* info,
              UINT) {
    Bitmap* b = Get<Bitmap>(bitmap);
    if (!b || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const int w = b->surface.width, ht = b->surface.height;
    if (!bits) {
        // The sign of the height is the caller's choice of row order, so it is kept while the size
        // is replaced.
        bool topDown = h.biHeight < 0;
        h.biWidth = w;
        h.biHeight = topDown ? -ht : ht;
        h.biPlanes = 1;
        if (h.biBitCount != 24 && h.biBitCount != 32) h.biBitCount = 24;
        h.biCompression = BI_RGB;
        h.biSizeImage = (DWORD)((((size_t)w * h.biBitCount + 31) / 32) * 4 * ht);
        h.biClrUsed = 0;
        return ht;
    }
    if (h.biBitCount != 24 && h.biBitCount != 32) return 0;
    const int bpp = h.biBitCount / 8;
    const size_t stride = (((size_t)w * h.biBitCount + 31) / 32) * 4;
    const bool topDown = h.biHeight < 0;
    long long rowB = std::min<long long>((long long)startScan + numScans, ht);
    int done = 0;
    for (long long r = startScan; r < rowB; ++r) {
        int y = topDown ? (int)r : ht - 1 - (int)r;
        uint8_t* out = (uint8_t*)bits + (size_t)(r - startScan) * stride;
        // Clears the padding at the row's end and the fourth byte of 32-bit pixels, which the loop
        // below does not write.
        std::memset(out, 0, stride);
        const uint32_t* in = b->surface.Row(y);
        for (int x = 0; x < w; ++x) {
            out[x * bpp] = (uint8_t)in[x];
            out[x * bpp + 1] = (uint8_t)(in[x] >> 8);
            out[x * bpp + 2] = (uint8_t)(in[x] >> 16);
        }
        ++done;
    }
    return done;
}
