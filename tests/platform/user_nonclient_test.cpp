// The non-client area drawn into the window's surface: caption colours follow activation,
// scroll bars show their track; and a screen picture for a person to look at.
#include "user_recorder.h"

#include "internal/surface.h"

#include <filesystem>

using namespace zqtest;

namespace {

class UserNonClient : public RecorderTest {};

COLORREF WindowPixel(HWND hwnd, int x, int y) {
    zqp::DrawTarget t;
    if (!zqp::GetWindowDrawTarget(hwnd, false, &t)) return CLR_INVALID;
    uint32_t p = t.surface->Row(y)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

TEST_F(UserNonClient, CaptionShowsActivationAndScrollBarsTheirTrack) {
    HWND a =
        CreateWindow(kClass, "Alpha", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                     20, 20, 320, 200, 0, 0, 0, nullptr);
    made.push_back(a);
    zqh::RunUntilIdle();
    int f = GetSystemMetrics(SM_CXFRAME);
    const int cx = f + GetSystemMetrics(SM_CXSIZE) + 4; // past the system menu's box
    EXPECT_EQ(WindowPixel(a, cx, f + 2), GetSysColor(COLOR_ACTIVECAPTION));
    RECT rc;
    GetClientRect(a, &rc);
    // Middle of the vertical track, between the arrows and away from the thumb at 0.
    EXPECT_EQ(WindowPixel(a, f + rc.right + 8, f + GetSystemMetrics(SM_CYCAPTION) + rc.bottom - 40),
              GetSysColor(COLOR_SCROLLBAR));

    HWND b = Top(100, 100, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    zqh::RunUntilIdle();
    EXPECT_EQ(WindowPixel(a, cx, f + 2), GetSysColor(COLOR_INACTIVECAPTION));

    const char* out = getenv("ZQ_TEST_OUTPUT");
    std::string dir = out && *out ? out : ".";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(zqh::WritePng(0, dir + "/user_screen.png"));
    DestroyWindow(b);
}

TEST_F(UserNonClient, MenuBarTakesItsStripAndRoutesClicksToTheMenu) {
    HMENU menu = CreateMenu();
    ASSERT_TRUE(menu);
    AppendMenu(menu, MF_STRING, 101, "File");
    AppendMenu(menu, MF_STRING, 102, "View");
    HWND plain = CreateWindow(kClass, "t", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 200,
                              0, 0, 0, nullptr);
    HWND w = CreateWindow(kClass, "t", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 200, 0,
                          menu, 0, nullptr);
    made.push_back(plain);
    made.push_back(w);
    EXPECT_EQ(GetMenu(w), menu);
    RECT a, b;
    GetClientRect(plain, &a);
    GetClientRect(w, &b);
    int bar = a.bottom - b.bottom;
    EXPECT_GT(bar, 0);
    zqh::RunUntilIdle();
    Clear();
    zqh::Click(w, 5, -bar / 2); // on the first item of the bar
    zqh::RunUntilIdle();
    auto commands = Of(WM_COMMAND, w);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 101);
    // Taking the menu away gives the strip back to the client area.
    SetMenu(w, 0);
    GetClientRect(w, &b);
    EXPECT_EQ(b.bottom, a.bottom);
    DestroyMenu(menu);
}

} // namespace
