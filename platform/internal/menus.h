#pragma once
// Internal bridge between the window manager (non-client area) and the menu data.
#include "types.h"

namespace zqp {

// dialogs/menus side: height of the menu bar strip of `menu` for a window `width` pixels wide
// (0 for no menu), and painting it into a window DC at `bar` (window coordinates).
int MenuBarHeight(HMENU menu, int width);
void PaintMenuBar(HMENU menu, HDC windowDC, const RECT& bar);
// A click at x within the bar: the command or popup chosen (0 for none). The window manager
// calls it for WM_NCLBUTTONDOWN on HTMENU; the menu side sends WM_INITMENU/WM_INITMENUPOPUP/
// WM_MENUSELECT/WM_COMMAND to hwnd as the API does.
void TrackMenuBar(HWND hwnd, HMENU menu, int x);

} // namespace zqp
