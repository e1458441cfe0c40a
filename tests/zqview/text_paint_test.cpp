// Painting the text view, read back as character cells: the rows of the indexed lines, the
// crosshair cursor, masking, the window following the cursor, blank and error states, and a
// PNG of a text view for a person to look at.
#include "text_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace {

using zqvt::Numbered;
using zqvt::TextTest;
using zqvt::Trim;

class TextPaint : public TextTest {
  protected:
    void Ready(const std::string& content) {
        Open(content);
        IndexAll();
        window->Paint();
    }
    std::string Row(int r) { return Trim(window->Screen().text[size_t(r)]); }
};

TEST_F(TextPaint, RowsAndCrosshairCursor) {
    s.cursorByte = 5; // 'e'
    Ready("abc\ndefg\nhi");
    zqh::TextScreen screen = window->Screen();
    ASSERT_GE(screen.text.size(), 4u) << screen.Dump();
    EXPECT_EQ(Trim(screen.text[0]), "abc\xFA") << screen.Dump();
    EXPECT_EQ(Trim(screen.text[1]), "defg\xFA") << screen.Dump();
    EXPECT_EQ(Trim(screen.text[2]), "hi") << screen.Dump();
    EXPECT_EQ(Trim(screen.text[3]), "") << screen.Dump();
    // A column band through every row and a row band across the window, crossing at the
    // cursor's cell, which shows its normal colours.
    const std::string across(size_t(cols), '#');
    std::string column(size_t(cols), '.');
    column[1] = '#';
    std::string cursorRow = across;
    cursorRow[1] = '.';
    for (int r = 0; r < rows; ++r)
        EXPECT_EQ(screen.inverted[size_t(r)], r == 1 ? cursorRow : column) << "row " << r << "\n"
                                                                           << screen.Dump();
    EXPECT_EQ(zqvt::V(s.visibleLines), rows);
    EXPECT_EQ(zqvt::V(s.lineWidth), cols);
    EXPECT_EQ(zqvt::V(s.recordLength), 5); // the cursor's line
}

TEST_F(TextPaint, MaskModeDecidesHowControlBytesShow) {
    struct Case {
        WORD mask;
        std::string shown;
    };
    for (Case c : {Case{1, "a\xFA"
                           "b\xFA\xFA"},
                   Case{0, "a\tb\r\n"}}) {
        s = zqvt::Settings(16, c.mask);
        Ready("a\tb\r\nz\n");
        std::string row = window->Screen().text[0].substr(0, 5);
        EXPECT_EQ(row, c.shown) << "maskMode " << c.mask;
    }
    s = zqvt::Settings(16, 0);
    Ready(std::string("n\0l\n", 4)); // the zero byte is masked in either mode
    EXPECT_EQ(window->Screen().text[0].substr(0, 3), "n\xFAl");
}

TEST_F(TextPaint, WindowFollowsTheCursorToItsMiddle) {
    MakeWindow(20, 25);
    Ready(Numbered(200));
    view->SetRecord(window->hwnd, DWORD(100));
    window->Update();
    EXPECT_EQ(zqvt::V(s.topLine), 88u); // 100 - 25 / 2
    EXPECT_EQ(Row(0), "line088\xFA");
    EXPECT_EQ(Row(12), "line100\xFA");
    view->Down(window->hwnd); // still inside the window: it does not move
    window->Update();
    EXPECT_EQ(zqvt::V(s.topLine), 88u);
}

TEST_F(TextPaint, LongLinesScrollSideways) {
    std::string line;
    for (int i = 0; i < 100; ++i)
        line += char('0' + i % 10);
    s.cursorByte = 50;
    Ready(line + "\nshort\n");
    EXPECT_EQ(zqvt::V(s.leftColumn), 40); // the cursor's column comes to the middle
    EXPECT_EQ(Row(0), line.substr(40, size_t(cols)));
    EXPECT_EQ(Row(1), ""); // "short" lies left of the window
    view->Right(window->hwnd);
    window->Update();
    EXPECT_EQ(zqvt::V(s.leftColumn), 40);
}

TEST_F(TextPaint, EmptyFileDrawsNoCursor) {
    s.cursorByte = 7;
    s.topByte = 3;
    s.leftColumn = 2;
    Ready("");
    zqh::TextScreen screen = window->Screen();
    for (const std::string& r : screen.inverted)
        EXPECT_EQ(r.find('#'), std::string::npos) << screen.Dump();
    EXPECT_EQ(zqvt::V(s.cursorByte), 0u);
    EXPECT_EQ(zqvt::V(s.topByte), 0u);
    EXPECT_EQ(zqvt::V(s.leftColumn), 0);
}

TEST_F(TextPaint, LinesNotYetIndexedAreBlankRows) {
    Open(Numbered(3000));
    ASSERT_TRUE(StartTask());
    Step();
    const DWORD last = s.lineCount - 1;
    view->SetRecord(window->hwnd, last);
    window->Paint();
    char expected[16];
    std::snprintf(expected, sizeof expected, "line%03u\xFA", unsigned(last));
    const int cursorRow = int(s.currentLine - s.topLine);
    EXPECT_EQ(Row(cursorRow), expected);
    for (int r = cursorRow + 1; r < rows; ++r)
        EXPECT_EQ(Row(r), "") << "row " << r;
}

TEST_F(TextPaint, NothingIsPaintedWhileLocating) {
    s.cursorByte = 3;
    Open("abc\ndefg\n");
    window->Paint();
    zqh::TextScreen screen = window->Screen();
    for (int r = 0; r < rows; ++r) {
        EXPECT_EQ(Trim(screen.text[size_t(r)]), "") << screen.Dump();
        EXPECT_EQ(screen.inverted[size_t(r)].find('#'), std::string::npos) << screen.Dump();
    }
}

TEST_F(TextPaint, FileThatCannotBeOpenedShowsTheMessageUntilReestablish) {
    MakeWindow(40, 6);
    Ready("abc\n");
    std::filesystem::remove(path);
    window->Paint();
    EXPECT_EQ(Row(0), "Could not open file for reading");
    EXPECT_EQ(Row(1), "");
    dir.Write("viewed.txt", "abc\n");
    window->Paint(); // still the message: the flag stays until Reestablish
    EXPECT_EQ(Row(0), "Could not open file for reading");
    view->Reestablish();
    IndexAll();
    window->Paint();
    EXPECT_EQ(Row(0), "abc\xFA");
}

// The view is still locating its cursor (no step can read a missing file), yet the window
// must say why it stays empty rather than show nothing at all.
TEST_F(TextPaint, ViewMadeOnAMissingPathShowsTheMessageUntilTheFileExists) {
    MakeWindow(40, 6);
    path = dir.Path("absent.txt");
    OpenPath();
    ASSERT_EQ(view->fileError, 1);
    StartTask();
    Step(3);
    window->Paint();
    EXPECT_EQ(Row(0), "Could not open file for reading");
    EXPECT_EQ(Row(1), "");
    dir.Write("absent.txt", "abc\n");
    view->Reestablish();
    IndexAll();
    window->Paint();
    EXPECT_EQ(Row(0), "abc\xFA");
}

TEST_F(TextPaint, IndexFileThatCannotBeOpenedShowsItsMessage) {
    MakeWindow(40, 6);
    Ready("abc\n");
    std::filesystem::remove(view->indexFileName);
    window->Paint();
    EXPECT_EQ(Row(0), "Could not open index file");
    EXPECT_EQ(Row(1), "");
}

TEST_F(TextPaint, PictureOfATextView) {
    MakeWindow(48, 12);
    std::string content = "The text view shows a file as lines.\r\n"
                          "Tabs\tand carriage returns are single cells.\r\n"
                          "\r\n";
    for (int i = 0; i < 30; ++i)
        content += "Line " + std::to_string(i) + ": " + std::string(size_t(i % 7 + 3), '=') + "\n";
    s.cursorByte = 45; // in the second line
    Ready(content);
    const char* out = std::getenv("ZQ_TEST_OUTPUT");
    std::string folder = out ? out : ZQ_BUILD_DIR "/test-output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(zqh::WritePng(window->hwnd, folder + "/text_view.png"));
    EXPECT_EQ(zqvt::V(s.currentLine), 1u);
    EXPECT_EQ(zqvt::V(s.currentColumn), 7); // 45 - 38, the first line's length
}

} // namespace
