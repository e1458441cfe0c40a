// Raster operations, fills, lines, clipping and DC state, bitmaps and blits, and the life
// of drawing objects.
#include "gdi_fixture.h"

#include <gtest/gtest.h>

using gditest::MemDC;

namespace {

// Checks drawing calls by painting on small memory bitmaps and reading single pixels back, then
// checks how long drawing objects live and what queries report. Most raster tests start from a
// known fill, make one call, and compare a pixel inside the target and one just outside it. The
// three colours here stand for destination, source and pattern, and the raster tables compute
// their expected results from them with the same bit operations. Selected objects are shared state
// of a DC, so tests put an old or stock object back before deleting their own.
constexpr COLORREF kDst = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kSrc = RGB(0xF0, 0x0F, 0xAA);
constexpr COLORREF kPat = RGB(0x33, 0xCC, 0x0F);

// A COLORREF keeps its colour in the low 24 bits, so the mask clears the top byte that the
// complement sets: 0x00563412 becomes 0x00A9CBED.
COLORREF Not(COLORREF c) {
    return ~c & 0x00FFFFFF;
}

TEST(GdiRaster, PatBltOperations) {
    struct Case {
        DWORD rop;
        const char* name;
        COLORREF expect;
    } cases[] = {
        {PATCOPY, "PATCOPY", kPat},
        {PATINVERT, "PATINVERT", kPat ^ kDst},
        {DSTINVERT, "DSTINVERT", Not(kDst)},
        {BLACKNESS, "BLACKNESS", RGB(0, 0, 0)},
        {WHITENESS, "WHITENESS", RGB(255, 255, 255)},
        {0x00A000C9, "PATAND (DPa)", kPat & kDst},
        {0x000F0001, "PATNOT (Pn)", Not(kPat)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemDC m(4, 4, kDst);
        HBRUSH b = CreateSolidBrush(kPat);
        HGDIOBJ old = SelectObject(m.dc, b);
        // Position 1 with extent 2 covers pixels 1 and 2 only, so corners 0 and 3 of the 4 x 4
        // bitmap show any stray painting.
        EXPECT_TRUE(PatBlt(m.dc, 1, 1, 2, 2, c.rop));
        EXPECT_EQ(m.At(1, 1), c.expect);
        EXPECT_EQ(m.At(2, 2), c.expect);
        EXPECT_EQ(m.At(0, 0), kDst);
        EXPECT_EQ(m.At(3, 3), kDst);
        SelectObject(m.dc, old);
        DeleteObject(b);
    }
    MemDC m(4, 4, kDst);
    EXPECT_FALSE(PatBlt(m.dc, 0, 0, 4, 4, SRCCOPY)); // needs a source
    EXPECT_EQ(m.At(0, 0), kDst);
    // Starting at 3 with extent -2 covers pixels 1 and 2; the starting pixel itself stays
    // untouched, as the check on (3,3) shows.
    EXPECT_TRUE(PatBlt(m.dc, 3, 3, -2, -2, BLACKNESS)); // negative extents still fill
    EXPECT_EQ(m.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(m.At(3, 3), kDst);
}

TEST(GdiRaster, BitBltOperations) {
    struct Case {
        DWORD rop;
        const char* name;
        COLORREF expect;
    } cases[] = {
        {SRCCOPY, "SRCCOPY", kSrc},
        {SRCAND, "SRCAND", kSrc & kDst},
        {SRCPAINT, "SRCPAINT", kSrc | kDst},
        {SRCINVERT, "SRCINVERT", kSrc ^ kDst},
        {NOTSRCCOPY, "NOTSRCCOPY", Not(kSrc)},
        {SRCERASE, "SRCERASE", kSrc & Not(kDst)},
        {NOTSRCERASE, "NOTSRCERASE", Not(kSrc | kDst)},
        {MERGECOPY, "MERGECOPY", kSrc & kPat},
        {MERGEPAINT, "MERGEPAINT", Not(kSrc) | kDst},
        {PATPAINT, "PATPAINT", kPat | Not(kSrc) | kDst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemDC src(4, 4, kSrc), dst(4, 4, kDst);
        HBRUSH b = CreateSolidBrush(kPat);
        // The brush belongs in the destination DC, because MERGECOPY and PATPAINT combine its
        // pattern with the source.
        HGDIOBJ old = SelectObject(dst.dc, b);
        EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, c.rop));
        EXPECT_EQ(dst.At(1, 1), c.expect);
        EXPECT_EQ(dst.At(0, 0), kDst);
        SelectObject(dst.dc, old);
        DeleteObject(b);
    }
}

TEST(GdiRaster, OverlappingBlitReadsTheOldPicture) {
    MemDC m(8, 1);
    for (int x = 0; x < 8; ++x)
        SetPixel(m.dc, x, 0, RGB(x * 10, 0, 0));
    // Source and target overlap, so a plain left-to-right copy would read pixels it had already
    // changed: pixel 4 must get the old pixel 2, red 20, not the 0 just written there.
    BitBlt(m.dc, 2, 0, 6, 1, m.dc, 0, 0, SRCCOPY); // move right by two
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ(m.At(x, 0), RGB((x - 2) * 10, 0, 0)) << x;
    // The opposite direction needs the opposite copying order, so both are tried. Pixels 2 to 7
    // now hold reds 0 to 50, which land back on 0 to 5.
    BitBlt(m.dc, 0, 0, 6, 1, m.dc, 2, 0, SRCCOPY); // and back
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(m.At(x, 0), RGB(x * 10, 0, 0)) << x;
}

TEST(GdiRaster, StretchBltScalesAndMirrors) {
    MemDC src(2, 2);
    const COLORREF q[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)};
    for (int i = 0; i < 4; ++i)
        SetPixel(src.dc, i % 2, i / 2, q[i]);
    MemDC dst(4, 4);
    // The setter returns the previous mode, which for a new DC is BLACKONWHITE.
    EXPECT_EQ(SetStretchBltMode(dst.dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(dst.dc), COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    // Each source pixel becomes a 2 x 2 block: (3,1) maps to column 1 of row 0, which is q[1].
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.At(x, y), q[(y / 2) * 2 + x / 2]) << x << "," << y;
    // A negative destination width mirrors left to right.
    EXPECT_TRUE(StretchBlt(dst.dc, 4, 0, -4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    // Column 0 now shows the right-hand source column, hence q[1]. At (3,3) the column is source 0
    // and the row is source 1, hence q[2].
    EXPECT_EQ(dst.At(0, 0), q[1]);
    EXPECT_EQ(dst.At(3, 3), q[2]);
    // Shrinking picks source pixels.
    MemDC small(1, 1);
    EXPECT_TRUE(StretchBlt(small.dc, 0, 0, 1, 1, dst.dc, 0, 0, 4, 4, SRCCOPY));
    // Which pixel is picked is left open; a blend of several would match none of the four.
    COLORREF got = small.At(0, 0);
    EXPECT_TRUE(got == q[0] || got == q[1] || got == q[2] || got == q[3]);
}

TEST(GdiRaster, MonochromeBitmapsTakeTheDestinationColours) {
    // One row of 0b10100000: white, black, white, black ...
    const BYTE bits[2] = {0xA0, 0x00};
    // Rows of such a bitmap are padded to 16 bits, so four pixels still take two bytes. The
    // highest bit is the leftmost pixel.
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    BITMAP bm{};
    ASSERT_EQ(GetObject(mono, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 4);
    HDC mdc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mdc, mono);
    MemDC dst(4, 1);
    SetTextColor(dst.dc, RGB(200, 0, 0)); // for the 0 bits
    SetBkColor(dst.dc, RGB(0, 0, 200));   // for the 1 bits
    BitBlt(dst.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(dst.At(1, 0), RGB(200, 0, 0));
    EXPECT_EQ(dst.At(2, 0), RGB(0, 0, 200));
    // A bitmap compatible with a fresh memory DC is black-and-white, as the API has it.
    HBITMAP compat = CreateCompatibleBitmap(mdc, 8, 8);
    // The DC still has the one-bit bitmap selected here, and the new bitmap's depth agrees with
    // it.
    GetObject(compat, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    SelectObject(mdc, old);
    DeleteObject(compat);
    DeleteDC(mdc);
    DeleteObject(mono);
}

TEST(GdiRaster, FillsFramesAndRectangles) {
    MemDC m(10, 10);
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    // Right and bottom edges are exclusive, so the frame runs over pixels 1 to 5 and (6,6) stays
    // white.
    RECT frame{1, 1, 6, 6};
    EXPECT_TRUE(FrameRect(m.dc, &frame, black));
    EXPECT_EQ(m.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(m.At(5, 3), RGB(0, 0, 0));
    EXPECT_EQ(m.At(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(m.At(6, 6), RGB(255, 255, 255));
    RECT backwards{8, 8, 2, 2}; // right < left: nothing
    // Unlike PatBlt with negative extents, a reversed rectangle is treated as empty. Pixel (3,3)
    // lies between the swapped edges and would show a fill.
    FillRect(m.dc, &backwards, black);
    EXPECT_EQ(m.At(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(FillRect(m.dc, nullptr, black), 0);
    EXPECT_EQ(FillRect(m.dc, &frame, 0), 0);
    RECT inv{0, 0, 2, 2};
    InvertRect(m.dc, &inv);
    EXPECT_EQ(m.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(m.At(1, 1), RGB(255, 255, 255)); // was black from the frame

    MemDC r(10, 10);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(r.dc, blue);
    // The outline lies inside the exclusive edges, so the last black pixel is 7 and (8,8) is
    // untouched. The pen is the DC's default black one.
    EXPECT_TRUE(Rectangle(r.dc, 2, 2, 8, 8));
    EXPECT_EQ(r.At(2, 2), RGB(0, 0, 0)); // pen outline
    EXPECT_EQ(r.At(7, 7), RGB(0, 0, 0));
    EXPECT_EQ(r.At(4, 4), RGB(0, 0, 255)); // brush inside
    EXPECT_EQ(r.At(8, 8), RGB(255, 255, 255));
    SelectObject(r.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(blue);
}

TEST(GdiRaster, LinesExcludeTheirEndAndXorPensUndo) {
    MemDC m(10, 10);
    MoveTo(m.dc, 1, 1);
    EXPECT_TRUE(LineTo(m.dc, 6, 1));
    EXPECT_EQ(m.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(m.At(5, 1), RGB(0, 0, 0));
    EXPECT_EQ(m.At(6, 1), RGB(255, 255, 255));
    // The end point is not drawn, but it still becomes the current position, so a following LineTo
    // would start there.
    EXPECT_EQ(LOWORD(GetCurrentPosition(m.dc)), 6);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(m.dc, red);
    EXPECT_EQ(SetROP2(m.dc, R2_XORPEN), R2_COPYPEN);
    // White XOR red is (0,255,255), and XOR with red again gives white, so the second pass erases
    // the line.
    for (int pass = 0; pass < 2; ++pass) {
        MoveTo(m.dc, 0, 0);
        LineTo(m.dc, 9, 9);
        EXPECT_EQ(m.At(4, 4), pass == 0 ? RGB(0, 255, 255) : RGB(255, 255, 255));
    }
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
}

TEST(GdiRaster, ClippingAndSavedState) {
    MemDC m(10, 10);
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    RECT all{0, 0, 10, 10};
    // Both the clip and the text colour are changed after this save, so the restore below has two
    // settings to bring back.
    int level = SaveDC(m.dc);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(IntersectClipRect(m.dc, 2, 2, 5, 5), SIMPLEREGION);
    SetTextColor(m.dc, RGB(1, 2, 3));
    RECT box;
    EXPECT_EQ(GetClipBox(m.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 5);
    FillRect(m.dc, &all, black);
    EXPECT_EQ(m.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(m.At(1, 1), CLR_INVALID); // GetPixel honours the clip too
    // -1 means the most recent save. Only DC state comes back; the pixels painted meanwhile stay,
    // as (4,4) shows.
    EXPECT_TRUE(RestoreDC(m.dc, -1));
    EXPECT_EQ(GetTextColor(m.dc), RGB(0, 0, 0));
    EXPECT_EQ(m.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(m.At(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(m.At(4, 4), RGB(0, 0, 0));
    EXPECT_FALSE(RestoreDC(m.dc, 1)); // nothing saved any more

    // A region of two pieces; ExcludeClipRect punches a hole.
    HRGN a = CreateRectRgn(0, 0, 3, 3), b = CreateRectRgn(7, 7, 10, 10);
    // The first region is both an operand and the result, so it ends up holding both squares.
    CombineRgn(a, a, b, RGN_OR);
    EXPECT_EQ(SelectClipRgn(m.dc, a), COMPLEXREGION);
    DeleteObject(a); // the DC keeps its own copy
    DeleteObject(b);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(m.dc, &all, red);
    EXPECT_EQ(m.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(m.At(9, 9), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 5, 5), CLR_INVALID);
    // A null region removes the clip. This has to come before the next reads, since pixels outside
    // the clip read as CLR_INVALID.
    SelectClipRgn(m.dc, 0);
    // This black is left from the first fill: the red squares cover only pixels 0 to 2 and 7 to 9.
    EXPECT_EQ(m.At(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(m.At(5, 5), RGB(255, 255, 255));
    // Removes columns 0 to 8 from the unclipped surface, leaving only column 9 to paint.
    ExcludeClipRect(m.dc, 0, 0, 9, 10);
    FillRect(m.dc, &all, black);
    EXPECT_EQ(m.At(9, 0), RGB(0, 0, 0));
    EXPECT_EQ(m.At(0, 0), CLR_INVALID);
    SelectClipRgn(m.dc, 0);
    EXPECT_EQ(m.At(0, 0), RGB(255, 0, 0));
    DeleteObject(red);

    // Window and viewport origins move logical coordinates.
    MemDC o(10, 10);
    // The viewport origin is added, so logical (1,1) lands on device (6,6).
    SetViewportOrg(o.dc, 5, 5);
    SetPixel(o.dc, 1, 1, RGB(0, 0, 0));
    SetViewportOrg(o.dc, 0, 0);
    EXPECT_EQ(o.At(6, 6), RGB(0, 0, 0));
    // The window origin is subtracted, so logical x 9 reads device x 6, the same pixel as before.
    SetWindowOrg(o.dc, 3, 0);
    EXPECT_EQ(o.At(9, 6), RGB(0, 0, 0));
}

// Edges must be worked out in more than 32 bits. A start of kMax with extent kMin has its other
// edge at -1 and so crosses the surface, while a start of kMin with extent kMax ends at -1, just
// left of it.
TEST(GdiRaster, ExtremeCoordinatesNeitherOverflowNorStray) {
    // Each call with coordinates at the ends of int; the sanitizer build catches overflow.
    // `covers` says whether the call should paint the whole 8 x 8 surface.
    constexpr int kMax = 0x7FFFFFFF, kMin = -0x7FFFFFFF - 1;
    // Static, so the lambdas below can use it without a capture; a capturing lambda would not
    // convert to the plain function pointer in Case.
    static HICON icon = LoadIcon(0, IDI_APPLICATION);
    struct Case {
        const char* what;
        bool covers;
        void (*draw)(HDC dc, HDC src);
    } cases[] = {
        {"PatBlt far right", false,
         [](HDC dc, HDC) { PatBlt(dc, kMax, kMax, kMax, kMax, BLACKNESS); }},
        {"PatBlt from the far left", false,
         [](HDC dc, HDC) { PatBlt(dc, kMin, kMin, kMax, kMax, BLACKNESS); }},
        {"PatBlt negative extents", true,
         [](HDC dc, HDC) { PatBlt(dc, kMax, kMax, kMin, kMin, BLACKNESS); }},
        {"FillRect everything", true,
         [](HDC dc, HDC) {
             // The width, kMax - kMin, does not fit in an int.
             RECT r{kMin, kMin, kMax, kMax};
             FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
         }},
        {"viewport far away", false,
         [](HDC dc, HDC) {
             // Origin and coordinate together reach twice kMax. The origin is put back because the
             // pixel count afterwards reads through the same DC.
             SetViewportOrg(dc, kMax, kMax);
             PatBlt(dc, kMax, 0, 8, 8, BLACKNESS);
             SetViewportOrg(dc, 0, 0);
         }},
        {"TextOut far right", false, [](HDC dc, HDC) { TextOut(dc, kMax, kMax, "abc", 3); }},
        {"DrawText centred in everything", false,
         [](HDC dc, HDC) {
             RECT r{kMin, kMin, kMax, kMax};
             DrawText(dc, "x", 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         }},
        {"StretchBlt huge", true,
         [](HDC dc, HDC src) {
             StretchBlt(dc, kMin, kMin, kMax, kMax, src, 0, 0, 1, 1, SRCCOPY);
             StretchBlt(dc, 0, 0, 8, 8, src, kMin, kMin, kMax, kMax, SRCCOPY);
             // This call guarantees the cover: the target spans -4 to 11 around the 8 x 8 surface
             // and repeats a single black pixel, painting over whatever the first two calls left.
             StretchBlt(dc, -4, -4, 16, 16, src, 0, 0, 1, 1, SRCCOPY);
         }},
        {"LineTo across int", false,
         [](HDC dc, HDC) {
             MoveTo(dc, kMin, kMin);
             LineTo(dc, kMax, kMax);
         }},
        {"pixels and icons", false,
         [](HDC dc, HDC) {
             SetPixel(dc, kMax, kMin, 0);
             GetPixel(dc, kMin, kMax);
             DrawIcon(dc, kMax, kMax, icon);
         }},
        {"region of everything", true,
         [](HDC dc, HDC) {
             HRGN r = CreateRectRgn(kMin, kMin, kMax, kMax);
             FillRgn(dc, r, (HBRUSH)GetStockObject(BLACK_BRUSH));
             DeleteObject(r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh white surface for each case, with a black source, so black pixels can come only
        // from the call under test.
        MemDC m(8, 8), src(1, 1, RGB(0, 0, 0));
        c.draw(m.dc, src.dc);
        int black = 0;
        for (COLORREF px : m.Block(0, 0, 8, 8))
            black += px == RGB(0, 0, 0);
        // All 64 pixels or none: a partly painted surface fails either way.
        EXPECT_EQ(black, c.covers ? 64 : 0);
    }
}

TEST(GdiObjects, LifetimeAndQueries) {
    MemDC m(4, 4);
    // Deleting an object while selected keeps it alive until it is deselected; drawing with
    // it meanwhile is safe.
    HBRUSH b = CreateSolidBrush(RGB(0, 255, 0));
    HGDIOBJ old = SelectObject(m.dc, b);
    // Success here means the deletion was accepted, not that the object is gone: the handle still
    // reports a brush until the old one is selected back.
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(GetObjectType(b), (DWORD)OBJ_BRUSH);
    PatBlt(m.dc, 0, 0, 1, 1, PATCOPY);
    EXPECT_EQ(m.At(0, 0), RGB(0, 255, 0));
    SelectObject(m.dc, old);
    EXPECT_EQ(GetObjectType(b), 0u);
    // A bitmap goes into one DC at a time.
    HDC other = CreateCompatibleDC(0);
    // The bitmap is still selected in the fixture's DC, so this selection is refused with 0.
    EXPECT_EQ(SelectObject(other, m.bm), 0);
    DeleteDC(other);
    // ... but the bitmap a fresh memory DC starts with may go back into many DCs, so the
    // usual select-draw-restore leaves every bitmap free again.
    HBITMAP b1 = CreateBitmap(2, 2, 1, 24, nullptr), b2 = CreateBitmap(2, 2, 1, 24, nullptr);
    HDC d1 = CreateCompatibleDC(0), d2 = CreateCompatibleDC(0), d3 = CreateCompatibleDC(0);
    // The inner call selects b1 and returns the DC's starting bitmap; the outer call puts that one
    // back, leaving b1 free for another DC.
    SelectObject(d1, SelectObject(d1, b1));
    SelectObject(d2, SelectObject(d2, b2));
    EXPECT_NE(SelectObject(d3, b2), 0);
    // Selecting b1 replaces b2 in d3, so only b1 is still held when the DCs are deleted. Deleting
    // them first lets b1 vanish at once when it is deleted below.
    EXPECT_NE(SelectObject(d3, b1), 0);
    for (HDC d : {d1, d2, d3})
        DeleteDC(d);
    EXPECT_TRUE(DeleteObject(b1));
    EXPECT_TRUE(DeleteObject(b2));
    EXPECT_EQ(GetObjectType(b1), 0u);
    // Stock objects survive DeleteObject.
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // The call reports success but does nothing, so the query that follows still finds the white
    // brush.
    EXPECT_TRUE(DeleteObject(white));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(white, sizeof lb, &lb), (int)sizeof lb);
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
    LOGFONT lf{};
    EXPECT_EQ(GetObject(GetStockObject(OEM_FIXED_FONT), sizeof lf, &lf), (int)sizeof lf);
    EXPECT_EQ(lf.lfCharSet, OEM_CHARSET);
    struct Bad {
        HGDIOBJ h;
        const char* what;
    } bad[] = {{0, "null"}, {0xFFFE, "never made"}, {m.dc, "a DC"}};
    // The DC is a live handle of the wrong kind. It must survive the attempt, because the queries
    // after the loop still use it.
    for (const Bad& x : bad) {
        SCOPED_TRACE(x.what);
        EXPECT_FALSE(DeleteObject(x.h));
        EXPECT_EQ(GetObject(x.h, sizeof lb, &lb), 0);
    }
    EXPECT_EQ(GetObjectType(m.dc), (DWORD)OBJ_MEMDC);
    EXPECT_EQ(CreateBitmap(-1, 5, 1, 24, nullptr), 0);
    // At three bytes a pixel this would need 30,000,000,000 bytes, more than 32-bit arithmetic can
    // hold.
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 24, nullptr), 0);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 7, nullptr), 0);
    EXPECT_FALSE(DeleteDC(0));
    EXPECT_EQ(GetDeviceCaps(m.dc, BITSPIXEL), 24);
    EXPECT_EQ(GetDeviceCaps(m.dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(m.dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(m.dc, SIZEPALETTE), 0);
}

TEST(GdiObjects, SystemColours) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    // An index out of range gives 0, the same value as black, so callers cannot tell it from a
    // real colour such as COLOR_WINDOWTEXT.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(999), 0u);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_TRUE(DeleteObject(face)); // shared: left alone
    // Reading the brush back shows that the accepted deletion left it usable.
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(face, sizeof lb, &lb), (int)sizeof lb);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
}

} // namespace
