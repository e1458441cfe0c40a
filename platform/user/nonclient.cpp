// The non-client area: system metrics, the layout of border, caption, menu bar and scroll
// bars around the client area, their painting through gdi, hit testing and the clicks on them.
#include "user/wm_state.h"

#include "gdi/gdi.h"
#include "internal/menus.h"
#include "user/dlg_internal.h"

#include <algorithm>

// The menu side may be absent from a build of the platform; without it windows have no bar.
namespace zqp {
// A weak function that nothing defines has a null address, so each caller tests the name before
// calling it. An untested call would jump to null.
__attribute__((weak)) int MenuBarHeight(HMENU menu, int width);
__attribute__((weak)) void PaintMenuBar(HMENU menu, HDC windowDC, const RECT& bar);
__attribute__((weak)) void TrackMenuBar(HWND hwnd, HMENU menu, int x);
} // namespace zqp

namespace zqu {

namespace {

constexpr int kScrollSize = 16;
constexpr int kCaption = 20;
constexpr int kFrame = 4;
// 18 in a caption of 20, which leaves one pixel free above and below a centred button.
constexpr int kButton = kCaption - 2; // a caption button's square
constexpr int kIconWidth = 160;       // a minimized document: its caption alone

// The order decides the width. WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the second
// test holds only for a dialog frame without WS_BORDER. A captioned window with neither a sizing
// nor a modal frame falls through to one pixel.
int BorderOf(const Window* w) {
    if (w->style & WS_THICKFRAME) return kFrame;
    if ((w->style & WS_CAPTION) == WS_DLGFRAME || (w->exStyle & WS_EX_DLGMODALFRAME)) return kFrame;
    if (w->style & (WS_BORDER | WS_DLGFRAME)) return 1;
    return 0;
}

// Child windows get no bar, by the same test that GetMenu and SetMenu apply. The clamp to zero
// keeps a negative answer from moving the client area up over the caption.
int MenuHeight(const Window* w, int width) {
    if ((w->style & WS_CHILD) || !w->menu || !zqp::MenuBarHeight) return 0;
    return std::max(0, zqp::MenuBarHeight(w->menu, width));
}

// The caption's buttons, from the right: close (with a system menu), maximize or restore,
// minimize or restore; the system menu's box at the left. A top-level window here lives in
// the desktop's one native window, which its own minimize would only hide, so it has none.
void PlaceButtons(const Window* w, NcLayout* l) {
    const RECT& c = l->caption;
    // The caption can be lower than kCaption when the window's height cuts it off. Below 18 high
    // or 72 wide no box is placed at all.
    if (c.bottom - c.top < kButton || c.right - c.left < 4 * kButton) return;
    int top = c.top + (c.bottom - c.top - kButton) / 2;
    int right = c.right - 1;
    // Hands out the square that ends at `right`, then moves `right` to its left edge, so the order
    // of the calls is the order on screen. With a caption from x 4 to 204, close takes 185..203,
    // and after the gap of 2 maximize takes 165..183 and minimize 147..165.
    auto next = [&](RECT* r) {
        *r = RECT{right - kButton, top, right, top + kButton};
        right -= kButton;
    };
    if (w->style & WS_SYSMENU) {
        next(&l->closeBox);
        right -= 2;
        l->sysBox = RECT{c.left + 1, top, c.left + 1 + kButton, top + kButton};
    }
    if (w->style & WS_MAXIMIZEBOX) next(&l->maxBox);
    if ((w->style & WS_MINIMIZEBOX) && (w->style & WS_CHILD)) next(&l->minBox);
}

// Right and bottom edges are outside, so a point on the seam of two adjoining rectangles belongs
// to one of them only. An empty rectangle contains no point, which lets HitTest try boxes that
// were never placed.
bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A top-level window's caption is active with the window; an MDI document's when it is its
// client's active document and its frame is the active window.
bool CaptionActive(Window* w) {
    if (!(w->style & WS_CHILD)) return GetActiveWindow() == w->handle;
    HWND client = zqd::MdiClientOf(w->handle);
    // A child for which no MDI client is found paints as inactive, whichever window is active.
    if (!client || zqd::MdiActiveChild(client) != w->handle) return false;
    Window* top = TopLevelOf(w);
    return top && GetActiveWindow() == top->handle;
}

void FillSys(HDC dc, const RECT& r, int color) {
    if (zqp::RectEmpty(r)) return;
    FillRect(dc, &r, GetSysColorBrush(color));
}

void Strip(HDC dc, int x, int y, int w, int h, int color) {
    FillSys(dc, RECT{x, y, x + w, y + h}, color);
}

// A raised face (or a pressed one): light top and left edges, dark bottom and right, black
// outline.
void Face(HDC dc, const RECT& r, bool pressed) {
    // The face goes down first, then the outline, then the edges inside it. Each step paints over
    // part of the one before.
    FillSys(dc, r, COLOR_BTNFACE);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (in.right - in.left < 2 || in.bottom - in.top < 2) return;
    int light = pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    Strip(dc, in.left, in.top, in.right - in.left, 1, light);
    Strip(dc, in.left, in.top, 1, in.bottom - in.top, light);
    // A pressed face has only the shadow along its top and left. On a raised one the dark strips
    // come after the light ones, so the two corners they share end up dark.
    if (pressed) return;
    Strip(dc, in.left, in.bottom - 1, in.right - in.left, 1, COLOR_BTNSHADOW);
    Strip(dc, in.right - 1, in.top, 1, in.bottom - in.top, COLOR_BTNSHADOW);
}

// A solid triangle pointing `dir` (0 up, 1 down, 2 left, 3 right) centred in r.
void Arrow(HDC dc, const RECT& r, int dir, int color) {
    // For a centre of 8,8 the up arrow fills rows 6 to 9 with widths 1, 3, 5, 7, and the down
    // arrow fills the same rows with its tip on row 9. Left and right do the same with columns, so
    // a pair of arrows sits evenly in its boxes.
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int n = 4; // rows: widths 1, 3, 5, 7
    for (int i = 0; i < n; ++i) {
        int len = 2 * i + 1;
        switch (dir) {
        case 0:
            Strip(dc, cx - i, cy - 2 + i, len, 1, color);
            break;
        case 1:
            Strip(dc, cx - i, cy + 1 - i, len, 1, color);
            break;
        case 2:
            Strip(dc, cx - 2 + i, cy - i, 1, len, color);
            break;
        default:
            Strip(dc, cx + 1 - i, cy - i, 1, len, color);
            break;
        }
    }
}

enum Glyph { kGlyphClose, kGlyphMax, kGlyphMin, kGlyphRestore, kGlyphSystem };

void DrawGlyph(HDC dc, const RECT& r, Glyph g, bool pressed) {
    // Glyphs are designed in a 9 pixel cell. In an 18 pixel button it starts 4 pixels in, and a
    // pressed button shifts it one pixel right and down so that it seems to sink.
    int x = r.left + (r.right - r.left - 9) / 2 + (pressed ? 1 : 0);
    int y = r.top + (r.bottom - r.top - 9) / 2 + (pressed ? 1 : 0);
    const int ink = COLOR_BTNTEXT;
    switch (g) {
    case kGlyphClose:
        // Two diagonals of strips two pixels wide: one runs from x to the right, the other from x
        // + 7 to the left, and they cross in the middle.
        for (int i = 0; i < 8; ++i) {
            Strip(dc, x + i, y + i, 2, 1, ink);
            Strip(dc, x + 7 - i, y + i, 2, 1, ink);
        }
        break;
    case kGlyphMax:
        Strip(dc, x, y, 9, 2, ink);
        Strip(dc, x, y + 8, 9, 1, ink);
        Strip(dc, x, y, 1, 9, ink);
        Strip(dc, x + 8, y, 1, 9, ink);
        break;
    case kGlyphMin:
        Strip(dc, x + 1, y + 7, 7, 2, ink);
        break;
    // Two overlapping windows: the back one shows only its top and right edges, because the front
    // one, drawn whole at the lower left, would cover the rest.
    case kGlyphRestore:
        Strip(dc, x + 3, y, 6, 2, ink);
        Strip(dc, x + 8, y, 1, 6, ink);
        Strip(dc, x, y + 3, 6, 2, ink);
        Strip(dc, x, y + 8, 6, 1, ink);
        Strip(dc, x, y + 3, 1, 6, ink);
        Strip(dc, x + 5, y + 3, 1, 6, ink);
        break;
    case kGlyphSystem:
        Strip(dc, x, y + 3, 9, 3, ink);
        break;
    }
}

void PaintScrollBar(HDC dc, const Window* w, int bar, const RECT& r) {
    if (zqp::RectEmpty(r)) return;
    FillSys(dc, r, COLOR_SCROLLBAR);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    bool vert = bar == SB_VERT;
    RECT a1 = vert ? RECT{r.left, r.top, r.right, r.top + kScrollSize}
                   : RECT{r.left, r.top, r.left + kScrollSize, r.bottom};
    RECT a2 = vert ? RECT{r.left, r.bottom - kScrollSize, r.right, r.bottom}
                   : RECT{r.right - kScrollSize, r.top, r.right, r.bottom};
    bool off = w->bars[bar].disabled != 0;
    Face(dc, a1, false);
    Face(dc, a2, false);
    Arrow(dc, a1, vert ? 0 : 2, off ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    Arrow(dc, a2, vert ? 1 : 3, off ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // The box comes from the same function that the hit testing uses, so what is drawn is what can
    // be grabbed. A disabled bar shows grey arrows and no box.
    RECT t = ThumbRect(w, bar, r);
    if (!zqp::RectEmpty(t) && !off) Face(dc, t, false);
}

} // namespace

// All rectangles are relative to the window's top left corner, and `top` moves down as caption and
// menu take their share. For a sizing frame with caption and both scroll bars but no menu, at 200
// by 100: caption 4,4..196,24, client 4,24..180,80, vertical bar 180,24..196,80, horizontal bar
// 4,80..180,96. Painting and hit testing both compute it afresh, so a change here moves both
// together.
NcLayout NonClientLayout(const Window* w, int width, int height) {
    NcLayout l;
    int b = l.border = BorderOf(w);
    int top = b;
    // Both bits must be set, since WS_BORDER or WS_DLGFRAME alone asks for a border without a
    // title.
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        l.caption = RECT{b, b, width - b, std::min(height, b + kCaption)};
        top = l.caption.bottom;
        PlaceButtons(w, &l);
    }
    if (w->iconic && (w->style & WS_CHILD)) {
        // An icon is its caption: no client area, no bars.
        l.client = RECT{b, top, std::max(b, width - b), top};
        return l;
    }
    int mh = MenuHeight(w, width - 2 * b);
    if (mh > 0) {
        l.menu = RECT{b, top, width - b, std::min(height, top + mh)};
        top = l.menu.bottom;
    }
    // The inner std::max calls keep the client rectangle from turning inside out in a window
    // smaller than its own frame; it becomes empty instead.
    RECT c{b, top, std::max(b, width - b), std::max(top, height - b)};
    if (w->style & WS_VSCROLL) {
        c.right = std::max(c.left, c.right - kScrollSize);
        l.vscroll = RECT{c.right, c.top, c.right + kScrollSize, c.bottom};
    }
    if (w->style & WS_HSCROLL) {
        c.bottom = std::max(c.top, c.bottom - kScrollSize);
        l.hscroll = RECT{c.left, c.bottom, c.right, c.bottom + kScrollSize};
        // The vertical bar was laid out at full height before the horizontal one took its strip.
        // Cutting it here leaves the square corner that PaintNonClient fills.
        if (w->style & WS_VSCROLL) l.vscroll.bottom = c.bottom;
    }
    l.client = c;
    return l;
}

// The two arrows and the box itself are taken off, which leaves the distance the box can travel:
// 52 for a bar of 100. The result is negative for a short bar, so users of it must test for track
// <= 0.
int ScrollTrackLength(int barLength) {
    return barLength - 3 * kScrollSize;
}

int ScrollArrowSize() {
    return kScrollSize;
}

// Empty when the bar has no room or no range. For a bar of 100 with range 0 to 100, position 50
// gives 16 + 50 * 52 / 100 = 42, so the box covers 42..58; position 100 gives 68..84, right up
// against the far arrow. The position is not clamped here and must already lie within the range.
RECT ThumbRect(const Window* w, int bar, const RECT& r) {
    const ScrollBarState& s = w->bars[bar];
    bool vert = bar == SB_VERT;
    int len = vert ? r.bottom - r.top : r.right - r.left;
    int track = ScrollTrackLength(len);
    if (track <= 0 || s.max <= s.min) return RECT{0, 0, 0, 0};
    // During a drag the box is drawn at trackPos, while pos keeps its own value.
    int pos = s.tracking ? s.trackPos : s.pos;
    // The product is taken in 64 bits because a wide range times the track length can exceed an
    // int.
    int off = kScrollSize + (int)((long long)(pos - s.min) * track / ((long long)s.max - s.min));
    if (vert) return RECT{r.left, r.top + off, r.right, r.top + off + kScrollSize};
    return RECT{r.left + off, r.top, r.left + off + kScrollSize, r.bottom};
}

// The reverse of ThumbRect. The offset counts from where the box stands at min, not from the edge
// of the bar. With track 52 and range 0 to 100, offset 26 gives (2600 + 26) / 52 = 50, and
// anything past 52 is clamped and gives 100.
int ThumbPositionAt(const ScrollBarState& s, int offset, int track) {
    if (track <= 0 || s.max <= s.min) return s.min;
    long long along = std::clamp(offset, 0, track);
    long long span = (long long)s.max - s.min;
    // Rounded to the nearest position, so that each pixel of the track reaches the position
    // drawn there and both ends reach min and max exactly.
    return (int)(s.min + (along * span + track / 2) / track);
}

SIZE IconSize() {
    return SIZE{kIconWidth, kCaption + 2 * kFrame};
}

// The result is in the same coordinates as windowRect: a layout client at 4,24 in a window at
// 100,50 starts at 104,74. The style, menu and iconic state are read from w, so they must be up to
// date before the call.
RECT NonClientClient(const Window* w, const RECT& windowRect) {
    NcLayout l =
        NonClientLayout(w, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top);
    return RECT{windowRect.left + l.client.left, windowRect.top + l.client.top,
                windowRect.left + l.client.right, windowRect.top + l.client.bottom};
}

void PaintNonClient(Window* w) {
    const RECT& c = w->client;
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    // When the client area fills the whole window there is nothing around it to paint, and no
    // device context is needed.
    if (c.left == 0 && c.top == 0 && c.right == width && c.bottom == height) return;
    if (w->handle == DesktopHandle()) return;
    NcLayout l = NonClientLayout(w, width, height);
    // This context covers the whole window with its origin at the window's corner, which is the
    // coordinate system of the layout. It is released at the end.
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
        // Drawn after the strips, so the outermost pixel keeps the frame colour even on a sizing
        // border.
        FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (!zqp::RectEmpty(l.caption)) {
        bool active = CaptionActive(w);
        FillSys(dc, l.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT tr = l.caption;
        // The title keeps clear of the buttons.
        if (!zqp::RectEmpty(l.sysBox)) tr.left = l.sysBox.right + 2;
        // The title ends two pixels before the leftmost box that is present. Empty boxes are
        // skipped, as their coordinates would pull the right edge to the wrong place.
        for (const RECT* b : {&l.minBox, &l.maxBox, &l.closeBox})
            if (!zqp::RectEmpty(*b)) tr.right = std::min(tr.right, (int)b->left - 2);
        // DT_NOPREFIX shows an ampersand in the title as it is instead of underlining the next
        // letter. Nothing is drawn when the buttons leave no width.
        if (tr.right > tr.left)
            DrawText(dc, w->text.c_str(), (int)w->text.size(), &tr,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        int pressed = PressedCaptionButton(w->handle);
        struct Button {
            // A reference into the layout `l`, so the table must not outlive it.
            const RECT& r;
            int hit;
            Glyph glyph;
        } buttons[] = {
            {l.sysBox, HTSYSMENU, kGlyphSystem},
            {l.minBox, HTMINBUTTON, w->iconic ? kGlyphRestore : kGlyphMin},
            {l.maxBox, HTMAXBUTTON, w->zoomed ? kGlyphRestore : kGlyphMax},
            {l.closeBox, HTCLOSE, kGlyphClose},
        };
        for (const Button& b : buttons) {
            if (zqp::RectEmpty(b.r)) continue;
            Face(dc, b.r, pressed == b.hit);
            DrawGlyph(dc, b.r, b.glyph, pressed == b.hit);
        }
    }
    if (!zqp::RectEmpty(l.menu)) {
        FillSys(dc, l.menu, COLOR_MENU);
        if (zqp::PaintMenuBar) zqp::PaintMenuBar(w->menu, dc, l.menu);
    }
    PaintScrollBar(dc, w, SB_VERT, l.vscroll);
    PaintScrollBar(dc, w, SB_HORZ, l.hscroll);
    // An iconic child keeps its scroll bar styles, but its layout returns before the bars are
    // placed, so there is no corner to fill.
    if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL) &&
        !(w->iconic && (w->style & WS_CHILD))) {
        RECT corner{l.hscroll.right, l.hscroll.top, l.vscroll.right, l.hscroll.bottom};
        FillSys(dc, corner, COLOR_BTNFACE);
    }
    ReleaseDC(w->handle, dc);
}

// Repaints one bar without touching caption, menu or border. It does nothing if the style lacks
// that bar or its rectangle is empty.
void PaintScrollBarOnly(Window* w, int bar) {
    if (bar != SB_HORZ && bar != SB_VERT) return;
    if (!(w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return;
    const RECT& c = w->client;
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (c.left == 0 && c.top == 0 && c.right == width && c.bottom == height) return;
    if (w->handle == DesktopHandle()) return;
    NcLayout l = NonClientLayout(w, width, height);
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
    NcLayout l = NonClientLayout(w, width, height);
    // The client area is tested first. The boxes must come before the caption, since they lie
    // inside it and would otherwise all answer HTCAPTION.
    if (Inside(w->client, x, y)) return HTCLIENT;
    if (Inside(l.sysBox, x, y)) return HTSYSMENU;
    if (Inside(l.minBox, x, y)) return HTMINBUTTON;
    if (Inside(l.maxBox, x, y)) return HTMAXBUTTON;
    if (Inside(l.closeBox, x, y)) return HTCLOSE;
    if (Inside(l.caption, x, y)) return HTCAPTION;
    if (Inside(l.menu, x, y)) return HTMENU;
    if (Inside(l.vscroll, x, y)) return HTVSCROLL;
    if (Inside(l.hscroll, x, y)) return HTHSCROLL;
    // What gets this far is the border or the corner between two scroll bars. Without a border it
    // can only be the latter or a leftover, which belongs to no part.
    if (l.border <= 0) return HTNOWHERE;
    if (!(w->style & WS_THICKFRAME) || w->zoomed || w->iconic) return HTBORDER;
    // A sizing frame: its edges size one side, the stretch of a caption's height at each
    // corner sizes both.
    int corner = kCaption + l.border;
    bool left = x < l.border, right = x >= width - l.border;
    bool top = y < l.border, bottom = y >= height - l.border;
    bool nearLeft = x < corner, nearRight = x >= width - corner;
    bool nearTop = y < corner, nearBottom = y >= height - corner;
    // Corners go before the plain edges, which would otherwise claim them. With a border of 4 the
    // stretch is 24 pixels: a point at 10,2 sizes the top left, one at 50,2 only the top. The
    // square between the scroll bars touches no edge and ends as HTBORDER.
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return HTBORDER;
}

void NonClientClick(Window* w, int hit, POINT screen) {
    RECT sr = ScreenRect(w);
    int x = screen.x - sr.left, y = screen.y - sr.top;
    NcLayout l = NonClientLayout(w, sr.right - sr.left, sr.bottom - sr.top);
    // Kept apart from w, because the handlers that the messages below reach may destroy the
    // window.
    HWND hwnd = w->handle;
    if (hit == HTMENU) {
        // The menu side takes x from the bar's left edge.
        if (zqp::TrackMenuBar && w->menu) zqp::TrackMenuBar(hwnd, w->menu, x - l.menu.left);
        return;
    }
    if (hit == HTCAPTION && !(w->style & WS_CHILD)) SetActiveWindow(hwnd);
    if (hit == HTSYSMENU) {
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(screen.x, screen.y));
        return;
    }
    // Caption, borders and caption buttons are all handed to the frame tracking; only the scroll
    // bars go on from here.
    if (hit != HTVSCROLL && hit != HTHSCROLL) {
        BeginFrameTrack(w, hit, screen);
        return;
    }
    int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    if (w->bars[bar].disabled) return;
    int code = ScrollPartAt(w, bar, screen);
    if (code == kOnTheBox) {
        const RECT& r = bar == SB_VERT ? l.vscroll : l.hscroll;
        RECT t = ThumbRect(w, bar, r);
        // The distance from the box's start to the mouse is what the drag keeps. With the box at
        // 42 and the click at 50 it is 8, so the box does not jump to the pointer.
        int tStart = bar == SB_VERT ? t.top - r.top : t.left - r.left;
        int along = bar == SB_VERT ? y - r.top : x - r.left;
        // The box follows the mouse until the button comes up; the click alone moves nothing.
        BeginThumbTrack(w, bar, along - tStart);
        return;
    }
    if (code < 0) return;
    UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The window may be gone when this returns, so it is looked up again by handle before the
    // repeat starts.
    SendMessage(hwnd, msg, (WPARAM)code, MAKELPARAM(0, 0));
    // Held, the part repeats; SB_ENDSCROLL comes with the release.
    if (Window* still = Find(hwnd)) BeginScrollRepeat(still, bar, code);
}

// For a bar of 100 with its box at 42..58: below 16 is line up, 30 is page up, 50 is the box, 70
// is page down, and from 84 on is line down. A horizontal bar uses the same codes, as the left and
// right ones have equal values.
int ScrollPartAt(Window* w, int bar, POINT screen) {
    RECT sr = ScreenRect(w);
    int x = screen.x - sr.left, y = screen.y - sr.top;
    NcLayout l = NonClientLayout(w, sr.right - sr.left, sr.bottom - sr.top);
    const RECT& r = bar == SB_VERT ? l.vscroll : l.hscroll;
    if (!Inside(r, x, y)) return kOffTheBar;
    int along = bar == SB_VERT ? y - r.top : x - r.left;
    int len = bar == SB_VERT ? r.bottom - r.top : r.right - r.left;
    RECT t = ThumbRect(w, bar, r);
    int tStart = bar == SB_VERT ? t.top - r.top : t.left - r.left;
    if (along < kScrollSize) return SB_LINEUP;
    if (along >= len - kScrollSize) return SB_LINEDOWN;
    if (!zqp::RectEmpty(t) && along >= tStart && along < tStart + kScrollSize) return kOnTheBox;
    return along < tStart ? SB_PAGEUP : SB_PAGEDOWN;
}

} // namespace zqu

using namespace zqu;

int GetSystemMetrics(int index) {
    Window* d = Desktop();
    // The right and bottom edges serve as width and height, which takes the desktop to start at
    // 0,0. With no desktop both are zero.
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
    // The box has a fixed size, whatever the range; ThumbRect draws it with the same constant.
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
        // A fixed figure; the height of a real bar comes from MenuBarHeight and can differ.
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
        return kButton;
    case SM_CXMINIMIZED:
        return IconSize().cx;
    case SM_CYMINIMIZED:
        return IconSize().cy;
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
    // The old menu is only unhooked, not destroyed, so it stays with the caller. A null menu
    // removes the bar, and SWP_FRAMECHANGED then has the client area worked out again.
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
