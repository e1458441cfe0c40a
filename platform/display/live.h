#pragma once
// The live display: the platform's screen shown in a desktop window, with the user's keyboard
// and mouse as input. A program asks for it once at start and, when it cannot be had, goes on
// with the headless screen (batch output) or ends, as it chooses.
//
// Implemented:
//   [X] one native window showing the whole screen, at most ~90 % of the usable desktop at
//       start, resizable (the screen and maximized top-level windows follow), titled with the
//       active top-level window's caption, scaled by a whole factor on high-DPI screens
//       (ZQ_SCALE=n overrides the factor)
//   [X] polled from GetMessage, PeekMessage and WaitMessage, so idle tasks never freeze it;
//       presents only changed rectangles, at most about every 16 ms; sleeps when idle
//   [X] keys with the real API's lParam (scan code, extended, Alt in bit 29, previous state),
//       characters from the window system's text input (layouts, dead keys), keypad with and
//       without Num Lock, the wheel as WM_MOUSEWHEEL to the window under the mouse
//   [X] double clicks (the window system's timing) for classes with CS_DBLCLKS, and on the
//       frame of any window; the middle button in client areas
//   [X] files dropped from other programs (the window system's drag and drop) as WM_DROPFILES
//       to the window under the pointer that accepts them
//   [X] the native window's place, size and maximized state, set before it opens and read
//   [X] at whole scales above 1, fixed-pitch text without grey edges (no fringes where the
//       cursor inverts it)
//   [ ] horizontal wheel; one native window per top-level window (one shows the screen)
#include "types.h"

// Results of ZqOpenLiveDisplay. Everything but ZQ_LIVE_OPEN means "no live display".
enum ZqLiveResult : int {
    ZQ_LIVE_OPEN = 0,       // the window is showing the screen
    ZQ_LIVE_NOT_BUILT = 1,  // the platform was built without a live backend
    ZQ_LIVE_DISABLED = 2,   // ZQ_DISPLAY=headless asked for none
    ZQ_LIVE_NO_DISPLAY = 3, // no window system answered (or only an invisible offscreen one)
    ZQ_LIVE_FAILED = 4,     // the window system answered, but the window could not be made
};

// Opens the live display and sizes the screen to its window. Only the first call does work;
// later ones return the same result. On failure, when `report` is TRUE, one line saying why
// goes to stderr ("<program>: no live display: <reason>"). Call it before creating windows:
// windows made earlier keep their places on the resized screen.
int ZqOpenLiveDisplay(BOOL report = TRUE);
// Why the last ZqOpenLiveDisplay failed ("" when it succeeded or was never called).
const char* ZqLiveDisplayError();
// Where the native window is to open, in the desktop's pixels, and whether maximized: call
// it before ZqOpenLiveDisplay. A place that shows too little of itself on every screen is
// ignored, and the window opens where it would without it.
void ZqSetLiveWindowPlacement(const RECT* rect, BOOL maximized);
// Where the native window is, in the desktop's pixels: its rectangle when not maximized
// (the last one it had, while it is) and whether it is maximized. FALSE when it is not open.
BOOL ZqGetLiveWindowPlacement(RECT* rect, BOOL* maximized);
// TRUE while the live display is open (it closes when its window's last top-level window
// has gone after the user closed the native window).
BOOL ZqLiveDisplayIsOpen();
