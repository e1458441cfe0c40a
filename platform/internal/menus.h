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
// The keyboard's way in, for WM_SYSCOMMAND SC_KEYMENU: the bar item whose mnemonic is `key`
// (either case), or for key 0 the first item that has a pop-up, tracked as a click on it is,
// its pop-up showing its first item highlighted. False when no item answers to the key.
bool TrackMenuBarKey(HWND hwnd, HMENU menu, char key);

} // namespace zqp
