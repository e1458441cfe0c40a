// Scrolling a window's picture: ScrollWindow and ScrollWindowEx move the client pixels and
// their tags inside the surface, carry the pending update region along and leave the
// uncovered strip invalid.
#include "user/wm_state.h"

#include "internal/gdi_regions.h"

#include <algorithm>
#include <cstring>

using namespace zqu;

namespace {

RECT Offset(RECT r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Copies the pixels of `dst` (client coordinates) from (x - dx, y - dy), rows in the order
// that keeps an overlapping copy intact.
void MovePixels(Window* w, const RECT& dst, int dx, int dy) {
    zqp::Surface& s = w->surface;
    int ox = w->client.left, oy = w->client.top;
    int width = dst.right - dst.left;
    // A window that has never drawn is white all over: nothing to move.
    if (width <= 0 || dst.bottom <= dst.top || s.pixels.empty()) return;
    zqp::NoteScreenChange();
    s.Damage(RECT{dst.left + ox, dst.top + oy, dst.right + ox, dst.bottom + oy});
    auto copyRow = [&](int y) {
        int sy = y - dy + oy, ty = y + oy;
        int sx = dst.left - dx + ox, tx = dst.left + ox;
        memmove(s.Row(ty) + tx, s.Row(sy) + sx, (size_t)width * sizeof(uint32_t));
        memmove(s.TagRow(ty) + tx, s.TagRow(sy) + sx, (size_t)width * sizeof(uint16_t));
    };
    if (dy > 0)
        for (int y = dst.bottom - 1; y >= dst.top; --y)
            copyRow(y);
    else
        for (int y = dst.top; y < dst.bottom; ++y)
            copyRow(y);
}

// The scroll itself; returns the uncovered region (client coordinates).
zqp::Region Scroll(Window* w, int dx, int dy, const RECT* scroll, const RECT* clip, bool invalidate,
                   bool erase) {
    RECT box{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT src = scroll ? zqp::RectIntersect(*scroll, box) : box;
    RECT lim = clip ? zqp::RectIntersect(*clip, box) : box;
    RECT area = zqp::RectIntersect(src, lim); // what may change
    // Pixels move from the scroll rectangle to wherever the clip lets them land.
    RECT dst = zqp::RectIntersect(Offset(src, dx, dy), lim);
    MovePixels(w, dst, dx, dy);

    // Invariant kept: a pixel is invalid after the scroll when its source was invalid, or when
    // it was uncovered, or when it did not move and was invalid before.
    zqp::Region stay = w->update;
    stay.Subtract(dst);
    zqp::Region moved = w->update;
    moved.Intersect(src);
    moved.Offset(dx, dy);
    moved.Intersect(dst);
    zqp::Region uncovered(area);
    uncovered.Subtract(dst);
    w->update = stay;
    for (const RECT& r : moved.Rects())
        w->update.Add(r);
    if (invalidate) {
        for (const RECT& r : uncovered.Rects())
            w->update.Add(r);
        if (erase && !uncovered.Empty()) w->erase = true;
    }
    return uncovered;
}

void ScrollChildren(Window* w, int dx, int dy) {
    if (!w->children.empty()) NoteWindowArea(w);
    for (HWND h : w->children) {
        Window* c = Find(h);
        if (!c) continue;
        c->rect = Offset(c->rect, dx, dy);
    }
}

} // namespace

void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip) {
    dx = std::clamp(dx, -kMaxCoord, kMaxCoord);
    dy = std::clamp(dy, -kMaxCoord, kMaxCoord);
    Window* w = Find(hwnd);
    if (!w || (dx == 0 && dy == 0)) return;
    Scroll(w, dx, dy, scroll, clip, true, true);
    // Without a scroll rectangle the children move with the picture.
    if (!scroll) ScrollChildren(w, dx, dy);
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip, HRGN updateRegion,
                   LPRECT updateRect, UINT flags) {
    dx = std::clamp(dx, -kMaxCoord, kMaxCoord);
    dy = std::clamp(dy, -kMaxCoord, kMaxCoord);
    Window* w = Find(hwnd);
    if (!w) return ERROR;
    zqp::Region uncovered;
    if (dx || dy)
        uncovered =
            Scroll(w, dx, dy, scroll, clip, (flags & SW_INVALIDATE) != 0, (flags & SW_ERASE) != 0);
    if ((flags & SW_SCROLLCHILDREN) && (dx || dy)) ScrollChildren(w, dx, dy);
    if (updateRegion) zqp::SetRegion(updateRegion, uncovered);
    if (updateRect) *updateRect = uncovered.Bounds();
    if (uncovered.Empty()) return NULLREGION;
    return uncovered.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
