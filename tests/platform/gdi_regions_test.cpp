// Region arithmetic and the handle bridge the window manager uses, and the rectangle
// helpers.
#include "gdi_fixture.h"

#include "internal/gdi_regions.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Adds up the areas of the rectangles that ZqGetRegionRects lists for r, so the sum is the
// region's area only as long as those rectangles do not overlap. A handle the call refuses gives
// -1, which keeps a failed lookup apart from the 0 of an empty region.
long long Area(HRGN r) {
    std::vector<RECT> rects;
    if (!ZqGetRegionRects(r, &rects)) return -1;
    long long a = 0;
    for (const RECT& q : rects)
        a += (long long)(q.right - q.left) * (q.bottom - q.top);
    return a;
}

TEST(GdiRegions, Combine) {
    // Two 10 x 10 squares overlapping in a 5 x 5 corner.
    struct Case {
        int mode;
        const char* name;
        // The squares cover 100 pixels each and share 25: OR is 100 + 100 - 25 = 175, XOR drops
        // the shared part once more for 150, and DIFF is 100 - 25 = 75.
        long long area;
        // SIMPLEREGION means one rectangle and COMPLEXREGION more than one. CombineRgn and
        // GetRgnBox must both report this same value.
        int complexity;
        RECT box;
    } cases[] = {
        {RGN_AND, "AND", 25, SIMPLEREGION, {5, 5, 10, 10}},
        {RGN_OR, "OR", 175, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_XOR, "XOR", 150, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_DIFF, "DIFF", 75, COMPLEXREGION, {0, 0, 10, 10}},
        {RGN_COPY, "COPY", 100, SIMPLEREGION, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
        // CombineRgn writes into an existing region and creates none, so the destination starts as
        // an empty one.
        HRGN d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.complexity);
        EXPECT_EQ(Area(d), c.area);
        RECT box;
        EXPECT_EQ(GetRgnBox(d, &box), c.complexity);
        EXPECT_TRUE(EqualRect(&box, &c.box));
        // The destination may be one of the sources.
        EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.complexity);
        // The in-place call overwrites a, so d has to be computed first from the untouched a; d is
        // then the reference for the aliased result.
        EXPECT_TRUE(EqualRgn(a, d));
        for (HRGN h : {a, b, d})
            DeleteObject(h);
    }
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    // A missing second source, an unknown mode and a destination that is no region each give
    // ERROR. The first two name a as destination, and the checks that follow rely on it still
    // being the 4 x 4 square.
    EXPECT_EQ(CombineRgn(a, a, 0, RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(a, a, a, 99), ERROR);
    EXPECT_EQ(CombineRgn(0xFFF3, a, a, RGN_OR), ERROR);
    // The square moves from x 0..4 to x 10..14, so 10 is its first column and 14 is just past its
    // last.
    EXPECT_EQ(OffsetRgn(a, 10, 0), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(a, 10, 0));
    EXPECT_FALSE(PtInRegion(a, 14, 0)); // right edge excluded
    SetRectRgn(a, 5, 5, 1, 1);          // corners in any order
    // The swapped corners give the square from (1, 1) to (5, 5), which is 4 x 4 = 16.
    EXPECT_EQ(Area(a), 16);
    SetRectRgn(a, 0, 0, 0, 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(a, &box), NULLREGION);
    DeleteObject(a);
    // A deleted handle and a live handle of another object type are both refused, with a null
    // output pointer in each call.
    EXPECT_FALSE(ZqGetRegionRects(a, nullptr));
    EXPECT_FALSE(ZqGetRegionRects((HRGN)GetStockObject(BLACK_BRUSH), nullptr));
}

// Coordinates at the ends of the int range neither overflow nor turn a rectangle inside out.
TEST(GdiRegions, ExtremeCoordinates) {
    // This strip is wider than an int can hold (INT_MAX - INT_MIN), so the test probes single
    // points instead of summing areas.
    HRGN wide = CreateRectRgn(INT_MIN, 0, INT_MAX, 5);
    HRGN box = CreateRectRgn(0, 0, 10, 10);
    HRGN both = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(both, wide, box, RGN_OR), COMPLEXREGION);
    // One point lies only in the strip, the next only in the box, and the last is below the strip
    // and right of the box.
    EXPECT_TRUE(PtInRegion(both, -100000, 4));
    EXPECT_TRUE(PtInRegion(both, 5, 7));
    EXPECT_FALSE(PtInRegion(both, 11, 7));
    EXPECT_EQ(CombineRgn(both, wide, box, RGN_XOR), COMPLEXREGION);
    // (5, 2) lies in both sources, so XOR removes it; (5, 7) lies in the box alone and stays.
    EXPECT_FALSE(PtInRegion(both, 5, 2));
    EXPECT_TRUE(PtInRegion(both, 5, 7));

    struct Case {
        int dx, dy;
    } moves[] = {{INT_MAX, 0}, {0, INT_MIN}, {INT_MIN, INT_MAX}};
    for (const Case& c : moves) {
        SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dy);
        // The square straddles the origin so that a large move pushes just one edge out of range:
        // with dx = INT_MAX the left edge -5 + INT_MAX still fits, while 10 + INT_MAX does not. A
        // wrapped right edge would land left of the left one.
        HRGN r = CreateRectRgn(-5, -5, 10, 10);
        OffsetRgn(r, c.dx, c.dy);
        std::vector<RECT> rects;
        ASSERT_TRUE(ZqGetRegionRects(r, &rects));
        for (const RECT& q : rects)
            EXPECT_TRUE(q.left < q.right && q.top < q.bottom)
                << q.left << "," << q.top << "," << q.right << "," << q.bottom;
        // Far away, but nowhere near the origin.
        EXPECT_FALSE(PtInRegion(r, 0, 0));
        DeleteObject(r);
    }
    for (HRGN h : {wide, box, both})
        DeleteObject(h);
}

TEST(GdiRegions, BridgeAndPainting) {
    zqp::Region two;
    two.Add(RECT{0, 0, 2, 2});
    two.Add(RECT{4, 4, 6, 6});
    HRGN h = zqp::CreateRegionHandle(two);
    ASSERT_NE(h, 0);
    zqp::Region back;
    EXPECT_TRUE(zqp::GetRegion(h, &back));
    EXPECT_EQ(back.Rects().size(), 2u);
    // Replaces the region behind an existing handle: h now stands for one 2 x 2 square, hence the
    // area of 4, and no longer for the two added above.
    EXPECT_TRUE(zqp::SetRegion(h, zqp::Region(RECT{1, 1, 3, 3})));
    EXPECT_EQ(Area(h), 4);
    gditest::MemDC m(8, 8);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    EXPECT_TRUE(FillRgn(m.dc, h, blue));
    // The square runs from 1 up to but not including 3, so (1, 1) is painted and (3, 3) keeps the
    // white background.
    EXPECT_EQ(m.At(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(m.At(3, 3), RGB(255, 255, 255));
    EXPECT_TRUE(InvertRgn(m.dc, h));
    // Inverting flips every colour channel, so the blue (0, 0, 255) becomes (255, 255, 0).
    EXPECT_EQ(m.At(2, 2), RGB(255, 255, 0));
    DeleteObject(blue);
    DeleteObject(h);
    // h and blue are used after deletion on purpose: stale handles must be refused.
    EXPECT_FALSE(zqp::GetRegion(h, &back));
    EXPECT_FALSE(FillRgn(m.dc, h, blue));
}

TEST(GdiRects, Helpers) {
    struct Case {
        RECT a, b;
        // Right and bottom edges are excluded, so rectangles that merely touch share no pixel and
        // do not meet.
        bool meet;
        RECT inter, uni;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}, {0, 0, 20, 10}}, // touching
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, {2, 2, 4, 4}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {8, 8, 2, 2}, false, {0, 0, 0, 0}, {0, 0, 10, 10}}, // b backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.b.left) + "," + std::to_string(c.b.top) + "," +
                     std::to_string(c.b.right) + "," + std::to_string(c.b.bottom));
        RECT r;
        EXPECT_EQ(IntersectRect(&r, &c.a, &c.b) != 0, c.meet);
        // r starts uninitialised, so this also requires IntersectRect to write an all-zero
        // rectangle when it returns 0.
        EXPECT_TRUE(EqualRect(&r, &c.inter));
        // An empty rectangle adds nothing to a union, so the backwards b leaves a as the result,
        // and the call still succeeds.
        EXPECT_TRUE(UnionRect(&r, &c.a, &c.b));
        EXPECT_TRUE(EqualRect(&r, &c.uni));
    }
    RECT r{0, 0, 10, 10};
    EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));
    EXPECT_FALSE(PtInRect(&r, POINT{5, 10}));
    EXPECT_FALSE(PtInRect(nullptr, POINT{1, 1}));
    // Only the horizontal edges are swapped; one axis without extent is enough to make a rectangle
    // empty.
    RECT backwards{5, 5, 1, 9};
    EXPECT_TRUE(IsRectEmpty(&backwards));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    InflateRect(&r, 2, 3);
    OffsetRect(&r, 1, 1);
    // Inflating by 2 and 3 gives (-2, -3, 12, 13), and the move by (1, 1) then gives these values.
    RECT want{-1, -2, 13, 14};
    EXPECT_TRUE(EqualRect(&r, &want));
    RECT a{0, 0, 10, 10}, cut{0, 0, 4, 10}, rest;
    // SubtractRect can return only one rectangle. cut spans the full height of a, so what remains,
    // x 4..10, is still a rectangle.
    EXPECT_TRUE(SubtractRect(&rest, &a, &cut));
    RECT right{4, 0, 10, 10};
    EXPECT_TRUE(EqualRect(&rest, &right));
    RECT hole{2, 2, 4, 4};
    EXPECT_TRUE(SubtractRect(&rest, &a, &hole)); // a hole cannot be cut out
    EXPECT_TRUE(EqualRect(&rest, &a));
    EXPECT_FALSE(SetRect(nullptr, 1, 2, 3, 4));
    EXPECT_FALSE(CopyRect(&r, nullptr));
    EXPECT_FALSE(EqualRect(&r, nullptr));
}

} // namespace
