// The live display: the screen shown in one resizable SDL window, and the window system's
// events turned into input messages. The message queue polls it from every path that peeks
// or waits, so idle tasks never freeze it, and it sleeps in the window system's wait when
// nothing is due. While it is open, the platform clock follows real time.
#include "display/live.h"
#include "display/sdl_live.h"
#include "harness.h"
#include "internal/screen.h"
#include "user/wm_state.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace zqu;

namespace zqg {
extern const uint16_t kCp1252[256]; // gdi/codepages.cpp
}

namespace {

// Input is taken at least this often while the program is busy (ms)...
constexpr Uint64 kPollEvery = 4;
// ...and the screen shown at most this often while it changes (ms), and while messages wait
// to be handled at least this often (the picture of a burst comes when it has been handled).
constexpr Uint64 kFrameMin = 16;
constexpr Uint64 kFrameBusy = 100;

struct Live {
    int result = -1; // -1: not tried yet
    std::string error;
    bool open = false;
    bool closed = false; // the user closed the window and no top-level window is left
    SDL_Window* window = nullptr;
    int scale = 1;
    Uint64 lastPoll = 0;
    Uint64 lastPresent = 0;
    Uint64 frame = kFrameMin;
    Uint64 lastTicks = 0;
    bool dirty = true;              // the screen may differ from what was last shown
    unsigned long long changes = 0; // zqp::ScreenChanges() when the screen was last composed
    bool pumping = false;           // inside the event pump (a handler may peek again)
    std::string title;
    std::vector<std::string> dropped; // the files of the drop that is arriving
    bool wantPlace = false;           // ZqSetLiveWindowPlacement asked for a place
    SDL_Rect want{};
    bool wantMaximized = false;
    SDL_Rect normal{}; // the window's place when it was last neither maximized nor minimized
} g;

std::string ProgramName() {
    const char* n = program_invocation_short_name;
    return n && *n ? n : "zq";
}

std::string Utf8OfAnsi(const char* text) {
    std::string out;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        uint32_t c = *p < 0x80 ? *p : zqg::kCp1252[*p];
        if (!c) continue;
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The platform clock follows real time while the window is open.
void FollowRealTime() {
    Uint64 now = SDL_GetTicks64();
    SetClock(Clock() + (DWORD)(now - g.lastTicks));
    g.lastTicks = now;
}

// A whole factor for screens of high density: 96 dpi is 1; ZQ_SCALE=n decides instead.
int ScaleFactor() {
    if (const char* s = getenv("ZQ_SCALE")) {
        int n = atoi(s);
        if (n >= 1 && n <= 8) return n;
    }
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0 || !(dpi > 0)) return 1;
    // Rounds 1.75 and more up, so that a 144-dpi screen stays at 1 and 192 dpi gets 2.
    return std::clamp((int)((dpi + 24.0f) / 96.0f), 1, 8);
}

// Maximized top-level windows fill the screen again after it changed size.
void FollowScreenSize(int width, int height) {
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsZoomed(h)) continue;
        int fx = 0, fy = 0;
        if (GetWindowLong(h, GWL_STYLE) & WS_THICKFRAME) {
            fx = GetSystemMetrics(SM_CXFRAME);
            fy = GetSystemMetrics(SM_CYFRAME);
        }
        MoveWindow(h, -fx, -fy, width + 2 * fx, height + 2 * fy, TRUE);
    }
}

void Resized(int pixelsWide, int pixelsHigh) {
    int w = std::max(1, pixelsWide / g.scale), h = std::max(1, pixelsHigh / g.scale);
    RECT screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    if (screen.right - screen.left != w || screen.bottom - screen.top != h) {
        zqp::SetupScreen(w, h);
        FollowScreenSize(w, h);
    }
    zqlive::PresentReset(g.window, g.scale);
    g.dirty = true;
}

// The native window carries the caption of the active top-level window.
void FollowTitle() {
    char text[256] = "";
    if (HWND a = GetActiveWindow()) GetWindowText(a, text, (int)sizeof text);
    // A host that gives UTF-8 text gives its captions in UTF-8 too.
    std::string title = !text[0]       ? ProgramName()
                        : ZqUtf8Text() ? std::string(text)
                                       : Utf8OfAnsi(text);
    if (title == g.title) return;
    g.title = title;
    SDL_SetWindowTitle(g.window, title.c_str());
}

void Show() {
    g.changes = zqp::ScreenChanges();
    g.dirty = false;
    // Nobody sees a minimized window; it is shown whole when it comes back (exposed).
    if (SDL_GetWindowFlags(g.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    FollowTitle();
    // Only a picture that was sent starts a frame: a look that found nothing to show (the
    // input is still in the queue) must not hold back the picture that the input makes.
    if (zqlive::Present()) g.lastPresent = SDL_GetTicks64();
}

// The window under a screen point (or the capture), and the point in its client coordinates.
HWND MouseTarget(int x, int y, POINT* client) {
    POINT p{x / g.scale, y / g.scale};
    SetCursorPosition(p);
    HWND h = GetCapture();
    if (!h) h = WindowFromPoint(p);
    if (!h) return 0;
    ScreenToClient(h, &p);
    *client = p;
    return h;
}

// Closing the native window closes the application's topmost window, as its close box would.
bool CloseTopWindow() {
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (IsWindowVisible(h)) {
            PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
    }
    return false;
}

// The middle button, in the client area only (the frame has nothing for it).
void MiddleButton(const SDL_MouseButtonEvent& e) {
    POINT c;
    HWND h = MouseTarget(e.x, e.y, &c);
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    SetKeyDown(VK_MBUTTON, down);
    if (!h) return;
    RECT r;
    GetClientRect(h, &r);
    if (!GetCapture() && (c.x < 0 || c.y < 0 || c.x >= r.right || c.y >= r.bottom)) return;
    PostInput(h, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, MouseKeyFlags(), MAKELPARAM(c.x, c.y));
}

void Wheel(const SDL_MouseWheelEvent& e) {
    float notches = e.preciseY;
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    int delta = (int)std::lround(notches * WHEEL_DELTA);
    if (!delta) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    POINT p{x / g.scale, y / g.scale};
    HWND h = WindowFromPoint(p);
    if (!h) return;
    delta = std::clamp(delta, -32768, 32767);
    PostInput(h, WM_MOUSEWHEEL, (WPARAM)(SHORT)delta, MAKELPARAM(p.x, p.y));
}

void NoteNormalPlace() {
    Uint32 f = SDL_GetWindowFlags(g.window);
    if (f & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    SDL_GetWindowPosition(g.window, &g.normal.x, &g.normal.y);
    SDL_GetWindowSize(g.window, &g.normal.w, &g.normal.h);
}

// A remembered place is taken when a good part of its top (where the title bar is) lies on
// some screen: at least 100 x 40 pixels of it.
bool PlaceShows(const SDL_Rect& r) {
    SDL_Rect top{r.x, r.y, r.w, std::min(r.h, 40)};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect screen, common;
        if (SDL_GetDisplayBounds(i, &screen) != 0) continue;
        if (SDL_IntersectRect(&top, &screen, &common) && common.w >= 100 && common.h >= 40)
            return true;
    }
    return false;
}

// The files of one drop go together to the window under the pointer, where the window
// system's pointer is (no motion reaches the window during a drag).
void DropArrived() {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(g.window, &wx, &wy);
    zqh::DropFiles(g.dropped, (gx - wx) / g.scale, (gy - wy) / g.scale);
    g.dropped.clear();
}

void Handle(const SDL_Event& e) {
    POINT c;
    switch (e.type) {
    case SDL_QUIT:
        if (!CloseTopWindow()) g.closed = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized(e.window.data1, e.window.data2);
            NoteNormalPlace();
            break;
        case SDL_WINDOWEVENT_MOVED:
            NoteNormalPlace();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            zqlive::PresentReset(g.window, g.scale);
            g.dirty = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            zqlive::ReleaseKeys();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            zqlive::SyncLocks();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        zqlive::HandleKey(e.key);
        break;
    case SDL_TEXTINPUT:
        zqlive::HandleText(e.text);
        break;
    case SDL_MOUSEMOTION:
        if (HWND h = MouseTarget(e.motion.x, e.motion.y, &c)) zqh::MouseMove(h, c.x, c.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button == SDL_BUTTON_MIDDLE) {
            MiddleButton(e.button);
            break;
        }
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
        bool right = e.button.button == SDL_BUTTON_RIGHT;
        if (HWND h = MouseTarget(e.button.x, e.button.y, &c)) {
            if (e.type == SDL_MOUSEBUTTONUP)
                zqh::MouseUp(h, c.x, c.y, right);
            else if (e.button.clicks % 2 == 0 && !GetCapture())
                // The window system's own time and distance make the double click.
                zqh::DoubleClick(h, c.x, c.y, right);
            else
                zqh::MouseDown(h, c.x, c.y, right);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        Wheel(e.wheel);
        break;
    case SDL_DROPBEGIN:
        g.dropped.clear();
        break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        if (e.type == SDL_DROPFILE && e.drop.file) g.dropped.push_back(e.drop.file);
        SDL_free(e.drop.file);
        break;
    case SDL_DROPCOMPLETE:
        DropArrived();
        break;
    default:
        return;
    }
    // Input wants to be seen soon; what it did synchronously (activation) may have drawn.
    g.frame = kFrameMin;
    g.dirty = true;
}

void Pump() {
    if (g.pumping) return;
    g.pumping = true;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e);
    g.pumping = false;
    g.lastPoll = SDL_GetTicks64();
    FollowRealTime();
}

bool IsInvisibleDriver(const char* driver) {
    return !driver || strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0 ||
           strcmp(driver, "evdev") == 0;
}

// The variables that decide where SDL looks for a window system, for the failure message.
std::string Where() {
    const char* x = getenv("DISPLAY");
    const char* w = getenv("WAYLAND_DISPLAY");
    const char* d = getenv("SDL_VIDEODRIVER");
    std::string s = "DISPLAY=";
    s += x && *x ? x : "(unset)";
    s += ", WAYLAND_DISPLAY=";
    s += w && *w ? w : "(unset)";
    if (d && *d) s += std::string(", SDL_VIDEODRIVER=") + d;
    return s;
}

int Fail(int result, const std::string& why) {
    g.result = result;
    g.error = why;
    return result;
}

int Open() {
    const char* mode = getenv("ZQ_DISPLAY");
    if (mode && strcmp(mode, "headless") == 0)
        return Fail(ZQ_LIVE_DISABLED, "ZQ_DISPLAY=headless asks for the headless display");
    // Ctrl+C in the terminal ends the program as usual, rather than becoming a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window system's own shared-memory images, not a GL texture: the screen is a plain
    // picture, and GL would load a driver, start threads and recreate the window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string why = "no window system answered (" + Where() + "): " + SDL_GetError();
        return Fail(ZQ_LIVE_NO_DISPLAY, why);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "x11") == 0) zqlive::KeepLateWakeupsHarmless();
    if (IsInvisibleDriver(driver)) {
        std::string why = std::string("only the invisible \"") + (driver ? driver : "?") +
                          "\" video driver started, no window system (" + Where() + ")";
        SDL_Quit();
        return Fail(ZQ_LIVE_NO_DISPLAY, why);
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(0, &m) == 0) usable = SDL_Rect{0, 0, m.w, m.h};
    }
    if (usable.w <= 0 || usable.h <= 0) usable = SDL_Rect{0, 0, 1280, 1024};
    g.scale = ScaleFactor();
    // Doubled grey edges would show the cursor's inversion as coloured fringes.
    zqp::SetCrispFixedFonts(g.scale >= 2);
    // At most about 90 % of the usable area, a whole number of screen pixels on each side.
    int w = std::max(usable.w * 9 / 10 / g.scale, 1) * g.scale;
    int h = std::max(usable.h * 9 / 10 / g.scale, 1) * g.scale;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (g.wantPlace && PlaceShows(g.want)) {
        x = g.want.x;
        y = g.want.y;
        // Whole screen pixels a side, as the default.
        w = std::max(g.want.w / g.scale, 1) * g.scale;
        h = std::max(g.want.h / g.scale, 1) * g.scale;
        if (g.wantMaximized) flags |= SDL_WINDOW_MAXIMIZED;
    }
    g.title = ProgramName();
    g.window = SDL_CreateWindow(g.title.c_str(), x, y, w, h, flags);
    if (!g.window) {
        std::string why = std::string("the window could not be made: ") + SDL_GetError();
        SDL_Quit();
        return Fail(ZQ_LIVE_FAILED, why);
    }
    SDL_SetWindowMinimumSize(g.window, 160 * g.scale, 120 * g.scale);
    SDL_StartTextInput();
    zqlive::SyncLocks();
    // The window manager may have given another size than asked; the event says which.
    SDL_GetWindowSize(g.window, &w, &h);
    g.open = true;
    g.normal = SDL_Rect{0, 0, w, h};
    SDL_GetWindowPosition(g.window, &g.normal.x, &g.normal.y);
    if (flags & SDL_WINDOW_MAXIMIZED) g.normal = SDL_Rect{x, y, w, h};
    g.lastTicks = g.lastPoll = SDL_GetTicks64();
    Resized(w, h);
    atexit(SDL_Quit);
    g.result = ZQ_LIVE_OPEN;
    return ZQ_LIVE_OPEN;
}

} // namespace

int ZqOpenLiveDisplay(BOOL report) {
    if (g.result >= 0) return g.result;
    int r = Open();
    if (r != ZQ_LIVE_OPEN && report)
        fprintf(stderr, "%s: no live display: %s\n", ProgramName().c_str(), g.error.c_str());
    return r;
}

const char* ZqLiveDisplayError() {
    return g.error.c_str();
}

void ZqSetLiveWindowPlacement(const RECT* rect, BOOL maximized) {
    if (!rect || rect->right - rect->left <= 0 || rect->bottom - rect->top <= 0) {
        g.wantPlace = false;
        return;
    }
    g.wantPlace = true;
    g.want = SDL_Rect{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    g.wantMaximized = maximized != 0;
}

BOOL ZqGetLiveWindowPlacement(RECT* rect, BOOL* maximized) {
    if (!g.open || !g.window) return FALSE;
    if (rect)
        *rect = RECT{g.normal.x, g.normal.y, g.normal.x + g.normal.w, g.normal.y + g.normal.h};
    if (maximized) *maximized = (SDL_GetWindowFlags(g.window) & SDL_WINDOW_MAXIMIZED) != 0;
    return TRUE;
}

BOOL ZqLiveDisplayIsOpen() {
    return g.open && !g.closed;
}

void zqp::LivePoll() {
    if (!g.open || g.closed) return;
    Uint64 now = SDL_GetTicks64();
    // An idle task peeks thousands of times a second, and most of its steps draw nothing.
    if (zqp::ScreenChanges() != g.changes) g.dirty = true;
    if (now - g.lastPoll >= kPollEvery) Pump();
    if (g.dirty && !g.pumping &&
        now - g.lastPresent >= (zqp::QueueHasWork() ? kFrameBusy : g.frame))
        Show();
}

bool zqp::LiveWait(bool hasTimer, DWORD due) {
    if (!g.open || g.closed) return false;
    if (zqp::ScreenChanges() != g.changes) g.dirty = true;
    int timeout = -1;
    if (hasTimer) timeout = std::max(0, (int)(LONG)(due - Clock()));
    // A signal does not wake the window system's wait: look for one a few times a second.
    if (zqp::QuitSignalsWatched()) timeout = timeout < 0 ? 200 : std::min(timeout, 200);
    if (g.dirty) {
        Uint64 since = SDL_GetTicks64() - g.lastPresent;
        if (since >= g.frame) {
            Show();
        } else {
            // Shown very recently: the rest comes when the frame is over.
            int rest = (int)(g.frame - since);
            timeout = timeout < 0 ? rest : std::min(timeout, rest);
        }
    }
    SDL_Event e;
    // A handler that the pump called may wait too (a message box on activation): the wait
    // nests, as modal loops do, and the outer pump goes on with what is left afterwards.
    bool outer = g.pumping;
    g.pumping = true;
    int got = timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
    if (got) {
        Handle(e);
        while (SDL_PollEvent(&e))
            Handle(e);
    }
    g.pumping = outer;
    g.lastPoll = SDL_GetTicks64();
    FollowRealTime();
    return !g.closed;
}
