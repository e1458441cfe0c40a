// The standard scroll bars: range and position, the client area they take, and what a
// change of position or range repaints.
#include "user_recorder.h"

#include "internal/surface.h"

using namespace zqtest;

namespace {

// Each test here makes one window, changes its standard bars through the API or by clicks, and
// judges the result by the client rectangle, the recorded messages, or single pixels read with
// WindowPixel and planted with Mark.
class UserScrollBar : public RecorderTest {};

// Coordinates count from the window's outer corner and must lie inside the surface. The surface
// keeps red in the high byte and COLORREF keeps it in the low one, so 0x123456 comes back as
// RGB(0x12, 0x34, 0x56). A window without a draw target gives CLR_INVALID.
COLORREF WindowPixel(HWND hwnd, int x, int y) {
    zqp::DrawTarget t;
    if (!zqp::GetWindowDrawTarget(hwnd, false, &t)) return CLR_INVALID;
    uint32_t p = t.surface->Row(y)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Plants one pixel in a colour the bars and caption are not expected to use. If it is still there
// later, nothing was drawn over that spot. A window DC is needed because bars and caption lie
// outside the client area.
void Mark(HWND hwnd, int x, int y) {
    HDC dc = GetWindowDC(hwnd);
    RECT r{x, y, x + 1, y + 1};
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(hwnd, dc);
}

TEST_F(UserScrollBar, OnlyAChangeRepaintsAndOnlyTheBarItself) {
    HWND w = Top(200, 200, WS_OVERLAPPED | WS_CAPTION | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE);
    SetScrollRange(w, SB_VERT, 0, 100, TRUE);
    SetScrollRange(w, SB_HORZ, 0, 100, TRUE);
    zqh::RunUntilIdle();
    RECT rc;
    GetClientRect(w, &rc);
    const int b = 1, top = b + GetSystemMetrics(SM_CYCAPTION), s = GetSystemMetrics(SM_CXVSCROLL);
    // Both probes sit where only one end position puts the thumb. With s = 16, trackY is 26 above
    // the bar's lower end, inside the thumb's 16 pixels above the arrow when it is at the end, and
    // bare track when it is at 0. thumbTopY is the middle of the thumb at 0, and hTrackX does for
    // the horizontal bar what trackY does here.
    const int barX = b + rc.right + s / 2, trackY = top + rc.bottom - 3 * s / 2 - 2;
    const int thumbTopY = top + s + s / 2, hTrackX = b + rc.right - 3 * s / 2 - 2,
              hBarY = top + rc.bottom + s / 2;
    const COLORREF mark = RGB(1, 2, 3);
    ASSERT_EQ(WindowPixel(w, barX, trackY), GetSysColor(COLOR_SCROLLBAR));
    ASSERT_EQ(WindowPixel(w, barX, thumbTopY), GetSysColor(COLOR_BTNFACE)) << "thumb at 0";

    // Nothing changes: nothing is drawn, whatever the redraw flag.
    Mark(w, barX, trackY);
    Mark(w, hTrackX, hBarY);
    Mark(w, b + 3, b + 3); // the caption
    // These three calls repeat the values already in force, with redraw asked for where there is a
    // flag.
    SetScrollPos(w, SB_VERT, 0, TRUE);
    SetScrollRange(w, SB_VERT, 0, 100, TRUE);
    EnableScrollBar(w, SB_BOTH, ESB_ENABLE_BOTH);
    EXPECT_EQ(WindowPixel(w, barX, trackY), mark);
    EXPECT_EQ(WindowPixel(w, b + 3, b + 3), mark);

    // A new position redraws that bar, and neither the other bar nor the caption.
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 100, TRUE), 0);
    EXPECT_EQ(WindowPixel(w, barX, trackY), GetSysColor(COLOR_BTNFACE)) << "thumb at the end";
    EXPECT_EQ(WindowPixel(w, barX, thumbTopY), GetSysColor(COLOR_SCROLLBAR));
    EXPECT_EQ(WindowPixel(w, hTrackX, hBarY), mark);
    EXPECT_EQ(WindowPixel(w, b + 3, b + 3), mark);

    // Without redraw the picture stays until the bar is drawn again.
    Mark(w, barX, thumbTopY);
    SetScrollPos(w, SB_VERT, 0, FALSE);
    EXPECT_EQ(WindowPixel(w, barX, thumbTopY), mark);
    SetScrollRange(w, SB_VERT, 0, 50, TRUE); // a new range redraws its bar
    EXPECT_EQ(WindowPixel(w, barX, thumbTopY), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(WindowPixel(w, hTrackX, hBarY), mark);
    // This is the first change to the horizontal bar since it was marked, so only now does its
    // mark give way to the track colour.
    EnableScrollBar(w, SB_HORZ, ESB_DISABLE_BOTH);
    EXPECT_EQ(WindowPixel(w, hTrackX, hBarY), GetSysColor(COLOR_SCROLLBAR));
    EXPECT_EQ(WindowPixel(w, b + 3, b + 3), mark);
}

TEST_F(UserScrollBar, PositionIsClampedToTheRange) {
    HWND w = Top(200, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    SetScrollRange(w, SB_VERT, 0, 10000, FALSE);
    struct Case {
        int set, expect;
    } cases[] = {{5000, 5000}, {10000, 10000}, {12000, 10000}, {-3, 0}};
    int prev = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // SetScrollPos returns the position before the call as it was stored, not as it was asked
        // for: after 12000 was cut to 10000, the call with -3 returns 10000.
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
    // The client area changed once, so one WM_SIZE is due, with the new width in the low word of
    // lParam. A bar of 16 pixels would take the width from 184 to 200.
    ASSERT_EQ(Of(WM_SIZE, w).size(), 1u);
    EXPECT_EQ(LOWORD(Of(WM_SIZE, w)[0].lParam), after.right);
    // The range is still empty here; showing the bar explicitly brings it back all the same.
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
    // The window has no frame, so y counts along the bar itself. With arrows and box of 16,
    // position 50 of 100 puts the box at 92..108: 2 and 197 hit the arrows, 30 the track above the
    // box and 180 the track below it.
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

namespace {

class UserScrollBox : public RecorderTest {};

// The codes and positions of the WM_VSCROLL messages recorded, as "code:pos" words.
std::string Sequence(const std::vector<Event>& v) {
    // One string holds number, order and positions of the messages, so a single comparison checks
    // all three. A track to 50 and the end of scrolling read "5:50 8:0", and no messages give an
    // empty string.
    std::string out;
    for (const Event& e : v)
        out += (out.empty() ? "" : " ") + std::to_string(e.wParam) + ":" +
               std::to_string(LOWORD(e.lParam));
    return out;
}

TEST_F(UserScrollBox, ADragTracksThenPositionsWhereLetGoAndAClickAloneMovesNothing) {
    // 200 pixels of bar: two arrows and the box of 16 leave a track of 152 pixels.
    HWND w = Top(100, 200, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    // The range equals the length of the track, so one pixel of drag is one step of position, and
    // position 40 puts the top of the box 40 pixels below the upper arrow.
    SetScrollRange(w, SB_VERT, 0, 152, FALSE);
    SetScrollPos(w, SB_VERT, 40, FALSE);
    RECT rc;
    GetClientRect(w, &rc);
    const int x = rc.right + 8, boxTop = 16 + 40;
    Clear();
    zqh::MouseDown(w, x, boxTop + 5);
    zqh::MouseUp(w, x, boxTop + 5);
    zqh::RunUntilIdle();
    EXPECT_EQ(Sequence(Of(WM_VSCROLL, w)), std::to_string(SB_ENDSCROLL) + ":0");
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 40);

    Clear();
    // The box is held 5 pixels below its top and that distance is kept, so a position is 40 plus
    // the pixels moved. The move to +15 gives 50, the last one, 20 pixels up, gives 20, and the
    // skipped ones would have given 41 and 42.
    zqh::MouseDown(w, x, boxTop + 5);
    // Three moves queued before the program looks: only the last one is a step.
    zqh::MouseMove(w, x, boxTop + 6);
    zqh::MouseMove(w, x, boxTop + 7);
    zqh::MouseMove(w, x, boxTop + 15);
    // Running the messages between moves is what makes each a step of its own; moves left together
    // in the queue count as one.
    zqh::RunUntilIdle();
    zqh::MouseMove(w, x, boxTop + 500); // far past the end: the box stops there
    zqh::RunUntilIdle();
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 40) << "the program's own position, until it sets one";
    zqh::MouseMove(w, x, boxTop + 5 - 20);
    zqh::MouseUp(w, x, boxTop + 5 - 20);
    zqh::RunUntilIdle();
    const std::string track = std::to_string(SB_THUMBTRACK) + ":";
    EXPECT_EQ(Sequence(Of(WM_VSCROLL, w)), track + "50 " + track + "152 " + track + "20 " +
                                               std::to_string(SB_THUMBPOSITION) + ":20 " +
                                               std::to_string(SB_ENDSCROLL) + ":0");
    EXPECT_EQ(GetCapture(), 0) << "the drag let the mouse go";
    Clear();
    // With the button up, a move across the bar must not go on with the finished drag.
    zqh::MouseMove(w, x, boxTop);
    zqh::RunUntilIdle();
    EXPECT_TRUE(Of(WM_VSCROLL, w).empty());
}

TEST_F(UserScrollBox, TheTrackReachesBothEndsOfAWideRange) {
    HWND w = Top(100, 200, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    SetScrollRange(w, SB_VERT, 0, 2000000000, FALSE);
    RECT rc;
    GetClientRect(w, &rc);
    const int x = rc.right + 8;
    Clear();
    zqh::MouseDown(w, x, 16 + 8);
    // From the middle of the box at 0, the full 152 pixels of track lead to 2000000000 and half of
    // them, 76, to 1000000000. The product of range and pixels, 304000000000, does not fit in 32
    // bits.
    zqh::MouseMove(w, x, 16 + 8 + 152);
    zqh::RunUntilIdle();
    zqh::MouseMove(w, x, 16 + 8 + 76);
    zqh::MouseUp(w, x, 16 + 8 + 76);
    zqh::RunUntilIdle();
    auto v = Of(WM_VSCROLL, w);
    // Two track messages, the final position and the end of scrolling.
    ASSERT_EQ(v.size(), 4u);
    // The message carries the low 16 bits, as the API's does; the bar keeps all 32.
    EXPECT_EQ(LOWORD(v[0].lParam), LOWORD(2000000000));
    // No handler sets a position in this test, so the bar itself took over the place where the box
    // was let go.
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 1000000000);
}

} // namespace

namespace {

class UserScrollRepeat : public RecorderTest {};

TEST_F(UserScrollRepeat, AHeldArrowRepeatsUntilReleasedOrLeft) {
    HWND w = Top(100, 200, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    SetScrollRange(w, SB_VERT, 0, 100, FALSE);
    RECT rc;
    GetClientRect(w, &rc);
    const int x = rc.right + 8, down = 200 - 8;
    Clear();
    zqh::MouseDown(w, x, down);
    zqh::RunUntilIdle();
    // Counts over the whole record, which is not cleared after the press, so later comparisons
    // with held show whether any line was added.
    auto lines = [&] {
        int n = 0;
        for (const Event& e : Of(WM_VSCROLL, w))
            n += e.wParam == SB_LINEDOWN;
        return n;
    };
    EXPECT_EQ(lines(), 1) << "the press itself";
    zqh::AdvanceTime(300);
    zqh::RunUntilIdle();
    EXPECT_EQ(lines(), 1) << "not yet: a click is not a hold";
    for (int i = 0; i < 4; ++i) {
        zqh::AdvanceTime(50);
        zqh::RunUntilIdle();
    }
    const int held = lines();
    // The press counts as one, so at least two repeats must have come between 300 and 500 on the
    // test clock.
    EXPECT_GE(held, 3);
    // Off the arrow, nothing more; back on it, it goes on.
    zqh::MouseMove(w, x, 100);
    zqh::RunUntilIdle();
    for (int i = 0; i < 4; ++i) {
        zqh::AdvanceTime(50);
        zqh::RunUntilIdle();
    }
    EXPECT_EQ(lines(), held);
    // The release happens off the arrow and still has to reach the bar, which must end the scroll
    // and give up the capture.
    zqh::MouseUp(w, x, 100);
    zqh::RunUntilIdle();
    auto v = Of(WM_VSCROLL, w);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back().wParam, SB_ENDSCROLL) << "the release ends it";
    for (int i = 0; i < 4; ++i) {
        zqh::AdvanceTime(50);
        zqh::RunUntilIdle();
    }
    EXPECT_EQ(lines(), held) << "and nothing repeats after it";
    EXPECT_EQ(GetCapture(), 0);
}

} // namespace
