// Painting of the hex view: what one paint reads, files that vanish, shrink, grow or never
// existed, scroll-bar positions, and a picture of the window with its cursor.
#include "view_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

using zqvt::Settings;
using zqvt::TempDir;
using zqvt::Trim;
using zqvt::ViewWindow;

const char kOpenError[] = "Could not open file for reading";

// The view is given the window handle and a pointer to the settings, so it is declared last:
// members are destroyed in reverse order, and the view goes while both still exist.
class HexPaint : public ::testing::Test {
  protected:
    void Open(const std::string& bytes, DWORD header = 0) {
        s = Settings(16, 1, header);
        path = dir.Write("data.bin", bytes);
        Attach();
    }
    void Attach() {
        // The new view is built before the old one is deleted. From then until the next
        // assignment, w.view still holds the old pointer, so nothing may paint between the two
        // lines.
        view = std::make_unique<C_HEX>(w.hwnd, w.font, path.c_str(), &s);
        w.view = view.get();
        w.requested = 16;
    }
    bool Blank(int row) { return Trim(w.Screen().text[row]).empty(); }

    TempDir dir;
    ViewWindow w{80, 10};
    DISPLAY_SETTINGS s{};
    std::string path;
    std::unique_ptr<C_HEX> view;
};

TEST_F(HexPaint, RowsThreeToFiveReadOnlyTheirRecordsAndCloseTheFile) {
    for (DWORD header : {0u, 100u}) {
        SCOPED_TRACE(header);
        Open(zqvt::Counting(1600), header);
        w.Paint();
        // Reset after the full paint, so that the counts cover the partial paint alone.
        zqh::ResetFileCounts();
        w.PaintRows(3, 5);
        const zqh::FileCounts c = zqh::GetFileCounts();
        EXPECT_EQ(c.opens, 1u);
        EXPECT_EQ(c.closes, 1u);
        EXPECT_EQ(c.openNow, 0u);
        // One seek is enough because the four records lie next to each other and are read in
        // order.
        EXPECT_EQ(c.seeks, 1u);
        // Rows 3 to 6: the rows the rectangle touches and one more, for a partly shown row.
        EXPECT_EQ(c.reads, 4u);
        EXPECT_EQ(c.bytesRead, 4u * 16);
        zqh::TextScreen t = w.Screen();
        // The header shifts the bytes but not the offset shown. Row 3 starts at byte 48, so with a
        // header of 100 it shows offset 30 and the byte at file position 148, which is 94 in hex.
        const unsigned first = (header + 48) & 0xFF;
        char expected[40];
        std::snprintf(expected, sizeof expected, "0000000030  %02x %02x", first, first + 1);
        EXPECT_EQ(t.text[3].substr(0, 17), expected) << t.Dump();
        EXPECT_EQ(t.text[6].substr(0, 10), "0000000060");
    }
}

TEST_F(HexPaint, EveryCallClosesWhatItOpened) {
    Open(zqvt::Counting(1600));
    w.Paint();
    zqh::ResetFileCounts();
    view->Reestablish();
    view->Down(w.hwnd);
    view->End(w.hwnd);
    // Runs the repaint the calls above left pending, so that its file use is counted before the
    // totals are read.
    w.Update();
    const zqh::FileCounts c = zqh::GetFileCounts();
    EXPECT_EQ(c.opens, c.closes);
    EXPECT_EQ(c.openNow, 0u);
}

TEST_F(HexPaint, MissingFileShowsTheErrorUntilReestablishFindsIt) {
    path = dir.Path("later.bin");
    s = Settings();
    s.fileSize = 77; // the host's values stay while the file cannot be opened
    Attach();
    EXPECT_EQ(view->fileError, 1);
    // The unary plus yields a plain value. EXPECT_EQ takes its arguments by reference and would
    // otherwise bind to the struct member itself.
    EXPECT_EQ(+s.fileSize, 77u);
    zqh::ResetFileCounts();
    w.Paint();
    EXPECT_EQ(zqh::GetFileCounts().opens, 0u); // an error view does not even try
    zqh::TextScreen t = w.Screen();
    EXPECT_EQ(Trim(t.text[0]), kOpenError) << t.Dump();
    for (int r = 1; r < 10; ++r)
        EXPECT_TRUE(Blank(r));

    dir.Write("later.bin", "hello");
    view->Reestablish();
    EXPECT_EQ(view->fileError, 0);
    EXPECT_EQ(+s.fileSize, 5u);
    w.Update(); // Reestablish asked for the repaint
    EXPECT_EQ(w.Screen().text[0].substr(0, 26), "0000000000  68 65 6c 6c 6f");
}

TEST_F(HexPaint, FileThatVanishesOrBecomesADirectoryRecoversAfterReestablish) {
    Open(zqvt::Counting(64));
    w.Paint();
    for (bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "directory" : "gone");
        unlink(path.c_str());
        // A directory is a case of its own because on Linux it can be opened for reading and only
        // the read fails, so a successful open does not prove there is a file to show.
        if (directory) mkdir(path.c_str(), 0700);
        // Painting alone must notice the loss and set fileError; Reestablish has not been called
        // yet.
        w.Paint();
        EXPECT_EQ(view->fileError, 1);
        EXPECT_EQ(Trim(w.Screen().text[0]), kOpenError);
        view->Reestablish(); // still not a readable file
        EXPECT_EQ(view->fileError, 1);
        // The directory has to go first, or the file could not be created under the same name.
        if (directory) rmdir(path.c_str());
        dir.Write("data.bin", "back");
        view->Reestablish();
        EXPECT_EQ(view->fileError, 0);
        w.Update();
        EXPECT_EQ(w.Screen().text[0].substr(0, 23), "0000000000  62 61 63 6b");
    }
}

TEST_F(HexPaint, ShrunkenFileClampsTheCursorAndBlanksRowsBeyondTheEnd) {
    Open(zqvt::Counting(1600));
    s.cursorByte = 150;
    w.Paint();
    ASSERT_EQ(+s.cursorByte, 150u);
    ASSERT_EQ(0, truncate(path.c_str(), 40));
    // No Reestablish comes before this, so the paint itself has to pick up the new size. Forty
    // bytes leave records at 0, 16 and 32: the cursor drops to the last byte, 39, and rows 3 to 9,
    // filled by the first paint, must be cleared.
    w.Paint();
    EXPECT_EQ(+s.fileSize, 40u);
    EXPECT_EQ(+s.cursorByte, 39u);
    zqh::TextScreen t = w.Screen();
    EXPECT_EQ(t.text[2].substr(0, 10), "0000000020");
    for (int r = 3; r < 10; ++r)
        EXPECT_TRUE(Blank(r)) << t.Dump();
}

TEST_F(HexPaint, ReestablishRepaintsOnlyWhenTheFileChanged) {
    Open(zqvt::Counting(100));
    w.Paint();
    RECT r{};
    view->Reestablish();
    EXPECT_FALSE(GetUpdateRect(w.hwnd, &r, FALSE)) << "unchanged file repainted";
    dir.Write("data.bin", zqvt::Counting(300)); // grows
    view->Reestablish();
    EXPECT_EQ(+s.fileSize, 300u);
    EXPECT_TRUE(GetUpdateRect(w.hwnd, &r, FALSE));
    // Clears the pending update area. Without it the check after the shrink would pass on what the
    // growth left behind.
    w.Update();
    ASSERT_EQ(0, truncate(path.c_str(), 20)); // shrinks
    view->Reestablish();
    EXPECT_EQ(+s.fileSize, 20u);
    EXPECT_TRUE(GetUpdateRect(w.hwnd, &r, FALSE));
}

TEST_F(HexPaint, RequestedLengthsZeroAndLargestStayInsideTheirBuffers) {
    Open(zqvt::Counting(40000));
    w.requested = 0;
    w.Paint();
    EXPECT_EQ(+s.recordLength, 16u); // (80 - 13) / 4
    EXPECT_EQ(+s.lineWidth, 77);
    w.requested = 65535;
    w.Paint();
    EXPECT_EQ(+s.recordLength, C_HEX::maxHexRecord);
    // The line width is 65533, above the largest signed 16-bit value of 32767, so the field is
    // read as an unsigned WORD here.
    EXPECT_EQ(WORD(s.lineWidth), 4 * 16380 + 13);
    zqh::TextScreen t = w.Screen();
    EXPECT_EQ(t.text[0].substr(0, 20), "0000000000  00 01 02");
    // The second record starts at byte 16380, which is 3ffc in hex.
    EXPECT_EQ(t.text[1].substr(0, 10), "0000003ffc");
}

// A file of 4 GiB or more is viewed as its first 4 GiB - 1 bytes: the last rows show the end
// of that range, and nothing after it appears with a wrapped offset.
TEST_F(HexPaint, FileOfFourGibibytesEndsAtTheLargest32BitOffset) {
    path = dir.Path("huge.bin");
    // A failed ASSERT inside the helper only returns from the helper; this wrapper makes it end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(zqvt::WriteSparsePast4GiB(path));
    s = Settings(16, 1);
    Attach();
    ASSERT_EQ(+s.fileSize, 0xFFFFFFFFu);
    w.Paint();
    view->End(w.hwnd);
    w.Update();
    // With a size of 0xFFFFFFFF the last byte is at 0xFFFFFFFE. The last record starts at
    // 0xFFFFFFF0 and holds 15 bytes. From a top of 0xFFFFFFA0 it is row 5, and row 6 would wrap
    // round to offset 0.
    EXPECT_EQ(+s.cursorByte, 0xFFFFFFFEu);
    EXPECT_EQ(+s.topByte, 0xFFFFFFA0u);
    zqh::TextScreen t = w.Screen();
    EXPECT_EQ(Trim(t.text[5]), "00fffffff0  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f     "
                               "ABCDEFGHIJKLMNO")
        << t.Dump();
    for (int r = 6; r < 10; ++r)
        EXPECT_TRUE(Blank(r)) << t.Dump();
    view->SetRecord(w.hwnd, 1.0);
    // Adding 100 to the cursor would wrap in 32 bits, so the move has to be limited before the sum
    // is stored.
    view->TabRight(w.hwnd, 100);
    w.Update();
    EXPECT_EQ(+s.cursorByte, 0xFFFFFFFEu);
}

struct ScrollCase {
    const char* what;
    DWORD fileSize;
    WORD record;
    DWORD cursor;
    int vertical; // -1: left as it was
    int horizontal;
};

std::ostream& operator<<(std::ostream& os, const ScrollCase& c) {
    return os << c.what;
}

class HexScrollBars : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(HexScrollBars, PositionsOnTheSharedScale) {
    const ScrollCase& c = GetParam();
    TempDir dir;
    ViewWindow w(80, 10, WS_VSCROLL | WS_HSCROLL);
    DISPLAY_SETTINGS s = Settings();
    C_HEX hex(w.hwnd, w.font, dir.Write("f", "x").c_str(), &s);
    for (int bar : {SB_VERT, SB_HORZ}) {
        SetScrollRange(w.hwnd, bar, 0, 10000, FALSE);
        // No case expects 1234 as a computed position, so finding it afterwards shows that the bar
        // was not touched.
        SetScrollPos(w.hwnd, bar, 1234, FALSE);
    }
    // Set after the constructor, which stores the real file's size in the settings and would
    // overwrite these values.
    s.fileSize = c.fileSize;
    s.recordLength = c.record;
    s.cursorByte = c.cursor;
    hex.SetScrollBars(w.hwnd);
    EXPECT_EQ(GetScrollPos(w.hwnd, SB_VERT), c.vertical < 0 ? 1234 : c.vertical);
    EXPECT_EQ(GetScrollPos(w.hwnd, SB_HORZ), c.horizontal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HexScrollBars,
    ::testing::Values(
        ScrollCase{"middle of the file, column 0", 1600, 16, 800, 5000, 0},
        ScrollCase{"last column is the right end", 1600, 16, 815, 5000, 10000},
        ScrollCase{"last line", 1600, 16, 1599, 9900, 10000},
        ScrollCase{"one byte per line has no horizontal range", 1600, 1, 400, 2500, 0},
        ScrollCase{"file shorter than one record keeps the vertical", 10, 16, 5, -1, 3333},
        ScrollCase{"empty file", 0, 16, 0, 0, 0},
        ScrollCase{"no record length yet", 1600, 0, 0, 0, 0}));

TEST_F(HexPaint, PictureOfTheCursor) {
    Open("ZQ hex view\n" + zqvt::Counting(300));
    // Byte 37 is 2 * 16 + 5, so row 2, column 5. Its digits start at cell 12 + 3 * 5 = 27 and its
    // character is at 61 + 5 = 66.
    s.cursorByte = 37;
    w.Paint();
    const char* out = std::getenv("ZQ_TEST_OUTPUT");
    std::string folder = out ? out : ZQ_BUILD_DIR;
    std::filesystem::create_directories(folder);
    // Only the writing of the picture is checked; the cells below are what verify the cursor.
    EXPECT_TRUE(zqh::WritePng(w.hwnd, folder + "/hex_view_cursor.png"));
    zqh::TextScreen t = w.Screen();
    // The cross: the cursor byte (row 2, column 5) is the only cell of its row and of its
    // two column bands that is not inverted.
    EXPECT_EQ(t.inverted[2][12 + 15], '.');
    EXPECT_EQ(t.inverted[2][61 + 5], '.');
    EXPECT_EQ(t.inverted[2][0], '#');
    EXPECT_EQ(t.inverted[0][12 + 15], '#');
    EXPECT_EQ(t.inverted[9][61 + 5], '#');
}

} // namespace
