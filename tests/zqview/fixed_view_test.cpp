// The fixed-record view: records as text lines, sideways scrolling, and the moves it replaces.
#include "view_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

using zqvt::Settings;
using zqvt::TempDir;
using zqvt::Trim;
using zqvt::ViewWindow;

// Record k of length r: "R" and two digits of k, then the column's last digit.
std::string Records(int count, int r, int tail = 0) {
    // Records(2, 10, 3), for example, gives "R003456789R013456789###". The tail of '#' forms a
    // short last record when it is shorter than r.
    std::string s;
    for (int k = 0; k < count; ++k) {
        std::string rec(size_t(r), ' ');
        for (int c = 0; c < r; ++c)
            rec[size_t(c)] = char('0' + c % 10);
        char head[8];
        std::snprintf(head, sizeof head, "R%02d", k % 100);
        // The label overwrites the first three digits; the test against r cuts it off for records
        // shorter than three bytes.
        for (int c = 0; c < 3 && c < r; ++c)
            rec[size_t(c)] = head[c];
        s += rec;
    }
    return s + std::string(size_t(tail), '#');
}

// Open prepares the settings, file, view and window and paints once; a test then calls a move,
// lets Update settle it, and checks both s and the screen. The view works on s through its
// address, so a test can also change a field there and repaint.
class FixedView : public ::testing::Test {
  protected:
    // A window of `cols` x 10 cells over `count` records of length r.
    void Open(int cols, WORD r, int count, DWORD cursor, LONG left = 0, DWORD top = 0,
              int tail = 0) {
        w = std::make_unique<ViewWindow>(cols, 10);
        s = Settings(16, 1, 0, r);
        // Cursor, left column and top are set before the first paint, which may adjust them; tests
        // that depend on a starting scroll position assert it after Open.
        s.cursorByte = cursor;
        s.leftColumn = left;
        s.topByte = top;
        path = dir.Write("records", Records(count, r, tail));
        view = std::make_unique<C_FIXED>(w->hwnd, w->font, path.c_str(), &s);
        w->view = view.get();
        w->Paint();
    }
    std::string Row(int r) { return w->Screen().text[size_t(r)]; }
    // The screen column of the cursor cross in row `row`: where the column band leaves it.
    bool CrossAt(int row, int column) {
        // Outside the cursor's row the cell must be inverted by the column band; in that row the
        // two bands cancel and leave it normal. The final check looks for the row band at cell 0,
        // which is itself the crossing when column is 0.
        zqh::TextScreen t = w->Screen();
        for (int r = 0; r < 10; ++r) {
            const char band = r == row ? '.' : '#';
            if (t.inverted[size_t(r)][size_t(column)] != band) {
                ADD_FAILURE() << "row " << r << "\n" << t.Dump();
                return false;
            }
        }
        return t.inverted[size_t(row)][0] == (column == 0 ? '.' : '#');
    }

    // The view is declared last and so destroyed first, before the settings, window and file it
    // was built on.
    TempDir dir;
    std::string path; // the host keeps the path alive for the view
    std::unique_ptr<ViewWindow> w;
    DISPLAY_SETTINGS s{};
    std::unique_ptr<C_FIXED> view;
};

TEST_F(FixedView, RowsShowRecordsFromTheLeftColumnOn) {
    Open(40, 80, 20, 0);
    // There is no offset column in this view, so the whole window width of 40 is available for the
    // record.
    EXPECT_EQ(+s.lineWidth, 40);
    EXPECT_EQ(Row(0), "R00" + std::string("3456789012345678901234567890123456789"));
    EXPECT_EQ(Row(9).substr(0, 3), "R09");
    s.leftColumn = 75; // the window runs past the record's end: blanks after its last byte
    // Column 77 lies inside the visible part of the record, columns 75 to 79, so the paint has no
    // need to move leftColumn to reach the cursor.
    s.cursorByte = 77;
    w->Paint();
    EXPECT_EQ(+s.leftColumn, 75);
    EXPECT_EQ(Trim(Row(1)), "56789") << w->Screen().Dump();
}

TEST_F(FixedView, HeaderIsSkippedAndCharactersAreMasked) {
    // The zero byte needs the explicit length of 4. After the six header bytes the data splits
    // into two records of four, so row 2 must stay blank.
    path = dir.Write("masked", std::string("HEADER") + std::string("ab\0\x01", 4) + "cdef");
    w = std::make_unique<ViewWindow>(40, 10);
    s = Settings(16, 1, 6, 4);
    view = std::make_unique<C_FIXED>(w->hwnd, w->font, path.c_str(), &s);
    w->view = view.get();
    w->Paint();
    EXPECT_EQ(Trim(Row(0)), "ab\xFA\xFA");
    EXPECT_EQ(Trim(Row(1)), "cdef");
    EXPECT_EQ(Trim(Row(2)), "");
}

// The window shows columns 0 to 39 and the cursor is on the last of them. Moving to column 40
// shifts the view by one, so the row now starts with column 1 and ends with columns 39 and 40, the
// digits 9 and 0.
TEST_F(FixedView, RightPastTheWindowEdgeScrollsOneColumn) {
    Open(40, 80, 20, 39);
    ASSERT_TRUE(CrossAt(0, 39));
    view->Right(w->hwnd);
    w->Update();
    EXPECT_EQ(+s.cursorByte, 40u);
    EXPECT_EQ(+s.leftColumn, 1);
    EXPECT_EQ(Row(0).substr(0, 4), "0034") << w->Screen().Dump();
    EXPECT_EQ(Row(0).substr(38, 2), "90");
    EXPECT_TRUE(CrossAt(0, 39));
}

// Byte 79 is the end of record 0, so the next byte is column 0 of record 1. The window must jump
// back from column 40 to column 0 or the cursor would be out of sight on the left.
TEST_F(FixedView, RightFromTheLastColumnGoesToTheNextRecord) {
    Open(40, 80, 20, 79, 40);
    ASSERT_EQ(+s.leftColumn, 40);
    view->Right(w->hwnd);
    w->Update();
    EXPECT_EQ(+s.cursorByte, 80u);
    EXPECT_EQ(+s.leftColumn, 0);
    EXPECT_EQ(+s.topByte, 0u);
    EXPECT_EQ(Row(1).substr(0, 3), "R01");
    EXPECT_TRUE(CrossAt(1, 0));

    // On the bottom row the same move also brings the next record into view.
    s.cursorByte = 9 * 80 + 79;
    s.leftColumn = 40;
    w->Paint();
    view->Right(w->hwnd);
    w->Update();
    EXPECT_EQ(+s.cursorByte, 800u);
    EXPECT_EQ(+s.topByte, 80u);
    EXPECT_EQ(Row(9).substr(0, 3), "R10");
    EXPECT_TRUE(CrossAt(9, 0));
}

// Here the record is narrower than the window, so only the vertical scroll is involved: 199 to 200
// enters record 10 and top advances by one record of 20 bytes.
TEST_F(FixedView, RightOnTheBottomRowOfNarrowRecordsScrollsDown) {
    Open(80, 20, 30, 9 * 20 + 19);
    view->Right(w->hwnd);
    w->Update();
    EXPECT_EQ(+s.cursorByte, 200u);
    EXPECT_EQ(+s.topByte, 20u);
    EXPECT_EQ(Row(9).substr(0, 3), "R10");
    EXPECT_TRUE(CrossAt(9, 0));
}

// record is also the starting cursor, since that byte is column 0 of record 1. leftAfterPaint is
// the first visible column once the window has been updated.
struct LeftCase {
    const char* what;
    WORD record;
    DWORD cursorAfter;
    LONG leftAfterPaint;
};

std::ostream& operator<<(std::ostream& os, const LeftCase& c) {
    return os << c.what;
}

// Joining the fixture with the parameter interface lets a TEST_P use Open and CrossAt together
// with a LeftCase.
class FixedLeft : public FixedView, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(FixedLeft, FromColumnZeroToThePreviousRecordsEnd) {
    const LeftCase& c = GetParam();
    Open(40, c.record, 20, c.record); // column 0 of record 1
    view->Left(w->hwnd);
    w->Update();
    EXPECT_EQ(+s.cursorByte, c.cursorAfter);
    EXPECT_EQ(+s.leftColumn, c.leftAfterPaint);
    // The cross's screen column is the cursor's column in its record less the scrolled part: 79 -
    // 59 = 20, 29 - 10 = 19 and 9 - 0 = 9 for the three cases.
    EXPECT_TRUE(CrossAt(0, int(c.cursorAfter % c.record) - c.leftAfterPaint));
}

INSTANTIATE_TEST_SUITE_P(Records, FixedLeft,
                         ::testing::Values(LeftCase{"record wider than the window", 80, 79, 59},
                                           LeftCase{"record a little narrower", 30, 29, 10},
                                           LeftCase{"record far narrower", 10, 9, 0}));

// Byte 85 is column 5 of record 1 and the window starts at that column. The cursor stays in its
// record, so the view shifts by a single column instead of jumping as it does from column 0.
TEST_F(FixedView, LeftAtTheFirstVisibleColumnScrollsBack) {
    Open(40, 80, 20, 85, 5);
    ASSERT_EQ(+s.leftColumn, 5);
    view->Left(w->hwnd);
    w->Update();
    EXPECT_EQ(+s.cursorByte, 84u);
    EXPECT_EQ(+s.leftColumn, 4);
    EXPECT_EQ(Row(1).substr(0, 2), "45");
    EXPECT_TRUE(CrossAt(1, 0));
}

// The records cover bytes 0..99, 100..199 and 200..249. From column 70, End aims at 270 and is
// clamped to 249; EndOfRecord from 210 aims at 299 and is clamped likewise. PageDown from 30 keeps
// column 30 in the last record, giving 230.
TEST_F(FixedView, RecordMovesKeepTheColumnOrTheRecord) {
    struct Case {
        const char* what;
        void (*move)(C_FIXED&, HWND);
        DWORD from;
        DWORD to;
    } cases[] = {
        {"Home: first record, same column", [](C_FIXED& v, HWND h) { v.Home(h); }, 170, 70},
        {"End: short last record, same column, clamped", [](C_FIXED& v, HWND h) { v.End(h); }, 70,
         249},
        {"BegOfRecord", [](C_FIXED& v, HWND h) { v.BegOfRecord(h); }, 170, 100},
        {"EndOfRecord", [](C_FIXED& v, HWND h) { v.EndOfRecord(h); }, 120, 199},
        {"EndOfRecord in the short last record is clamped",
         [](C_FIXED& v, HWND h) { v.EndOfRecord(h); }, 210, 249},
        {"PageDown past the end: last record, same column",
         [](C_FIXED& v, HWND h) { v.PageDown(h, 5); }, 30, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reopening gives each case fresh settings, so no scroll position carries over from the
        // one before.
        Open(40, 100, 2, c.from, 0, 0, 50); // 250 data bytes: two records and a short one
        c.move(*view, w->hwnd);
        w->Update();
        EXPECT_EQ(+s.cursorByte, c.to);
    }
}

// 300 bytes are exactly three records. Counting a fourth, empty one would aim at 370 and end up
// clamped to 299 instead of 270.
TEST_F(FixedView, EndOnFullRecordsGoesToTheLastOne) {
    Open(40, 100, 3, 70);
    view->End(w->hwnd);
    w->Update();
    EXPECT_EQ(+s.cursorByte, 270u);
}

TEST_F(FixedView, NewRecordLengthReCutsTheFileAndKeepsTheCursorByte) {
    Open(40, 20, 10, 45);
    EXPECT_EQ(Row(2).substr(0, 3), "R02");
    // The new length takes effect at the next paint. Byte 45 was column 5 of record 2 and becomes
    // column 5 of record 4, while row 2 now shows bytes 20..29, the first half of the old record
    // 1.
    s.recordLength = 10;
    w->Paint();
    EXPECT_EQ(+s.cursorByte, 45u);
    EXPECT_EQ(Row(2).substr(0, 10), "R013456789") << w->Screen().Dump();
    EXPECT_TRUE(CrossAt(4, 5));
}

TEST_F(FixedView, RecordLengthZeroCountsAsOne) {
    w = std::make_unique<ViewWindow>(40, 10);
    s = Settings(16, 1, 0, 0);
    s.cursorByte = 3;
    path = dir.Write("r0", "abcdef");
    view = std::make_unique<C_FIXED>(w->hwnd, w->font, path.c_str(), &s);
    w->view = view.get();
    // Before the first paint the record moves do nothing, and Home still asks for a repaint.
    ValidateRect(w->hwnd, nullptr);
    view->End(w->hwnd);
    view->Right(w->hwnd);
    view->Left(w->hwnd);
    view->EndOfRecord(w->hwnd);
    view->BegOfRecord(w->hwnd);
    EXPECT_EQ(+s.cursorByte, 3u);
    RECT r{};
    EXPECT_FALSE(GetUpdateRect(w->hwnd, &r, FALSE));
    view->Home(w->hwnd);
    EXPECT_TRUE(GetUpdateRect(w->hwnd, &r, FALSE));
    w->Update();
    // The paint replaces the length 0 by 1, so every byte is a row of its own and byte 3, the "d",
    // is on row 3.
    EXPECT_EQ(+s.recordLength, 1);
    EXPECT_EQ(Trim(Row(3)), "d");
    EXPECT_TRUE(CrossAt(3, 0));
}

TEST_F(FixedView, PaintOfSomeRowsReadsOnlyTheirRecords) {
    Open(40, 80, 20, 0);
    // The counters are reset after Open, because its first paint has read the file too.
    zqh::ResetFileCounts();
    w->PaintRows(3, 5);
    const zqh::FileCounts c = zqh::GetFileCounts();
    EXPECT_EQ(c.opens, 1u);
    // The file must be closed again once the paint is over, not held open between paints.
    EXPECT_EQ(c.openNow, 0u);
    EXPECT_EQ(c.reads, 4u);
    EXPECT_EQ(c.bytesRead, 4u * 40); // the visible 40 columns of each record
    EXPECT_EQ(Row(6).substr(0, 3), "R06");
}

} // namespace

namespace {

// A file of 4 GiB or more is viewed as its first 4 GiB - 1 bytes, in records as in bytes.
TEST(FixedViewHuge, LastRecordEndsAtTheLargest32BitOffset) {
    TempDir dir;
    const std::string path = dir.Path("huge.bin");
    ASSERT_NO_FATAL_FAILURE(zqvt::WriteSparsePast4GiB(path));
    // Records of 80 bytes: the last one starts at 0xFFFFFFF0 and holds 15 bytes; the window
    // shows columns 5..44, so its row shows the 10 bytes from 0xFFFFFFF5 on.
    ViewWindow w(40, 10);
    DISPLAY_SETTINGS s = Settings(16, 1, 0, 80);
    s.cursorByte = 10;
    s.leftColumn = 5;
    C_FIXED view(w.hwnd, w.font, path.c_str(), &s);
    w.view = &view;
    w.Paint();
    view.End(w.hwnd);
    w.Update();
    EXPECT_EQ(+s.cursorByte, 0xFFFFFFFAu);
    EXPECT_EQ(+s.leftColumn, 5);
    const int row = int((s.cursorByte - s.topByte) / 80);
    zqh::TextScreen t = w.Screen();
    EXPECT_EQ(Trim(t.text[size_t(row)]), "FGHIJKLMNO") << t.Dump();
    for (int r = row + 1; r < 10; ++r)
        EXPECT_EQ(Trim(t.text[size_t(r)]), "") << t.Dump();
}

} // namespace
