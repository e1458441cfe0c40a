// Region objects (lists of disjoint rectangles), their arithmetic and painting, and the
// bridge that lets the window manager use region handles.
#include "gdi/gdi_internal.h"
#include "internal/gdi_regions.h"

#include <algorithm>

using namespace zqg;

namespace {

// Counts the stored rectangles, not the shape: none gives NULLREGION, one SIMPLEREGION, two or
// more COMPLEXREGION.
int Complexity(const zqp::Region& r) {
    return r.Empty() ? NULLREGION : r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Coordinates are pinned like every drawing coordinate, so that the region arithmetic (widths,
// areas, offsets) never overflows, whatever the caller passes.
RECT Ordered(long long l, long long t, long long r, long long b) {
    // Swapped corners are put in order: (50, 10, 20, 40) becomes (20, 10, 50, 40). The parameters
    // are 64-bit so that sums such as those of OffsetRgn arrive whole, before Pin narrows them.
    return RECT{Pin(std::min(l, r)), Pin(std::min(t, b)), Pin(std::max(l, r)), Pin(std::max(t, b))};
}

// Takes b out of a one rectangle at a time. The two must be different objects, since b's list is
// walked while a changes; the callers pass a copy for a.
void SubtractRegion(zqp::Region& a, const zqp::Region& b) {
    for (const RECT& r : b.Rects())
        a.Subtract(r);
}

// Fills every rectangle of a region (logical coordinates) under a raster operation.
BOOL PaintRegion(HDC hdc, HRGN rgn, HBRUSH brush, DWORD rop) {
    RegionObj* r = Get<RegionObj>(rgn);
    Canvas cv;
    if (!r || !Resolve(hdc, &cv)) return FALSE;
    // Stays 0 for an operation without a pattern, so InvertRgn can pass no brush at all.
    uint32_t p = 0;
    if (RopUsesPattern(rop) && !BrushPixel(cv.dc, brush, &p)) return FALSE;
    // Each pixel must be painted just once: where two rectangles overlapped, DSTINVERT would undo
    // itself.
    for (const RECT& q : r->region.Rects())
        FillSurfaceRect(cv, ToSurface(cv, q.left, q.top, q.right, q.bottom), p, rop);
    return TRUE;
}

} // namespace

bool ZqGetRegionRects(HRGN rgn, std::vector<RECT>* rects) {
    RegionObj* r = Get<RegionObj>(rgn);
    if (!r) return false;
    // A null list is allowed and turns the call into a test of the handle.
    if (rects) *rects = r->region.Rects();
    return true;
}

namespace zqp {

bool GetRegion(HRGN rgn, Region* out) {
    RegionObj* r = Get<RegionObj>(rgn);
    if (!r || !out) return false;
    *out = r->region;
    return true;
}

bool SetRegion(HRGN rgn, const Region& region) {
    RegionObj* r = Get<RegionObj>(rgn);
    if (!r) return false;
    // Replaces the contents of the existing object, so the handle keeps its value.
    r->region = region;
    return true;
}

HRGN CreateRegionHandle(const Region& region) {
    auto r = std::make_unique<RegionObj>();
    r->region = region;
    return Insert(std::move(r));
}

} // namespace zqp

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return zqp::CreateRegionHandle(zqp::Region(Ordered(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return 0;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    zqp::SetRegion(rgn, zqp::Region(Ordered(left, top, right, bottom)));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObj* d = Get<RegionObj>(dest);
    RegionObj* a = Get<RegionObj>(src1);
    RegionObj* b = Get<RegionObj>(src2);
    // Only RGN_COPY does without the second source.
    if (!d || !a || (mode != RGN_COPY && !b)) return ERROR;
    zqp::Region r = a->region; // copies first: dest may be one of the sources
    switch (mode) {
    case RGN_COPY:
        break;
    case RGN_AND:
        r.Intersect(b->region);
        break;
    case RGN_OR:
        for (const RECT& q : b->region.Rects())
            r.Add(q);
        break;
    case RGN_DIFF:
        SubtractRegion(r, b->region);
        break;
    // Both differences are taken from the untouched sources and then joined. With a from x = 0 to
    // 10 and b from 5 to 15, r keeps 0 to 5, other keeps 10 to 15, and the shared 5 to 10 drops
    // out.
    case RGN_XOR: {
        zqp::Region other = b->region;
        SubtractRegion(other, a->region);
        SubtractRegion(r, b->region);
        for (const RECT& q : other.Rects())
            r.Add(q);
        break;
    }
    default:
        return ERROR;
    }
    // Written only after a known mode has finished, so an ERROR return leaves dest as it was.
    d->region = std::move(r);
    return Complexity(d->region);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObj* r = Get<RegionObj>(rgn);
    if (!r) return ERROR;
    // Built aside, because the old list is being walked and must not change under the loop.
    zqp::Region moved;
    for (const RECT& q : r->region.Rects())
        moved.Add(Ordered((long long)q.left + dx, (long long)q.top + dy, (long long)q.right + dx,
                          (long long)q.bottom + dy));
    r->region = std::move(moved);
    return Complexity(r->region);
}

int GetRgnBox(HRGN rgn, RECT* rect) {
    RegionObj* r = Get<RegionObj>(rgn);
    if (!r || !rect) return ERROR;
    *rect = r->region.Bounds();
    return Complexity(r->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObj* r = Get<RegionObj>(rgn);
    return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    RegionObj* r = Get<RegionObj>(rgn);
    return r && rect && r->region.Intersects(*rect) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObj* ra = Get<RegionObj>(a);
    RegionObj* rb = Get<RegionObj>(b);
    if (!ra || !rb) return FALSE;
    // Equal means covering the same points, however they are cut into rectangles: a 10 x 10 square
    // equals its two halves, as neither difference leaves anything over.
    zqp::Region x = ra->region, y = rb->region;
    SubtractRegion(x, rb->region);
    SubtractRegion(y, ra->region);
    return x.Empty() && y.Empty() ? TRUE : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    return PaintRegion(hdc, rgn, brush, PATCOPY);
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    Dc* dc = GetDc(hdc);
    return dc ? PaintRegion(hdc, rgn, dc->st.brush, PATCOPY) : FALSE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    return PaintRegion(hdc, rgn, 0, DSTINVERT);
}
