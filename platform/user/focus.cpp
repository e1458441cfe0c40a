// Keyboard focus, activation, mouse capture, the key state tables and the cursor.
// The synchronous key state (GetKeyState) follows the key messages as the application takes
// them from the queue; the asynchronous one (GetAsyncKeyState) follows the injected input.
#include "user/wm_state.h"

#include <cstring>

namespace zqu {

namespace {

HWND g_focus = 0;
HWND g_active = 0;
HWND g_capture = 0;
HCURSOR g_cursor = 0;
int g_cursorCount = 0;
POINT g_cursorPos{0, 0};
BYTE g_keys[256];  // synchronous: 0x80 down, 0x01 toggled
BYTE g_async[256]; // asynchronous: 0x80 down
// Alt pressed with no other key or click since: its release opens the menu bar.
bool g_altAlone = false;
bool g_altUpAlone = false; // the last Alt release taken ended such a lone press
// The next Alt release taken was made up for a lost focus (Alt+Tab away), not the user's.
bool g_altReleaseMadeUp = false;

int VkOfMouse(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

void Press(BYTE* table, int vk, bool down) {
    vk &= 0xFF;
    if (down) {
        if (!(table[vk] & 0x80)) table[vk] ^= 0x01;
        table[vk] |= 0x80;
    } else {
        table[vk] &= (BYTE)~0x80;
    }
}

} // namespace

void ForgetWindow(HWND hwnd) {
    if (g_focus == hwnd) g_focus = 0;
    if (g_active == hwnd) g_active = 0;
    if (g_capture == hwnd) g_capture = 0;
}

void NoteKeyMessage(const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Held Alt repeats its key-down: only a first press starts a lone one. Alt with Ctrl
        // comes as WM_KEYDOWN and is not one.
        if (msg.wParam != VK_MENU)
            g_altAlone = false;
        else if (!(msg.lParam & (1L << 30)))
            g_altAlone = msg.message == WM_SYSKEYDOWN;
        Press(g_keys, msg.wParam, true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (msg.wParam == VK_MENU) {
            g_altUpAlone = g_altAlone && !g_altReleaseMadeUp;
            g_altAlone = false;
            g_altReleaseMadeUp = false;
        }
        Press(g_keys, msg.wParam, false);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        g_altAlone = false;
        if (int vk = VkOfMouse(msg.message)) Press(g_keys, vk, true);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        Press(g_keys, VkOfMouse(msg.message), false);
        break;
    default:
        break;
    }
}

void SetKeyDown(int vk, bool down) {
    vk &= 0xFF;
    if (down)
        g_async[vk] |= 0x80;
    else
        g_async[vk] &= (BYTE)~0x80;
}

void MadeUpAltRelease() {
    g_altReleaseMadeUp = true;
}

bool TakeLoneAlt() {
    bool lone = g_altUpAlone;
    g_altUpAlone = false;
    return lone;
}

bool KeyIsDown(int vk) {
    return (g_keys[vk & 0xFF] & 0x80) != 0;
}

POINT CursorPos() {
    return g_cursorPos;
}
void SetCursorPosition(POINT p) {
    g_cursorPos = p;
}

WORD MouseKeyFlags() {
    WORD f = 0;
    if (g_async[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (g_async[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (g_async[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (g_async[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (g_async[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

void SetButton(bool right, bool down) {
    SetKeyDown(right ? VK_RBUTTON : VK_LBUTTON, down);
}

} // namespace zqu

using namespace zqu;

HWND SetFocus(HWND hwnd) {
    if (!hwnd) {
        HWND old = g_focus;
        g_focus = 0;
        if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = Find(hwnd);
    if (!w || w->dying || hwnd == DesktopHandle()) return 0;
    if (g_focus == hwnd) return hwnd;
    Window* top = TopLevelOf(w);
    if (top && g_active != top->handle) {
        SetActiveWindow(top->handle);
        if (!Find(hwnd)) return 0;
    }
    HWND old = g_focus;
    if (old == hwnd) return old;
    g_focus = hwnd;
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // The window may have moved the focus on, or died, while the old one let go.
    if (g_focus == hwnd && Find(hwnd)) SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() {
    return Find(g_focus) ? g_focus : 0;
}

HWND GetActiveWindow() {
    return Find(g_active) ? g_active : 0;
}

HWND SetActiveWindow(HWND hwnd) {
    Window* w = nullptr;
    if (hwnd) {
        w = TopLevelOf(Find(hwnd));
        if (!w || w->dying || w->handle == DesktopHandle()) return 0;
        hwnd = w->handle;
    }
    HWND old = GetActiveWindow();
    if (old == hwnd) return old;
    g_active = hwnd;
    if (old) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old)));
        HWND f = GetFocus();
        if (f && (f == old || IsChild(old, f)) && g_active != old && !hwnd) SetFocus(0);
    }
    if (hwnd && g_active == hwnd && (w = Find(hwnd))) {
        // Activation brings the window to the top of the z-order.
        Window* d = Desktop();
        auto& v = d->children;
        std::erase(v, hwnd);
        v.insert(v.begin(), hwnd);
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(old, IsIconic(hwnd)));
    }
    return old;
}

HWND SetCapture(HWND hwnd) {
    HWND old = GetCapture();
    if (hwnd && !Find(hwnd)) return old;
    g_capture = hwnd;
    return old;
}

void ReleaseCapture() {
    g_capture = 0;
}
HWND GetCapture() {
    return Find(g_capture) ? g_capture : 0;
}

SHORT GetKeyState(int vk) {
    BYTE s = g_keys[vk & 0xFF];
    return (SHORT)(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    return (SHORT)((g_async[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = g_cursor;
    g_cursor = cursor;
    return old;
}

int ShowCursor(BOOL show) {
    return show ? ++g_cursorCount : --g_cursorCount;
}

void GetCursorPos(LPPOINT point) {
    if (point) *point = g_cursorPos;
}

void SetCursorPos(int x, int y) {
    g_cursorPos = POINT{x, y};
}
