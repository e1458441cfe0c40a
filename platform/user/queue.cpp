// The posted-message queue of the one task: PostMessage, SendMessage, GetMessage and
// PeekMessage with WM_PAINT and WM_TIMER made on demand, the scripted actions that stand in
// for a user when nothing is left, TranslateMessage and DispatchMessage. When the live
// display is open, every path that peeks or waits also takes its input and shows the screen.
#include "internal/screen.h"
#include "user/wm_state.h"

#include <cctype>

namespace zqu {

namespace {

std::deque<Posted> g_queue;
std::deque<std::function<void()>> g_script;
bool g_quit = false;
int g_quitCode = 0;
DWORD g_now = 100000; // the fake clock starts well away from 0 so that differences show
DWORD g_lastTime = 0;
POINT g_lastPos{0, 0};
constexpr size_t kQueueLimit = 1 << 16;

bool InRange(UINT m, UINT lo, UINT hi) {
    return (lo == 0 && hi == 0) || (m >= lo && m <= hi);
}

void Stamp(MSG* m) {
    m->time = g_now;
    m->pt = CursorPos();
}

// The next message to deliver, or false when the queue, the paints and the timers are empty.
bool TakeMessage(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    if (int signal = zqp::TakeQuitSignal()) {
        g_quit = true;
        g_quitCode = 128 + signal;
    }
    for (auto it = g_queue.begin(); it != g_queue.end();) {
        const MSG& m = it->msg;
        if (m.hwnd && !Find(m.hwnd)) {
            // Posted to a window that has died since. A key that went up still went up.
            if (it->input) NoteKeyMessage(m);
            it = g_queue.erase(it);
            continue;
        }
        if ((!hwnd || m.hwnd == hwnd) && InRange(m.message, lo, hi)) {
            *out = m;
            if (remove) {
                g_queue.erase(it);
                NoteKeyMessage(*out);
            }
            return true;
        }
        ++it;
    }
    if (g_quit) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = (WPARAM)g_quitCode;
        Stamp(out);
        if (remove) g_quit = false;
        return true;
    }
    if (InRange(WM_PAINT, lo, hi)) {
        if (Window* w = NextToPaint(hwnd)) {
            *out = MSG{};
            out->hwnd = w->handle;
            out->message = WM_PAINT;
            Stamp(out);
            return true;
        }
    }
    if (InRange(WM_TIMER, lo, hi) && TakeDueTimer(hwnd, out, remove)) {
        Stamp(out);
        return true;
    }
    return false;
}

void Remember(const MSG& m) {
    g_lastTime = m.time;
    g_lastPos = m.pt;
}

// Characters that a key gives with the current shift, control and caps lock state (US layout).
int CharOfKey(WPARAM vk) {
    bool shift = KeyIsDown(VK_SHIFT);
    bool ctrl = KeyIsDown(VK_CONTROL);
    bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return vk - 'A' + 1;
        return (shift != caps) ? (int)vk : std::tolower((int)vk);
    }
    if (ctrl) return -1;
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : (int)vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    static const struct {
        WPARAM vk;
        char plain, shifted;
    } kPunctuation[] = {
        {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
        {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
        {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
        {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},     {VK_OEM_102, '\\', '|'},
    };
    for (const auto& p : kPunctuation)
        if (p.vk == vk) return shift ? p.shifted : p.plain;
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_ESCAPE:
        return 27;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        return -1;
    }
}

} // namespace

DWORD Clock() {
    return g_now;
}
void SetClock(DWORD now) {
    g_now = now;
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Posted p;
    p.msg = MSG{hwnd, message, wParam, lParam, g_now, CursorPos()};
    p.input = true;
    g_queue.push_back(p);
}

void DropMessagesFor(HWND hwnd) {
    for (auto it = g_queue.begin(); it != g_queue.end();) {
        if (it->msg.hwnd != hwnd) {
            ++it;
            continue;
        }
        if (it->input) NoteKeyMessage(it->msg); // the key state must not stay down for ever
        it = g_queue.erase(it);
    }
}

bool RunNextScriptAction() {
    if (g_script.empty()) return false;
    std::function<void()> action = std::move(g_script.front());
    g_script.pop_front();
    if (action) action();
    return true;
}

void ClearScriptActions() {
    g_script.clear();
}
void AddScriptAction(std::function<void()> action) {
    g_script.push_back(std::move(action));
}

} // namespace zqu

using namespace zqu;

DWORD GetTickCount() {
    return g_now;
}
DWORD GetCurrentTime() {
    return g_now;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !Find(hwnd)) return FALSE;
    if (g_queue.size() >= kQueueLimit) return FALSE;
    Posted p;
    p.msg = MSG{hwnd, message, wParam, lParam, g_now, CursorPos()};
    g_queue.push_back(p);
    return TRUE;
}

BOOL PostAppMessage(HTASK, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessage(0, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    g_quit = true;
    g_quitCode = exitCode;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MSG local;
    MSG* out = msg ? msg : &local;
    for (;;) {
        zqp::LivePoll();
        if (TakeMessage(out, hwnd, filterMin, filterMax, true)) {
            Remember(*out);
            return out->message == WM_QUIT ? FALSE : TRUE;
        }
        // Nothing to deliver: let the script act, or let time pass to the next timer.
        if (RunNextScriptAction()) continue;
        DWORD due = 0;
        bool timer = InRange(WM_TIMER, filterMin, filterMax) && NextTimerDue(hwnd, &due);
        // A live display waits for the user instead (false: there is none, or it closed).
        if (zqp::LiveWait(timer, due)) continue;
        if (timer) {
            if ((LONG)(due - g_now) > 0) g_now = due;
            continue;
        }
        // Headless and idle for good: the session ends as if the user had quit.
        *out = MSG{};
        out->message = WM_QUIT;
        Stamp(out);
        Remember(*out);
        return FALSE;
    }
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    MSG local;
    MSG* out = msg ? msg : &local;
    // Idle loops peek between their steps: this is where the user reaches them.
    zqp::LivePoll();
    if (!TakeMessage(out, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) return FALSE;
    if (removeFlags & PM_REMOVE) Remember(*out);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // The live keyboard says itself what a key typed (its layout, dead keys, the keypad);
    // other keys are read on the US layout.
    std::string chars;
    if (!zqp::LiveKeyChars(*msg, &chars)) {
        int c = CharOfKey(msg->wParam);
        if (c < 0) return FALSE;
        chars.assign(1, (char)c);
    }
    if (chars.empty()) return FALSE;
    // The characters come next, in order, before anything posted after the key.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        Posted p;
        p.msg = *msg;
        p.msg.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
        p.msg.wParam = (WPARAM)(BYTE)*it;
        p.input = true;
        g_queue.push_front(p);
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // A drag of the scroll box, the caption or the frame has the mouse until it ends.
    if (TakeTrackedMouse(*msg)) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a procedure that a timer was set with is called: a WM_TIMER posted with some
        // other lParam must not become a jump to an arbitrary address.
        TIMERPROC proc = (TIMERPROC)msg->lParam;
        if ((msg->hwnd && !Find(msg->hwnd)) || !IsTimerProc(proc)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void WaitMessage() {
    MSG m;
    for (;;) {
        if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) return;
        if (RunNextScriptAction()) continue;
        DWORD due = 0;
        bool timer = NextTimerDue(0, &due);
        if (zqp::LiveWait(timer, due)) continue;
        if (timer) {
            if ((LONG)(due - g_now) > 0) g_now = due;
            continue;
        }
        return;
    }
}

DWORD GetMessageTime() {
    return g_lastTime;
}
DWORD GetMessagePos() {
    return (DWORD)MAKELONG(g_lastPos.x, g_lastPos.y);
}
BOOL InSendMessage() {
    return FALSE;
} // one task: no message ever comes from another

bool zqp::QueueHasWork() {
    return !zqu::g_queue.empty() || zqu::g_quit || zqu::NextToPaint(0);
}
