// The recording window class and the fixture's bookkeeping.
#include "user_recorder.h"

namespace zqtest {

// Ties one window class to whichever fixture is running, so that a test can read and take over the
// messages its windows get. SetUp stores the fixture in the static pointer, registers the class if
// needed and empties the queue and the record. RecorderProc then appends each message, offers it
// to the hook and otherwise hands it to DefWindowProc. Windows made through the helpers are
// destroyed in TearDown before the pointer is cleared.
RecorderTest* RecorderTest::current = nullptr;

static LRESULT RecorderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    RecorderTest* t = RecorderTest::current;
    if (t) {
        // Stored before the hook runs, so messages sent from inside the hook follow the one that
        // caused them.
        t->events.push_back(Event{hwnd, msg, wp, lp});
        LRESULT r = 0;
        if (t->hook && t->hook(hwnd, msg, wp, lp, &r)) return r;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

void RecorderTest::SetUp() {
    current = this;
    WNDCLASS wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.cbWndExtra = kExtra;
    // Win32 takes a system colour index plus one as a brush, which keeps index 0 apart from a null
    // brush.
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = kClass;
    WNDCLASS have;
    // The class outlives each test, and registering the same name twice would fail.
    if (!GetClassInfo(0, kClass, &have)) {
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    zqh::RunUntilIdle();
    // Modifiers that an earlier test left down would change the characters keys give.
    for (WORD vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
        zqh::KeyUp(vk);
    zqh::RunUntilIdle();
    zqh::ClearScript();
    zqh::ClearMessageBoxes();
    // Emptied last, because the runs above may record messages.
    events.clear();
}

void RecorderTest::TearDown() {
    // Destroying a parent also destroys its children, so handles later in the list may already be
    // dead.
    for (HWND h : made)
        if (IsWindow(h)) DestroyWindow(h);
    hook = nullptr;
    zqh::RunUntilIdle();
    MSG m;
    // Drops what is left over; WM_QUIT ends the loop too.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
    }
    zqh::ClearScript();
    current = nullptr;
}

HWND RecorderTest::Top(int w, int h, DWORD style, void* param) {
    HWND hwnd = CreateWindow(kClass, "top", style, 10, 20, w, h, 0, 0, 0, param);
    if (hwnd) made.push_back(hwnd);
    return hwnd;
}

HWND RecorderTest::Child(HWND parent, int id, int x, int y, int w, int h, DWORD style) {
    HWND hwnd =
        CreateWindow(kClass, "child", WS_CHILD | style, x, y, w, h, parent, (HMENU)id, 0, nullptr);
    if (hwnd) made.push_back(hwnd);
    return hwnd;
}

std::vector<Event> RecorderTest::Of(UINT message, HWND hwnd) const {
    std::vector<Event> out;
    // A handle of 0 matches every window.
    for (const Event& e : events)
        if (e.message == message && (!hwnd || e.hwnd == hwnd)) out.push_back(e);
    return out;
}

std::vector<UINT> RecorderTest::Messages(HWND hwnd) const {
    std::vector<UINT> out;
    for (const Event& e : events)
        if (!hwnd || e.hwnd == hwnd) out.push_back(e.message);
    return out;
}

std::string Name(UINT m) {
    switch (m) {
    case WM_CREATE:
        return "WM_CREATE";
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_MOVE:
        return "WM_MOVE";
    case WM_SIZE:
        return "WM_SIZE";
    case WM_ACTIVATE:
        return "WM_ACTIVATE";
    case WM_SETFOCUS:
        return "WM_SETFOCUS";
    case WM_KILLFOCUS:
        return "WM_KILLFOCUS";
    case WM_PAINT:
        return "WM_PAINT";
    case WM_ERASEBKGND:
        return "WM_ERASEBKGND";
    case WM_SHOWWINDOW:
        return "WM_SHOWWINDOW";
    case WM_GETMINMAXINFO:
        return "WM_GETMINMAXINFO";
    case WM_NCCREATE:
        return "WM_NCCREATE";
    case WM_NCDESTROY:
        return "WM_NCDESTROY";
    case WM_NCCALCSIZE:
        return "WM_NCCALCSIZE";
    case WM_NCACTIVATE:
        return "WM_NCACTIVATE";
    case WM_TIMER:
        return "WM_TIMER";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    default:
        return "0x" + std::to_string(m);
    }
}

} // namespace zqtest
