// Device contexts: window DCs (asked of the window manager at every drawing call), memory
// DCs over a selected bitmap, the state they carry and save, origins, modes and clipping.
#include "gdi/gdi_internal.h"
#include "user/user.h"

#include <algorithm>

namespace zqg {

namespace {

std::vector<HDC> g_dcs; // every live DC, for the "still selected somewhere?" question

// Large enough to stand for everything, yet far enough from the int limits to leave room when
// Resolve offsets the clip by a window's origin.
constexpr int kHuge = 1 << 28; // "no clip" as a rectangle, for ExcludeClipRect

bool StateRefers(const DcState& s, HANDLE h) {
    return s.brush == h || s.pen == h || s.font == h || s.bitmap == h || s.palette == h;
}

// Callers first take the state out of its DC. While it is still there, DcsReference would report
// its objects as in use.
void ReleaseState(const DcState& s) {
    ReleaseIfUnused(s.brush);
    ReleaseIfUnused(s.pen);
    ReleaseIfUnused(s.font);
    ReleaseIfUnused(s.palette);
    ReleaseIfUnused(s.bitmap);
}

// Gives the DC its stock objects and lists it in g_dcs. The bitmap is not set here, so a memory DC
// must bring its own.
HDC NewDc(std::unique_ptr<Dc> dc) {
    dc->st.brush = StockHandle(WHITE_BRUSH);
    dc->st.pen = StockHandle(BLACK_PEN);
    dc->st.font = StockHandle(SYSTEM_FONT);
    dc->st.palette = StockHandle(DEFAULT_PALETTE);
    HDC h = Insert(std::move(dc));
    if (h) g_dcs.push_back(h);
    return h;
}

// The order matters: the states are copied out because Erase ends the Dc, the bitmap is unmarked
// so that another DC can take it, and only when the DC has left both g_dcs and the handle table
// are its objects released.
void FreeDc(HDC hdc) {
    Dc* dc = GetDc(hdc);
    if (!dc) return;
    DcState st = dc->st;
    std::vector<DcState> saved = std::move(dc->saved);
    if (Bitmap* b = Get<Bitmap>(st.bitmap)) b->selectedInto = 0;
    g_dcs.erase(std::remove(g_dcs.begin(), g_dcs.end(), hdc), g_dcs.end());
    Erase(hdc);
    ReleaseState(st);
    for (const DcState& s : saved)
        ReleaseState(s);
}

// Origins only shift, they do not scale: with windowOrg.x = 100 and viewportOrg.x = 10, logical
// 120 is device 30. The sum is made in 64 bits and then brought back by Pin.
POINT LogicalToDevice(const Dc* dc, int x, int y) {
    return POINT{Pin((long long)x - dc->st.windowOrg.x + dc->st.viewportOrg.x),
                 Pin((long long)y - dc->st.windowOrg.y + dc->st.viewportOrg.y)};
}

int Complexity(const zqp::Region& r) {
    return r.Empty() ? NULLREGION : r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

// Saved states count as uses too, because RestoreDC can make an object current again that only a
// saved state still names.
bool DcsReference(HANDLE h) {
    for (HDC d : g_dcs) {
        Dc* dc = GetDc(d);
        if (!dc) continue;
        if (StateRefers(dc->st, h)) return true;
        for (const DcState& s : dc->saved)
            if (StateRefers(s, h)) return true;
    }
    return false;
}

// The pointer is borrowed and must not be used after FreeDc has erased the handle.
Dc* GetDc(HDC hdc) {
    return Get<Dc>(hdc);
}

// The answer follows the bitmap selected at the moment, so it can change during the life of a DC.
// Null is accepted, which GetDeviceCaps relies on.
bool IsMonoDc(Dc* dc) {
    if (!dc || !dc->memory) return false;
    Bitmap* b = Get<Bitmap>(dc->st.bitmap);
    return b && b->mono;
}

// Stores a copy, so later changes to the caller's region do not reach the DC. An empty region with
// hasClip set hides everything, whereas hasClip false means no limit.
void ApplyClipRegion(Dc* dc, const zqp::Region* rgn) {
    if (!rgn) {
        dc->st.hasClip = false;
        dc->st.clip.Clear();
        return;
    }
    dc->st.hasClip = true;
    dc->st.clip = *rgn;
}

// `r` is in surface coordinates. Memory DCs report no damage.
void Touch(Canvas& cv, const RECT& r) {
    if (!cv.surface || (cv.dc && cv.dc->memory)) return;
    // Piece by piece: a parent's clip leaves out its children, and so does its damage.
    for (const RECT& c : cv.clip.Rects()) {
        RECT b = zqp::RectIntersect(r, c);
        if (!zqp::RectEmpty(b)) cv.surface->Damage(b);
    }
}

// Builds the Canvas for one drawing call: the surface, the clip in surface coordinates and the
// shift from logical to surface coordinates. Window targets are asked for anew each time, so a
// Canvas should not be kept between calls. On false it may be partly filled and must not be used.
bool Resolve(HDC hdc, Canvas* cv) {
    Dc* dc = GetDc(hdc);
    if (!dc) return false;
    cv->dc = dc;
    if (dc->memory) {
        Bitmap* b = Get<Bitmap>(dc->st.bitmap);
        if (!b || b->surface.width <= 0) return false;
        cv->surface = &b->surface;
        cv->devX = cv->devY = 0;
        cv->clip = zqp::Region(RECT{0, 0, b->surface.width, b->surface.height});
        cv->monoTarget = b->mono;
    } else {
        zqp::DrawTarget t;
        if (!zqp::GetWindowDrawTarget(dc->hwnd, dc->clientOnly, &t) || !t.surface) return false;
        cv->surface = t.surface;
        cv->devX = t.originX;
        cv->devY = t.originY;
        cv->clip = std::move(t.clip);
        // Keeps drawing that follows the clip inside the surface's pixels.
        cv->clip.Intersect(RECT{0, 0, t.surface->width, t.surface->height});
        cv->monoTarget = false;
        if (dc->hasPaintClip) {
            zqp::Region pc = dc->paintClip;
            int ox = t.originX, oy = t.originY;
            // The paint clip is relative to the client area. A DC for the whole window has another
            // origin, so the client origin is asked for separately; if that fails, the DC's own
            // origin is used.
            if (!dc->clientOnly) {
                zqp::DrawTarget client;
                if (zqp::GetWindowDrawTarget(dc->hwnd, true, &client, false)) {
                    ox = client.originX;
                    oy = client.originY;
                }
            }
            pc.Offset(ox, oy);
            cv->clip.Intersect(pc);
        }
    }
    if (dc->st.hasClip) {
        zqp::Region c = dc->st.clip;
        // The DC's clip is kept in device coordinates, so only the device origin is added. Moving
        // the window or viewport origin later does not move a clip already set.
        c.Offset(cv->devX, cv->devY);
        cv->clip.Intersect(c);
    }
    // With devX = 50, viewportOrg.x = 10 and windowOrg.x = 100, dx is -40, so logical 120 lands on
    // surface column 80.
    cv->dx = Pin((long long)cv->devX + dc->st.viewportOrg.x - dc->st.windowOrg.x);
    cv->dy = Pin((long long)cv->devY + dc->st.viewportOrg.y - dc->st.windowOrg.y);
    return true;
}

} // namespace zqg

using namespace zqg;

namespace zqp {

HDC CreateWindowDC(HWND hwnd, bool clientOnly, const Region* paintClip) {
    DrawTarget t;
    // The target only proves that the window can be drawn on; it is not kept, as Resolve fetches a
    // fresh one.
    if (!GetWindowDrawTarget(hwnd, clientOnly, &t, false)) return 0;
    auto dc = std::make_unique<Dc>();
    dc->hwnd = hwnd;
    dc->clientOnly = clientOnly;
    if (paintClip) {
        dc->hasPaintClip = true;
        dc->paintClip = *paintClip;
    }
    return NewDc(std::move(dc));
}

// Ignores memory DCs, which end through DeleteDC.
void DestroyWindowDC(HDC hdc) {
    Dc* dc = GetDc(hdc);
    if (dc && !dc->memory) FreeDc(hdc);
}

} // namespace zqp

HDC CreateCompatibleDC(HDC hdc) {
    // Null is allowed. A given DC is only checked for being live; none of its state is copied.
    if (hdc && !GetDc(hdc)) return 0;
    auto dc = std::make_unique<Dc>();
    dc->memory = true;
    HBITMAP bm = StockBitmap();
    // Selected from the start, so that drawing before any SelectObject has a surface to resolve.
    dc->st.bitmap = bm;
    HDC h = NewDc(std::move(dc));
    return h;
}

BOOL DeleteDC(HDC hdc) {
    Dc* dc = GetDc(hdc);
    if (!dc || !dc->memory) return FALSE; // window DCs go back through ReleaseDC/EndPaint
    FreeDc(hdc);
    return TRUE;
}

HWND WindowFromDC(HDC hdc) {
    Dc* dc = GetDc(hdc);
    return dc && !dc->memory ? dc->hwnd : 0;
}

// The result is the level that RestoreDC takes, counted from 1; 0 means failure.
int SaveDC(HDC hdc) {
    Dc* dc = GetDc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    return (int)dc->saved.size();
}

// Goes back to a saved level and discards it with all levels above it. A negative number counts
// from the newest: with three levels saved, -1 is level 3 and -3 is level 1. Zero or a level that
// does not exist changes nothing.
BOOL RestoreDC(HDC hdc, int savedDC) {
    Dc* dc = GetDc(hdc);
    if (!dc || dc->saved.empty()) return FALSE;
    int level = savedDC < 0 ? (int)dc->saved.size() + 1 + savedDC : savedDC;
    if (level < 1 || level > (int)dc->saved.size()) return FALSE;
    DcState old = dc->st;
    DcState restored = dc->saved[level - 1];
    // Collects only the levels above the restored one, which itself lives on as the current state
    // and must not be released.
    std::vector<DcState> dropped(dc->saved.begin() + level, dc->saved.end());
    dc->saved.resize(level - 1);
    // A bitmap that is not shared can be selected into one DC at a time, so its selectedInto mark
    // must move along with the state. A bitmap whose handle is no longer valid also leaves the
    // current one in place.
    if (restored.bitmap != old.bitmap) {
        Bitmap* nb = Get<Bitmap>(restored.bitmap);
        if (!nb || (!nb->shared && nb->selectedInto && nb->selectedInto != hdc)) {
            restored.bitmap = old.bitmap; // taken by another DC meanwhile: keep the current
        } else {
            if (Bitmap* ob = Get<Bitmap>(old.bitmap)) ob->selectedInto = 0;
            if (!nb->shared) nb->selectedInto = hdc;
        }
    }
    // The restored state must be in place before anything is released: objects that both states
    // name then still count as used, and those only in the old one do not.
    dc->st = restored;
    ReleaseState(old);
    for (const DcState& s : dropped)
        ReleaseState(s);
    return TRUE;
}

// An hdc that is not a live DC is answered like a colour screen instead of failing.
int GetDeviceCaps(HDC hdc, int index) {
    Dc* dc = GetDc(hdc);
    bool mono = IsMonoDc(dc);
    switch (index) {
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZRES:
        return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
        return GetSystemMetrics(SM_CYSCREEN);
    case HORZSIZE:
        // Millimetres at 96 dots an inch: 1920 pixels give 1920 * 254 / 960 = 508.
        return GetSystemMetrics(SM_CXSCREEN) * 254 / 960;
    case VERTSIZE:
        return GetSystemMetrics(SM_CYSCREEN) * 254 / 960;
    case BITSPIXEL:
        return mono ? 1 : 24;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return mono ? 2 : -1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case NUMFONTS:
        return 0;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case RASTERCAPS:
        // RC_PALETTE is left out, in line with the palette size of 0 below.
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- origins
static DWORD Pack(POINT p) {
    // x goes in the low word and y in the high word, each cut to 16 bits: 70000 comes back as
    // 4464. The Ex functions hand back full values.
    return (DWORD)MAKELONG((WORD)p.x, (WORD)p.y);
}

// A result of 0 is either a bad DC or a previous origin of (0, 0); SetViewportOrgEx tells them
// apart.
DWORD SetViewportOrg(HDC hdc, int x, int y) {
    Dc* dc = GetDc(hdc);
    if (!dc) return 0;
    POINT prev = dc->st.viewportOrg;
    dc->st.viewportOrg = POINT{x, y};
    return Pack(prev);
}

DWORD GetViewportOrg(HDC hdc) {
    Dc* dc = GetDc(hdc);
    return dc ? Pack(dc->st.viewportOrg) : 0;
}

DWORD SetWindowOrg(HDC hdc, int x, int y) {
    Dc* dc = GetDc(hdc);
    if (!dc) return 0;
    POINT prev = dc->st.windowOrg;
    dc->st.windowOrg = POINT{x, y};
    return Pack(prev);
}

DWORD GetWindowOrg(HDC hdc) {
    Dc* dc = GetDc(hdc);
    return dc ? Pack(dc->st.windowOrg) : 0;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
    Dc* dc = GetDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.viewportOrg;
    dc->st.viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
    Dc* dc = GetDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.windowOrg;
    dc->st.windowOrg = POINT{x, y};
    return TRUE;
}

// Undoes LogicalToDevice in place: with windowOrg.x = 100 and viewportOrg.x = 10, device 30
// becomes 120. Device coordinates are relative to the DC, so the window's place on its surface
// does not enter. A count of zero or less succeeds and touches nothing.
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    Dc* dc = GetDc(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x = Pin((long long)points[i].x + dc->st.windowOrg.x - dc->st.viewportOrg.x);
        points[i].y = Pin((long long)points[i].y + dc->st.windowOrg.y - dc->st.viewportOrg.y);
    }
    return TRUE;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    Dc* dc = GetDc(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = LogicalToDevice(dc, points[i].x, points[i].y);
    return TRUE;
}

// ---------------------------------------------------------------- colours and modes
#define ZQ_DC_ACCESSOR(Type, SetName, GetName, field, fail)                                        \
    Type SetName(HDC hdc, Type value) {                                                            \
        Dc* dc = GetDc(hdc);                                                                       \
        if (!dc) return fail;                                                                      \
        Type prev = dc->st.field;                                                                  \
        dc->st.field = value;                                                                      \
        return prev;                                                                               \
    }                                                                                              \
    Type GetName(HDC hdc) {                                                                        \
        Dc* dc = GetDc(hdc);                                                                       \
        return dc ? dc->st.field : fail;                                                           \
    }

// Values are stored unchecked. CLR_INVALID marks a bad DC for the colours; for the alignment 0
// does, which is also the valid TA_LEFT with TA_TOP.
ZQ_DC_ACCESSOR(COLORREF, SetTextColor, GetTextColor, textColor, CLR_INVALID)
ZQ_DC_ACCESSOR(COLORREF, SetBkColor, GetBkColor, bkColor, CLR_INVALID)
ZQ_DC_ACCESSOR(UINT, SetTextAlign, GetTextAlign, textAlign, 0)
#undef ZQ_DC_ACCESSOR

int SetBkMode(HDC hdc, int mode) {
    Dc* dc = GetDc(hdc);
    // An unknown mode leaves the old one in force. The 0 returned is no valid mode, so it clearly
    // means failure.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int prev = dc->st.bkMode;
    dc->st.bkMode = mode;
    return prev;
}

int GetBkMode(HDC hdc) {
    Dc* dc = GetDc(hdc);
    return dc ? dc->st.bkMode : 0;
}

int SetROP2(HDC hdc, int rop2) {
    Dc* dc = GetDc(hdc);
    if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    int prev = dc->st.rop2;
    dc->st.rop2 = rop2;
    return prev;
}

int GetROP2(HDC hdc) {
    Dc* dc = GetDc(hdc);
    return dc ? dc->st.rop2 : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
    Dc* dc = GetDc(hdc);
    // Only the three modes from BLACKONWHITE to COLORONCOLOR are accepted; HALFTONE is refused.
    if (!dc || mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    int prev = dc->st.stretchMode;
    dc->st.stretchMode = mode;
    return prev;
}

int GetStretchBltMode(HDC hdc) {
    Dc* dc = GetDc(hdc);
    return dc ? dc->st.stretchMode : 0;
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
    Dc* dc = GetDc(hdc);
    if (!dc) return 0;
    POINT prev = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    return Pack(prev);
}

// ---------------------------------------------------------------- clipping
int SelectClipRgn(HDC hdc, HRGN rgn) {
    Dc* dc = GetDc(hdc);
    if (!dc) return ERROR;
    // No region means no clip of the DC's own; the limits of window, paint clip and surface still
    // apply in Resolve.
    if (!rgn) {
        ApplyClipRegion(dc, nullptr);
        return SIMPLEREGION;
    }
    RegionObj* r = Get<RegionObj>(rgn);
    if (!r) return ERROR;
    // The region is taken as device coordinates, unlike the two rectangle functions below, which
    // convert from logical ones.
    ApplyClipRegion(dc, &r->region);
    return Complexity(dc->st.clip);
}

static RECT DeviceRect(const Dc* dc, int left, int top, int right, int bottom) {
    POINT a = LogicalToDevice(dc, left, top), b = LogicalToDevice(dc, right, bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = GetDc(hdc);
    if (!dc) return ERROR;
    RECT r = DeviceRect(dc, left, top, right, bottom);
    // Without a clip everything is allowed, so the intersection is the rectangle itself. The
    // result describes the DC's own clip, not what is visible of the window.
    if (!dc->st.hasClip) {
        dc->st.hasClip = true;
        dc->st.clip = zqp::Region(r);
    } else {
        dc->st.clip.Intersect(r);
    }
    return Complexity(dc->st.clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = GetDc(hdc);
    if (!dc) return ERROR;
    // There must be an area to cut from, so the missing clip is first written out as a huge
    // rectangle; Resolve later trims it to the target.
    if (!dc->st.hasClip) {
        dc->st.hasClip = true;
        dc->st.clip = zqp::Region(RECT{-kHuge, -kHuge, kHuge, kHuge});
    }
    dc->st.clip.Subtract(DeviceRect(dc, left, top, right, bottom));
    return Complexity(dc->st.clip);
}

// Unlike the functions above, this measures the clip that drawing really gets, from Resolve, and
// turns its bounds back into logical coordinates: a left edge at surface column 50 with dx = -40
// is logical 90. On failure or with nothing visible the rectangle is zeroed.
int GetClipBox(HDC hdc, RECT* rect) {
    Canvas cv;
    if (!rect) return ERROR;
    if (!Resolve(hdc, &cv)) {
        *rect = RECT{0, 0, 0, 0};
        return ERROR;
    }
    RECT b = cv.clip.Bounds();
    if (cv.clip.Empty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    *rect = RECT{b.left - cv.dx, b.top - cv.dy, b.right - cv.dx, b.bottom - cv.dy};
    return Complexity(cv.clip);
}

BOOL PtVisible(HDC hdc, int x, int y) {
    Canvas cv;
    if (!Resolve(hdc, &cv)) return FALSE;
    return cv.clip.Contains(Pin((long long)x + cv.dx), Pin((long long)y + cv.dy)) ? TRUE : FALSE;
}

// One visible part is enough for TRUE; the rectangle need not be visible as a whole.
BOOL RectVisible(HDC hdc, const RECT* rect) {
    Canvas cv;
    if (!rect || !Resolve(hdc, &cv)) return FALSE;
    RECT r = ToSurface(cv, rect->left, rect->top, rect->right, rect->bottom);
    return cv.clip.Intersects(r) ? TRUE : FALSE;
}
