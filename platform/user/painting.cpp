// Update regions and paint device contexts: invalidation and validation, WM_PAINT selection,
// BeginPaint/EndPaint with WM_ERASEBKGND, GetDC/ReleaseDC, RedrawWindow, and the draw target
// that gdi asks for on every drawing call.
#include "user/wm_state.h"

#include "internal/gdi_regions.h"

#include "gdi/gdi.h"

#include <algorithm>

namespace zqu {

namespace {

// The client area in its own coordinates, with its corner at 0,0; `w->client` is relative to the
// window's corner.
RECT ClientBox(const Window* w) {
    return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

bool RegionOf(HRGN rgn, zqp::Region* out) {
    return zqp::GetRegion(rgn, out);
}

void EraseNow(Window* w) {
    if (!w->erase) return;
    // Cleared before the message goes out, so that an erase requested by the handler itself is not
    // lost.
    w->erase = false;
    HWND hwnd = w->handle;
    // The erase is clipped to a copy of the update region. The region itself stays pending, so
    // WM_PAINT still follows.
    zqp::Region clip = w->update;
    HDC hdc = zqp::CreateWindowDC(hwnd, true, &clip);
    if (!hdc) return;
    SendMessage(hwnd, WM_ERASEBKGND, hdc, 0);
    zqp::DestroyWindowDC(hdc);
}

void InvalidateRegion(Window* w, const zqp::Region& r, bool erase) {
    RECT box = ClientBox(w);
    bool any = false;
    for (const RECT& q : r.Rects()) {
        // Each rectangle is cut to the client area: in a 100 x 50 client, {90,40,120,60} adds only
        // {90,40,100,50}.
        RECT c = zqp::RectIntersect(q, box);
        if (zqp::RectEmpty(c)) continue;
        w->update.Add(c);
        any = true;
    }
    // The erase flag is set only if something landed inside, and a call without `erase` does not
    // withdraw an earlier request.
    if (any && erase) w->erase = true;
}

void ValidateRegion(Window* w, const zqp::Region& r) {
    for (const RECT& q : r.Rects())
        w->update.Subtract(q);
    // A pending erase survives a partial validation and is dropped only when nothing is left to
    // paint.
    if (w->update.Empty()) w->erase = false;
}

// Marks this window first, then recurses into the children, and only then erases and paints at
// once if asked. `area` is in this window's client coordinates; null means the whole client area.
void RedrawOne(Window* w, const zqp::Region* area, UINT flags) {
    HWND hwnd = w->handle;
    zqp::Region all(ClientBox(w));
    const zqp::Region& r = area ? *area : all;
    if (flags & RDW_INVALIDATE) InvalidateRegion(w, r, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE) ValidateRegion(w, r);
    if (flags & RDW_NOERASE) w->erase = false;
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    if ((flags & RDW_FRAME) && (flags & RDW_INVALIDATE)) PaintNonClient(w);
    // With neither child flag given, children are included unless the parent has WS_CLIPCHILDREN.
    // RDW_ALLCHILDREN wins over RDW_NOCHILDREN.
    bool kids =
        (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (kids) {
        // Walks a copy, because messages sent deeper down can create or destroy windows and change
        // the list. Handles that no longer resolve are skipped.
        std::vector<HWND> children = w->children;
        for (HWND h : children) {
            Window* c = Find(h);
            if (!c) continue;
            zqp::Region sub = r;
            // The child's rectangle is relative to the parent's client area, and its client area
            // to its own corner. A child at 10,20 with its client at 1,21 shifts the region by
            // -11,-41.
            sub.Offset(-(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
            RedrawOne(c, &sub, flags);
        }
    }
    // Handlers run for the children may have destroyed this window, so the old pointer cannot be
    // trusted.
    if (!(w = Find(hwnd))) return;
    if (flags & RDW_ERASENOW) EraseNow(w);
    if (flags & RDW_UPDATENOW) {
        // WM_PAINT can run any code in the application, so the window is found again before its
        // children are updated.
        UpdateWindow(hwnd);
        if (kids)
            if (Window* again = Find(hwnd))
                for (HWND h : std::vector<HWND>(again->children))
                    UpdateWindow(h);
    }
}

} // namespace

void Invalidate(Window* w, const RECT* clientRect, bool erase) {
    RECT box = ClientBox(w);
    RECT r = clientRect ? zqp::RectIntersect(*clientRect, box) : box;
    // Nothing visible in the client area was touched, so the erase flag stays as it was too.
    if (zqp::RectEmpty(r)) return;
    w->update.Add(r);
    if (erase) w->erase = true;
}

void Validate(Window* w, const RECT* clientRect) {
    if (clientRect)
        w->update.Subtract(*clientRect);
    else
        w->update.Clear();
    if (w->update.Empty()) w->erase = false;
}

namespace {

bool WantsPaint(const Window* w) {
    // `internalPaint` asks for a WM_PAINT even with an empty update region. Visibility is left to
    // the callers.
    return w->handle != DesktopHandle() && !w->dying && (!w->update.Empty() || w->internalPaint);
}

// The first window of w's subtree, parents before children, that wants painting and is on
// screen. Every peek for a message asks this, so it allocates nothing and skips hidden
// subtrees whole (nothing under a hidden window is on screen).
Window* FirstToPaint(Window* w) {
    // The desktop is the root of the walk and is let through without WS_VISIBLE; otherwise its
    // whole tree could be skipped.
    if (!(w->style & WS_VISIBLE) && w->handle != DesktopHandle()) return nullptr;
    if (WantsPaint(w)) return w;
    for (HWND h : w->children)
        if (Window* c = Find(h))
            if (Window* found = FirstToPaint(c)) return found;
    return nullptr;
}

} // namespace

Window* NextToPaint(HWND filter) {
    if (filter) {
        // A filter picks that one window only; its children are not searched.
        Window* w = Find(filter);
        return w && WantsPaint(w) && IsVisibleOnScreen(w) ? w : nullptr;
    }
    Window* desktop = Desktop();
    return desktop ? FirstToPaint(desktop) : nullptr;
}

} // namespace zqu

using namespace zqu;

namespace {
unsigned long long g_screenChanges = 0;
zqp::Region g_screenDamage; // screen coordinates
} // namespace

unsigned long long zqp::ScreenChanges() {
    return g_screenChanges;
}

void zqp::NoteScreenChange() {
    ++g_screenChanges;
}

void zqp::NoteScreenDamage(const RECT& r) {
    constexpr size_t kMostRects = 32;
    ++g_screenChanges;
    g_screenDamage.Add(r);
    if (g_screenDamage.Rects().size() > kMostRects)
        g_screenDamage = Region(g_screenDamage.Bounds());
}

zqp::Region zqp::TakeNotedScreenDamage() {
    zqp::Region taken;
    std::swap(taken, g_screenDamage);
    return taken;
}

void zqu::NoteWindowArea(const Window* w) {
    zqp::NoteScreenDamage(ScreenRect(w));
}

bool zqp::GetWindowDrawTarget(HWND hwnd, bool clientOnly, DrawTarget* out, bool drawing) {
    Window* w = Find(hwnd);
    if (!w || !out) return false;
    // Every drawing call into a window asks for its target first.
    zqp::NoteScreenChange();
    // A window has pixels only once something draws into it: until then it shows white (the
    // desktop its colour), and a window made at one size and sized before it draws (a frame
    // that opens maximized) never holds a picture of the first size.
    if (drawing && w->surface.pixels.empty()) {
        uint32_t fill = 0xFFFFFF;
        if (w->handle == DesktopHandle()) {
            COLORREF c = GetSysColor(COLOR_BACKGROUND);
            fill = (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
        }
        w->surface.Resize(0, 0, 0);
        w->surface.Resize(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top, fill);
    }
    out->surface = &w->surface;
    RECT box = clientOnly ? w->client : RECT{0, 0, w->surface.width, w->surface.height};
    out->originX = clientOnly ? w->client.left : 0;
    out->originY = clientOnly ? w->client.top : 0;
    out->clip = Region(box);
    if (w->style & WS_CLIPCHILDREN) {
        for (HWND h : w->children) {
            Window* c = Find(h);
            if (!c || !(c->style & WS_VISIBLE)) continue;
            RECT r = c->rect;
            r.left += w->client.left;
            r.right += w->client.left;
            r.top += w->client.top;
            r.bottom += w->client.top;
            // A child shows only inside its parent's client area: over the frame and the
            // scroll bars the parent still draws.
            out->clip.Subtract(zqp::RectIntersect(r, w->client));
        }
    }
    return true;
}

void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    if (!hwnd) {
        // A null handle invalidates every window except the desktop, each in full; `rect` is
        // ignored.
        for (Window* w : AllWindows())
            if (w->handle != DesktopHandle()) Invalidate(w, nullptr, erase != 0);
        return;
    }
    if (Window* w = Find(hwnd)) Invalidate(w, rect, erase != 0);
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (!region) {
        Invalidate(w, nullptr, erase != 0);
        return;
    }
    zqp::Region r;
    if (RegionOf(region, &r)) InvalidateRegion(w, r, erase != 0);
}

void ValidateRect(HWND hwnd, LPCRECT rect) {
    if (Window* w = Find(hwnd)) Validate(w, rect);
}

void ValidateRgn(HWND hwnd, HRGN region) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (!region) {
        Validate(w, nullptr);
        return;
    }
    zqp::Region r;
    if (RegionOf(region, &r)) ValidateRegion(w, r);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) {
        if (rect) *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (rect) *rect = w->update.Bounds();
    // Read before the erase, whose handler may change the update region or destroy the window.
    bool any = !w->update.Empty();
    if (any && erase) EraseNow(w);
    return any;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) return ERROR;
    // The answer is judged from this copy, so what the erase handler does cannot alter it.
    zqp::Region copy = w->update;
    if (!zqp::SetRegion(region, copy)) return ERROR;
    if (!copy.Empty() && erase) EraseNow(w);
    if (copy.Empty()) return NULLREGION;
    return copy.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !IsVisibleOnScreen(w)) return;
    if (w->update.Empty() && !w->internalPaint) return;
    // Sent straight to the window, so painting is done when this returns. A handler that does not
    // validate leaves the update region pending.
    SendMessage(hwnd, WM_PAINT, 0, 0);
}

BOOL RedrawWindow(HWND hwnd, LPCRECT update, HRGN updateRegion, UINT flags) {
    Window* w = hwnd ? Find(hwnd) : Desktop();
    if (!w) return FALSE;
    // A region takes precedence over a rectangle; with neither, the whole client area is meant.
    if (updateRegion) {
        zqp::Region r;
        if (!RegionOf(updateRegion, &r)) return FALSE;
        RedrawOne(w, &r, flags);
    } else if (update) {
        // Pinned, so that carrying the rectangle into the children's coordinates cannot overflow.
        auto pin = [](int v) { return std::clamp(v, -(1 << 29), 1 << 29); };
        zqp::Region r(
            RECT{pin(update->left), pin(update->top), pin(update->right), pin(update->bottom)});
        RedrawOne(w, &r, flags);
    } else {
        RedrawOne(w, nullptr, flags);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = Find(hwnd);
    if (!w || !paint) return 0;
    *paint = PAINTSTRUCT{};
    // The region is taken and the window validated first: what the handler invalidates
    // while it paints makes a new WM_PAINT.
    zqp::Region clip = w->update;
    // Saved before the flag is cleared, since it decides below whether WM_ERASEBKGND is sent.
    bool erase = w->erase;
    w->update.Clear();
    w->erase = false;
    w->internalPaint = false;
    paint->rcPaint = clip.Bounds();
    // Drawing is confined to the exact region that was invalid, while `rcPaint` holds just its
    // bounding box.
    HDC hdc = zqp::CreateWindowDC(hwnd, true, &clip);
    paint->hdc = hdc;
    // `fErase` becomes TRUE when the handler returned zero, leaving the background for the painter
    // to erase. With no erase pending it stays FALSE from the reset above.
    if (hdc && erase) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    return hdc;
}

void EndPaint(HWND, const PAINTSTRUCT* paint) {
    // BeginPaint has already validated the window, so only the device context is left to destroy.
    if (paint && paint->hdc) zqp::DestroyWindowDC(paint->hdc);
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) hwnd = DesktopHandle();
    if (!Find(hwnd)) return 0;
    return zqp::CreateWindowDC(hwnd, true, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) hwnd = DesktopHandle();
    if (!Find(hwnd)) return 0;
    // False selects the whole window, frame included, with its origin at the window's corner;
    // PaintNonClient draws through this.
    return zqp::CreateWindowDC(hwnd, false, nullptr);
}

int ReleaseDC(HWND, HDC hdc) {
    if (!hdc) return 0;
    zqp::DestroyWindowDC(hdc);
    return 1;
}

BOOL LockWindowUpdate(HWND) {
    return TRUE;
}
