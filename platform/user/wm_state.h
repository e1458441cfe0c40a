#pragma once
// The window manager's internal state, shared by the files of platform/user/: classes, the
// window table and tree, the posted queue and the fake clock. Nothing outside user/ includes it.

#include "internal/region.h"
#include "internal/screen.h"
#include "internal/surface.h"
#include "user/user.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zqh {
struct MessageBoxRecord;
}

namespace zqu {

struct WindowClass {
    WORD atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = 0; // 0 for a global class
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menuName; // "" when none; "#123" for an integer resource
    LPCSTR menuNameArg = nullptr;
    std::vector<uint8_t> classExtra;
    int windows = 0; // live windows of the class; a class in use cannot be unregistered
};

struct ScrollBarState {
    int min = 0;
    int max = 0;
    int pos = 0;
    UINT disabled = 0;     // ESB_ flags
    bool tracking = false; // the box is being dragged: it is drawn at trackPos
    int trackPos = 0;
};

struct Window {
    HWND handle = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HINSTANCE instance = 0;
    HWND parent = 0;            // the desktop for top-level windows; 0 for the desktop itself
    HWND owner = 0;             // top-level windows only
    std::vector<HWND> children; // z-order, top first; children are appended (creation order)
    RECT rect{};                // in the parent's client coordinates (screen for top-level windows)
    RECT client{};              // client area relative to the window's top-left corner
    RECT restoreRect{};         // where a maximized window goes back to
    HMENU menu = 0;             // menu of a top-level window, or the control id of a child
    WORD id = 0;
    std::string text;
    std::vector<uint8_t> extra; // cbWndExtra bytes plus room for a pointer at the last offset
    LONG_PTR userData = 0;
    zqp::Region update; // client coordinates
    bool erase = false;
    bool internalPaint = false;
    bool iconic = false;
    bool zoomed = false;
    bool dying = false;     // inside DestroyWindow
    bool created = false;   // WM_CREATE has returned
    ScrollBarState bars[2]; // SB_HORZ, SB_VERT
    zqp::Surface surface;
};

// ---- tables
Window* Find(HWND hwnd); // null for 0, unknown and destroyed handles
Window* Desktop();
HWND DesktopHandle();
WindowClass* FindClass(LPCSTR name, HINSTANCE instance); // module class first, then global
std::vector<Window*> AllWindows(); // every live window, parents before children
HWND CreateDesktop(int width, int height);

// A window text from the caller: integer resources (an icon static's "#id") become "#<id>".
std::string TextOf(LPCSTR text);

// ---- geometry
// Coordinates and sizes are clamped to what a window can have, so that bad input can neither
// overflow the arithmetic nor ask for a surface that cannot be allocated.
constexpr int kMaxCoord = 32767;
constexpr int kMaxSize = 8192;
RECT ClampWindowRect(int x, int y, int width, int height);
RECT ScreenRect(const Window* w);        // window rectangle in screen coordinates
POINT ClientOrigin(const Window* w);     // client top-left in screen coordinates
bool IsVisibleOnScreen(const Window* w); // it and all its ancestors visible
void RecalcClient(Window* w);            // WM_NCCALCSIZE, then resize the surface
// What w's rectangle shows on screen changes other than by drawing (it moves, is sized,
// shown, hidden, destroyed or restacked): the live display composes that area again.
void NoteWindowArea(const Window* w);
// Moves and sizes to `rect` (parent client coordinates) with WM_SIZE/WM_MOVE as they apply.
void Reposition(Window* w, RECT rect, bool redraw, bool frameChanged, WPARAM sizeType);
// Invalidates what a visible child uncovers in its parent when it moves away from oldRect.
void ExposeParent(Window* w, const RECT& oldRect, const RECT* newRect);
Window* TopLevelOf(Window* w);

// ---- non-client area
// The parts of a window `width` x `height`, in window coordinates; empty rectangles for the
// parts it does not have.
struct NcLayout {
    int border = 0;
    RECT caption{}, menu{}, vscroll{}, hscroll{}, client{};
    RECT sysBox{}, minBox{}, maxBox{}, closeBox{}; // the caption's buttons
};
NcLayout NonClientLayout(const Window* w, int width, int height);
RECT NonClientClient(const Window* w, const RECT& windowRect); // the client part of it
// A scroll bar's box within the bar `barRect` (window coordinates), at the position it is
// drawn at (the dragged one while it is dragged).
RECT ThumbRect(const Window* w, int bar, const RECT& barRect);
int ScrollArrowSize();
int ScrollTrackLength(int barLength); // pixels the box's top can travel
// The position for a box whose start lies `offset` pixels into a track of `track` pixels.
int ThumbPositionAt(const ScrollBarState& s, int offset, int track);
SIZE IconSize(); // a minimized document window
// The part of scroll bar `bar` under a screen point: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP,
// SB_PAGEDOWN, or one of these.
constexpr int kOnTheBox = -1, kOffTheBar = -2;
int ScrollPartAt(Window* w, int bar, POINT screen);
void PaintNonClient(Window* w);
void PaintScrollBarOnly(Window* w, int bar); // SB_HORZ or SB_VERT, when the window shows it
int HitTest(Window* w, POINT screenPoint);
void NonClientClick(Window* w, int hit, POINT screenPoint);

// ---- dragging in the non-client area (nc_track.cpp): the scroll box, the caption (moves
// the window), the sizing frame and the caption buttons. A drag holds the capture; the mouse
// messages it takes never reach the window procedure, and nothing blocks meanwhile.
void BeginThumbTrack(Window* w, int bar, int grab); // grab: pixels from the box's start
void BeginFrameTrack(Window* w, int hit, POINT screen);
// An arrow or a page part pressed (its code sent once): repeats while held over that part.
void BeginScrollRepeat(Window* w, int bar, int code);
bool TakeTrackedMouse(const MSG& msg); // true when a drag took the message
int PressedCaptionButton(HWND hwnd);   // HT code of the button held down, or 0
// The window's system menu (system_menu.cpp); keyboard: opened by a key, first item lit.
void TrackSystemMenu(Window* w, bool keyboard);

// ---- dropped files (drop_files.cpp): WM_DROPFILES posted to the window that takes them at
// `screen`; false when none does.
bool PostDrop(const std::vector<std::string>& files, POINT screen);

// ---- painting
void Invalidate(Window* w, const RECT* clientRect, bool erase);
void Validate(Window* w, const RECT* clientRect);
Window* NextToPaint(HWND filter);

// ---- queue and time
struct Posted {
    MSG msg;
    bool input = false;
};
DWORD Clock();
void SetClock(DWORD now);
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void DropMessagesFor(HWND hwnd);
bool RunNextScriptAction();
void ClearScriptActions();
void AddScriptAction(std::function<void()> action);

// ---- timers
bool TakeDueTimer(HWND filter, MSG* out, bool remove);
bool NextTimerDue(HWND filter, DWORD* due);
void KillTimersOf(HWND hwnd);
bool IsTimerProc(TIMERPROC proc);

// ---- focus and keyboard
void ForgetWindow(HWND hwnd);        // focus, capture and activation leave a dying window
void NoteKeyMessage(const MSG& msg); // key state follows the messages as they are taken
void SetKeyDown(int vk, bool down);
bool KeyIsDown(int vk);
// Whether the Alt release last taken from the queue ended a press with no other key or click
// in it; asked once, by the window that gets that release.
bool TakeLoneAlt();
// The next Alt release is one the display makes up because the window lost the keyboard
// (Alt+Tab to another program): it ends no lone press.
void MadeUpAltRelease();
POINT CursorPos();
void SetCursorPosition(POINT p);
WORD MouseKeyFlags();
void SetButton(bool right, bool down);

// ---- message boxes (records and scripted answers, read by the harness)
std::vector<zqh::MessageBoxRecord>& MessageBoxLog();
std::deque<int>& MessageBoxAnswers();
int FirstButton(UINT style);

} // namespace zqu
