// The non-client area: system metrics, the layout of border, caption, menu bar and scroll
// bars around the client area, their painting through gdi, hit testing and the clicks on them.
#include "user/wm_state.h"

#include "gdi/gdi.h"
#include "internal/menus.h"
#include "user/dlg_internal.h"

#include <algorithm>

// The menu side may be absent from a build of the platform; without it windows have no bar.
namespace zqp {
__attribute__((weak)) int MenuBarHeight(HMENU menu, int width);
__attribute__((weak)) void PaintMenuBar(HMENU menu, HDC windowDC, const RECT& bar);
__attribute__((weak)) void TrackMenuBar(HWND hwnd, HMENU menu, int x);
} // namespace zqp

namespace zqu {

namespace {

constexpr int kScrollSize = 16;
constexpr int kCaption = 20;
constexpr int kFrame = 4;

struct Layout {
    int border = 0;
    RECT caption{}; // window coordinates; empty when absent
    RECT menu{};
    RECT vscroll{};
    RECT hscroll{};
    RECT client{};
};

int BorderOf(const Window* w) {
    if (w->style & WS_THICKFRAME) return kFrame;
    if ((w->style & WS_CAPTION) == WS_DLGFRAME || (w->exStyle & WS_EX_DLGMODALFRAME)) return kFrame;
    if (w->style & (WS_BORDER | WS_DLGFRAME)) return 1;
    return 0;
}

int MenuHeight(const Window* w, int width) {
    if ((w->style & WS_CHILD) || !w->menu || !zqp::MenuBarHeight) return 0;
    return std::max(0, zqp::MenuBarHeight(w->menu, width));
}

// The layout of a window of `width` x `height` pixels, in window coordinates.
Layout LayoutOf(const Window* w, int width, int height) {
    Layout l;
    int b = l.border = BorderOf(w);
    int top = b;
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        l.caption = RECT{b, b, width - b, std::min(height, b + kCaption)};
        top = l.caption.bottom;
    }
    int mh = MenuHeight(w, width - 2 * b);
    if (mh > 0) {
        l.menu = RECT{b, top, width - b, std::min(height, top + mh)};
        top = l.menu.bottom;
    }
    RECT c{b, top, std::max(b, width - b), std::max(top, height - b)};
    if (w->style & WS_VSCROLL) {
        c.right = std::max(c.left, c.right - kScrollSize);
        l.vscroll = RECT{c.right, c.top, c.right + kScrollSize, c.bottom};
    }
    if (w->style & WS_HSCROLL) {
        c.bottom = std::max(c.top, c.bottom - kScrollSize);
        l.hscroll = RECT{c.left, c.bottom, c.right, c.bottom + kScrollSize};
        if (w->style & WS_VSCROLL) l.vscroll.bottom = c.bottom;
    }
    l.client = c;
    return l;
}

bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Thumb rectangle of a scroll bar along its track (window coordinates).
RECT ThumbOf(const Window* w, int bar, const RECT& r) {
    const ScrollBarState& s = w->bars[bar];
    bool vert = bar == SB_VERT;
    int len = vert ? r.bottom - r.top : r.right - r.left;
    int track = len - 3 * kScrollSize;
    if (track <= 0 || s.max <= s.min) return RECT{0, 0, 0, 0};
    int off = kScrollSize + (int)((long long)(s.pos - s.min) * track / (s.max - s.min));
    if (vert) return RECT{r.left, r.top + off, r.right, r.top + off + kScrollSize};
    return RECT{r.left + off, r.top, r.left + off + kScrollSize, r.bottom};
}

// A top-level window's caption is active with the window; an MDI document's when it is its
// client's active document and its frame is the active window.
bool CaptionActive(Window* w) {
    if (!(w->style & WS_CHILD)) return GetActiveWindow() == w->handle;
    HWND client = zqd::MdiClientOf(w->handle);
    if (!client || zqd::MdiActiveChild(client) != w->handle) return false;
    Window* top = TopLevelOf(w);
    return top && GetActiveWindow() == top->handle;
}

void FillSys(HDC dc, const RECT& r, int color) {
    if (zqp::RectEmpty(r)) return;
    FillRect(dc, &r, GetSysColorBrush(color));
}

void PaintScrollBar(HDC dc, const Window* w, int bar, const RECT& r) {
    if (zqp::RectEmpty(r)) return;
    FillSys(dc, r, COLOR_SCROLLBAR);
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    bool vert = bar == SB_VERT;
    RECT a1 = vert ? RECT{r.left, r.top, r.right, r.top + kScrollSize}
                   : RECT{r.left, r.top, r.left + kScrollSize, r.bottom};
    RECT a2 = vert ? RECT{r.left, r.bottom - kScrollSize, r.right, r.bottom}
                   : RECT{r.right - kScrollSize, r.top, r.right, r.bottom};
    for (const RECT& a : {a1, a2}) {
        FillSys(dc, a, COLOR_BTNFACE);
        FrameRect(dc, &a, frame);
    }
    FrameRect(dc, &r, frame);
    RECT t = ThumbOf(w, bar, r);
    if (!zqp::RectEmpty(t) && !(w->bars[bar].disabled)) {
        FillSys(dc, t, COLOR_BTNFACE);
        FrameRect(dc, &t, frame);
    }
}

} // namespace

RECT NonClientClient(const Window* w, const RECT& windowRect) {
    Layout l = LayoutOf(w, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top);
    return RECT{windowRect.left + l.client.left, windowRect.top + l.client.top,
                windowRect.left + l.client.right, windowRect.top + l.client.bottom};
}

void PaintNonClient(Window* w) {
    const RECT& c = w->client;
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (c.left == 0 && c.top == 0 && c.right == width && c.bottom == height) return;
    if (w->handle == DesktopHandle()) return;
    Layout l = LayoutOf(w, width, height);
    HDC dc = GetWindowDC(w->handle);
    if (!dc) return;
    RECT all{0, 0, width, height};
    if (l.border > 0) {
        int color = (w->style & WS_THICKFRAME) ? COLOR_ACTIVEBORDER : COLOR_WINDOWFRAME;
        RECT strips[4] = {{0, 0, width, l.border},
                          {0, height - l.border, width, height},
                          {0, 0, l.border, height},
                          {width - l.border, 0, width, height}};
        for (const RECT& s : strips)
            FillSys(dc, s, color);
        FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (!zqp::RectEmpty(l.caption)) {
        bool active = CaptionActive(w);
        FillSys(dc, l.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT tr = l.caption;
        DrawText(dc, w->text.c_str(), (int)w->text.size(), &tr,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, oldFont);
    }
    if (!zqp::RectEmpty(l.menu)) {
        FillSys(dc, l.menu, COLOR_MENU);
        if (zqp::PaintMenuBar) zqp::PaintMenuBar(w->menu, dc, l.menu);
    }
    PaintScrollBar(dc, w, SB_VERT, l.vscroll);
    PaintScrollBar(dc, w, SB_HORZ, l.hscroll);
    if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
        RECT corner{l.hscroll.right, l.hscroll.top, l.vscroll.right, l.hscroll.bottom};
        FillSys(dc, corner, COLOR_BTNFACE);
    }
    ReleaseDC(w->handle, dc);
}

void PaintScrollBarOnly(Window* w, int bar) {
    if (bar != SB_HORZ && bar != SB_VERT) return;
    if (!(w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return;
    const RECT& c = w->client;
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (c.left == 0 && c.top == 0 && c.right == width && c.bottom == height) return;
    if (w->handle == DesktopHandle()) return;
    Layout l = LayoutOf(w, width, height);
    const RECT& r = bar == SB_VERT ? l.vscroll : l.hscroll;
    if (zqp::RectEmpty(r)) return;
    HDC dc = GetWindowDC(w->handle);
    if (!dc) return;
    PaintScrollBar(dc, w, bar, r);
    ReleaseDC(w->handle, dc);
}

int HitTest(Window* w, POINT screen) {
    RECT sr = ScreenRect(w);
    int x = screen.x - sr.left, y = screen.y - sr.top;
    int width = sr.right - sr.left, height = sr.bottom - sr.top;
    if (x < 0 || y < 0 || x >= width || y >= height) return HTNOWHERE;
    Layout l = LayoutOf(w, width, height);
    if (Inside(w->client, x, y)) return HTCLIENT;
    if (Inside(l.caption, x, y)) return HTCAPTION;
    if (Inside(l.menu, x, y)) return HTMENU;
    if (Inside(l.vscroll, x, y)) return HTVSCROLL;
    if (Inside(l.hscroll, x, y)) return HTHSCROLL;
    return l.border > 0 ? HTBORDER : HTNOWHERE;
}

void NonClientClick(Window* w, int hit, POINT screen) {
    RECT sr = ScreenRect(w);
    int x = screen.x - sr.left, y = screen.y - sr.top;
    Layout l = LayoutOf(w, sr.right - sr.left, sr.bottom - sr.top);
    HWND hwnd = w->handle;
    if (hit == HTMENU) {
        // The menu side takes x from the bar's left edge.
        if (zqp::TrackMenuBar && w->menu) zqp::TrackMenuBar(hwnd, w->menu, x - l.menu.left);
        return;
    }
    if (hit != HTVSCROLL && hit != HTHSCROLL) {
        if (hit == HTCAPTION && !(w->style & WS_CHILD)) SetActiveWindow(hwnd);
        return;
    }
    int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    const RECT& r = bar == SB_VERT ? l.vscroll : l.hscroll;
    if (w->bars[bar].disabled) return;
    int along = bar == SB_VERT ? y - r.top : x - r.left;
    int len = bar == SB_VERT ? r.bottom - r.top : r.right - r.left;
    RECT t = ThumbOf(w, bar, r);
    int tStart = bar == SB_VERT ? t.top - r.top : t.left - r.left;
    int code;
    WORD pos = 0;
    if (along < kScrollSize)
        code = SB_LINEUP;
    else if (along >= len - kScrollSize)
        code = SB_LINEDOWN;
    else if (!zqp::RectEmpty(t) && along >= tStart && along < tStart + kScrollSize) {
        code = SB_THUMBPOSITION;
        pos = (WORD)w->bars[bar].pos;
    } else if (along < tStart)
        code = SB_PAGEUP;
    else
        code = SB_PAGEDOWN;
    UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(hwnd, msg, (WPARAM)code, MAKELPARAM(pos, 0));
    if (Find(hwnd)) SendMessage(hwnd, msg, SB_ENDSCROLL, 0);
}

} // namespace zqu

using namespace zqu;

int GetSystemMetrics(int index) {
    Window* d = Desktop();
    int sw = d ? d->rect.right : 0, sh = d ? d->rect.bottom : 0;
    switch (index) {
    case SM_CXSCREEN:
        return sw;
    case SM_CYSCREEN:
        return sh;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kScrollSize;
    case SM_CYCAPTION:
        return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 18;
    case SM_CXFULLSCREEN:
        return sw;
    case SM_CYFULLSCREEN:
        return sh - kCaption;
    case SM_CXMIN:
        return 100;
    case SM_CYMIN:
        return kCaption + 2 * kFrame;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return kCaption - 2;
    default:
        return 0;
    }
}

HMENU GetMenu(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_CHILD) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = Find(hwnd);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    w->menu = menu;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    // The bar's height may change with its items.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HMENU GetSystemMenu(HWND, BOOL) {
    return 0;
}
