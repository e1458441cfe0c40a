// Window geometry: showing and hiding, moving and sizing (with WM_NCCALCSIZE, WM_SIZE and
// WM_MOVE), z-order, and the coordinate conversions.
#include "user/wm_state.h"

#include <algorithm>

namespace zqu {

namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Activates the topmost other visible top-level window, when `w` stops being available.
void ActivateNext(Window* w) {
    if (GetActiveWindow() != w->handle) return;
    Window* d = Desktop();
    for (HWND h : d->children) {
        Window* t = Find(h);
        if (t && t != w && !t->dying && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) {
            // Returning at once matters: activation may reorder the list this loop walks.
            SetActiveWindow(h);
            return;
        }
    }
    SetActiveWindow(0);
}

// Moves the focus out of `w` and its children before it disappears.
void MoveFocusOut(Window* w) {
    // Focus held elsewhere is left alone. A child window hands it to its parent if that is still
    // alive; otherwise nobody has it.
    HWND focus = GetFocus();
    if (!focus || (focus != w->handle && !IsChild(w->handle, focus))) return;
    if ((w->style & WS_CHILD) && Find(w->parent) && !Find(w->parent)->dying)
        SetFocus(w->parent);
    else
        SetFocus(0);
}

// Where a child window goes when it is minimized: the first free slot along the bottom of
// its parent, from the left, rows going up.
RECT IconSlot(Window* w) {
    Window* p = Find(w->parent);
    SIZE icon = IconSize();
    int pw = p ? Width(p->client) : icon.cx, ph = p ? Height(p->client) : icon.cy;
    int perRow = std::max(1, pw / icon.cx);
    for (int i = 0;; ++i) {
        int x = (i % perRow) * icon.cx, y = ph - icon.cy - (i / perRow) * icon.cy;
        RECT slot{x, y, x + icon.cx, y + icon.cy};
        bool taken = false;
        for (HWND h : p ? p->children : std::vector<HWND>{}) {
            Window* s = Find(h);
            if (s && s != w && s->iconic && (s->style & WS_VISIBLE) && s->rect.left == slot.left &&
                s->rect.top == slot.top)
                taken = true;
        }
        if (!taken || i > 4096) return slot;
    }
}

} // namespace

// Negative sizes become 0, so the result never has right before left, which the clamps in
// RecalcClient depend on. For example x = 10 with width = -5 gives left = right = 10.
RECT ClampWindowRect(int x, int y, int width, int height) {
    x = std::clamp(x, -kMaxCoord, kMaxCoord);
    y = std::clamp(y, -kMaxCoord, kMaxCoord);
    width = std::clamp(width, 0, kMaxSize);
    height = std::clamp(height, 0, kMaxSize);
    return RECT{x, y, x + width, y + height};
}

void ExposeParent(Window* w, const RECT& oldRect, const RECT* newRect) {
    // A parent that clips its children never drew under them: what a child uncovers there
    // has to be painted. Other parents' pictures are whole under their children already.
    Window* p = Find(w->parent);
    // Both rectangles are in the parent's client coordinates, so the pieces can go straight to
    // Invalidate. Moving a 100 wide child right by 10 exposes only the strip from 0 to 10; a null
    // `newRect`, used for hiding, exposes all of the old rectangle.
    if (!p || p->handle == DesktopHandle() || !(p->style & WS_CLIPCHILDREN)) return;
    if (!(w->style & WS_VISIBLE)) return;
    zqp::Region r(oldRect);
    if (newRect) r.Subtract(*newRect);
    for (const RECT& q : r.Rects())
        Invalidate(p, &q, true);
}

void RecalcClient(Window* w) {
    RECT oldClient = w->client;
    RECT r = w->rect;
    // The handle is kept: a procedure that destroys its window here frees `w`.
    HWND hwnd = w->handle;
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&r);
    if (!Find(hwnd)) return;
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    RECT c{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left,
           r.bottom - w->rect.top};
    c.left = std::clamp(c.left, 0, Width(w->rect));
    c.top = std::clamp(c.top, 0, Height(w->rect));
    c.right = std::clamp(c.right, c.left, Width(w->rect));
    c.bottom = std::clamp(c.bottom, c.top, Height(w->rect));
    w->client = c;
    // A window that has not drawn yet gets its pixels when it does (GetWindowDrawTarget).
    if (!w->surface.pixels.empty()) w->surface.Resize(Width(w->rect), Height(w->rect), 0xFFFFFF);
    // The picture stays where it was in the surface; when the client area moved inside the
    // window (a frame change), the old picture no longer lines up and all of it is invalid.
    if (c.left != oldClient.left || c.top != oldClient.top) {
        w->update.Clear();
        Invalidate(w, nullptr, true);
    } else {
        w->update.Intersect(RECT{0, 0, Width(c), Height(c)});
    }
}

// Moves and sizes `w` to `nr` (parent client coordinates) and sends what the change implies.
void Reposition(Window* w, RECT nr, bool redraw, bool frameChanged, WPARAM sizeType) {
    HWND hwnd = w->handle;
    RECT old = w->rect;
    RECT oldClient = w->client;
    bool moved = nr.left != old.left || nr.top != old.top;
    bool sized = Width(nr) != Width(old) || Height(nr) != Height(old);
    if (!moved && !sized && !frameChanged && sizeType == SIZE_RESTORED) return;
    // A frame change alone changes the picture only by what it draws, unless the client area
    // moves inside the window: then the children move on screen.
    if (moved || sized) NoteWindowArea(w);
    if (moved || sized) ExposeParent(w, old, &nr);
    w->rect = nr;
    if (sized || frameChanged) RecalcClient(w);
    if (!(w = Find(hwnd))) return;
    if (moved || sized || w->client.left != oldClient.left || w->client.top != oldClient.top ||
        w->client.right != oldClient.right || w->client.bottom != oldClient.bottom)
        NoteWindowArea(w);
    bool clientSized =
        Width(w->client) != Width(oldClient) || Height(w->client) != Height(oldClient);
    if (redraw) {
        UINT cs = w->cls ? w->cls->style : 0;
        bool all = (Width(w->client) != Width(oldClient) && (cs & CS_HREDRAW)) ||
                   (Height(w->client) != Height(oldClient) && (cs & CS_VREDRAW));
        if (all) {
            Invalidate(w, nullptr, true);
        } else if (clientSized) {
            // Only what the larger client area uncovers needs painting.
            int ow = Width(oldClient), oh = Height(oldClient);
            int nw = Width(w->client), nh = Height(w->client);
            if (nw > ow) {
                RECT strip{ow, 0, nw, nh};
                Invalidate(w, &strip, true);
            }
            if (nh > oh) {
                RECT strip{0, oh, nw, nh};
                Invalidate(w, &strip, true);
            }
        }
    }
    PaintNonClient(w);
    if (clientSized || sizeType != SIZE_RESTORED)
        SendMessage(hwnd, WM_SIZE, sizeType, MAKELPARAM(Width(w->client), Height(w->client)));
    if (!(w = Find(hwnd))) return;
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
}

} // namespace zqu

using namespace zqu;

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    Window* w = Find(hwnd);
    if (!w || hwnd == DesktopHandle()) return FALSE;
    zqp::NoteScreenChange();
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    bool activate = !(w->style & WS_CHILD);
    switch (cmdShow) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = Find(hwnd))) return wasVisible;
        MoveFocusOut(w);
        if (!(w = Find(hwnd))) return wasVisible;
        ExposeParent(w, w->rect, nullptr);
        NoteWindowArea(w);
        w->style &= ~(DWORD)WS_VISIBLE;
        if (!(w->style & WS_CHILD)) ActivateNext(w);
        return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (!w->iconic) {
            NoteWindowArea(w);
            if (!w->zoomed) w->restoreRect = w->rect;
            w->iconic = true;
            w->zoomed = false;
            // A child becomes its caption alone, at the bottom of its parent; a top-level
            // window only says so (the native window is the desktop's).
            if (w->style & WS_CHILD)
                Reposition(w, IconSlot(w), true, true, SIZE_MINIMIZED);
            else
                SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        activate = activate && cmdShow == SW_SHOWMINIMIZED;
        break;
    case SW_SHOWMAXIMIZED: {
        Window* p = Find(w->parent);
        if (!w->zoomed && p) {
            bool wasIcon = w->iconic && (w->style & WS_CHILD);
            if (!w->iconic) w->restoreRect = w->rect;
            w->zoomed = true;
            w->iconic = false;
            int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
            if (!(w->style & WS_THICKFRAME)) fx = fy = 0;
            RECT full{-fx, -fy, Width(p->client) + fx, Height(p->client) + fy};
            Reposition(w, full, true, wasIcon, SIZE_MAXIMIZED);
        }
        break;
    }
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        activate = false;
        [[fallthrough]];
    default: // SW_SHOWNORMAL, SW_SHOW, SW_RESTORE
        if ((cmdShow == SW_SHOWNORMAL || cmdShow == SW_RESTORE) && (w->iconic || w->zoomed)) {
            bool wasZoomed = w->zoomed;
            bool wasIcon = w->iconic && (w->style & WS_CHILD);
            w->iconic = false;
            w->zoomed = false;
            // A maximized window or a child's icon goes back to where it was; WM_SIZE tells
            // of the change.
            RECT before = w->rect;
            if (wasZoomed || wasIcon) Reposition(w, w->restoreRect, true, wasIcon, SIZE_RESTORED);
            if (!(w = Find(hwnd))) return wasVisible;
            if (!wasZoomed ||
                (Width(before) == Width(w->rect) && Height(before) == Height(w->rect)))
                SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                            MAKELPARAM(Width(w->client), Height(w->client)));
        }
        break;
    }
    if (!(w = Find(hwnd))) return wasVisible;
    if (!wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Find(hwnd))) return wasVisible;
        w->style |= WS_VISIBLE;
        NoteWindowArea(w);
        Invalidate(w, nullptr, true);
        PaintNonClient(w);
    }
    if (activate && !(w->style & WS_DISABLED) && GetActiveWindow() != hwnd) SetActiveWindow(hwnd);
    return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = Find(hwnd);
    if (!w || hwnd == DesktopHandle()) return FALSE;
    RECT nr = ClampWindowRect(x, y, width, height);
    // Moving a maximized window does not end that state; WM_SIZE goes on reporting it.
    Reposition(w, nr, repaint != 0, false, w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w || hwnd == DesktopHandle()) return FALSE;
    if (!(flags & SWP_NOZORDER)) NoteWindowArea(w);
    if (!(flags & SWP_NOZORDER)) {
        Window* p = Find(w->parent);
        auto& v = p->children;
        auto self = std::find(v.begin(), v.end(), hwnd);
        if (self != v.end()) v.erase(self);
        if (insertAfter == HWND_BOTTOM) {
            v.push_back(hwnd);
        } else {
            auto at = std::find(v.begin(), v.end(), insertAfter);
            if (insertAfter == HWND_TOP || at == v.end())
                v.insert(v.begin(), hwnd);
            else
                v.insert(at + 1, hwnd);
        }
    }
    RECT nr = ClampWindowRect(
        (flags & SWP_NOMOVE) ? w->rect.left : x, (flags & SWP_NOMOVE) ? w->rect.top : y,
        (flags & SWP_NOSIZE) ? Width(w->rect) : cx, (flags & SWP_NOSIZE) ? Height(w->rect) : cy);
    Reposition(w, nr, !(flags & SWP_NOREDRAW), (flags & SWP_FRAMECHANGED) != 0,
               w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED);
    if (!Find(hwnd)) return TRUE;
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) return;
    Window* w = Find(hwnd);
    *rect = RECT{0, 0, 0, 0};
    if (w) *rect = RECT{0, 0, Width(w->client), Height(w->client)};
}

void GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) return;
    Window* w = Find(hwnd);
    *rect = w ? ScreenRect(w) : RECT{0, 0, 0, 0};
}

void ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point) return;
    POINT o = ClientOrigin(w);
    point->x -= o.x;
    point->y -= o.y;
}

void ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point) return;
    POINT o = ClientOrigin(w);
    point->x += o.x;
    point->y += o.y;
}

// A zero handle means the desktop. With client origins (100,50) and (30,20), the point (5,5)
// becomes (75,35), and the returned value packs the offsets 70 and 30. A result of 0 can mean
// failure or equal origins.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    Window* f = from ? Find(from) : Desktop();
    Window* t = to ? Find(to) : Desktop();
    if (!f || !t || !points) return 0;
    POINT a = ClientOrigin(f), b = ClientOrigin(t);
    for (UINT i = 0; i < count; ++i) {
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
    return MAKELONG(a.x - b.x, a.y - b.y);
}
