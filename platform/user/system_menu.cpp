// The system menu of a window: opened by a click on the caption's left box, by Alt+- in a
// document window (an MDI child) and by Alt+Space in a top-level window. It is made afresh
// each time from the window's styles and state, so that what cannot be done is grayed, and
// what is chosen arrives as WM_SYSCOMMAND as a caption button's command does.
#include "user/dlg_internal.h"
#include "user/wm_state.h"

#include <string>

namespace zqu {

void TrackSystemMenu(Window* w, bool keyboard) {
    HWND hwnd = w->handle;
    bool child = (w->style & WS_CHILD) != 0;
    bool document = child && zqd::MdiClientOf(hwnd);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    auto item = [&](UINT id, const char* text, bool enabled) {
        AppendMenu(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), id, text);
    };
    bool sized = w->iconic || w->zoomed;
    item(SC_RESTORE, document ? "&Restore\tCtrl+F5" : "&Restore", sized);
    if ((w->style & WS_MINIMIZEBOX) && child) item(SC_MINIMIZE, "Mi&nimize", !w->iconic);
    if (w->style & WS_MAXIMIZEBOX)
        item(SC_MAXIMIZE, document ? "Ma&ximize\tCtrl+F10" : "Ma&ximize", !w->zoomed);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    item(SC_CLOSE, document ? "&Close\tCtrl+F4" : "&Close\tAlt+F4", true);
    if (document) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        item(SC_NEXTWINDOW, "Nex&t\tCtrl+F6", true);
    }
    // Under the box at the caption's left; a maximized document's caption is out of sight,
    // so its menu opens at the top left of what shows of it.
    RECT sr = ScreenRect(w);
    NcLayout l = NonClientLayout(w, sr.right - sr.left, sr.bottom - sr.top);
    POINT at{sr.left + l.sysBox.left, sr.top + l.sysBox.bottom};
    if (w->zoomed || zqp::RectEmpty(l.sysBox)) at = ClientOrigin(w);
    zqd::PopupOpening how;
    how.selectFirst = keyboard;
    UINT command = zqd::RunPopup(hwnd, menu, at.x, at.y, how).command;
    DestroyMenu(menu);
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (command && IsWindow(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

} // namespace zqu
