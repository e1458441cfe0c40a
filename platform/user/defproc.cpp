// DefWindowProc, the default processing every window procedure falls back on, and
// CallWindowProc for subclassed procedures.
#include "user/wm_state.h"

#include "gdi/gdi.h"
#include "internal/menus.h"
#include "user/dlg_internal.h"

#include <algorithm>
#include <cstring>

// The menu side may be absent from a build of the platform; then the keyboard opens no menu.
namespace zqp {
__attribute__((weak)) bool TrackMenuBarKey(HWND hwnd, HMENU menu, char key);
} // namespace zqp

using namespace zqu;

namespace {

LRESULT EraseBackground(Window* w, HDC hdc) {
    HBRUSH brush = w->cls ? w->cls->background : 0;
    if (!brush || !hdc) return 0;
    RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    // A class brush of COLOR_x + 1 names a system colour, as the API allows.
    if (brush <= COLOR_BTNHIGHLIGHT + 1) brush = GetSysColorBrush(brush - 1);
    FillRect(hdc, &r, brush);
    return 1;
}

// The menu bar from the keyboard: key is the mnemonic typed with Alt, or 0 for F10 or a lone
// Alt. A child hands it to its top-level window, whose bar it is.
void KeyMenu(Window* w, char key) {
    // Alt+- is the system menu of the document window the keys are in; Alt+Space that of the
    // top-level window.
    if (key == '-') {
        for (Window* d = w; d && (d->style & WS_CHILD); d = Find(d->parent)) {
            if (zqd::MdiClientOf(d->handle) && (d->style & WS_SYSMENU)) {
                TrackSystemMenu(d, true);
                return;
            }
        }
    }
    if (key == ' ') {
        Window* top = TopLevelOf(w);
        if (top && (top->style & WS_SYSMENU) && (top->style & WS_CAPTION) == WS_CAPTION)
            TrackSystemMenu(top, true);
        return;
    }
    if (w->style & WS_CHILD) {
        if (Window* top = TopLevelOf(w))
            SendMessage(top->handle, WM_SYSCOMMAND, SC_KEYMENU, (BYTE)key);
        return;
    }
    bool opened = w->menu && zqp::TrackMenuBarKey && zqp::TrackMenuBarKey(w->handle, w->menu, key);
    if (!opened && key) MessageBeep(0);
}

LRESULT SysCommand(Window* w, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = w->handle;
    switch (wParam & 0xFFF0) {
    case SC_KEYMENU:
        KeyMenu(w, (char)(BYTE)lParam);
        break;
    case SC_MOUSEMENU:
        TrackSystemMenu(w, false);
        break;
    case SC_CLOSE:
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCCALCSIZE: {
        RECT* r = wParam ? &((NCCALCSIZE_PARAMS*)lParam)->rgrc[0] : (RECT*)lParam;
        if (r) *r = NonClientClient(w, *r);
        return 0;
    }
    case WM_NCHITTEST:
        return HitTest(w, POINT{(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)});
    case WM_NCPAINT:
        PaintNonClient(w);
        return 0;
    case WM_NCACTIVATE:
        PaintNonClient(w);
        return TRUE;
    case WM_NCLBUTTONDOWN:
        NonClientClick(w, (SHORT)wParam, POINT{(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)});
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // On the caption: maximize, or back from maximized or minimized; on the system box:
        // close.
        if (wParam == HTCAPTION && (w->iconic || w->zoomed))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
        else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
        else if (wParam == HTSYSMENU)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam != HTCAPTION)
            // Anywhere else a double click is two clicks.
            NonClientClick(w, (SHORT)wParam, POINT{(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)});
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return EraseBackground(w, (HDC)wParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT:
        w->text = TextOf((LPCSTR)lParam);
        PaintNonClient(w);
        return TRUE;
    case WM_GETTEXT: {
        char* buf = (char*)lParam;
        if (!buf || wParam < 1) return 0;
        size_t n = std::min(w->text.size(), (size_t)wParam - 1);
        memcpy(buf, w->text.data(), n);
        buf[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)w->text.size();
    case WM_SYSCOMMAND:
        return SysCommand(w, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam)) SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->style & WS_CHILD) {
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && w->cls && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLOR: {
        HDC hdc = (HDC)wParam;
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    case WM_SYSCHAR:
        KeyMenu(w, (char)(BYTE)wParam);
        return 0;
    case WM_SYSKEYUP:
        if (wParam == VK_MENU && TakeLoneAlt()) KeyMenu(w, 0);
        return 0;
    case WM_SYSKEYDOWN:
        // F10 opens the bar at its first press, not again as it repeats; Shift+F10 is not it.
        if (wParam == VK_F10 && !(lParam & (1L << 30)) && GetKeyState(VK_SHIFT) >= 0) {
            KeyMenu(w, 0);
            return 0;
        }
        if (wParam != VK_F4) return 0;
        if (!(w->style & WS_CHILD)) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (Window* top = TopLevelOf(w)) {
            // Alt+F4 in a control closes its top-level window; posted, so that the control is
            // not destroyed inside its own key message.
            PostMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_MOUSEWHEEL:
        // A child that does not scroll lets its parent try.
        if ((w->style & WS_CHILD) && w->parent)
            return SendMessage(w->parent, message, wParam, lParam);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return -1;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, message, wParam, lParam);
}
