// The harness's window-manager side: running the loop until idle, the fake clock, scripted
// actions, injected keyboard and mouse input, and the message-box records.
#include "harness.h"
#include "user/wm_state.h"
#include "user/message_box.h"

using namespace zqu;

namespace {

// Scan codes of the US keyboard for the keys tests press; 0 for the rest.
BYTE ScanCode(WORD vk) {
    static const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const BYTE starts[] = {0x10, 0x1E, 0x2C};
    if (vk >= 'A' && vk <= 'Z')
        for (int r = 0; r < 3; ++r)
            for (int i = 0; rows[r][i]; ++i)
                if (rows[r][i] == vk) return (BYTE)(starts[r] + i);
    if (vk >= '1' && vk <= '9') return (BYTE)(0x02 + vk - '1');
    if (vk == '0') return 0x0B;
    if (vk >= VK_F1 && vk <= VK_F10) return (BYTE)(0x3B + vk - VK_F1);
    switch (vk) {
    case VK_F11:
        return 0x57;
    case VK_F12:
        return 0x58;
    case VK_ESCAPE:
        return 0x01;
    case VK_BACK:
        return 0x0E;
    case VK_TAB:
        return 0x0F;
    case VK_RETURN:
        return 0x1C;
    case VK_CONTROL:
        return 0x1D;
    case VK_SHIFT:
        return 0x2A;
    case VK_MENU:
        return 0x38;
    case VK_SPACE:
        return 0x39;
    case VK_HOME:
        return 0x47;
    case VK_UP:
        return 0x48;
    case VK_PRIOR:
        return 0x49;
    case VK_LEFT:
        return 0x4B;
    case VK_RIGHT:
        return 0x4D;
    case VK_END:
        return 0x4F;
    case VK_DOWN:
        return 0x50;
    case VK_NEXT:
        return 0x51;
    case VK_INSERT:
        return 0x52;
    case VK_DELETE:
        return 0x53;
    default:
        return 0;
    }
}

bool Extended(WORD vk) {
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE ||
           vk == VK_DIVIDE;
}

// Repeat count 1, scan code, extended bit, previous state (bit 30), transition (bit 31).
LPARAM KeyLParam(WORD vk, bool up, bool wasDown) {
    DWORD l = 1u | ((DWORD)ScanCode(vk) << 16);
    if (Extended(vk)) l |= 1u << 24;
    if (wasDown || up) l |= 1u << 30;
    if (up) l |= 1u << 31;
    return (LPARAM)(LONG)l;
}

HWND KeyTarget() {
    if (HWND f = GetFocus()) return f;
    return GetActiveWindow();
}

void PostKey(HWND target, WORD vk, bool up) {
    bool wasDown = GetAsyncKeyState(vk) < 0;
    SetKeyDown(vk, !up);
    // With Alt held and no Ctrl, keys are system keys, as the API reports them; so is F10,
    // the menu bar's key.
    bool sys = (GetAsyncKeyState(VK_MENU) < 0 || vk == VK_MENU || vk == VK_F10) &&
               GetAsyncKeyState(VK_CONTROL) >= 0;
    UINT msg = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
    PostInput(target, msg, vk, KeyLParam(vk, up, wasDown));
}

void PostMouse(HWND hwnd, int x, int y, UINT clientMsg, int ncOffset) {
    Window* w = Find(hwnd);
    if (!w) return;
    POINT screen{x, y};
    ClientToScreen(hwnd, &screen);
    SetCursorPosition(screen);
    HWND capture = GetCapture();
    if (capture && capture != hwnd) {
        POINT p = screen;
        ScreenToClient(capture, &p);
        PostInput(capture, clientMsg, MouseKeyFlags(), MAKELPARAM(p.x, p.y));
        return;
    }
    int cw = w->client.right - w->client.left, ch = w->client.bottom - w->client.top;
    if (!capture && (x < 0 || y < 0 || x >= cw || y >= ch)) {
        // Outside the client area the click lands on the frame, the menu bar or a scroll bar.
        int hit = (int)SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        PostInput(hwnd, clientMsg - WM_MOUSEMOVE + ncOffset, (WPARAM)hit,
                  MAKELPARAM(screen.x, screen.y));
        return;
    }
    PostInput(hwnd, clientMsg, MouseKeyFlags(), MAKELPARAM(x, y));
}

// A click first asks the window whether it activates (WM_MOUSEACTIVATE, which DefWindowProc
// passes up to the parents); true when the click itself is to be delivered.
bool ActivateFor(HWND hwnd, UINT button, int hit) {
    Window* topWindow = TopLevelOf(Find(hwnd));
    if (!topWindow || topWindow->handle == DesktopHandle()) return true;
    // Only the handle is kept: the window may be gone when WM_MOUSEACTIVATE returns.
    HWND top = topWindow->handle;
    LRESULT r = SendMessage(hwnd, WM_MOUSEACTIVATE, top, MAKELPARAM(hit, button));
    if (r == MA_NOACTIVATE) return true;
    if (IsWindow(top) && GetActiveWindow() != top) SetActiveWindow(top);
    return r != MA_ACTIVATEANDEAT && IsWindow(hwnd);
}

int HitAt(HWND hwnd, int x, int y) {
    POINT screen{x, y};
    ClientToScreen(hwnd, &screen);
    return (int)SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

} // namespace

namespace zqh {

int RunUntilIdle(int maxMessages) {
    int n = 0;
    MSG msg;
    while (n < maxMessages && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage((int)msg.wParam); // the quit stays for the loop that owns it
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++n;
    }
    return n;
}

DWORD Now() {
    return Clock();
}
void AdvanceTime(DWORD milliseconds) {
    SetClock(Clock() + milliseconds);
}
void Script(std::function<void()> action) {
    AddScriptAction(std::move(action));
}
void ClearScript() {
    ClearScriptActions();
}

void KeyDown(WORD vk, bool shift, bool ctrl) {
    HWND target = KeyTarget();
    if (!target) return;
    if (shift) PostKey(target, VK_SHIFT, false);
    if (ctrl) PostKey(target, VK_CONTROL, false);
    PostKey(target, vk, false);
    // The modifiers belong to this one key press.
    if (ctrl) PostKey(target, VK_CONTROL, true);
    if (shift) PostKey(target, VK_SHIFT, true);
}

void KeyUp(WORD vk) {
    if (HWND target = KeyTarget()) {
        PostKey(target, vk, true);
        return;
    }
    // Nobody to tell: the key goes up at once, so that no state is left behind.
    SetKeyDown(vk, false);
    NoteKeyMessage(MSG{0, WM_KEYUP, vk, 0, 0, {0, 0}});
}

void TypeChar(char c) {
    HWND target = KeyTarget();
    if (!target) return;
    BYTE b = (BYTE)c;
    WORD vk = (b >= 'a' && b <= 'z') ? (WORD)(b - 32) : (WORD)b;
    PostInput(target, WM_CHAR, b, KeyLParam(vk, false, false));
}

void TypeText(const std::string& text) {
    for (char c : text) {
        if (c == '\n') {
            KeyDown(VK_RETURN);
            KeyUp(VK_RETURN);
        } else {
            TypeChar(c);
        }
    }
}

void MouseMove(HWND hwnd, int clientX, int clientY) {
    PostMouse(hwnd, clientX, clientY, WM_MOUSEMOVE, WM_NCMOUSEMOVE);
}

void MouseDown(HWND hwnd, int clientX, int clientY, bool right) {
    if (!IsWindow(hwnd)) return;
    UINT msg = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    SetButton(right, true);
    if (!GetCapture() && !ActivateFor(hwnd, msg, HitAt(hwnd, clientX, clientY))) return;
    PostMouse(hwnd, clientX, clientY, msg, WM_NCMOUSEMOVE);
}

void MouseUp(HWND hwnd, int clientX, int clientY, bool right) {
    if (!IsWindow(hwnd)) return;
    SetButton(right, false);
    PostMouse(hwnd, clientX, clientY, right ? WM_RBUTTONUP : WM_LBUTTONUP, WM_NCMOUSEMOVE);
}

void DoubleClick(HWND hwnd, int clientX, int clientY, bool right) {
    if (!IsWindow(hwnd)) return;
    Window* w = Find(hwnd);
    int cw = w->client.right - w->client.left, ch = w->client.bottom - w->client.top;
    bool inClient = clientX >= 0 && clientY >= 0 && clientX < cw && clientY < ch;
    // The frame takes double clicks whatever the class; the client area only when the class
    // asks for them, else the second press is a press.
    if (inClient && !(GetClassWord(hwnd, GCW_STYLE) & CS_DBLCLKS)) {
        MouseDown(hwnd, clientX, clientY, right);
        return;
    }
    SetButton(right, true);
    if (inClient) {
        PostMouse(hwnd, clientX, clientY, right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK,
                  WM_NCMOUSEMOVE);
        return;
    }
    POINT screen{clientX, clientY};
    ClientToScreen(hwnd, &screen);
    SetCursorPosition(screen);
    int hit = HitAt(hwnd, clientX, clientY);
    PostInput(hwnd, right ? WM_NCRBUTTONDBLCLK : WM_NCLBUTTONDBLCLK, (WPARAM)hit,
              MAKELPARAM(screen.x, screen.y));
}

bool DropFiles(const std::vector<std::string>& paths, int screenX, int screenY) {
    return PostDrop(paths, POINT{screenX, screenY});
}

void Click(HWND hwnd, int clientX, int clientY) {
    MouseDown(hwnd, clientX, clientY);
    MouseUp(hwnd, clientX, clientY);
}

const std::vector<MessageBoxRecord>& MessageBoxes() {
    return MessageBoxLog();
}
void ClearMessageBoxes() {
    MessageBoxLog().clear();
}
void ScriptMessageBoxAnswer(int answer) {
    MessageBoxAnswers().push_back(answer);
}
void ShowMessageBoxes(bool show) {
    ShowMessageBoxesHeadless() = show;
}

} // namespace zqh
