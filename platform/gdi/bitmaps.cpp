// Bitmaps (device-dependent: black-and-white or true colour), bitmaps from a module's
// resources, and the blits between DCs: BitBlt and StretchBlt with any raster operation.
#include "gdi/gdi_internal.h"
#include "internal/resources.h"

#include <algorithm>
#include <cstring>

using namespace zqg;

namespace {

// The product is taken in 64 bits, so no pair of int sizes can overflow before it is held against
// kMaxPixels. Zero and negative sizes fail, so callers that turn a zero size into a 1 by 1 bitmap
// must do so first.
bool SizeOk(long long w, long long h) {
    return w > 0 && h > 0 && w * h <= kMaxPixels;
}

// Maps a colour to one of the two values a black-and-white surface holds. The threshold is a
// channel average of 128: 0x808080 sums to 384 and becomes white, 0x7F7F7F sums to 381 and becomes
// black.
uint32_t Gray(uint32_t p) {
    return ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) >= 384 ? 0x00FFFFFF : 0;
}

// Rows of device-dependent bits are padded to 16 bits, top row first.
size_t DdbStride(int w, int bpp) {
    // A row of 17 pixels at 1 bit takes (17 + 15) / 16 = 2 words, so 4 bytes; 3 pixels at 24 bits
    // take 5 words, so 10 bytes.
    return (((size_t)w * bpp + 15) / 16) * 2;
}

// Unpacks rows into the surface's 32-bit pixels. `count` is the number of bytes that may be read:
// the first row that does not fit in it wholly ends the work, and the rows from there on keep what
// they held.
void ReadDdb(Bitmap* b, const uint8_t* bits, int bpp, size_t count) {
    zqp::Surface& s = b->surface;
    size_t stride = DdbStride(s.width, bpp);
    const std::vector<PALETTEENTRY>& pal = DefaultPaletteEntries();
    for (int y = 0; y < s.height; ++y) {
        if ((size_t)(y + 1) * stride > count) break;
        const uint8_t* row = bits + (size_t)y * stride;
        uint32_t* out = s.Row(y);
        for (int x = 0; x < s.width; ++x) {
            uint32_t p = 0;
            switch (bpp) {
            case 1:
                // The high bit is the leftmost pixel: x = 10 is bit 5 of byte 1.
                p = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0x00FFFFFF : 0;
                break;
            case 4:
            case 8: {
                // At 4 bits the even pixel sits in the high half of its byte. An index past the
                // end of the palette leaves p at 0, black.
                unsigned i = bpp == 8 ? row[x] : (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
                if (i < pal.size())
                    p = (pal[i].peRed << 16) | (pal[i].peGreen << 8) | pal[i].peBlue;
                break;
            }
            case 16: {
                unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
                // Five bits a channel, scaled so that 31 becomes 255; 16 gives 16 * 255 / 31 =
                // 131. The top bit is ignored.
                p = ((((v >> 10) & 31) * 255 / 31) << 16) | ((((v >> 5) & 31) * 255 / 31) << 8) |
                    ((v & 31) * 255 / 31);
                break;
            }
            case 24:
                p = (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
                break;
            case 32:
                p = (row[4 * x + 2] << 16) | (row[4 * x + 1] << 8) | row[4 * x];
                break;
            default:
                break;
            }
            out[x] = b->mono ? Gray(p) : p;
        }
    }
}

HBITMAP NewBitmap(int w, int h, bool mono) {
    auto b = std::make_unique<Bitmap>();
    b->mono = mono;
    InitSurface(&b->surface, w, h, 0);
    return Insert(std::move(b));
}

// One row of source pixels (and tags) as the destination sees them.
struct Source {
    const zqp::Surface* surface;
    std::vector<uint32_t> copyPixels; // snapshot when source and destination share a surface
    std::vector<uint16_t> copyTags;
    RECT area; // surface coordinates readable from
    // Row width of the snapshot, equal to the width of `area`; 0 while there is no snapshot.
    int copyWidth = 0;
    // Takes surface coordinates with or without a snapshot. With area.left = 10, area.top = 5 and
    // copyWidth = 20, pixel (12, 6) is snapshot entry 1 * 20 + 2 = 22. Nothing is checked here, so
    // the caller must stay inside `area`.
    const uint32_t* Px(int x, int y) const {
        if (!copyPixels.empty())
            return copyPixels.data() + (size_t)(y - area.top) * copyWidth + (x - area.left);
        return surface->pixels.data() + (size_t)y * surface->width + x;
    }
    const uint16_t* Tg(int x, int y) const {
        if (!copyTags.empty())
            return copyTags.data() + (size_t)(y - area.top) * copyWidth + (x - area.left);
        return surface->tags.data() + (size_t)y * surface->width + x;
    }
};

// Turns both rectangles into surface coordinates, maps each visible destination column to a source
// column once, then walks the destination rows and hands runs of readable pixels to RopSpan.
// Destination pixels whose source lies outside the source surface stay untouched.
BOOL Blit(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
          DWORD rop) {
    // Must come before the DCs are resolved: an operation without a source may be called with a
    // null source DC.
    if (!RopUsesSource(rop)) return PatBlt(dest, x, y, w, h, rop);
    Canvas dc, sc;
    if (!Resolve(dest, &dc) || !Resolve(src, &sc)) return FALSE;
    if (!w || !h || !ws || !hs) return TRUE;
    uint32_t pattern = 0;
    if (RopUsesPattern(rop)) BrushPixel(dc.dc, dc.dc->st.brush, &pattern);

    long long dW = std::llabs((long long)w), dH = std::llabs((long long)h);
    long long sW = std::llabs((long long)ws), sH = std::llabs((long long)hs);
    // A negative size extends to the left or upwards, so the lower end is the start: x = 10 with w
    // = -4 covers columns 6 to 9 before the origin is added.
    long long dX0 = std::min<long long>(x, (long long)x + w) + dc.dx;
    long long dY0 = std::min<long long>(y, (long long)y + h) + dc.dy;
    long long sX0 = std::min<long long>(xs, (long long)xs + ws) + sc.dx;
    long long sY0 = std::min<long long>(ys, (long long)ys + hs) + sc.dy;
    // Only differing signs mirror the picture; two negative sizes cancel out.
    bool flipX = (w < 0) != (ws < 0), flipY = (h < 0) != (hs < 0);
    bool identity = dW == sW && dH == sH && !flipX && !flipY;

    Source s;
    s.surface = sc.surface;
    RECT sb{0, 0, sc.surface->width, sc.surface->height};
    // The clamp makes the 64-bit sums fit the int fields of RECT.
    RECT want{(int)std::clamp<long long>(sX0, INT32_MIN / 2, INT32_MAX / 2),
              (int)std::clamp<long long>(sY0, INT32_MIN / 2, INT32_MAX / 2),
              (int)std::clamp<long long>(sX0 + sW, INT32_MIN / 2, INT32_MAX / 2),
              (int)std::clamp<long long>(sY0 + sH, INT32_MIN / 2, INT32_MAX / 2)};
    // Reading is limited by the source surface alone; the clip of the source DC plays no part.
    s.area = zqp::RectIntersect(sb, want);
    if (zqp::RectEmpty(s.area)) return TRUE;
    // Surfaces are compared, not DC handles, because two different DCs can draw on the same
    // surface.
    if (sc.surface == dc.surface) {
        // Overlapping copies within one picture read the picture as it was.
        s.copyWidth = s.area.right - s.area.left;
        for (int yy = s.area.top; yy < s.area.bottom; ++yy) {
            const uint32_t* p = sc.surface->pixels.data() + (size_t)yy * sc.surface->width;
            const uint16_t* t = sc.surface->tags.data() + (size_t)yy * sc.surface->width;
            s.copyPixels.insert(s.copyPixels.end(), p + s.area.left, p + s.area.right);
            s.copyTags.insert(s.copyTags.end(), t + s.area.left, t + s.area.right);
        }
    }
    // Black-and-white to colour: black takes the text colour, white the background colour;
    // colour to black-and-white: the source's background colour becomes white.
    enum {
        None,
        MonoToColor,
        ColorToMono
    } conv = sc.monoTarget && !dc.monoTarget   ? MonoToColor
             : !sc.monoTarget && dc.monoTarget ? ColorToMono
                                               : None;
    // Black-and-white sources are coloured by the destination DC's colours, while the reverse
    // conversion below looks at the source DC's background.
    uint32_t fgPix = ToPixel(dc.dc, dc.dc->st.textColor), bgPix = ToPixel(dc.dc, dc.dc->st.bkColor);
    uint32_t srcBk = ToPixel(sc.dc, sc.dc->st.bkColor);

    RECT bounds = dc.clip.Bounds();
    long long xa = std::max<long long>(bounds.left, dX0),
              xb = std::min<long long>(bounds.right, dX0 + dW);
    long long ya = std::max<long long>(bounds.top, dY0),
              yb = std::min<long long>(bounds.bottom, dY0 + dH);
    if (xa >= xb || ya >= yb) return TRUE;
    // Reports the whole visible rectangle once, before drawing, even if some of its pixels turn
    // out to have no source.
    Touch(dc, RECT{(int)xa, (int)ya, (int)xb, (int)yb});
    // Source column for each visible destination column, or INT32_MIN where there is none. If the
    // destination starts at -3 and its clip at 0, the first entry is for offset 3; mirrored with
    // sW = 4, offset 0 reads source offset 3.
    std::vector<int> colMap((size_t)(xb - xa));
    for (long long xx = xa; xx < xb; ++xx) {
        long long t = identity ? xx - dX0 : Nearest(xx - dX0, sW, dW);
        if (flipX) t = sW - 1 - t;
        long long col = sX0 + t;
        colMap[(size_t)(xx - xa)] = col >= s.area.left && col < s.area.right ? (int)col : INT32_MIN;
    }
    std::vector<uint32_t> px;
    std::vector<uint16_t> tg;
    zqp::Surface& d = *dc.surface;
    for (long long yy = ya; yy < yb; ++yy) {
        long long t = identity ? yy - dY0 : Nearest(yy - dY0, sH, dH);
        if (flipY) t = sH - 1 - t;
        long long row = sY0 + t;
        if (row < s.area.top || row >= s.area.bottom) continue;
        for (const RECT& c : dc.clip.Rects()) {
            if (yy < c.top || yy >= c.bottom) continue;
            long long a = std::max<long long>(xa, c.left), b = std::min<long long>(xb, c.right);
            // Cuts the span into runs without INT32_MIN entries, since RopSpan takes one unbroken
            // stretch of source. An empty run means that the end of the span is reached.
            for (long long xx = a; xx < b;) {
                while (xx < b && colMap[(size_t)(xx - xa)] == INT32_MIN)
                    ++xx;
                long long e = xx;
                while (e < b && colMap[(size_t)(e - xa)] != INT32_MIN)
                    ++e;
                if (e == xx) break;
                int n = (int)(e - xx);
                const uint32_t* sp;
                const uint16_t* st;
                // Without scaling, mirroring or conversion the columns of a run are consecutive,
                // so the source row can be used in place. Otherwise the run is gathered into px
                // and tg first.
                if (identity && conv == None) {
                    sp = s.Px(colMap[(size_t)(xx - xa)], (int)row);
                    st = s.Tg(colMap[(size_t)(xx - xa)], (int)row);
                } else {
                    px.resize(n);
                    tg.resize(n);
                    for (int k = 0; k < n; ++k) {
                        int col = colMap[(size_t)(xx - xa) + k];
                        uint32_t p = *s.Px(col, (int)row);
                        if (conv == MonoToColor)
                            p = p ? bgPix : fgPix;
                        else if (conv == ColorToMono)
                            p = p == srcBk ? 0x00FFFFFF : 0;
                        px[k] = p;
                        tg[k] = *s.Tg(col, (int)row);
                    }
                    sp = px.data();
                    st = tg.data();
                }
                RopSpan(d.Row((int)yy) + xx, d.TagRow((int)yy) + xx, sp, st, pattern, n, rop);
                xx = e;
            }
        }
    }
    return TRUE;
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // A zero size gives a 1 by 1 black-and-white bitmap whatever the depth asked for, so this test
    // must precede SizeOk.
    if (width == 0 || height == 0) return NewBitmap(1, 1, true);
    if (!SizeOk(width, height) || planes == 0 || bitsPerPixel == 0) return 0;
    UINT bpp = planes * bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
    HBITMAP h = NewBitmap(width, height, bpp == 1);
    // The call carries no buffer length, so SIZE_MAX switches the row limit off and the caller's
    // buffer must hold every padded row: 16 bytes for an 8 by 8 black-and-white bitmap.
    if (bits) ReadDdb(Get<Bitmap>(h), (const uint8_t*)bits, (int)bpp, SIZE_MAX);
    return h;
}

// bmWidthBytes is not consulted: the rows must have the 16-bit padding that DdbStride computes.
HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return 0;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    Dc* dc = GetDc(hdc);
    if (!dc) return 0;
    if (width == 0 || height == 0) return NewBitmap(1, 1, true);
    if (!SizeOk(width, height)) return 0;
    // As the API has it: compatible with a memory DC means like the bitmap it holds, so a
    // fresh memory DC gives a black-and-white bitmap.
    return NewBitmap(width, height, IsMonoDc(dc));
}

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name) {
    const void* data = nullptr;
    size_t size = 0;
    if (!hInstance || !name || !zqp::FindResourceData(hInstance, name, RT_BITMAP, &data, &size))
        return 0;
    auto b = std::make_unique<Bitmap>();
    // If decoding fails, the unique_ptr frees the half-made bitmap; a handle exists only after
    // success.
    if (!DecodeBmpFile(data, size, &b->surface, nullptr)) return 0;
    return Insert(std::move(b));
}

// Writes the layout that SetBitmapBits reads: 1 bit a pixel for black-and-white, else 24 bits with
// blue first. Only whole rows are filled: at width 3 a row is 10 bytes, so a count of 25 gives two
// rows, five zero bytes and a result of 25.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
    Bitmap* b = Get<Bitmap>(bitmap);
    if (!b || !bits || count <= 0) return 0;
    int bpp = b->mono ? 1 : 24;
    size_t stride = DdbStride(b->surface.width, bpp);
    uint8_t* out = (uint8_t*)bits;
    size_t total = std::min<size_t>((size_t)count, stride * b->surface.height);
    // Needed by the black-and-white case, which only sets bits, and it gives the row padding a
    // fixed value.
    std::memset(out, 0, total);
    for (int y = 0; y < b->surface.height; ++y) {
        if ((size_t)(y + 1) * stride > total) break;
        uint8_t* row = out + (size_t)y * stride;
        const uint32_t* in = b->surface.Row(y);
        for (int x = 0; x < b->surface.width; ++x) {
            if (b->mono) {
                if (in[x]) row[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
            } else {
                row[3 * x] = (uint8_t)in[x];
                row[3 * x + 1] = (uint8_t)(in[x] >> 8);
                row[3 * x + 2] = (uint8_t)(in[x] >> 16);
            }
        }
    }
    return (LONG)total;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
    Bitmap* b = Get<Bitmap>(bitmap);
    // A shared bitmap is refused, since a change would show for all its users.
    if (!b || b->shared || !bits) return 0;
    int bpp = b->mono ? 1 : 24;
    size_t used = std::min<size_t>(count, DdbStride(b->surface.width, bpp) * b->surface.height);
    ReadDdb(b, (const uint8_t*)bits, bpp, used);
    // Tags are cleared for the whole bitmap, including rows that `count` did not reach.
    std::fill(b->surface.tags.begin(), b->surface.tags.end(), (uint16_t)0);
    return (LONG)used;
}

// Passing the same size for both sides means that nothing is scaled, and that a negative size
// never mirrors.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    return Blit(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

// Scaling goes through Nearest whatever stretch mode the DC holds.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop) {
    return Blit(dest, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, rop);
}
