// The recording owner window and dialog procedure shared by the dialog-side tests.
#include "dlg_fixture.h"

namespace zqdlg {

// Routes messages from plain window and dialog procedures into the running test object, and builds
// and removes the windows that tests use. The procedures have no test pointer of their own, so
// SetUp publishes the object here and TearDown withdraws it. Owner and Dialog add each window to
// made, which TearDown walks; Of and Commands filter what was recorded in seen.
DialogTest* DialogTest::current = nullptr;

namespace {
constexpr const char* kOwnerClass = "ZqDlgTestOwner";
}

LRESULT RecordingWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (DialogTest::current) DialogTest::current->seen.push_back({hwnd, msg, wParam, lParam});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL RecordingDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogTest* t = DialogTest::current;
    if (!t) return FALSE;
    t->seen.push_back({hwnd, msg, wParam, lParam});
    // The function is tested first because calling an empty std::function throws; with none set
    // the answer is FALSE.
    return t->answer && t->answer(hwnd, msg, wParam, lParam) ? TRUE : FALSE;
}

void DialogTest::SetUp() {
    current = this;
    zqh::ClearScript();
    Drain();
    WNDCLASS wc{};
    // The class outlives a single test in the same process, so it is registered when the lookup
    // fails and reused afterwards.
    if (!GetClassInfo(zqh::AppInstance(), kOwnerClass, &wc)) {
        wc.lpfnWndProc = RecordingWndProc;
        wc.hInstance = zqh::AppInstance();
        wc.lpszClassName = kOwnerClass;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        RegisterClass(&wc);
    }
}

void ReleaseKeys() {
    static const WORD kKeys[] = {VK_TAB,   VK_RETURN, VK_ESCAPE, VK_UP,     VK_DOWN, VK_LEFT,
                                 VK_RIGHT, VK_HOME,   VK_END,    VK_DELETE, VK_BACK, VK_SPACE,
                                 VK_F4,    VK_F5,     VK_F6,     'O',       'G'};
    for (WORD k : kKeys)
        zqh::KeyUp(k);
    MSG m;
    // The queued messages are discarded, not dispatched, so lifting the keys triggers nothing. The
    // bound keeps a queue that refills itself from looping forever.
    for (int i = 0; i < 1000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
    }
}

void DialogTest::TearDown() {
    zqh::ClearScript();
    // The key-ups need a window with the focus, so a surviving one gets it before ReleaseKeys and
    // before anything is destroyed.
    if (!GetFocus())
        for (HWND h : made)
            if (IsWindow(h)) {
                SetFocus(h);
                break;
            }
    ReleaseKeys();
    // Newest first, so dialogs go before their owners. The check skips failed creations and
    // windows that are already gone.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (IsWindow(*it)) DestroyWindow(*it);
    Drain();
    current = nullptr;
}

void DialogTest::Drain() {
    MSG m;
    for (int i = 0; i < 100000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
        // WM_QUIT is dropped so that it cannot end the message loop of a later test.
        if (m.message != WM_QUIT) DispatchMessage(&m);
    }
}

HWND DialogTest::Owner(int w, int h) {
    HWND hwnd = CreateWindow(kOwnerClass, "owner", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10,
                             w, h, 0, 0, zqh::AppInstance(), nullptr);
    made.push_back(hwnd);
    return hwnd;
}

HWND DialogTest::Dialog(const std::vector<ZqDialogItem>& items, HWND owner, LPARAM init,
                        DWORD style) {
    ZqDialogTemplate t{style, 10, 10, 200, 120, "test", nullptr, 0, items.data(), items.size()};
    HWND dlg = CreateDialogIndirectParam(zqh::AppInstance(), &t, owner, RecordingDlgProc, init);
    made.push_back(dlg);
    return dlg;
}

std::vector<Seen> DialogTest::Of(UINT message, HWND hwnd) const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
        if (s.message == message && (!hwnd || s.hwnd == hwnd)) out.push_back(s);
    return out;
}

std::vector<int> DialogTest::Commands(HWND hwnd) const {
    std::vector<int> out;
    for (const Seen& s : Of(WM_COMMAND, hwnd))
        if (HIWORD(s.lParam) == 0 || (HIWORD(s.lParam) == 1 && LOWORD(s.lParam) == 0))
            out.push_back(s.wParam);
    return out;
}

} // namespace zqdlg
