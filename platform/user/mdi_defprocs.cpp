// The default procedures of an MDI frame and of its document windows, and the keyboard
// interface of the documents (Ctrl+F4 closes, Ctrl+F5 restores, Ctrl+F10 maximizes,
// Ctrl+F6 / Ctrl+Shift+F6 cycle).
#include "user/dlg_internal.h"
#include "user/wm_state.h"

// Defined in mdi_client.cpp beside the client's state.
namespace zqd {
// Where a maximized document lies in its client: caption and border out of sight.
RECT MdiMaximizedRect(HWND client, HWND child);
// A document moved, was sized, shown or hidden: the client's layout is looked at again.
void MdiNoteGeometry(HWND child);
} // namespace zqd

using namespace zqd;

LRESULT DefFrameProc(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool client = hwndMDIClient && IsWindow(hwndMDIClient);
    switch (msg) {
    case WM_COMMAND: {
        if (!client) break;
        // A document chosen from the window menu.
        for (HWND h = GetWindow(hwndMDIClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (GetDlgCtrlID(h) == (int)wParam && LOWORD(lParam) == 0 && MdiClientOf(h)) {
                SendMessage(hwndMDIClient, WM_MDIACTIVATE, (WPARAM)h, 0);
                return 0;
            }
        }
        // System commands of a maximized document arrive through the frame's menu.
        HWND active = MdiActiveChild(hwndMDIClient);
        if (active && wParam >= 0xF000) {
            SendMessage(active, WM_SYSCOMMAND, wParam, lParam);
            return 0;
        }
        return 0;
    }
    case WM_SIZE:
        if (client) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            MoveWindow(hwndMDIClient, 0, 0, rc.right, rc.bottom, TRUE);
        }
        break;
    case WM_SETFOCUS:
        if (client) {
            SetFocus(hwndMDIClient);
            return 0;
        }
        break;
    case WM_NCACTIVATE:
        // The active document's caption shows the frame's activation state.
        if (client) {
            HWND active = MdiActiveChild(hwndMDIClient);
            if (active) SendMessage(active, WM_NCACTIVATE, wParam, 0);
        }
        break;
    case WM_SETTEXT:
        if (client) {
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            // The client takes it as the frame's own title and adds a maximized document's.
            SendMessage(hwndMDIClient, WM_MDISETMENU, TRUE, 0);
            return r;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = MdiClientOf(hwnd);
    if (!client) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CHILDACTIVATE:
    case WM_MOUSEACTIVATE:
        if (MdiActiveChild(client) != hwnd) SendMessage(client, WM_MDIACTIVATE, (WPARAM)hwnd, 0);
        return msg == WM_MOUSEACTIVATE ? MA_ACTIVATE : 0;
    case WM_SETFOCUS:
        if (MdiActiveChild(client) != hwnd) SendMessage(client, WM_MDIACTIVATE, (WPARAM)hwnd, 0);
        break;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_NEXTWINDOW:
            SendMessage(client, WM_MDINEXT, (WPARAM)hwnd, 0);
            return 0;
        case SC_PREVWINDOW:
            SendMessage(client, WM_MDINEXT, (WPARAM)hwnd, 1);
            return 0;
        case SC_MAXIMIZE:
            SendMessage(client, WM_MDIMAXIMIZE, (WPARAM)hwnd, 0);
            return 0;
        case SC_RESTORE:
            SendMessage(client, WM_MDIRESTORE, (WPARAM)hwnd, 0);
            return 0;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        SendMessage(client, WM_MDIDESTROY, (WPARAM)hwnd, 0);
        return 0;
    case WM_GETMINMAXINFO: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        if (auto* mmi = (MINMAXINFO*)lParam) {
            RECT m = MdiMaximizedRect(client, hwnd);
            mmi->ptMaxSize = POINT{m.right - m.left, m.bottom - m.top};
            mmi->ptMaxPosition = POINT{m.left, m.top};
        }
        return r;
    }
    case WM_SETTEXT: {
        const zqu::Window* w = zqu::Find(hwnd);
        const std::string before = w ? w->text : std::string();
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        w = zqu::Find(hwnd);
        // The window menu shows the title; the same title again changes nothing (rebuilding
        // the menu redraws the frame's menu bar and lays the frame out again).
        if (!w || w->text != before) SendMessage(client, WM_MDISETMENU, TRUE, 0);
        return r;
    }
    case WM_SIZE:
        if (wParam == SIZE_MAXIMIZED || wParam == SIZE_RESTORED || wParam == SIZE_MINIMIZED)
            MdiNoteSize(hwnd, wParam);
        else
            MdiNoteGeometry(hwnd);
        break;
    case WM_MOVE:
    case WM_SHOWWINDOW:
        MdiNoteGeometry(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND hwndMDIClient, LPMSG msg) {
    if (!msg || !IsWindow(hwndMDIClient)) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    if (GetKeyState(VK_CONTROL) >= 0) return FALSE;
    HWND active = MdiActiveChild(hwndMDIClient);
    if (!active || !IsWindowEnabled(active)) return FALSE;
    UINT command = 0;
    if (msg->wParam == VK_F4)
        command = SC_CLOSE;
    else if (msg->wParam == VK_F5)
        command = SC_RESTORE; // the way back from a maximized document, whose caption is hidden
    else if (msg->wParam == VK_F10)
        command = SC_MAXIMIZE;
    else if (msg->wParam == VK_F6)
        command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
    if (!command) return FALSE;
    SendMessage(active, WM_SYSCOMMAND, command, 0);
    return TRUE;
}
