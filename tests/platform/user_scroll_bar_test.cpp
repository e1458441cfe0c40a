// The standard scroll bars: range and position, and the client area they take.
#include "user_recorder.h"

using namespace zqtest;

namespace {

class UserScrollBar : public RecorderTest {};

TEST_F(UserScrollBar, PositionIsClampedToTheRange) {
    HWND w = Top(200, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    SetScrollRange(w, SB_VERT, 0, 10000, FALSE);
    struct Case {
        int set, expect;
    } cases[] = {{5000, 5000}, {10000, 10000}, {12000, 10000}, {-3, 0}};
    int prev = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(SetScrollPos(w, SB_VERT, c.set, TRUE), prev);
        EXPECT_EQ(GetScrollPos(w, SB_VERT), c.expect);
        prev = c.expect;
    }
    int lo = -1, hi = -1;
    GetScrollRange(w, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10000);
    GetScrollRange(w, SB_HORZ, nullptr, nullptr); // optional pointers
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), 0);
    EXPECT_EQ(SetScrollPos(w, 7, 5, TRUE), 0); // no such bar
}

TEST_F(UserScrollBar, HidingABarGivesItsStripToTheClientArea) {
    HWND w = Top(200, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    RECT before, after;
    GetClientRect(w, &before);
    Clear();
    SetScrollRange(w, SB_VERT, 0, 0, TRUE); // an empty range hides the bar
    GetClientRect(w, &after);
    EXPECT_EQ(after.right, before.right + GetSystemMetrics(SM_CXVSCROLL));
    ASSERT_EQ(Of(WM_SIZE, w).size(), 1u);
    EXPECT_EQ(LOWORD(Of(WM_SIZE, w)[0].lParam), after.right);
    ShowScrollBar(w, SB_VERT, TRUE);
    GetClientRect(w, &after);
    EXPECT_EQ(after.right, before.right);
}

TEST_F(UserScrollBar, ClickOnTheBarSendsScrollCodes) {
    HWND w = Top(200, 200, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    SetScrollRange(w, SB_VERT, 0, 100, FALSE);
    SetScrollPos(w, SB_VERT, 50, FALSE);
    RECT rc;
    GetClientRect(w, &rc);
    int x = rc.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    struct Case {
        int y;
        int code;
    } cases[] = {{2, SB_LINEUP}, {197, SB_LINEDOWN}, {30, SB_PAGEUP}, {180, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Clear();
        zqh::Click(w, x, c.y);
        zqh::RunUntilIdle();
        auto v = Of(WM_VSCROLL, w);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0].wParam, c.code);
        EXPECT_EQ(v[1].wParam, SB_ENDSCROLL);
    }
}

} // namespace
