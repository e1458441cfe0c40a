// The bars in their frame's layout: the strips they take, the client between them, stacking in
// creation order, hiding and showing the speed bar, the status text stretching with its bar,
// a status bar that is not shown, and their ends with the frame.
#include "bar_fixture.h"

namespace {

using zqdt::WindowRectIn;
using namespace zqbr;

// Checks the rectangles a frame hands out to its bars and its client window. Each test builds a
// frame with bars of fixed heights, changes something, runs the queue until the layout is done,
// and compares rectangles relative to the frame. Speed bars take strips from the top and the
// status bar one from the bottom, and the client gets the rest. With the usual heights of 28 and
// 20, a frame 300 high leaves the client rows 28 to 280.
class BarLayout : public BarTest {};

TEST_F(BarLayout, FrameOf400By300GivesTheClientTheRectangleBetweenTheBars) {
    Frame* f = FramedWithBars(400, 300);
    EXPECT_EQ(WindowRectIn(speed->hWnd, f->hWnd), (RECT{0, 0, 400, 28}));
    EXPECT_EQ(WindowRectIn(status->hWnd, f->hWnd), (RECT{0, 280, 400, 300}));
    EXPECT_EQ(WindowRectIn(f->hWndClient, f->hWnd), (RECT{0, 28, 400, 280}));
    EXPECT_TRUE(IsWindowVisible(speed->hWnd));
    EXPECT_TRUE(IsWindowVisible(status->hWnd));
    // The ids do not follow creation order: the fixture creates the status bar first, yet it
    // answers to 2 and the speed bar to 1.
    EXPECT_EQ(f->FindID(1), speed->hWnd);
    EXPECT_EQ(f->FindID(2), status->hWnd);
    EXPECT_EQ(f->FindID(3), f->hWndClient);

    // Bars paint a black border; the speed bar's face is the button face.
    EXPECT_EQ(zqh::ClientPixel(speed->hWnd, 0, 0), RGB(0, 0, 0));
    // The last pixel of a bar 400 wide and 28 high; together with 0,0 it covers opposite corners
    // of the border.
    EXPECT_EQ(zqh::ClientPixel(speed->hWnd, 399, 27), RGB(0, 0, 0));
    EXPECT_EQ(zqh::ClientPixel(speed->hWnd, 200, 14), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(zqh::ClientPixel(status->hWnd, 0, 19), RGB(0, 0, 0));

    // A later size change lays the bars out again.
    MoveWindow(f->hWnd, 0, 0, 300, 200, TRUE);
    zqh::RunUntilIdle();
    EXPECT_EQ(WindowRectIn(speed->hWnd, f->hWnd), (RECT{0, 0, 300, 28}));
    EXPECT_EQ(WindowRectIn(status->hWnd, f->hWnd), (RECT{0, 180, 300, 200}));
    // The heights stay fixed while the frame shrinks, so the client now ends at 200 - 20 = 180.
    EXPECT_EQ(WindowRectIn(f->hWndClient, f->hWnd), (RECT{0, 28, 300, 180}));

    // The frame's end is the bars' end.
    SendMessage(f->hWnd, WM_CLOSE, 0, 0);
    // The fixture creates both bars as counted objects, so 0 means that the objects are gone and
    // not just their windows.
    EXPECT_EQ(zqdt::Alive(), 0);
}

TEST_F(BarLayout, StatusTextKeepsItsPlaceAndStretchesWithTheBar) {
    FramedWithBars(400, 300);
    HWND text = GetDlgItem(status->hWnd, kStatusText);
    RECT before = WindowRectIn(text, status->hWnd);
    EXPECT_EQ(before.right - before.left, 400 - 8);
    // Narrower first, then wider. The text stays 8 pixels short of the bar, giving widths of 242
    // and 492.
    for (int w : {250, 500}) {
        MoveWindow(top, 0, 0, w, 300, TRUE);
        zqh::RunUntilIdle();
        RECT r = WindowRectIn(text, status->hWnd);
        EXPECT_EQ(r.left, before.left);
        EXPECT_EQ(r.top, before.top);
        EXPECT_EQ(r.bottom - r.top, before.bottom - before.top);
        EXPECT_EQ(r.right - r.left, w - 8) << "frame width " << w;
    }
}

TEST_F(BarLayout, HidingTheSpeedBarGivesItsStripToTheClientAndShowingTakesItBack) {
    Frame* f = FramedWithBars(400, 300);
    SendMessage(speed->hWnd, MSG_SPDBAR_SHOW, 0, 0);
    // The flag has changed by the time SendMessage returns, while the rectangles are read only
    // after the queue has run.
    EXPECT_EQ(speed->shown, 0);
    zqh::RunUntilIdle();
    RECT hidden = WindowRectIn(speed->hWnd, f->hWnd);
    EXPECT_EQ(hidden.right - hidden.left, 0) << "hidden means no width";
    EXPECT_EQ(hidden.bottom - hidden.top, 28) << "it keeps its height";
    EXPECT_TRUE(IsWindow(speed->hWnd));
    EXPECT_EQ(WindowRectIn(f->hWndClient, f->hWnd), (RECT{0, 0, 400, 280}));

    SendMessage(speed->hWnd, MSG_SPDBAR_SHOW, 1, 0);
    zqh::RunUntilIdle();
    EXPECT_EQ(WindowRectIn(speed->hWnd, f->hWnd), (RECT{0, 0, 400, 28}));
    EXPECT_EQ(WindowRectIn(f->hWndClient, f->hWnd), (RECT{0, 28, 400, 280}));
}

TEST_F(BarLayout, StatusBarNotShownTakesNoStripButStaysVisible) {
    Frame* f = FramedWithBars(400, 300);
    RECT placed = WindowRectIn(status->hWnd, f->hWnd);
    // Set directly, without a message, so nothing moves until the resize below brings on a new
    // layout.
    status->shown = 0;
    MoveWindow(f->hWnd, 0, 0, 400, 250, TRUE);
    zqh::RunUntilIdle();
    EXPECT_EQ(WindowRectIn(status->hWnd, f->hWnd), placed) << "not moved";
    EXPECT_TRUE(IsWindowVisible(status->hWnd));
    // The client reaches the frame's new bottom at 250 and leaves no strip, while the status bar
    // keeps its old place at 280 to 300.
    EXPECT_EQ(WindowRectIn(f->hWndClient, f->hWnd), (RECT{0, 28, 400, 250}));
}

TEST_F(BarLayout, TwoSpeedBarsStackInCreationOrderInAnMdiFrame) {
    auto* frame = new C_MDI(desk, kMdiFrame, "Bars", WS_POPUP | WS_VISIBLE, 1, 0, 0, 400, 300);
    frame->Go();
    // TearDown destroys the window held in top, so a frame built without the fixture's helper has
    // to be stored here.
    top = frame->hWnd;
    auto* first = new C_SPDBAR(frame, kSpeedTemplate, menu, nullptr);
    auto* second = new C_SPDBAR(frame, kSpeedTemplate, menu, nullptr);
    auto* bottom = new C_STATUS(frame, kStatusTemplate, kStatusText);
    for (C_OBJ* bar : {(C_OBJ*)first, (C_OBJ*)second, (C_OBJ*)bottom})
        bar->Go();
    SetHeight(first, 28);
    SetHeight(second, 24);
    SetHeight(bottom, 20);
    zqh::RunUntilIdle();
    RECT menuBar{};
    GetClientRect(frame->hWnd, &menuBar);
    // The frame's menu takes part of the window's height, so the expected rectangles use the
    // measured client size and not 400 by 300.
    int w = menuBar.right, h = menuBar.bottom;
    EXPECT_EQ(WindowRectIn(first->hWnd, frame->hWnd), (RECT{0, 0, w, 28}));
    // The second bar starts where the first ends and is 24 high: 28 + 24 = 52, which is also where
    // the client begins.
    EXPECT_EQ(WindowRectIn(second->hWnd, frame->hWnd), (RECT{0, 28, w, 52}));
    EXPECT_EQ(WindowRectIn(bottom->hWnd, frame->hWnd), (RECT{0, h - 20, w, h}));
    EXPECT_EQ(WindowRectIn(frame->hWndClient, frame->hWnd), (RECT{0, 52, w, h - 20}));
}

TEST_F(BarLayout, EnterAndEscapeNeverCloseABar) {
    FramedWithBars(400, 300);
    // Sends the commands straight to each bar first, since a dialog would normally take IDOK and
    // IDCANCEL as a request to close.
    for (C_OBJ* bar : {(C_OBJ*)status, (C_OBJ*)speed})
        for (WPARAM id : {IDOK, IDCANCEL}) {
            SendMessage(bar->hWnd, WM_COMMAND, id, 0);
            EXPECT_TRUE(IsWindow(bar->hWnd));
        }
    // Keys as the dialog manager turns them into commands.
    SetFocus(GetDlgItem(speed->hWnd, kOpen));
    for (WORD vk : {VK_RETURN, VK_ESCAPE}) {
        // Addressed to the focused button, as a real key press would be, and passed to
        // IsDialogMessage with the speed bar as the dialog.
        MSG m{GetFocus(), WM_KEYDOWN, vk, 1, 0, {0, 0}};
        IsDialogMessage(speed->hWnd, &m);
        zqh::RunUntilIdle();
    }
    EXPECT_EQ(zqdt::Alive(), 2);
    EXPECT_TRUE(IsWindow(speed->hWnd));
    EXPECT_TRUE(IsWindow(status->hWnd));
}

} // namespace
