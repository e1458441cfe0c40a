#pragma once
// user: the window manager of the platform: classes, the window tree, the message queue,
// painting and update regions, scroll bars, focus and keyboard, timers and message boxes.
//
// Implemented:
//  [X] classes (global classes, hInstance 0, are found whatever instance CreateWindow gets)
//  [X] windows: creation order WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
//      WM_SIZE, WM_MOVE; destruction children first (see DestroyWindow below)
//  [X] extra bytes: raw bytes of the class's cbWndExtra; pointer slots via Get/SetWindowLongPtr
//  [X] posted queue, SendMessage (direct and re-entrant), WM_PAINT from update regions, timers
//  [X] painting: update regions as rect lists, BeginPaint/EndPaint, ScrollWindow(Ex)
//  [X] non-client area: border, caption, menu bar strip, scroll bars (drawn through gdi)
//  [X] focus, capture, key state, headless cursor position, message boxes on the headless display
// Deviations:
//  - Time is a fake clock (GetTickCount): it moves only by zqh::AdvanceTime and when
//    GetMessage waits for a due timer. With nothing left to deliver, GetMessage runs the next
//    scripted harness action, or answers WM_QUIT instead of blocking. Once the live display is
//    open (display/live.h) it waits for the user in a live window instead, and time is real.
//  - GetSystemMenu returns 0: there is no system menu.
//  - Windows are never minimized to icons; SW_MINIMIZE hides nothing and only marks IsIconic.
//  - Every window keeps its own picture, so invalidating a parent leaves its children alone
//    (RedrawWindow with RDW_ALLCHILDREN reaches them); a child that moves or hides in a
//    WS_CLIPCHILDREN parent invalidates what it uncovers there.
//  - A pointer slot in the extra bytes needs only 4 bytes of cbWndExtra (the rest is padding),
//    so classes that reserve 4 bytes for an object pointer keep working on 64 bits.
//  - Window sizes are clamped to 8192 pixels and coordinates to +-32767.
//  - A WM_TIMER whose lParam is not the procedure of a live timer is not called through.
//  - Mouse clicks activate at once, when the harness injects them, after WM_MOUSEACTIVATE.

#include "types.h"

typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
typedef intptr_t LONG_PTR;

// ---------------------------------------------------------------- classes
// Returns the class atom (nonzero) or 0 when the name is taken in that module or invalid.
WORD RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* out);
int GetClassName(HWND hwnd, LPSTR buffer, int maxCount);
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);
LONG GetClassLong(HWND hwnd, int index);
LONG SetClassLong(HWND hwnd, int index, LONG value);

// ---------------------------------------------------------------- windows
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE hInstance, void* param);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                    void* param);
// Hides the window, sends WM_DESTROY to it and then to its descendants (parent before
// children, so a procedure that deletes its object in WM_DESTROY has seen its children still
// alive), then WM_NCDESTROY to the descendants (deepest first) and last to the window itself.
// Afterwards every handle of the subtree is invalid and messages to it are dropped.
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmdShow); // previous visibility
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable); // TRUE when it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
void GetClientRect(HWND hwnd, LPRECT rect);
void GetWindowRect(HWND hwnd, LPRECT rect); // screen coordinates
void ScreenToClient(HWND hwnd, LPPOINT point);
void ClientToScreen(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation); // GW_CHILD, GW_HWNDNEXT, ... in creation order
HWND GetNextWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd); // first child (top of z-order); hwnd 0 = the desktop
HWND GetDesktopWindow();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND FindWindow(LPCSTR className, LPCSTR title);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// Extra bytes (index >= 0: byte offset into the class's cbWndExtra) and the GWL_/GWW_ slots.
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);

void SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount); // copies at most maxCount-1 + NUL
int GetWindowTextLength(HWND hwnd);

// ---------------------------------------------------------------- child controls by id
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount);

// ---------------------------------------------------------------- messages
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam); // 0 when dead
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// From now on SIGTERM, SIGINT and SIGHUP each post a quit (exit code 128 + the signal) that
// every message loop sees, as if the user had quit; a second one ends the process at once.
void ZqQuitOnSignals();
// The signal that asked for the quit, 0 when none did.
int ZqQuitSignal();
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax); // 0 on WM_QUIT
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos(); // screen x low word, y high word
BOOL InSendMessage();

// ---------------------------------------------------------------- timers
UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc); // 0 on failure
BOOL KillTimer(HWND hwnd, UINT id);

// ---------------------------------------------------------------- painting
void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase); // rect 0 = whole client area
void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);   // region 0 = whole client area
void ValidateRect(HWND hwnd, LPCRECT rect);
void ValidateRgn(HWND hwnd, HRGN region);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
void UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, LPCRECT update, HRGN updateRegion, UINT flags);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
void EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd);       // client DC; hwnd 0 = the screen (desktop)
HDC GetWindowDC(HWND hwnd); // whole window, non-client area included
int ReleaseDC(HWND hwnd, HDC hdc);
void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip);
int ScrollWindowEx(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip, HRGN updateRegion,
                   LPRECT updateRect, UINT flags);
BOOL LockWindowUpdate(HWND hwnd);

// ---------------------------------------------------------------- scroll bars (SB_HORZ, SB_VERT)
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw); // previous position
int GetScrollPos(HWND hwnd, int bar);
// The whole position of a box being dragged (SB_THUMBTRACK and SB_THUMBPOSITION carry only
// its low 16 bits, as the API's messages do); the bar's position when none is.
int ZqGetScrollTrackPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);

// ---------------------------------------------------------------- menus of a window
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
void DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ---------------------------------------------------------------- focus, capture, keyboard, mouse
HWND SetFocus(HWND hwnd); // previous focus; 0 for a bad window
HWND GetFocus();
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
SHORT GetKeyState(int vk);      // high bit: down; low bit: toggled
SHORT GetAsyncKeyState(int vk); // high bit: down
HCURSOR SetCursor(HCURSOR cursor);
int ShowCursor(BOOL show);
void GetCursorPos(LPPOINT point);
void SetCursorPos(int x, int y);

// ---------------------------------------------------------------- dropped files (the shell's)
// A window that accepts files gets WM_DROPFILES (wParam: the drop) when files are dropped on
// it or on a child of its that does not accept them itself.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFF: the number of files; a null buffer: the length of file `index`; else its
// path, cut to size - 1 characters and ended with a NUL, and the characters copied.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
BOOL DragQueryPoint(HDROP drop, LPPOINT point); // client coordinates; TRUE inside the client
void DragFinish(HDROP drop);                    // frees the drop

// ---------------------------------------------------------------- text as typed
// Ours: whether typed text and the edit controls' text are UTF-8 (as the user typed it, any
// character) rather than Windows-1252 (the API's ANSI, characters outside it as '?'). Off by
// default; a host that wants Unicode turns it on before it makes its windows. Returns the
// previous setting.
BOOL ZqUseUtf8Text(BOOL on);
BOOL ZqUtf8Text();

// ---------------------------------------------------------------- system
int GetSystemMetrics(int index);
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
void MessageBeep(UINT type);
BOOL ExitWindows(DWORD reserved, UINT returnCode);
