// Painting: update regions, WM_PAINT selection, the erase flag, and ScrollWindow's moved
// picture, moved update region and uncovered strip.
#include "user_recorder.h"

#include "internal/screen.h"
#include "internal/surface.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>

using namespace zqtest;
using ::testing::ElementsAre;

namespace {

// One entry for each WM_PAINT that the UserPaint hook answered, filled from the PAINTSTRUCT
// between BeginPaint and EndPaint. A test changes a window, lets zqh::RunUntilIdle deliver what
// follows, and compares these entries, the recorded events or GetUpdateRect with a rectangle
// worked out by hand.
struct Paint {
    HWND hwnd;
    RECT rc;
    BOOL fErase;
};

class UserPaint : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        // The hook captures the fixture and reads eraseHandled when the message arrives, so a test
        // can switch it at any point after SetUp. Messages other than the two below return false,
        // which means the hook did not handle them.
        hook = [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (m == WM_ERASEBKGND && !eraseHandled) {
                *r = 0; // "not erased": BeginPaint then reports fErase
                return true;
            }
            if (m != WM_PAINT) return false;
            PAINTSTRUCT ps;
            // BeginPaint can send WM_ERASEBKGND, which re-enters this hook before ps is read. It
            // also validates the update region; without it the window would stay invalid and
            // WM_PAINT would keep coming.
            BeginPaint(h, &ps);
            paints.push_back(Paint{h, ps.rcPaint, ps.fErase});
            EndPaint(h, &ps);
            *r = 0;
            return true;
        };
    }
    // A window with nothing left to paint.
    HWND Clean(int w = 100, int h = 100) {
        HWND hwnd = Top(w, h);
        // The first paint of the new window has to be delivered before both lists are emptied, or
        // the test would count it as its own.
        zqh::RunUntilIdle();
        paints.clear();
        Clear();
        return hwnd;
    }
    std::vector<Paint> paints;
    // While true, WM_ERASEBKGND passes the hook by; while false, the hook answers it with 0 and
    // the erase stays undone.
    bool eraseHandled = true;
};

// Compares the four edges exactly, so two empty rectangles at different places count as different.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(UserPaint, InvalidationMakesOnePaintAndValidationNone) {
    HWND w = Clean();
    RECT r{10, 20, 30, 40};
    InvalidateRect(w, &r, FALSE);
    RECT r2{25, 35, 50, 60};
    // No message runs between the two calls, so both areas collect in one update region. rcPaint
    // is its bounding box: left min(10, 25), top min(20, 35), right max(30, 50), bottom max(40,
    // 60).
    InvalidateRect(w, &r2, FALSE);
    EXPECT_EQ(zqh::RunUntilIdle(), 1);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(Same(paints[0].rc, RECT{10, 20, 50, 60}));
    EXPECT_TRUE(Of(WM_ERASEBKGND).empty());

    paints.clear();
    InvalidateRect(w, &r, FALSE);
    // A null rectangle, and a region handle of 0 below, stand for the whole client area, so each
    // validation removes all that the call before it invalidated.
    ValidateRect(w, nullptr);
    InvalidateRgn(w, 0, FALSE);
    ValidateRgn(w, 0);
    EXPECT_EQ(zqh::RunUntilIdle(), 0);
    EXPECT_TRUE(paints.empty());

    // A rectangle outside the client area, or an inverted one, invalidates nothing.
    RECT outside{200, 200, 300, 300}, inverted{50, 50, 10, 10};
    InvalidateRect(w, &outside, TRUE);
    InvalidateRect(w, &inverted, TRUE);
    RECT upd;
    EXPECT_FALSE(GetUpdateRect(w, &upd, FALSE));
}

TEST_F(UserPaint, PaintComesOnlyWhenNoPostedMessageWaits) {
    HWND w = Clean();
    InvalidateRect(w, nullptr, FALSE);
    // Posted after the invalidation and yet expected first: WM_PAINT is not queued in order but
    // made from the update region once no posted message is left.
    PostMessage(w, WM_USER, 0, 0);
    zqh::RunUntilIdle();
    std::vector<UINT> order;
    for (UINT m : Messages(w))
        if (m == WM_USER || m == WM_PAINT) order.push_back(m);
    EXPECT_THAT(order, ElementsAre((UINT)WM_USER, (UINT)WM_PAINT));
    // A hidden window is not painted until it shows.
    ShowWindow(w, SW_HIDE);
    // Invalidated while hidden, so the area has to stay pending; the single paint expected after
    // SW_SHOWNA covers this and the showing together.
    InvalidateRect(w, nullptr, FALSE);
    paints.clear();
    zqh::RunUntilIdle();
    EXPECT_TRUE(paints.empty());
    ShowWindow(w, SW_SHOWNA);
    zqh::RunUntilIdle();
    EXPECT_EQ(paints.size(), 1u);
}

TEST_F(UserPaint, EraseFlagAsksForWmEraseBkgnd) {
    struct Case {
        BOOL erase;
        bool handled;     // whether the procedure's WM_ERASEBKGND erases
        bool expectErase; // WM_ERASEBKGND sent
        BOOL fErase;
    } cases[] = {{FALSE, true, false, FALSE}, {TRUE, true, true, FALSE}, {TRUE, false, true, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "erase " << c.erase << " handled " << c.handled);
        HWND w = Clean();
        // Set only after Clean, so that the window's first paint runs with normal erasing. It goes
        // back to true below for the Clean of the next case.
        eraseHandled = c.handled;
        InvalidateRect(w, nullptr, c.erase);
        zqh::RunUntilIdle();
        // The third case expects the message in the record as well, although the hook takes it
        // over; its answer of 0 is what then turns up as fErase TRUE.
        EXPECT_EQ(!Of(WM_ERASEBKGND, w).empty(), c.expectErase);
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_EQ(paints[0].fErase, c.fErase);
        eraseHandled = true;
        DestroyWindow(w);
    }
}

TEST_F(UserPaint, ParentsPaintBeforeChildrenAndDefaultProcessingValidates) {
    HWND top = Clean();
    HWND child = Child(top, 1, 10, 10, 20, 20);
    zqh::RunUntilIdle();
    paints.clear();
    // The child is invalidated before its parent, so a parent that paints first cannot owe it to
    // the order of these calls.
    InvalidateRect(child, nullptr, FALSE);
    InvalidateRect(top, nullptr, FALSE);
    zqh::RunUntilIdle();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].hwnd, top);
    EXPECT_EQ(paints[1].hwnd, child);

    // Without a handler, DefWindowProc's WM_PAINT validates: one WM_PAINT, not a storm.
    hook = nullptr;
    // With the hook gone paints no longer grows, so the recorded WM_PAINT events are counted
    // instead.
    Clear();
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_EQ(zqh::RunUntilIdle(), 1);
    EXPECT_EQ(Of(WM_PAINT, top).size(), 1u);
}

TEST_F(UserPaint, ScrollWindowInvalidatesTheUncoveredStripAndMovesTheUpdate) {
    struct Case {
        int dx, dy;
        RECT pending;  // invalid before the scroll (empty: none)
        RECT expected; // bounds of the update region after it
    } cases[] = {
        {0, -10, {0, 0, 0, 0}, {0, 90, 100, 100}},     // one line up: the bottom row
        {0, 10, {0, 0, 0, 0}, {0, 0, 100, 10}},        // one line down: the top row
        {-8, 0, {0, 0, 0, 0}, {92, 0, 100, 100}},      // one column left
        {0, -10, {0, 50, 100, 60}, {0, 40, 100, 100}}, // the pending band moves up with it
        {0, 200, {0, 0, 0, 0}, {0, 0, 100, 100}},      // further than the window: all of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        HWND w = Clean();
        // A right edge of 0 marks a case without a pending rectangle.
        if (c.pending.right) InvalidateRect(w, &c.pending, FALSE);
        // The uncovered strip joins whatever was pending, moved by the same distance. In the
        // fourth case the band 50..60 moves to 40..50 and the strip is 90..100, which gives bounds
        // of 40..100. A shift of 200 exceeds the height of 100, so nothing of the old picture
        // remains.
        ScrollWindow(w, c.dx, c.dy, nullptr, nullptr);
        RECT u;
        ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
        EXPECT_TRUE(Same(u, c.expected))
            << u.left << "," << u.top << "," << u.right << "," << u.bottom;
        if (c.pending.right && c.dy == -10) {
            // Two pieces: the band where it moved to and the strip, nothing between them.
            RECT strip{0, 90, 100, 100};
            // Taking out the strip tells a true region from a mere bounding box: a box 40..100
            // would leave 40..90, the region leaves the band 40..50.
            ValidateRect(w, &strip);
            EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
            EXPECT_TRUE(Same(u, RECT{0, 40, 100, 50}));
        }
        DestroyWindow(w);
    }
}

TEST_F(UserPaint, ScrollWindowMovesPixelsAndTags) {
    HWND w = Clean(40, 40);
    zqp::DrawTarget t;
    ASSERT_TRUE(zqp::GetWindowDrawTarget(w, true, &t));
    // Both lambdas return references into the surface, so the test plants and reads values
    // directly. They take client coordinates; the target's origin shifts them to the window's
    // place in the surface.
    auto at = [&](int x, int y) -> uint16_t& {
        return t.surface->TagRow(t.originY + y)[t.originX + x];
    };
    auto px = [&](int x, int y) -> uint32_t& {
        return t.surface->Row(t.originY + y)[t.originX + x];
    };
    at(5, 20) = zqp::kTagHasChar | 'A';
    px(5, 20) = 0x123456;
    // The point (5, 20) moves by (3, -8) to (8, 12), and its tag has to travel with its pixel, or
    // the two would describe different places.
    ScrollWindow(w, 3, -8, nullptr, nullptr);
    EXPECT_EQ(at(8, 12), zqp::kTagHasChar | 'A');
    EXPECT_EQ(px(8, 12), 0x123456u);
    // A scroll rectangle limits what moves: the rest stays.
    at(1, 1) = zqp::kTagHasChar | 'B';
    // Only columns 20 to 39 scroll, so the tag at column 1 lies outside.
    RECT part{20, 0, 40, 40};
    ScrollWindow(w, 0, 5, &part, nullptr);
    EXPECT_EQ(at(1, 1), zqp::kTagHasChar | 'B');
    RECT u;
    // No messages ran since the first scroll, so the update region still holds the strips that one
    // uncovered.
    GetUpdateRect(w, &u, FALSE);
    EXPECT_GE(u.right, 40);
}

TEST_F(UserPaint, AChildMovingAwayUncoversItsClippingParent) {
    HWND top = Top(100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND c = Child(top, 1, 0, 0, 20, 20);
    zqh::RunUntilIdle();
    paints.clear();
    // The child leaves 0..20 for 50..70. Its parent clips children, so it never drew beneath the
    // child and has to paint the old place now.
    MoveWindow(c, 50, 0, 20, 20, TRUE);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    EXPECT_TRUE(Same(u, RECT{0, 0, 20, 20}));
    // Hiding uncovers 50..70 as well. The earlier piece is still unpainted, so the bounds grow to
    // 0..70.
    ShowWindow(c, SW_HIDE);
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    EXPECT_TRUE(Same(u, RECT{0, 0, 70, 20}));
}

TEST_F(UserPaint, ScrollWindowExReportsTheStripAndInvalidatesOnlyWhenAsked) {
    HWND w = Clean();
    RECT strip;
    // With flags of 0 the strip is only reported through the rectangle argument and the update
    // region stays empty. One rectangle makes the result SIMPLEREGION.
    EXPECT_EQ(ScrollWindowEx(w, 0, -10, nullptr, nullptr, 0, &strip, 0), SIMPLEREGION);
    EXPECT_TRUE(Same(strip, RECT{0, 90, 100, 100}));
    RECT u;
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    ScrollWindowEx(w, 0, -10, nullptr, nullptr, 0, nullptr, SW_INVALIDATE | SW_ERASE);
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_TRUE(Same(u, RECT{0, 90, 100, 100}));
}

TEST_F(UserPaint, ClipChildrenKeepsTheParentsDrawingOffItsChildren) {
    HWND top = Top(100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    Child(top, 1, 10, 10, 20, 20);
    HWND plain = Top(100, 100);
    Child(plain, 1, 10, 10, 20, 20);
    zqp::DrawTarget t;
    ASSERT_TRUE(zqp::GetWindowDrawTarget(top, true, &t));
    // The point (15, 15) lies inside the child at 10..30 and (5, 5) outside it. The second parent
    // has no WS_CLIPCHILDREN, so its clip keeps the child's area.
    EXPECT_FALSE(t.clip.Contains(15, 15));
    EXPECT_TRUE(t.clip.Contains(5, 5));
    ASSERT_TRUE(zqp::GetWindowDrawTarget(plain, true, &t));
    EXPECT_TRUE(t.clip.Contains(15, 15));
    EXPECT_FALSE(zqp::GetWindowDrawTarget(0xFFFF, true, &t));
}

TEST_F(UserPaint, RedrawWindowUpdatesNow) {
    HWND w = Clean();
    RECT r{0, 0, 10, 10};
    // RDW_UPDATENOW sends the paint from within the call. No message loop runs in this test, so an
    // entry in paints can come from nowhere else.
    RedrawWindow(w, &r, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_EQ(paints.size(), 1u); // painted before RedrawWindow returned
    EXPECT_TRUE(Same(paints[0].rc, r));
    EXPECT_EQ(Of(WM_ERASEBKGND, w).size(), 1u);
}

TEST_F(UserPaint, RedrawWindowWithAHugeRectangleReachesTheChildren) {
    HWND w = Clean();
    HWND child = Child(w, 1, 10, 10, 20, 20);
    zqh::RunUntilIdle();
    // The extremes leave no room for plain int arithmetic: INT_MIN minus the child's offset of 10
    // overflows, and so does right minus left. The result expected for each window is its own
    // whole client area.
    RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    RedrawWindow(w, &huge, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(child, &u, FALSE));
    EXPECT_TRUE(Same(u, RECT{0, 0, 20, 20}));
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_TRUE(Same(u, RECT{0, 0, 100, 100}));
}

} // namespace

// The live display composes the screen again only when this count grew, so everything that
// can change what the screen shows must make it grow, and a peek that finds nothing must not.
TEST_F(UserPaint, ScreenChangesGrowWithWhatCanChangeTheScreen) {
    HWND w = Clean(200, 200);
    HWND a = Child(w, 1, 10, 10, 50, 50);
    HWND b = Child(w, 2, 30, 30, 50, 50);
    // Pending paints have to go first, or the peek in the first case would find one.
    zqh::RunUntilIdle();
    struct Case {
        const char* what;
        std::function<void()> act;
        bool grows;
    };
    const Case cases[] = {
        {"a peek with nothing to deliver",
         [] {
             MSG m;
             PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);
         },
         false},
        {"asking for rectangles",
         [&] {
             RECT r;
             GetClientRect(w, &r);
             GetUpdateRect(w, &r, FALSE);
         },
         false},
        {"a style change that keeps the visibility",
         [&] { SetWindowLong(a, GWL_STYLE, GetWindowLong(a, GWL_STYLE) | WS_BORDER); }, false},
        {"drawing through a DC",
         [&] {
             HDC dc = GetDC(a);
             PatBlt(dc, 0, 0, 5, 5, BLACKNESS);
             ReleaseDC(a, dc);
         },
         true},
        {"a move", [&] { MoveWindow(a, 12, 10, 50, 50, FALSE); }, true},
        {"restacking", [&] { SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         true},
        {"hiding", [&] { ShowWindow(a, SW_HIDE); }, true},
        {"showing", [&] { ShowWindow(a, SW_SHOW); }, true},
        {"hiding by style",
         [&] { SetWindowLong(a, GWL_STYLE, GetWindowLong(a, GWL_STYLE) & ~WS_VISIBLE); }, true},
        {"scrolling the picture", [&] { ScrollWindow(w, 0, 5, nullptr, nullptr); }, true},
        {"destroying a child", [&] { DestroyWindow(b); }, true},
        {"a new window", [&] { Child(w, 3, 0, 0, 10, 10, 0); }, true},
    };
    // The cases run in order on the same windows and build on each other: "showing" undoes
    // "hiding" so that "hiding by style" has a visible window to hide, and b must not be used
    // after the case that destroys it.
    for (const Case& c : cases) {
        const unsigned long long before = zqp::ScreenChanges();
        c.act();
        EXPECT_EQ(zqp::ScreenChanges() != before, c.grows) << c.what;
    }
}

namespace {

void Fill(HWND h, COLORREF colour) {
    HDC dc = GetWindowDC(h);
    HBRUSH b = CreateSolidBrush(colour);
    RECT r;
    GetWindowRect(h, &r);
    // GetWindowRect answers in screen coordinates while a window DC starts at the window's own
    // corner, so a child at 60..110 becomes 0..50.
    OffsetRect(&r, -r.left, -r.top);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(h, dc);
}

long long Area(const zqp::Region& r) {
    long long a = 0;
    // The sum is a pixel count as long as the region's rectangles do not overlap. An empty region
    // gives 0, and the cast widens the product before it is formed.
    for (const RECT& q : r.Rects())
        a += (long long)(q.right - q.left) * (q.bottom - q.top);
    return a;
}

} // namespace

// The live display composes and sends only the damage it is told of, so every pixel that
// changes on screen must lie in it; and a small change must make small damage, or the
// display copies the screen for a one-line change.
TEST_F(UserPaint, ScreenDamageHoldsEveryChangedPixelAndLittleElse) {
    HWND w = Clean(200, 200);
    HWND a = Child(w, 1, 10, 10, 50, 50);
    HWND b = Child(w, 2, 30, 30, 50, 50);
    HWND hidden = Child(w, 3, 100, 100, 40, 40, 0);
    zqh::RunUntilIdle();
    // Three different colours make moves, hiding and restacking show up as changed pixels. The
    // children overlap in the square 30..60, which is what restacking alters.
    Fill(w, RGB(128, 128, 128));
    Fill(a, RGB(255, 0, 0));
    Fill(b, RGB(0, 0, 255));
    struct Case {
        const char* what;
        std::function<void()> act;
        long long most; // pixels of damage at most
    };
    const Case cases[] = {
        {"a 5 x 5 square drawn",
         [&] {
             HDC dc = GetDC(a);
             PatBlt(dc, 2, 2, 5, 5, BLACKNESS);
             ReleaseDC(a, dc);
         },
         25},
        {"a word of text",
         [&] {
             HDC dc = GetDC(b);
             TextOut(dc, 0, 0, "hi", 2);
             ReleaseDC(b, dc);
         },
         2 * 50 * 50},
        {"drawing into a hidden window",
         [&] {
             HDC dc = GetDC(hidden);
             PatBlt(dc, 0, 0, 40, 40, BLACKNESS);
             ReleaseDC(hidden, dc);
         },
         0},
        {"a move", [&] { MoveWindow(a, 14, 10, 50, 50, TRUE); }, 2 * 50 * 50},
        {"restacking", [&] { SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         50 * 50},
        {"hiding", [&] { ShowWindow(a, SW_HIDE); }, 50 * 50},
        {"showing", [&] { ShowWindow(hidden, SW_SHOW); }, 40 * 40},
        {"a frame change that keeps the client area",
         [&] {
             SetWindowPos(w, 0, 0, 0, 0, 0,
                          SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
         },
         200 * 200},
        {"scrolling the picture", [&] { ScrollWindow(w, 0, 5, nullptr, nullptr); }, 200 * 200},
        {"destroying a child", [&] { DestroyWindow(b); }, 50 * 50},
    };
    // Drops the damage left by the setup, so that the first case answers for its own pixels only.
    zqp::TakeScreenDamage();
    for (const Case& c : cases) {
        zqp::Surface before, after;
        zqp::ComposeScreenPixels(&before);
        c.act();
        // Repaints that follow from the action belong to its case, so they run before both the
        // second picture and the damage are taken.
        zqh::RunUntilIdle();
        zqp::ComposeScreenPixels(&after);
        const zqp::Region damage = zqp::TakeScreenDamage();
        ASSERT_EQ(before.pixels.size(), after.pixels.size());
        int missed = 0, changed = 0;
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x)
                if (after.Row(y)[x] != before.Row(y)[x]) {
                    // The count of changed pixels serves the failure message only; the test turns
                    // on those outside the damage.
                    ++changed;
                    if (!damage.Contains(x, y)) ++missed;
                }
        EXPECT_EQ(missed, 0) << c.what << ": " << changed << " pixels changed";
        // Together the two checks enclose the damage from both sides. For the 5 x 5 square, 25 red
        // pixels turn black and all must be inside, while at most 25 are allowed.
        EXPECT_LE(Area(damage), c.most) << c.what;
    }
}
