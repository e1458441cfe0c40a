// Drags that start in the non-client area: the scroll box (SB_THUMBTRACK as it moves, then
// SB_THUMBPOSITION where it is let go), a held arrow or page part (repeats), the caption
// (moves the window), the sizing frame and its corners, and the caption buttons (a command
// when released over the button). The drag
// holds the capture and takes its mouse messages as they are dispatched, so the window's
// procedure never sees them and no loop of its own blocks the program: idle tasks go on and
// the picture follows at the display's pace, one step for the latest of the queued moves.
#include "user/wm_state.h"

#include "gdi/gdi.h"

#include <algorithm>

namespace zqu {

namespace {

enum class Kind { None, Thumb, Frame, Button, Repeat };

// A held arrow or page part repeats after this long, then at this pace (ms).
constexpr DWORD kRepeatDelay = 400;
constexpr UINT kRepeatEvery = 50;

struct Drag {
    Kind kind = Kind::None;
    HWND hwnd = 0;
    // Thumb
    int bar = 0;
    int grab = 0;       // pixels from the box's start to the mouse
    int startAlong = 0; // where the box started, pixels along the track
    int startPos = 0;
    bool sent = false; // an SB_THUMBTRACK went out
    // Frame and Button
    int hit = 0;
    POINT start{};
    RECT startRect{};     // parent client coordinates
    bool pressed = false; // the mouse is over the button held
    // Repeat
    int code = 0;
    UINT timer = 0;
    DWORD since = 0;
} g;

RECT BarOnScreen(Window* w, int bar) {
    RECT sr = ScreenRect(w);
    NcLayout l = NonClientLayout(w, sr.right - sr.left, sr.bottom - sr.top);
    RECT r = bar == SB_VERT ? l.vscroll : l.hscroll;
    return RECT{r.left + sr.left, r.top + sr.top, r.right + sr.left, r.bottom + sr.top};
}

UINT ScrollMessage(int bar) {
    return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
}

void Finish() {
    HWND h = g.hwnd;
    if (g.timer) KillTimer(0, g.timer);
    g = Drag{};
    if (h && GetCapture() == h) ReleaseCapture();
}

void ThumbTo(Window* w, POINT pt) {
    RECT r = BarOnScreen(w, g.bar);
    bool vert = g.bar == SB_VERT;
    int len = vert ? r.bottom - r.top : r.right - r.left;
    int along = (vert ? pt.y - r.top : pt.x - r.left) - g.grab - ScrollArrowSize();
    int track = ScrollTrackLength(len);
    ScrollBarState& s = w->bars[g.bar];
    along = std::clamp(along, 0, std::max(track, 0));
    // Back on the pixel it started from, the box means the position it started at, not the
    // position that pixel rounds to.
    int pos = along == g.startAlong ? g.startPos : ThumbPositionAt(s, along, track);
    if (pos == s.trackPos) return;
    s.trackPos = pos;
    HWND h = w->handle;
    PaintScrollBarOnly(w, g.bar);
    g.sent = true;
    SendMessage(h, ScrollMessage(g.bar), SB_THUMBTRACK, MAKELPARAM((WORD)pos, 0));
}

void ThumbRelease(Window* w, POINT pt) {
    HWND h = w->handle;
    int bar = g.bar;
    ThumbTo(w, pt);
    if (!(w = Find(h))) {
        Finish();
        return;
    }
    ScrollBarState& s = w->bars[bar];
    bool sent = g.sent;
    int pos = s.trackPos;
    s.tracking = false;
    if (sent) s.pos = pos;
    Finish();
    PaintScrollBarOnly(w, bar);
    // A click that did not move the box is no new position.
    if (sent) SendMessage(h, ScrollMessage(bar), SB_THUMBPOSITION, MAKELPARAM((WORD)pos, 0));
    if (Find(h)) SendMessage(h, ScrollMessage(bar), SB_ENDSCROLL, 0);
}

// The rectangle the frame drag asks for: the caption moves it, an edge or corner moves that
// side, never below the smallest size a window can have.
RECT Dragged(POINT pt) {
    int dx = pt.x - g.start.x, dy = pt.y - g.start.y;
    RECT r = g.startRect;
    if (g.hit == HTCAPTION) {
        OffsetRect(&r, dx, dy);
        return r;
    }
    int minW = GetSystemMetrics(SM_CXMIN), minH = GetSystemMetrics(SM_CYMIN) + 40;
    bool left = g.hit == HTLEFT || g.hit == HTTOPLEFT || g.hit == HTBOTTOMLEFT;
    bool right = g.hit == HTRIGHT || g.hit == HTTOPRIGHT || g.hit == HTBOTTOMRIGHT;
    bool top = g.hit == HTTOP || g.hit == HTTOPLEFT || g.hit == HTTOPRIGHT;
    bool bottom = g.hit == HTBOTTOM || g.hit == HTBOTTOMLEFT || g.hit == HTBOTTOMRIGHT;
    if (left) r.left = std::min(r.left + dx, r.right - minW);
    if (right) r.right = std::max(r.right + dx, r.left + minW);
    if (top) r.top = std::min(r.top + dy, r.bottom - minH);
    if (bottom) r.bottom = std::max(r.bottom + dy, r.top + minH);
    return r;
}

void FrameTo(Window* w, POINT pt) {
    // The pointer is held inside the parent's client area, so that the caption stays where
    // the mouse can reach it again.
    if (Window* p = Find(w->parent)) {
        POINT o = ClientOrigin(p);
        int pw = p->client.right - p->client.left, ph = p->client.bottom - p->client.top;
        pt.x = std::clamp((int)pt.x, (int)o.x, (int)o.x + std::max(pw - 1, 0));
        pt.y = std::clamp((int)pt.y, (int)o.y, (int)o.y + std::max(ph - 1, 0));
    }
    RECT r = Dragged(pt);
    if (EqualRect(&r, &w->rect)) return;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (g.hit == HTCAPTION) flags |= SWP_NOSIZE;
    SetWindowPos(w->handle, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
}

UINT ButtonCommand(Window* w, int hit) {
    switch (hit) {
    case HTCLOSE:
        return SC_CLOSE;
    case HTMAXBUTTON:
        return w->zoomed ? SC_RESTORE : SC_MAXIMIZE;
    case HTMINBUTTON:
        return w->iconic ? SC_RESTORE : SC_MINIMIZE;
    default:
        return 0;
    }
}

void ButtonTo(Window* w, POINT pt) {
    bool over = (int)SendMessage(w->handle, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == g.hit;
    if (over == g.pressed || !(w = Find(g.hwnd))) return;
    g.pressed = over;
    PaintNonClient(w);
}

void ButtonRelease(Window* w, POINT pt) {
    ButtonTo(w, pt);
    if (!(w = Find(g.hwnd))) {
        Finish();
        return;
    }
    bool over = g.pressed;
    UINT command = ButtonCommand(w, g.hit);
    HWND h = w->handle;
    Finish();
    PaintNonClient(w);
    if (over && command) SendMessage(h, WM_SYSCOMMAND, command, MAKELPARAM(pt.x, pt.y));
}

void Cancel() {
    if (g.timer) KillTimer(0, g.timer);
    if (g.kind == Kind::Thumb)
        if (Window* w = Find(g.hwnd)) {
            w->bars[g.bar].tracking = false;
            PaintScrollBarOnly(w, g.bar);
        }
    HWND h = g.hwnd;
    bool button = g.kind == Kind::Button;
    g = Drag{};
    if (button)
        if (Window* w = Find(h)) PaintNonClient(w);
}

// A window-less timer, so that no id of the window's own is taken.
void RepeatStep(HWND, UINT, UINT id, DWORD) {
    if (g.kind != Kind::Repeat || id != g.timer) {
        KillTimer(0, id);
        return;
    }
    Window* w = Find(g.hwnd);
    if (!w || GetCapture() != g.hwnd) {
        Cancel();
        return;
    }
    if (Clock() - g.since < kRepeatDelay) return;
    // Only while the mouse is over the part that was pressed: a page part stops when the box
    // has come under the mouse.
    if (ScrollPartAt(w, g.bar, CursorPos()) != g.code) return;
    SendMessage(w->handle, ScrollMessage(g.bar), (WPARAM)g.code, 0);
}

void RepeatRelease(Window* w) {
    HWND h = w->handle;
    int bar = g.bar;
    Finish();
    SendMessage(h, ScrollMessage(bar), SB_ENDSCROLL, 0);
}

bool IsMouse(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

void Begin(Window* w, Kind kind) {
    if (g.kind != Kind::None) Cancel();
    g.kind = kind;
    g.hwnd = w->handle;
    SetCapture(w->handle);
}

} // namespace

void BeginThumbTrack(Window* w, int bar, int grab) {
    Begin(w, Kind::Thumb);
    ScrollBarState& s = w->bars[bar];
    g.bar = bar;
    g.grab = grab;
    g.startPos = s.pos;
    RECT r = BarOnScreen(w, bar);
    RECT t = ThumbRect(w, bar, r);
    g.startAlong = (bar == SB_VERT ? t.top - r.top : t.left - r.left) - ScrollArrowSize();
    s.tracking = true;
    s.trackPos = s.pos;
}

void BeginScrollRepeat(Window* w, int bar, int code) {
    Begin(w, Kind::Repeat);
    g.bar = bar;
    g.code = code;
    g.since = Clock();
    g.timer = SetTimer(0, 0, kRepeatEvery, RepeatStep);
}

void BeginFrameTrack(Window* w, int hit, POINT screen) {
    bool sizing = hit >= HTLEFT && hit <= HTBOTTOMRIGHT;
    bool button = hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE;
    if (hit == HTCAPTION && w->zoomed) return; // a maximized window stays where it is
    if (!sizing && !button && hit != HTCAPTION) return;
    Begin(w, button ? Kind::Button : Kind::Frame);
    g.hit = hit;
    g.start = screen;
    g.startRect = w->rect;
    g.pressed = button;
    if (button) PaintNonClient(w);
}

bool TakeTrackedMouse(const MSG& msg) {
    if (g.kind == Kind::None) return false;
    Window* w = Find(g.hwnd);
    if (!w || GetCapture() != g.hwnd) {
        // The window went, or someone else took the mouse: the drag is over.
        Cancel();
        return false;
    }
    if (!IsMouse(msg.message)) return false;
    POINT pt = msg.pt;
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
        // Only the latest of the moves waiting counts: one step a frame, however fast the
        // mouse goes.
        MSG later;
        if (PeekMessage(&later, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) ||
            PeekMessage(&later, 0, WM_NCMOUSEMOVE, WM_NCMOUSEMOVE, PM_NOREMOVE))
            return true;
        if (!(w = Find(g.hwnd))) return true;
        if (g.kind == Kind::Repeat) return true; // the timer looks where the mouse is
        if (g.kind == Kind::Thumb)
            ThumbTo(w, pt);
        else if (g.kind == Kind::Frame)
            FrameTo(w, pt);
        else
            ButtonTo(w, pt);
        return true;
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        if (g.kind == Kind::Repeat)
            RepeatRelease(w);
        else if (g.kind == Kind::Thumb)
            ThumbRelease(w, pt);
        else if (g.kind == Kind::Frame) {
            FrameTo(w, pt);
            Finish();
        } else
            ButtonRelease(w, pt);
        return true;
    default:
        return true; // other buttons wait for the drag to end
    }
}

int PressedCaptionButton(HWND hwnd) {
    return g.kind == Kind::Button && g.hwnd == hwnd && g.pressed ? g.hit : 0;
}

} // namespace zqu
