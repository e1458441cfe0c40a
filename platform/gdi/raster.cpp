// Raster operations on spans of pixels and tags, and the fills, frames, lines and single
// pixels built from them.
#include "gdi/gdi_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zqg {

namespace {

inline BYTE Code(DWORD rop) {
    return (BYTE)((rop >> 16) & 0xFF);
}

// The result of a ternary operation for 24 colour bits at once: bit i of the code is the
// result for pattern bit (i >> 2), source bit (i >> 1) & 1 and destination bit i & 1.
inline uint32_t Eval(BYTE code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & 0x00FFFFFF;
}

// Fills and inversions over whole spans go 16 bytes at a time: a window's erase and a
// view's cursor bands touch every pixel and tag of the window once per paint.
typedef uint32_t Pixels4 __attribute__((vector_size(16)));
typedef uint16_t Tags8 __attribute__((vector_size(16)));

inline void FillPixels(uint32_t* d, int n, uint32_t v) {
    const Pixels4 q = {v, v, v, v};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::memcpy(d + i, &q, sizeof q);
        std::memcpy(d + i + 4, &q, sizeof q);
    }
    for (; i < n; ++i)
        d[i] = v;
}

void XorPixels(uint32_t* d, int n, uint32_t v) {
    const Pixels4 q = {v, v, v, v};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Pixels4 x;
        std::memcpy(&x, d + i, sizeof x);
        x ^= q;
        std::memcpy(d + i, &x, sizeof x);
    }
    for (; i < n; ++i)
        d[i] ^= v;
}

void XorTags(uint16_t* d, int n, uint16_t v) {
    const Tags8 q = {v, v, v, v, v, v, v, v};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Tags8 x;
        std::memcpy(&x, d + i, sizeof x);
        x ^= q;
        std::memcpy(d + i, &x, sizeof x);
    }
    for (; i < n; ++i)
        d[i] ^= v;
}

// A fill a few pixels wide (frame edges, scroll bars, arrows): plain stores, which the
// compiler must not turn into a library call per row. (GCC's switch; clang, which builds the
// fuzz targets, has no such pass to turn off per function.)
#if defined(__clang__)
#define ZQ_PLAIN_STORES
#else
#define ZQ_PLAIN_STORES __attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif
ZQ_PLAIN_STORES void FillNarrow(zqp::Surface& s, const RECT& r, uint32_t pattern) {
    const int n = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* d = s.Row(y) + r.left;
        uint16_t* t = s.TagRow(y) + r.left;
        for (int x = 0; x < n; ++x) {
            d[x] = pattern;
            t[x] = 0;
        }
    }
}

bool UsesDest(BYTE c) {
    return ((c & 0xAA) >> 1) != (c & 0x55);
}

// The ternary code that a binary pen operation (R2_*) amounts to.
BYTE TernaryFromRop2(int rop2) {
    int t = (rop2 - 1) & 0x0F;
    BYTE code = 0;
    for (int j = 0; j < 8; ++j) {
        int p = (j >> 2) & 1, d = j & 1;
        if ((t >> ((p << 1) | d)) & 1) code |= (BYTE)(1 << j);
    }
    return code;
}

} // namespace

bool RopUsesSource(DWORD rop) {
    BYTE c = Code(rop);
    return ((c & 0xCC) >> 2) != (c & 0x33);
}

bool RopUsesPattern(DWORD rop) {
    BYTE c = Code(rop);
    return ((c & 0xF0) >> 4) != (c & 0x0F);
}

void RopSpan(uint32_t* d, uint16_t* dt, const uint32_t* s, const uint16_t* st, uint32_t p, int n,
             DWORD rop) {
    if (n <= 0) return;
    BYTE c = Code(rop);
    switch (c) {
    case 0xCC: // SRCCOPY
        std::copy(s, s + n, d);
        break;
    case 0xF0:
        FillPixels(d, n, p);
        break; // PATCOPY
    case 0x00:
        FillPixels(d, n, 0u);
        break;
    case 0xFF:
        FillPixels(d, n, 0x00FFFFFFu);
        break;
    case 0x5A: // PATINVERT
        XorPixels(d, n, p);
        break;
    case 0x55: // DSTINVERT
        for (int i = 0; i < n; ++i)
            d[i] = ~d[i] & 0x00FFFFFF;
        break;
    case 0x33: // NOTSRCCOPY
        for (int i = 0; i < n; ++i)
            d[i] = ~s[i] & 0x00FFFFFF;
        break;
    case 0x88: // SRCAND
        for (int i = 0; i < n; ++i)
            d[i] &= s[i];
        break;
    case 0xEE: // SRCPAINT
        for (int i = 0; i < n; ++i)
            d[i] |= s[i];
        break;
    case 0x66: // SRCINVERT
        for (int i = 0; i < n; ++i)
            d[i] ^= s[i];
        break;
    default:
        for (int i = 0; i < n; ++i)
            d[i] = Eval(c, p, s ? s[i] : 0, d[i]);
        break;
    }
    if (!dt) return;
    if (c == 0x5A || c == 0x55) {
        XorTags(dt, n, zqp::kTagInverted);
    } else if (!UsesDest(c)) {
        if (st && RopUsesSource(rop))
            std::copy(st, st + n, dt);
        else
            std::fill(dt, dt + n, (uint16_t)0);
    }
}

void FillSurfaceRect(Canvas& cv, RECT r, uint32_t pattern, DWORD rop) {
    Touch(cv, r);
    if (cv.monoTarget)
        pattern = (pattern & 0xFF) + ((pattern >> 8) & 0xFF) + ((pattern >> 16) & 0xFF) >= 384
                      ? 0x00FFFFFF
                      : 0;
    for (const RECT& c : cv.clip.Rects()) {
        RECT i = zqp::RectIntersect(r, c);
        if (zqp::RectEmpty(i)) continue;
        const int n = i.right - i.left;
        if (Code(rop) == 0xF0) {
            // Plain fills are most of what frames, bars and backgrounds are made of, many of
            // them a few pixels wide: done here row by row without a call per row.
            if (n <= 32) {
                FillNarrow(*cv.surface, i, pattern);
                continue;
            }
            for (int y = i.top; y < i.bottom; ++y) {
                FillPixels(cv.surface->Row(y) + i.left, n, pattern);
                std::memset(cv.surface->TagRow(y) + i.left, 0, sizeof(uint16_t) * (size_t)n);
            }
            continue;
        }
        for (int y = i.top; y < i.bottom; ++y)
            RopSpan(cv.surface->Row(y) + i.left, cv.surface->TagRow(y) + i.left, nullptr, nullptr,
                    pattern, n, rop);
    }
}

bool BrushPixel(const Dc* dc, HBRUSH brush, uint32_t* pixel) {
    Brush* b = Get<Brush>(brush);
    if (!b || b->style == BS_NULL) return false;
    *pixel = ToPixel(dc, b->color);
    return true;
}

DWORD RopFromRop2(int rop2) {
    return (DWORD)TernaryFromRop2(rop2) << 16;
}

} // namespace zqg

using namespace zqg;

static RECT Normalized(int l, int t, int r, int b) {
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    if (RopUsesSource(rop)) return FALSE;
    Canvas cv;
    if (!Resolve(hdc, &cv)) return FALSE;
    uint32_t p = 0;
    if (RopUsesPattern(rop) && !BrushPixel(cv.dc, cv.dc->st.brush, &p)) return TRUE;
    RECT s = ToSurface(cv, x, y, (long long)x + width, (long long)y + height);
    RECT r = Normalized(s.left, s.top, s.right, s.bottom);
    FillSurfaceRect(cv, r, p, rop);
    return TRUE;
}

static int FillWith(HDC hdc, const RECT* rect, HBRUSH brush, bool frame) {
    Canvas cv;
    if (!rect || !Resolve(hdc, &cv)) return 0;
    uint32_t p;
    if (!BrushPixel(cv.dc, brush, &p)) return 0;
    RECT r = ToSurface(cv, rect->left, rect->top, rect->right, rect->bottom);
    if (zqp::RectEmpty(r)) return 1; // right < left or bottom < top: nothing to paint
    if (!frame) {
        FillSurfaceRect(cv, r, p, PATCOPY);
        return 1;
    }
    FillSurfaceRect(cv, RECT{r.left, r.top, r.right, r.top + 1}, p, PATCOPY);
    FillSurfaceRect(cv, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p, PATCOPY);
    FillSurfaceRect(cv, RECT{r.left, r.top, r.left + 1, r.bottom}, p, PATCOPY);
    FillSurfaceRect(cv, RECT{r.right - 1, r.top, r.right, r.bottom}, p, PATCOPY);
    return 1;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    return FillWith(hdc, rect, brush, false);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    return FillWith(hdc, rect, brush, true);
}

void InvertRect(HDC hdc, const RECT* rect) {
    if (!rect) return;
    PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
           DSTINVERT);
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    Canvas cv;
    if (!rect || !Resolve(hdc, &cv)) return;
    RECT r = ToSurface(cv, rect->left, rect->top, rect->right, rect->bottom);
    if (zqp::RectEmpty(r)) return;
    Touch(cv, r);
    // A dotted frame that a second call removes; the read-back tags are left alone.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) || !cv.clip.Contains(x, y)) return;
        uint32_t& px = cv.surface->Row(y)[x];
        px = ~px & 0x00FFFFFF;
    };
    // Walk only the stretch of each edge that lies in the clip: a pinned rectangle can be
    // billions of pixels long.
    const RECT b = cv.clip.Bounds();
    for (int x = std::max(r.left, b.left); x < std::min(r.right, b.right); ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    for (int y = std::max(r.top + 1, b.top); y < std::min(r.bottom - 1, b.bottom); ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
}

// The pen of a DC as (pixel, width, raster operation); false for a null pen.
static bool PenOf(Canvas& cv, uint32_t* pixel, int* width, DWORD* rop) {
    Pen* pen = Get<Pen>(cv.dc->st.pen);
    if (!pen || pen->style == PS_NULL) return false;
    *pixel = ToPixel(cv.dc, pen->color);
    *width = pen->width;
    *rop = RopFromRop2(cv.dc->st.rop2);
    return true;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Canvas cv;
    if (!Resolve(hdc, &cv)) return FALSE;
    RECT s = ToSurface(cv, left, top, right, bottom);
    RECT r = Normalized(s.left, s.top, s.right, s.bottom);
    uint32_t pen, brush;
    int w = 0;
    DWORD rop = 0;
    bool hasPen = PenOf(cv, &pen, &w, &rop);
    if (!hasPen) w = 0;
    if (BrushPixel(cv.dc, cv.dc->st.brush, &brush))
        FillSurfaceRect(cv, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, brush, PATCOPY);
    if (hasPen) {
        w = std::min(w, std::max(1, std::min(r.right - r.left, r.bottom - r.top) / 2));
        FillSurfaceRect(cv, RECT{r.left, r.top, r.right, r.top + w}, pen, rop);
        FillSurfaceRect(cv, RECT{r.left, r.bottom - w, r.right, r.bottom}, pen, rop);
        FillSurfaceRect(cv, RECT{r.left, r.top + w, r.left + w, r.bottom - w}, pen, rop);
        FillSurfaceRect(cv, RECT{r.right - w, r.top + w, r.right, r.bottom - w}, pen, rop);
    }
    return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
    Dc* dc = GetDc(hdc);
    if (!dc) return 0;
    POINT prev = dc->st.pos;
    dc->st.pos = POINT{x, y};
    return (DWORD)MAKELONG((WORD)prev.x, (WORD)prev.y);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    Dc* dc = GetDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.pos;
    dc->st.pos = POINT{x, y};
    return TRUE;
}

DWORD GetCurrentPosition(HDC hdc) {
    Dc* dc = GetDc(hdc);
    return dc ? (DWORD)MAKELONG((WORD)dc->st.pos.x, (WORD)dc->st.pos.y) : 0;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Canvas cv;
    if (!Resolve(hdc, &cv)) return FALSE;
    POINT from = cv.dc->st.pos;
    cv.dc->st.pos = POINT{x, y};
    uint32_t pen;
    int w;
    DWORD rop;
    if (!PenOf(cv, &pen, &w, &rop)) return TRUE;
    int x0 = Pin((long long)from.x + cv.dx), y0 = Pin((long long)from.y + cv.dy);
    int x1 = Pin((long long)x + cv.dx), y1 = Pin((long long)y + cv.dy);
    // Bresenham, the last point excluded as the API does; thick pens stamp squares.
    long long ddx = std::llabs((long long)x1 - x0), ddy = -std::llabs((long long)y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long long err = ddx + ddy;
    int half = (w - 1) / 2;
    // Long lines far outside the surface would loop for a long time; clip the walk to a box
    // around the surface by bounding the number of steps.
    long long steps = std::max(ddx, -ddy);
    if (steps > (1 << 24)) return TRUE;
    Touch(cv, RECT{std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) - half + w,
                   std::max(y0, y1) - half + w});
    while (!(x0 == x1 && y0 == y1)) {
        if (w == 1) {
            if (cv.clip.Contains(x0, y0))
                RopSpan(cv.surface->Row(y0) + x0, cv.surface->TagRow(y0) + x0, nullptr, nullptr,
                        pen, 1, rop);
        } else {
            FillSurfaceRect(cv, RECT{x0 - half, y0 - half, x0 - half + w, y0 - half + w}, pen, rop);
        }
        long long e2 = 2 * err;
        if (e2 >= ddy) {
            err += ddy;
            x0 += sx;
        }
        if (e2 <= ddx) {
            err += ddx;
            y0 += sy;
        }
    }
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    if (!points || count < 2 || !GetDc(hdc)) return FALSE;
    POINT keep{0, 0};
    MoveToEx(hdc, points[0].x, points[0].y, &keep);
    for (int i = 1; i < count; ++i)
        LineTo(hdc, points[i].x, points[i].y);
    MoveToEx(hdc, keep.x, keep.y, nullptr); // Polyline leaves the current position alone
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Canvas cv;
    if (!Resolve(hdc, &cv)) return CLR_INVALID;
    int sx = Pin((long long)x + cv.dx), sy = Pin((long long)y + cv.dy);
    if (!cv.clip.Contains(sx, sy)) return CLR_INVALID;
    uint32_t p = ToPixel(cv.dc, color);
    if (cv.monoTarget)
        p = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) >= 384 ? 0xFFFFFF : 0;
    Touch(cv, RECT{sx, sy, sx + 1, sy + 1});
    cv.surface->Row(sy)[sx] = p;
    cv.surface->TagRow(sy)[sx] = 0;
    return FromPixel(p);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Canvas cv;
    if (!Resolve(hdc, &cv)) return CLR_INVALID;
    int sx = Pin((long long)x + cv.dx), sy = Pin((long long)y + cv.dy);
    if (!cv.clip.Contains(sx, sy)) return CLR_INVALID;
    return FromPixel(cv.surface->Row(sy)[sx]);
}
