// Focus and activation: WM_SETFOCUS/WM_KILLFOCUS pairs, input going to the focus.
#include "user_recorder.h"

#include <gmock/gmock.h>

using namespace zqtest;
using ::testing::ElementsAre;

namespace {

// The tests move focus and activation between recorded windows, then compare the messages each
// window got with what GetFocus and GetActiveWindow report. Most drop their setup messages with
// Clear just before the step under test, so that the event list speaks for that step alone.
class UserFocus : public RecorderTest {};

TEST_F(UserFocus, SetFocusSendsKillThenSetWithTheOtherWindow) {
    HWND top = Top();
    HWND a = Child(top, 1, 0, 0, 10, 10), b = Child(top, 2, 20, 0, 10, 10);
    SetFocus(a);
    Clear();
    EXPECT_EQ(SetFocus(b), a);
    std::vector<std::tuple<HWND, UINT, WPARAM>> got;
    for (const Event& e : events)
        if (e.message == WM_SETFOCUS || e.message == WM_KILLFOCUS)
            got.push_back({e.hwnd, e.message, e.wParam});
    EXPECT_THAT(got, ElementsAre(std::tuple{a, (UINT)WM_KILLFOCUS, (WPARAM)b},
                                 std::tuple{b, (UINT)WM_SETFOCUS, (WPARAM)a}));
    EXPECT_EQ(GetFocus(), b);
    Clear();
    EXPECT_EQ(SetFocus(b), b); // already there: nothing is sent
    EXPECT_TRUE(Of(WM_SETFOCUS).empty());
    // Zero takes the focus from every window: b gets its WM_KILLFOCUS and GetFocus then answers 0.
    EXPECT_EQ(SetFocus(0), b);
    EXPECT_EQ(Of(WM_KILLFOCUS, b).size(), 1u);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(UserFocus, ShowingATopLevelWindowActivatesAndFocusesIt) {
    HWND first = Top();
    HWND second = Top();
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    EXPECT_EQ(GetTopWindow(0), second);
    Clear();
    // The focus goes to a window that is not active, so activation has to follow it: second hears
    // WA_INACTIVE, first WA_ACTIVE.
    SetFocus(first);
    EXPECT_EQ(GetActiveWindow(), first);
    ASSERT_FALSE(Of(WM_ACTIVATE, second).empty());
    EXPECT_EQ(LOWORD(Of(WM_ACTIVATE, second)[0].wParam), WA_INACTIVE);
    EXPECT_EQ(LOWORD(Of(WM_ACTIVATE, first)[0].wParam), WA_ACTIVE);
    // Closing the active window hands activation to the next one.
    DestroyWindow(first);
    EXPECT_EQ(GetActiveWindow(), second);
}

TEST_F(UserFocus, KeysGoToTheFocusWindow) {
    HWND top = Top();
    HWND c = Child(top, 1, 0, 0, 10, 10);
    SetFocus(c);
    zqh::RunUntilIdle();
    Clear();
    zqh::KeyDown(VK_NEXT);
    zqh::RunUntilIdle();
    EXPECT_EQ(Of(WM_KEYDOWN, c).size(), 1u);
    EXPECT_TRUE(Of(WM_KEYDOWN, top).empty());
}

TEST_F(UserFocus, ClickOnAWindowThatClosesWhenAskedToActivate) {
    Top(); // stays active
    HWND closing = Top();
    HWND c = Child(closing, 1, 0, 0, 10, 10);
    // Destroying the parent takes the clicked child with it in mid-click, yet the answer is still
    // MA_ACTIVATE. The check for WM_LBUTTONDOWN names no window, so the press must not reach the
    // remaining one either.
    hook = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_MOUSEACTIVATE || h != c) return false;
        DestroyWindow(closing);
        *r = MA_ACTIVATE;
        return true;
    };
    zqh::Click(c, 2, 2);
    zqh::RunUntilIdle();
    EXPECT_FALSE(IsWindow(closing));
    EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
}

} // namespace
