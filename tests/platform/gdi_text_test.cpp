// Fonts and text: stock font metrics, code pages, the read-back of character cells, the
// background modes, DrawText layout and clipping, and bad input.
#include "gdi_fixture.h"

#include "internal/screen.h"
#include "internal/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using gditest::MemDC;

namespace {

// Selects f just long enough to read its metrics and then puts the old font back, so callers that
// want to draw or measure with f must select it themselves. The zeroed record means a failed read
// shows up as zeros.
TEXTMETRIC Metrics(HDC dc, HFONT f) {
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    return tm;
}

TEST(GdiFonts, StockFixedFontsShareAnIntegerCell) {
    MemDC m(8, 8);
    for (int stock : {OEM_FIXED_FONT, ANSI_FIXED_FONT, SYSTEM_FIXED_FONT}) {
        SCOPED_TRACE(stock);
        HFONT f = (HFONT)GetStockObject(stock);
        TEXTMETRIC tm = Metrics(m.dc, f);
        EXPECT_EQ(tm.tmAveCharWidth, 8);
        EXPECT_EQ(tm.tmHeight, 16);
        EXPECT_EQ(tm.tmMaxCharWidth, 8);
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0); // clear bit = fixed pitch
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        // Metrics restored the previous font, so f is selected again before the extent and width
        // calls, which use the DC's current font.
        SelectObject(m.dc, f);
        // Eight characters of 8 pixels make 64, with the width in the low word and the height of
        // 16 in the high word. Mixing i and W would expose a proportional font.
        EXPECT_EQ(GetTextExtent(m.dc, "iiiiWWWW", 8), (DWORD)MAKELONG(64, 16));
        int widths[256];
        ASSERT_TRUE(GetCharWidth(m.dc, 0, 255, widths));
        for (int w : widths)
            ASSERT_EQ(w, 8);
    }
    EXPECT_EQ(Metrics(m.dc, (HFONT)GetStockObject(OEM_FIXED_FONT)).tmCharSet, OEM_CHARSET);
    TEXTMETRIC sys = Metrics(m.dc, (HFONT)GetStockObject(SYSTEM_FONT));
    // The flag's sense is reversed from its name: a set bit means variable pitch.
    EXPECT_NE(sys.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(sys.tmHeight, 16);
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    SIZE narrow, wide;
    // Both strings have four characters, so a difference in width can come only from the glyphs.
    GetTextExtentPoint(m.dc, "iiii", 4, &narrow);
    GetTextExtentPoint(m.dc, "WWWW", 4, &wide);
    EXPECT_LT(narrow.cx, wide.cx);
}

TEST(GdiFonts, CreateFontHeightsAndFaces) {
    MemDC m(8, 8);
    struct Case {
        // A negative height asks for the character height, which is the cell height less the
        // internal leading. A positive one asks for the full cell height, and 0 takes the default,
        // expected to be 16 here.
        int height;
        const char* face;
        // The low two bits hold the pitch and the higher bits the family. For the face that does
        // not exist, they are what decides whether the substitute is fixed or variable.
        BYTE pitch;
    } cases[] = {
        {-12, "DejaVu Sans Mono", FIXED_PITCH | FF_MODERN},
        {-20, "DejaVu Sans", VARIABLE_PITCH | FF_SWISS},
        {24, "DejaVu Sans Mono", FIXED_PITCH | FF_MODERN},
        {18, "No Such Face At All", FIXED_PITCH | FF_MODERN},
        {18, "No Such Face At All", VARIABLE_PITCH | FF_SWISS},
        {0, "", DEFAULT_PITCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        HFONT f = CreateFont(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, c.pitch,
                             c.face);
        ASSERT_NE(f, 0);
        TEXTMETRIC tm = Metrics(m.dc, f);
        if (c.height < 0) {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
        } else {
            EXPECT_EQ(tm.tmHeight, c.height ? c.height : 16);
        }
        // DEFAULT_PITCH does not equal FIXED_PITCH after masking, so the row with no face name is
        // expected to give a variable font.
        bool fixed = (c.pitch & 3) == FIXED_PITCH;
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, fixed);
        HGDIOBJ old = SelectObject(m.dc, f);
        char face[LF_FACESIZE] = {};
        EXPECT_GT(GetTextFace(m.dc, sizeof face, face), 0); // the face actually used
        if (fixed) {
            int w[2];
            // The letters i and W differ most in a proportional font, so equal widths that also
            // match the average show a true fixed cell.
            GetCharWidth(m.dc, 'i', 'i', &w[0]);
            GetCharWidth(m.dc, 'W', 'W', &w[1]);
            EXPECT_EQ(w[0], w[1]);
            EXPECT_EQ(w[0], tm.tmAveCharWidth);
        }
        // The font is taken out of the DC before it is deleted, because an object still selected
        // into a DC must not be deleted.
        SelectObject(m.dc, old);
        EXPECT_TRUE(DeleteObject(f));
    }
}

// Draws one byte in a font at (0, 0) of a fresh DC and returns its cell's pixels.
std::vector<COLORREF> Cell(int stockFont, BYTE ch) {
    MemDC m(16, 16);
    SelectObject(m.dc, GetStockObject(stockFont));
    // The array has no terminator; the explicit length of 1 is what lets byte 0x00 be drawn like
    // any other byte.
    char s[1] = {(char)ch};
    TextOut(m.dc, 0, 0, s, 1);
    return m.Block(0, 0, 8, 16);
}

TEST(GdiFonts, CodePagesMapBytesToTheSameGlyphs) {
    // The OEM font reads bytes as code page 437, the ANSI fonts as Windows-1252: the same
    // character under its two byte values must draw the same picture.
    struct Case {
        // One character's value in each code page: e acute is 0x82 in 437 and 0xE9 in 1252.
        BYTE oem, ansi;
        const char* what;
    } cases[] = {
        {0xFA, 0xB7, "middle dot"},      {0x82, 0xE9, "e acute"}, {0x9C, 0xA3, "pound sign"},
        {0x80, 0xC7, "C cedilla"},       {0xE1, 0xDF, "sharp s"}, {'A', 'A', "ASCII"},
        {0x00, ' ', "0x00 draws blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cell(OEM_FIXED_FONT, c.oem), Cell(ANSI_FIXED_FONT, c.ansi));
    }
    // And the byte values really differ between the two: 0xFA is u-acute in 1252.
    EXPECT_NE(Cell(OEM_FIXED_FONT, 0xFA), Cell(ANSI_FIXED_FONT, 0xFA));
}

TEST(GdiFonts, MiddleDotSitsInTheMiddleOfItsCell) {
    std::vector<COLORREF> cell = Cell(OEM_FIXED_FONT, 0xFA);
    // Every pixel that is not pure white counts once, however faint, and sx / n and sy / n give
    // the centre of the mark.
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (cell[y * 8 + x] != RGB(255, 255, 255)) sx += x, sy += y, ++n;
    ASSERT_GT(n, 0);
    EXPECT_LE(n, 12); // a dot, not a letter
    // Columns 0..7 have their middle at 3.5. The rows get a wider tolerance, 5 to 11 out of 0..15,
    // as the dot's height depends on the font's baseline.
    EXPECT_NEAR((double)sx / n, 3.5, 1.5);
    EXPECT_NEAR((double)sy / n, 8, 3);
}

TEST(GdiText, BackgroundModes) {
    MemDC m(64, 16, RGB(0, 0, 255));
    SelectObject(m.dc, GetStockObject(OEM_FIXED_FONT));
    SetTextColor(m.dc, RGB(255, 255, 0));
    SetBkColor(m.dc, RGB(0, 128, 0));
    TextOut(m.dc, 0, 0, " ", 1); // opaque by default: the blank cell takes the bk colour
    EXPECT_EQ(m.At(4, 8), RGB(0, 128, 0));
    EXPECT_EQ(m.At(8, 8), RGB(0, 0, 255)); // the next cell is untouched
    // SetBkMode returns the mode it replaces, which also confirms that a new DC starts out opaque.
    EXPECT_EQ(SetBkMode(m.dc, TRANSPARENT), OPAQUE);
    // The space covers x 16..23 and the dot's cell x 24..31. The blank cell must leave the blue
    // alone, and the dot is looked for only in the second cell.
    TextOut(m.dc, 16, 0, " .", 2);
    EXPECT_EQ(m.At(20, 8), RGB(0, 0, 255));
    // Anti-aliased edges blend towards the text colour over what was there.
    bool yellow = false;
    // A pixel counts once it is more than half way from the blue background to the yellow text,
    // for example (200, 200, 55), so faint edge pixels alone do not pass.
    for (COLORREF c : m.Block(24, 0, 8, 16))
        yellow |= GetRValue(c) > 128 && GetBValue(c) < 128;
    EXPECT_TRUE(yellow);
}

TEST(GdiText, AlignmentAndCurrentPosition) {
    MemDC m(100, 40);
    SelectObject(m.dc, GetStockObject(OEM_FIXED_FONT));
    // With a black background, opaque spaces become solid black blocks, so cell edges can be
    // checked without regard to glyph shapes.
    SetBkColor(m.dc, RGB(0, 0, 0));
    SetTextAlign(m.dc, TA_RIGHT | TA_TOP);
    // The text starts at 40 - 2 * 8 = 24 and fills x 24..39, so the pixels at 23 and 40 stay
    // white.
    TextOut(m.dc, 40, 0, "  ", 2); // two cells ending at x = 40
    EXPECT_EQ(m.At(24, 4), RGB(0, 0, 0));
    EXPECT_EQ(m.At(39, 4), RGB(0, 0, 0));
    EXPECT_EQ(m.At(40, 4), RGB(255, 255, 255));
    EXPECT_EQ(m.At(23, 4), RGB(255, 255, 255));
    // This replaces the whole alignment, dropping TA_RIGHT. With TA_UPDATECP, TextOut ignores its
    // own coordinates, starts at the current position and moves it on: 50 + 8 + 8 = 66.
    SetTextAlign(m.dc, TA_LEFT | TA_UPDATECP);
    MoveTo(m.dc, 50, 20);
    TextOut(m.dc, 0, 0, " ", 1);
    TextOut(m.dc, 0, 0, " ", 1);
    EXPECT_EQ(LOWORD(GetCurrentPosition(m.dc)), 66);
    EXPECT_EQ(m.At(65, 24), RGB(0, 0, 0));
    EXPECT_EQ(m.At(66, 24), RGB(255, 255, 255));
}

// Gives each test a window of 20 columns by 4 rows of 8 x 16 cells and a DC with the OEM font
// selected. Text drawn at multiples of 8 and 16 therefore lands exactly on the grid that ReadText
// reports, and blank rows read as 20 spaces.
class GdiReadBack : public ::testing::Test {
  protected:
    void SetUp() override {
        hwnd = gditest::Popup(20 * 8, 4 * 16);
        ASSERT_NE(hwnd, 0);
        dc = GetDC(hwnd);
        ASSERT_NE(dc, 0);
        SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
    }
    void TearDown() override {
        // The DC goes back before its window is destroyed, since ReleaseDC needs the window it
        // came from.
        ReleaseDC(hwnd, dc);
        DestroyWindow(hwnd);
    }
    // TearDown runs even when an assertion stops SetUp early, so both handles need a defined value
    // from the start.
    HWND hwnd = 0;
    HDC dc = 0;
};

TEST_F(GdiReadBack, TextCellsAndInversion) {
    TextOut(dc, 0, 0, "Hello", 5);
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    // The position (8, 16) is column 1 of row 1.
    TextOut(dc, 8, 16,
            "a\xFA"
            "b",
            3);
    // Only the look of the text changes: characters drawn without a background must still be
    // readable from their cells.
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 0, 48, "see-through", 11);
    HBRUSH red = CreateSolidBrush(RGB(127, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    // The band spans x 8..23 and y 16..31, which is columns 1 and 2 of row 1 and gives the marks
    // .## below. The brush is XORed in, so white turns to (128, 255, 255).
    PatBlt(dc, 8, 16, 16, 16, PATINVERT);
    zqh::TextScreen s = zqh::ReadText(hwnd);
    ASSERT_EQ(s.text.size(), 4u) << s.Dump();
    EXPECT_EQ(s.text[0], "Hello               ") << s.Dump();
    EXPECT_EQ(s.text[1], " a\xFA"
                         "b                ")
        << s.Dump();
    EXPECT_EQ(s.text[2], std::string(20, ' ')) << s.Dump();
    EXPECT_EQ(s.text[3], "see-through         ") << s.Dump();
    EXPECT_EQ(s.inverted[1], ".##.................") << s.Dump();
    EXPECT_EQ(s.inverted[0], std::string(20, '.')) << s.Dump();

    // PATINVERT twice gives back every pixel and clears the marks.
    std::vector<COLORREF> before;
    // y = 20 runs through row 1, and the 40 pixels cover five columns, two of them already
    // inverted, so both states are tested.
    for (int x = 0; x < 40; ++x)
        before.push_back(zqh::ClientPixel(hwnd, x, 20));
    PatBlt(dc, 0, 16, 40, 16, PATINVERT);
    PatBlt(dc, 0, 16, 40, 16, PATINVERT);
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(zqh::ClientPixel(hwnd, x, 20), before[x]) << x;
    // The double inversion left the marks on columns 1 and 2 as they were; this third pass over
    // just that band turns them off.
    PatBlt(dc, 8, 16, 16, 16, PATINVERT);
    EXPECT_EQ(zqh::ReadText(hwnd).inverted[1], std::string(20, '.'));

    // Fills clear the cells.
    RECT r{0, 0, 16, 16};
    // The rectangle covers columns 0 and 1, so \"Hello\" loses its first two letters and the other
    // three remain.
    FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(zqh::ReadText(hwnd).text[0].substr(0, 5), "  llo");
    SelectObject(dc, old);
    DeleteObject(red);
}

TEST_F(GdiReadBack, ReadTextWithAnotherFontsCell) {
    // Cells of 16 x 32 divide the 160 x 64 window into 2 rows of 10 columns, so y = 32 is row 1.
    HFONT big = CreateFont(32, 16, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                           FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono");
    SelectObject(dc, big);
    TextOut(dc, 0, 32, "XYZ", 3);
    // The read-back grid has to come from the font that drew the text; the default grid would look
    // for 8 x 16 cells.
    zqh::TextScreen s = zqh::ReadTextWithFont(hwnd, big);
    ASSERT_EQ(s.text.size(), 2u);
    EXPECT_EQ(s.text[1].substr(0, 4), "XYZ ") << s.Dump();
    // Another font is selected first so that big is no longer in use by the DC when it is deleted.
    SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
    DeleteObject(big);
}

TEST_F(GdiReadBack, DrawTextPlacesAndClips) {
    struct Case {
        UINT format;
        RECT rect;
        const char* text;
        // The row of the text grid to inspect, counted from 0, not a pixel position.
        int row;
        // Compared only over its own length, so trailing spaces matter: \"  clip \" needs columns
        // 2..5 filled by the rectangle x 16..48 and column 6 left blank. Centring two characters
        // starts at (160 - 16) / 2 = 72, which is column 9. In the word break row, 48 pixels hold
        // six characters, too few for \"one two\", so \"two\" moves to row 1.
        std::string expect;
    } cases[] = {
        {DT_SINGLELINE | DT_VCENTER, {0, 0, 160, 48}, "mid", 1, "mid"}, // y = (48 - 16) / 2
        {DT_SINGLELINE | DT_CENTER, {0, 0, 160, 16}, "ab", 0, "         ab"},
        {DT_SINGLELINE | DT_RIGHT, {0, 0, 160, 16}, "end", 0, std::string(17, ' ') + "end"},
        {DT_SINGLELINE, {16, 0, 48, 16}, "clipped text", 0, "  clip "},
        {DT_SINGLELINE, {0, 0, 160, 16}, "&File", 0, "File "},
        {DT_SINGLELINE | DT_NOPREFIX, {0, 0, 160, 16}, "&File", 0, "&File"},
        {DT_WORDBREAK, {0, 0, 48, 64}, "one two three", 1, "two   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RECT all{0, 0, 160, 64};
        // Wipes the pixels and cells of the previous case, whose text would otherwise show up in
        // this one's row.
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        // DrawText takes a rectangle it may change, so it gets a copy and the table stays
        // constant.
        RECT r = c.rect;
        EXPECT_GT(DrawText(dc, c.text, -1, &r, c.format), 0);
        zqh::TextScreen s = zqh::ReadText(hwnd);
        std::string row = s.text[c.row].substr(0, c.expect.size());
        EXPECT_EQ(row, c.expect) << s.Dump();
    }
}

// With the host's UTF-8 text, DrawText (captions, menus, labels, messages) reads its text as
// UTF-8 in any font but an OEM one, which keeps its bytes; without it, the code page's bytes.
TEST_F(GdiReadBack, DrawTextReadsUtf8WhenTheHostAsksForIt) {
    struct Case {
        bool utf8;
        int stock;
        RECT rect;
        const char* text;
        std::string expect; // the read-back row: code points below 256, else 0x1A a cell
        int width;          // DT_CALCRECT's
    } cases[] = {
        {true, ANSI_FIXED_FONT, {0, 0, 160, 16}, "caf\xc3\xa9.txt", "caf\xe9.txt ", 64},
        {true,
         ANSI_FIXED_FONT,
         {0, 0, 160, 16},
         "\xe6\x97\xa5\xe6\x9c\xac.log",
         "\x1a\x1a\x1a\x1a.log ",
         64},
        {true, ANSI_FIXED_FONT, {0, 0, 160, 16}, "&Caf\xc3\xa9", "Caf\xe9 ", 32},
        {true, ANSI_FIXED_FONT, {0, 0, 24, 16}, "caf\xc3\xa9", "caf  ", 32}, // clipped
        {true, OEM_FIXED_FONT, {0, 0, 160, 16}, "caf\xc3\xa9", "caf\xc3\xa9 ", 40},
        {false, ANSI_FIXED_FONT, {0, 0, 160, 16}, "caf\xc3\xa9", "caf\xc3\xa9 ", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BOOL was = ZqUseUtf8Text(c.utf8);
        SelectObject(dc, GetStockObject(c.stock));
        RECT all{0, 0, 160, 64};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        RECT r = c.rect;
        EXPECT_GT(DrawText(dc, c.text, -1, &r, DT_SINGLELINE), 0);
        const zqh::TextScreen s = zqh::ReadText(hwnd);
        EXPECT_EQ(s.text[0].substr(0, c.expect.size()), c.expect) << s.Dump();
        RECT m{0, 0, 0, 0};
        DrawText(dc, c.text, -1, &m, DT_SINGLELINE | DT_CALCRECT);
        EXPECT_EQ(m.right, c.width);
        ZqUseUtf8Text(was);
    }
    // The mnemonic's underline goes under its whole character.
    const BOOL was = ZqUseUtf8Text(TRUE);
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    auto fullRows = [&](const char* text) {
        RECT all{0, 0, 160, 64};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        RECT r{0, 0, 160, 16};
        DrawText(dc, text, -1, &r, DT_SINGLELINE);
        int rows = 0; // pixel rows of the second cell that are black all across
        for (int y = 0; y < 16; ++y) {
            int run = 0;
            for (int x = 8; x < 16; ++x)
                run += zqh::ClientPixel(hwnd, x, y) == RGB(0, 0, 0);
            rows += run == 8;
        }
        return rows;
    };
    EXPECT_EQ(fullRows("x&\xc3\xa9"), fullRows("x\xc3\xa9") + 1);
    ZqUseUtf8Text(was);
    SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
}

TEST_F(GdiReadBack, DrawTextCalcRectMeasuresWithoutDrawing) {
    RECT r{10, 5, 10, 5};
    // The return value is the text height, while the rectangle keeps its top left corner and grows
    // to fit: four characters of 8 pixels add 32 to the left edge of 10.
    EXPECT_EQ(DrawText(dc, "abcd", 4, &r, DT_SINGLELINE | DT_CALCRECT), 16);
    EXPECT_EQ(r.right, 10 + 32);
    EXPECT_EQ(r.bottom, 5 + 16);
    RECT m{0, 0, 40, 0};
    // A width of 40 holds five characters, so no two of the words fit on one line, and three lines
    // of 16 make 48.
    EXPECT_EQ(DrawText(dc, "aaa bbb ccc", -1, &m, DT_WORDBREAK | DT_CALCRECT), 48);
    EXPECT_EQ(zqh::ReadText(hwnd).text[0], std::string(20, ' '));
}

TEST_F(GdiReadBack, ExtTextOutOpaqueRectAndClipping) {
    SetBkColor(dc, RGB(0, 0, 255));
    RECT r{8, 0, 40, 16};
    // The text starts at x 0 but the clip begins at 8 and ends at 40, so a is cut off, b to e fill
    // columns 1..4, and f to h are cut off too.
    EXPECT_TRUE(ExtTextOut(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "abcdefgh", 8, nullptr));
    zqh::TextScreen s = zqh::ReadText(hwnd);
    EXPECT_EQ(s.text[0].substr(0, 6), " bcde ") << s.Dump();
    EXPECT_EQ(zqh::ClientPixel(hwnd, 39, 1), RGB(0, 0, 255));
    EXPECT_EQ(zqh::ClientPixel(hwnd, 41, 1), RGB(255, 255, 255));
    // Explicit advances: cells where dx puts them.
    int dx[3] = {16, 16, 16};
    ExtTextOut(dc, 0, 16, 0, nullptr, "xyz", 3, dx);
    EXPECT_EQ(zqh::ReadText(hwnd).text[1].substr(0, 6), "xxyyzz");
    // Filling a rectangle with no text at all is a common idiom.
    RECT band{0, 32, 160, 48};
    EXPECT_TRUE(ExtTextOut(dc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr));
    EXPECT_EQ(zqh::ClientPixel(hwnd, 100, 40), RGB(0, 0, 255));
}

// Fixed-pitch text is drawn from whole pre-blended cells; explicit advances of one cell each
// take the glyph-by-glyph path instead. Both must give the same pixels and tags, at any
// offset, under any clip, in any colours and with decorated fonts.
TEST(GdiText, CellCopiesMatchGlyphByGlyphDrawing) {
    // One window is drawn without advances and the other with them; everything else is kept equal
    // so that their surfaces can be compared whole.
    HWND cells = gditest::Popup(400, 40), glyphs = gditest::Popup(400, 40);
    HFONT decorated = CreateFont(16, 8, 0, 0, FW_BOLD, 1, 1, 1, ANSI_CHARSET, 0, 0, 0,
                                 FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono");
    HFONT narrow = CreateFont(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, OEM_CHARSET, 0, 0, 0,
                              FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono");
    char text[48];
    // 37 is odd, so the values do not repeat within 48 steps modulo 256, and the text mixes low,
    // ASCII and high bytes.
    for (int i = 0; i < 48; ++i)
        text[i] = (char)(i * 37 + 1);
    // Both side edges fall inside a cell. With text at x 0 and 8-pixel cells, 13 cuts the cell
    // 8..15 and 205 cuts the cell 200..207, so partly clipped cells are compared too.
    const RECT clip{13, 3, 205, 30};
    int step = 0;
    for (HFONT font : {(HFONT)GetStockObject(OEM_FIXED_FONT), decorated, narrow}) {
        for (int x : {0, 3, -5}) {
            for (const RECT* r : {(const RECT*)nullptr, &clip}) {
                SCOPED_TRACE(testing::Message()
                             << "font " << font << " x " << x << " clip " << !!r);
                // More colour pairs than the font keeps cells for, so sets are also reused.
                ++step;
                // Three fonts, three offsets and two clips give 18 steps. Each product is reduced
                // modulo 256 before any subtraction, so every channel stays within 0..255; step 1
                // gives (40, 90, 10) on (235, 70, 128).
                COLORREF fg = RGB(step * 40 % 256, step * 90 % 256, step * 10 % 256);
                COLORREF bg = RGB(255 - step * 20 % 256, step * 70 % 256, 128);
                int dx[48];
                TEXTMETRIC tm{};
                HDC a = GetDC(cells), b = GetDC(glyphs);
                for (HDC dc : {a, b}) {
                    SelectObject(dc, font);
                    SetTextColor(dc, fg);
                    SetBkColor(dc, bg);
                }
                GetTextMetrics(a, &tm);
                // The advance must equal the selected font's own cell width, 8 or 6 here, or the
                // two strings would lie differently and the comparison would mean nothing.
                for (int& d : dx)
                    d = tm.tmAveCharWidth;
                UINT options = r ? ETO_CLIPPED : 0;
                ExtTextOut(a, x, 5, options, r, text, 48, nullptr);
                ExtTextOut(b, x, 5, options, r, text, 48, dx);
                ReleaseDC(cells, a);
                ReleaseDC(glyphs, b);
                zqp::DrawTarget ta, tb;
                ASSERT_TRUE(zqp::GetWindowDrawTarget(cells, true, &ta));
                ASSERT_TRUE(zqp::GetWindowDrawTarget(glyphs, true, &tb));
                // Comparing the whole buffers also catches stray pixels outside the text. Earlier
                // steps leave their drawing behind in both windows, so a difference may carry over
                // into later steps.
                EXPECT_EQ(ta.surface->pixels, tb.surface->pixels);
                EXPECT_EQ(ta.surface->tags, tb.surface->tags);
            }
        }
    }
    DeleteObject(decorated);
    DeleteObject(narrow);
    DestroyWindow(cells);
    DestroyWindow(glyphs);
}

TEST(GdiText, BadInputIsRefused) {
    MemDC m(16, 16);
    EXPECT_FALSE(TextOut(0, 0, 0, "x", 1));
    EXPECT_FALSE(TextOut(m.dc, 0, 0, nullptr, 3));
    EXPECT_FALSE(TextOut(m.dc, 0, 0, "x", -1));
    // A null text is refused only when a length claims that there are characters to read; with a
    // length of 0 there is nothing to read, and the call succeeds.
    EXPECT_TRUE(TextOut(m.dc, 0, 0, nullptr, 0));
    EXPECT_EQ(DrawText(m.dc, "x", 1, nullptr, 0), 0);
    EXPECT_EQ(DrawText(0xFFF0, "x", 1, nullptr, 0), 0);
    TEXTMETRIC tm;
    EXPECT_FALSE(GetTextMetrics(0, &tm));
    EXPECT_FALSE(GetTextMetrics(m.dc, nullptr));
    EXPECT_EQ(GetTextExtent(m.dc, nullptr, 4), 0u);
    EXPECT_EQ(CreateFontIndirect(nullptr), 0);
    // A text far off the surface and huge coordinates draw nothing and do not overflow.
    EXPECT_TRUE(TextOut(m.dc, 0x3FFFFFF0, -0x3FFFFFF0, "abc", 3));
    EXPECT_EQ(m.At(0, 0), RGB(255, 255, 255));
    // Absurd sizes give a bounded font that still draws.
    for (int height : {-0x7FFFFFFF - 1, 0x7FFFFFFF, -100000}) {
        SCOPED_TRACE(height);
        HFONT f = CreateFont(height, 0x7FFFFFFF, 0, 0, FW_BOLD, 1, 1, 1, OEM_CHARSET, 0, 0, 0,
                             FIXED_PITCH, "DejaVu Sans Mono");
        HGDIOBJ old = SelectObject(m.dc, f);
        TEXTMETRIC big{};
        EXPECT_TRUE(GetTextMetrics(m.dc, &big));
        EXPECT_GT(big.tmHeight, 0);
        // The height is limited in both directions: a font of zero height could not draw, and one
        // of the requested size would need enormous glyph cells.
        EXPECT_LE(big.tmHeight, 1024);
        EXPECT_TRUE(TextOut(m.dc, 0, 0, "W\xDB", 2));
        SelectObject(m.dc, old);
        DeleteObject(f);
    }
    // Selecting an invalid font keeps the old one.
    EXPECT_EQ(SelectObject(m.dc, (HGDIOBJ)0xFFF1), 0);
}

} // namespace

namespace {

// The colours of a block of pixels, each once.
std::set<COLORREF> Colours(const std::vector<COLORREF>& block) {
    return std::set<COLORREF>(block.begin(), block.end());
}

// Inverted as the views' cursor inverts (an XOR of RGB(127, 0, 0)), grey glyph edges become
// colours of their own; crisp fixed-pitch glyphs stay two colours, the inverted pair.
TEST(GdiText, CrispFixedGlyphsInvertToExactlyTwoColours) {
    for (bool crisp : {false, true}) {
        SCOPED_TRACE(crisp);
        zqp::SetCrispFixedFonts(crisp);
        // A size of its own, so that its glyphs are rasterised now.
        HFONT f = CreateFont(crisp ? 19 : 21, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                             FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono");
        MemDC m(64, 32);
        SelectObject(m.dc, f);
        SetTextColor(m.dc, RGB(0, 0, 0));
        SetBkColor(m.dc, RGB(255, 255, 255));
        TextOut(m.dc, 0, 0, "sWa@", 4);
        HBRUSH cursor = CreateSolidBrush(RGB(127, 0, 0));
        HGDIOBJ old = SelectObject(m.dc, cursor);
        PatBlt(m.dc, 0, 0, 64, 32, PATINVERT);
        SelectObject(m.dc, old);
        DeleteObject(cursor);
        std::set<COLORREF> seen = Colours(m.Block(0, 0, 40, 20));
        if (crisp)
            EXPECT_EQ(seen, (std::set<COLORREF>{RGB(127, 0, 0), RGB(128, 255, 255)}));
        else
            EXPECT_GT(seen.size(), 2u) << "grey edges are there to invert";
        SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
    zqp::SetCrispFixedFonts(false);
}

} // namespace
