// Navigation of the hex view: immediate moves with their scrolling and refusals, deferred
// moves settled by the next paint, and the cursor cross they leave on the screen.
#include "view_fixture.h"

#include <cstring>
#include <functional>
#include <memory>

namespace {

using zqvt::Settings;
using zqvt::TempDir;
using zqvt::ViewWindow;

// A 1600-byte file in an 80 x 10 window, 16 bytes per line (100 lines).
class HexNav : public ::testing::Test {
  protected:
    // The window lives as long as the fixture, and Open replaces only the settings, file and view
    // in it; it can be called repeatedly in one test. header bytes are skipped, and cursor and top
    // count from the first byte after them. The closing Paint clamps them and sets the record
    // length from the requested 16.
    void Open(size_t size, DWORD cursor = 0, DWORD top = 0, DWORD header = 0) {
        s = Settings(16, 1, header);
        s.cursorByte = cursor;
        s.topByte = top;
        path = dir.Write("data.bin", zqvt::Counting(size));
        view = std::make_unique<C_HEX>(w.hwnd, w.font, path.c_str(), &s);
        w.view = view.get();
        w.requested = 16;
        w.Paint();
    }
    // Cursor column and row the screen shows: the cell of the cross left un-inverted where the
    // row band crosses the digit band.
    bool CrossAt(int row, DWORD column) {
        zqh::TextScreen t = w.Screen();
        // A byte takes three cells after the 12 of the offset: two digits and a separator. The
        // characters start at cell 3 * 16 + 13 = 61, so column 15 has its digits in cells 57 and
        // 58 and its character in cell 76.
        const int digits = 12 + 3 * int(column);
        const int character = 3 * 16 + 13 + int(column);
        for (int r = 0; r < 10; ++r) {
            // The column band inverts these cells in the other rows; in the cursor's row the
            // second inversion turns them back to normal.
            const char band = r == row ? '.' : '#';
            if (t.inverted[r][digits] != band || t.inverted[r][digits + 1] != band ||
                t.inverted[r][character] != band) {
                ADD_FAILURE() << "row " << r << "\n" << t.Dump();
                return false;
            }
        }
        // Cells 0 and 11 belong to the offset area, which the column band does not touch, so they
        // show whether the row band is there.
        if (t.inverted[row][0] != '#' || t.inverted[row][11] != '#') {
            ADD_FAILURE() << t.Dump();
            return false;
        }
        return true;
    }

    // The view is declared after everything it was built on and is therefore destroyed before it.
    TempDir dir;
    ViewWindow w{80, 10};
    DISPLAY_SETTINGS s{};
    std::string path;
    std::unique_ptr<C_HEX> view;
};

TEST_F(HexNav, RightOffTheBottomRowScrollsOneLine) {
    Open(1600, 159);
    ASSERT_EQ(+s.visibleLines, 10);
    ASSERT_TRUE(CrossAt(9, 15));
    view->Right(w.hwnd);
    w.Update();
    EXPECT_EQ(+s.cursorByte, 160u);
    EXPECT_EQ(+s.topByte, 16u);
    zqh::TextScreen t = w.Screen();
    EXPECT_EQ(t.text[0].substr(0, 10), "0000000010");
    EXPECT_EQ(t.text[9].substr(0, 10), "00000000a0") << t.Dump();
    EXPECT_TRUE(CrossAt(9, 0));
}

TEST_F(HexNav, ImmediateMovesCrossLineEndsAndScrollBack) {
    Open(1600, 16, 16); // cursor at the top left of a window scrolled by one line
    view->Left(w.hwnd); // to the last byte of the line above, which scrolls back
    w.Update();
    EXPECT_EQ(+s.cursorByte, 15u);
    EXPECT_EQ(+s.topByte, 0u);
    EXPECT_TRUE(CrossAt(0, 15));
    // The moves run without an update in between, so each must start from the position the
    // previous one stored: 15, 16, 32, 48 and back to 32.
    view->Right(w.hwnd);
    view->Down(w.hwnd);
    view->Down(w.hwnd);
    view->Up(w.hwnd);
    w.Update();
    EXPECT_EQ(+s.cursorByte, 32u);
    EXPECT_TRUE(CrossAt(2, 0));
    EXPECT_EQ(zqvt::Trim(w.Screen().text[2]).substr(0, 14), "0000000020  20");
}

// A move that would leave the data is refused and does not clamp: Down from 25 would reach 41 in a
// file of 40 bytes, so the cursor stays at 25 instead of going to 39. Down from 20 reaches 36,
// which exists.
TEST_F(HexNav, ImmediateMovesAreRefusedAtTheEdgesOfTheData) {
    Open(40); // lines of 16, 16 and 8 bytes
    struct Case {
        const char* what;
        DWORD from;
        void (C_HEX::*move)(HWND);
        DWORD to;
    } cases[] = {
        {"Down to the short last line", 20, &C_HEX::Down, 36},
        {"Down past the short last line's end", 25, &C_HEX::Down, 25},
        {"Down on the last line", 36, &C_HEX::Down, 36},
        {"Up on the first line", 5, &C_HEX::Up, 5},
        {"Left at position 0", 0, &C_HEX::Left, 0},
        {"Right on the last byte", 39, &C_HEX::Right, 39},
        {"Right at a line's end", 15, &C_HEX::Right, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start position is written straight into the settings, and Paint then draws the cross
        // there before the move is tried.
        s.cursorByte = c.from;
        w.Paint();
        (view.get()->*c.move)(w.hwnd);
        w.Update();
        EXPECT_EQ(+s.cursorByte, c.to);
        // The cross is checked for refused moves as well: it must still be whole and in its old
        // place.
        EXPECT_TRUE(CrossAt(int(c.to / 16), c.to % 16));
    }
}

// cursorAfter and topAfter are the values once the window has been updated, not directly after the
// call. move is a std::function called with the view and its window, so that a case can bind its
// own count, position or fraction.
struct DeferredCase {
    const char* what;
    DWORD cursor;
    DWORD top;
    std::function<void(C_HEX&, HWND)> move;
    DWORD cursorAfter;
    DWORD topAfter;
};

std::ostream& operator<<(std::ostream& os, const DeferredCase& c) {
    return os << c.what;
}

// The parameter interface is added to the navigation fixture so that the table below can use its
// Open and CrossAt.
class HexDeferred : public HexNav, public ::testing::WithParamInterface<DeferredCase> {};

TEST_P(HexDeferred, NextPaintClampsAndScrollsTheCursorIntoView) {
    const DeferredCase& c = GetParam();
    Open(1600, c.cursor, c.top);
    c.move(*view, w.hwnd);
    // Update makes the pending paint happen now; the final cursor and top can be relied on only
    // after it.
    w.Update();
    EXPECT_EQ(+s.cursorByte, c.cursorAfter);
    EXPECT_EQ(+s.topByte, c.topAfter);
    EXPECT_TRUE(CrossAt(int((c.cursorAfter - c.topAfter) / 16), c.cursorAfter % 16));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, HexDeferred,
    ::testing::Values(DeferredCase{"Home", 500, 432, [](C_HEX& v, HWND h) { v.Home(h); }, 0, 0},
                      // The far jump centres the cursor's line in row 10 / 2.
                      DeferredCase{"End", 5, 0, [](C_HEX& v, HWND h) { v.End(h); }, 1599, 1504},
                      DeferredCase{"PageUp past the top keeps the column", 100, 0,
                                   [](C_HEX& v, HWND h) { v.PageUp(h, 10); }, 4, 0},
                      DeferredCase{"PageUp within the file", 100, 0,
                                   [](C_HEX& v, HWND h) { v.PageUp(h, 3); }, 52, 0},
                      DeferredCase{"PageDown", 20, 0, [](C_HEX& v, HWND h) { v.PageDown(h, 10); },
                                   180, 96},
                      DeferredCase{"PageDown past the end goes to End", 1500, 1440,
                                   [](C_HEX& v, HWND h) { v.PageDown(h, 10); }, 1599, 1440},
                      DeferredCase{"PageDown one past the last byte is clamped", 1584, 1440,
                                   [](C_HEX& v, HWND h) { v.PageDown(h, 1); }, 1599, 1440},
                      DeferredCase{"TabLeft more than the cursor", 3, 0,
                                   [](C_HEX& v, HWND h) { v.TabLeft(h, 5); }, 0, 0},
                      DeferredCase{"TabLeft", 10, 0, [](C_HEX& v, HWND h) { v.TabLeft(h, 5); }, 5,
                                   0},
                      DeferredCase{"TabRight past the end is clamped", 1598, 1440,
                                   [](C_HEX& v, HWND h) { v.TabRight(h, 5); }, 1599, 1440},
                      DeferredCase{"SetRecord keeps the column", 3, 0,
                                   [](C_HEX& v, HWND h) { v.SetRecord(h, DWORD(50)); }, 803, 720},
                      DeferredCase{"SetRecord 0.5 of 100 records", 3, 0,
                                   [](C_HEX& v, HWND h) { v.SetRecord(h, 0.5); }, 803, 720},
                      DeferredCase{"SetRecord 1.0 shows the last byte", 3, 0,
                                   [](C_HEX& v, HWND h) { v.SetRecord(h, 1.0); }, 1599, 1504},
                      DeferredCase{"SetRecord beyond the 32-bit range does not wrap", 3, 0,
                                   [](C_HEX& v, HWND h) { v.SetRecord(h, DWORD(0xFFFFFFF0)); },
                                   1599, 1504},
                      DeferredCase{"SetColumn 0.5", 35, 0,
                                   [](C_HEX& v, HWND h) { v.SetColumn(h, 0.5); }, 40, 0},
                      DeferredCase{"SetColumn 1.0 is the next line's first byte", 35, 0,
                                   [](C_HEX& v, HWND h) { v.SetColumn(h, 1.0); }, 48, 0},
                      DeferredCase{"SetColumn beyond the record", 35, 0,
                                   [](C_HEX& v, HWND h) { v.SetColumn(h, WORD(20)); }, 52, 0},
                      DeferredCase{"SetByte far away centres", 0, 0,
                                   [](C_HEX& v, HWND h) { v.SetByte(h, 1000); }, 1000, 912},
                      DeferredCase{"SetByte inside the window does not scroll", 0, 0,
                                   [](C_HEX& v, HWND h) { v.SetByte(h, 150); }, 150, 0},
                      DeferredCase{"SetByte in the first half window goes to the top", 850, 800,
                                   [](C_HEX& v, HWND h) { v.SetByte(h, 60); }, 60, 0},
                      DeferredCase{"EndOfRecord and BegOfRecord do nothing", 35, 0,
                                   [](C_HEX& v, HWND h) {
                                       // Unlike in the fixed-record view, these two leave the
                                       // cursor where it is, in the middle of its line.
                                       v.EndOfRecord(h);
                                       v.BegOfRecord(h);
                                   },
                                   35, 0}));

TEST_F(HexNav, RecordAndByteOperationsDoNothingWhileTheFileIsMissing) {
    Open(1600, 100);
    // The error is set by hand after a successful paint, so the settings hold valid positions that
    // a move could change by mistake.
    view->fileError = 1;
    const DISPLAY_SETTINGS before = s;
    view->Down(w.hwnd);
    view->Right(w.hwnd);
    view->Up(w.hwnd);
    view->Left(w.hwnd);
    view->End(w.hwnd);
    view->Home(w.hwnd);
    view->PageDown(w.hwnd, 3);
    view->PageUp(w.hwnd, 3);
    view->TabRight(w.hwnd, 3);
    view->TabLeft(w.hwnd, 3);
    view->SetRecord(w.hwnd, 0.7);
    view->SetColumn(w.hwnd, WORD(3));
    view->SetByte(w.hwnd, 7);
    view->SetHeader(w.hwnd, 7);
    // Comparing the whole struct catches a change to any field, including header and record
    // lengths, and not just to the cursor.
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
    RECT r{};
    // Open's paint left nothing pending, so an update region here could only come from one of the
    // calls above.
    EXPECT_FALSE(GetUpdateRect(w.hwnd, &r, FALSE));
}

TEST_F(HexNav, RecordLengthZeroBeforeTheFirstPaintIsOneBytePerLine) {
    // Open is not used because it paints, and the paint would choose a record length. The window
    // is also given the view only after the moves.
    s = Settings();
    s.cursorByte = 40;
    path = dir.Write("data.bin", zqvt::Counting(100));
    view = std::make_unique<C_HEX>(w.hwnd, w.font, path.c_str(), &s);
    ASSERT_EQ(+s.recordLength, 0);
    // Every move works on whole bytes until a paint has chosen the record length.
    view->Down(w.hwnd);
    view->Up(w.hwnd);
    view->Right(w.hwnd);
    view->Left(w.hwnd);
    view->PageDown(w.hwnd, 2);
    view->PageUp(w.hwnd, 1);
    view->SetRecord(w.hwnd, 0.5);
    view->SetColumn(w.hwnd, 0.5);
    // This call sets an absolute record, and with one byte per line record 45 is byte 45. The
    // expected value thus rests on it alone; the earlier calls show that a length of 0 is
    // survived, where dividing by it would fail.
    view->SetRecord(w.hwnd, DWORD(45));
    EXPECT_EQ(+s.cursorByte, 45u);
    w.view = view.get();
    w.requested = 16;
    w.Paint();
    EXPECT_EQ(+s.recordLength, 16);
    // With 16 bytes per line the same byte 45 is 2 * 16 + 13.
    EXPECT_TRUE(CrossAt(2, 13));
}

// Positions count from the end of the header, so the cursor stays at 50, row 3 and column 2,
// although it now stands for the byte at file offset 150.
TEST_F(HexNav, SetHeaderShiftsTheDataButKeepsThePositions) {
    Open(1600, 50);
    view->SetHeader(w.hwnd, 100);
    w.Update();
    EXPECT_EQ(+s.headerLength, 100u);
    EXPECT_EQ(+s.cursorByte, 50u);
    zqh::TextScreen t = w.Screen();
    // Row 0 shows offset 0 and the byte at file offset 100 (0x64).
    EXPECT_EQ(t.text[0].substr(0, 14), "0000000000  64") << t.Dump();
    EXPECT_TRUE(CrossAt(3, 2));
}

TEST_F(HexNav, HeaderAtOrPastTheEndLeavesNothingToShow) {
    // The first header equals the file size; the second exceeds it, where a plain unsigned
    // subtraction of header from size would wrap to a huge length.
    for (DWORD header : {1600u, 5000u}) {
        SCOPED_TRACE(header);
        Open(1600, 300, 160, header);
        // The starting cursor of 300 and top of 160 lie outside the empty data, and the paint in
        // Open must bring both back to 0.
        EXPECT_EQ(+s.cursorByte, 0u);
        EXPECT_EQ(+s.topByte, 0u);
        view->End(w.hwnd);
        view->Down(w.hwnd);
        view->Right(w.hwnd);
        w.Update();
        EXPECT_EQ(+s.cursorByte, 0u);
        zqh::TextScreen t = w.Screen();
        for (int r = 0; r < 10; ++r) {
            EXPECT_EQ(zqvt::Trim(t.text[r]), "") << t.Dump();
            // With no data there is no position to mark, so neither band of the cross may be
            // drawn.
            EXPECT_EQ(t.inverted[r].find('#'), std::string::npos) << t.Dump();
        }
    }
}

// ShowCursor inverts cells, so a call on a visible cross removes it and a second one restores it.
// Code that moves the cursor has to keep these calls paired, or a stale cross stays on the screen.
TEST_F(HexNav, DrawingTheCursorTwiceLeavesThePictureUnchanged) {
    Open(1600, 37);
    const zqh::TextScreen before = w.Screen();
    HDC dc = GetDC(w.hwnd);
    view->ShowCursor(dc, w.hwnd);
    EXPECT_NE(w.Screen().inverted, before.inverted);
    view->ShowCursor(dc, w.hwnd);
    ReleaseDC(w.hwnd, dc);
    EXPECT_EQ(w.Screen().inverted, before.inverted);
    // Inverting changes only how cells are shown; the characters in them must stay the same.
    EXPECT_EQ(w.Screen().text, before.text);
}

TEST_F(HexNav, KeysThroughTheWindowMoveTheCross) {
    Open(1600);
    // From 0 the keys lead through 16, 32, 33, 34 and 35 to 19, which is row 1, column 3.
    for (WORD vk : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_UP})
        zqvt::Key(w, vk);
    EXPECT_EQ(+s.cursorByte, 19u);
    EXPECT_TRUE(CrossAt(1, 3));
    zqvt::Key(w, VK_NEXT); // ten lines down, beyond the window: centred
    EXPECT_EQ(+s.cursorByte, 179u);
    EXPECT_EQ(+s.topByte, 96u);
    EXPECT_TRUE(CrossAt(5, 3));
    zqvt::Key(w, VK_END);
    EXPECT_TRUE(CrossAt(5, 15));
    zqvt::Key(w, VK_HOME);
    EXPECT_TRUE(CrossAt(0, 0));
}

} // namespace
