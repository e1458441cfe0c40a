// Find in the viewer's document windows, through the menus' accelerators, the Find dialog and
// the desk's idle loop: text, bytes, case, a match across a read boundary, not found,
// cancelled, and a find while a text view still indexes its lines.
#include "find_viewer_fixture.h"

namespace zqft {
namespace {

using ViewerFind = ViewerTest;

// Each planted text replaces as many dots as it has bytes, so the size stays 5000 and the offsets
// the tests expect are the ones written here: 1000, 3000 and 4000.
std::string Planted() {
    std::string content(5000, '.');
    content.replace(1000, 6, "Needle");
    content.replace(3000, 6, "needle");
    content.replace(4000, 4, "\xde\xad\xbe\xef");
    return content;
}

// The cursor carries over from one search to the next, so the order matters: 0 to 3000, back to
// 1000, on to 3000, back to 1000, then forward to the bytes. The dialog's answers are set before
// each Ctrl+F, which opens it.
TEST_F(ViewerFind, CtrlFFindsTextBytesAndCaseAndF3GoesOn) {
    Open("planted.bin", Planted(), Mode::Hex);
    FindDialog({"needle", false, true});
    Press('F', false, true);
    RunUntil([&] { return !Searching(); });
    // With case respected the "Needle" at 1000 is passed over; 3000 is BB8 in hex, which the
    // status line repeats in both notations.
    EXPECT_EQ(V(S().cursorByte), 3000u);
    EXPECT_TRUE(Contains(Status(), "Found \"needle\" at 3000 (BB8h)")) << Status();
    EXPECT_TRUE(Contains(Status(), "Offset 0x00000bb8")) << Status();

    // F3 with case ignored finds nothing after 3000; Shift+F3 finds the one before.
    FindDialog({"NEEDLE", false, false, false, true});
    Press('F', false, true);
    RunUntil([&] { return !Searching(); });
    EXPECT_EQ(V(S().cursorByte), 1000u);
    // F3 and Shift+F3 reuse the dialog's pattern and its ignored case but set their own direction:
    // F3 goes forward although the dialog's search went back.
    Press(VK_F3);
    RunUntil([&] { return !Searching(); });
    EXPECT_EQ(V(S().cursorByte), 3000u);
    Press(VK_F3, true);
    RunUntil([&] { return !Searching(); });
    EXPECT_EQ(V(S().cursorByte), 1000u);

    // Read as hex digits this is the two bytes ad be, which start one byte into the group planted
    // at 4000.
    FindDialog({"adbe", true});
    Press('F', false, true);
    RunUntil([&] { return !Searching(); });
    EXPECT_EQ(V(S().cursorByte), 4001u);
    EXPECT_TRUE(zqh::MessageBoxes().empty());
}

TEST_F(ViewerFind, InvalidHexIsRefusedInTheDialogWithAMessage) {
    Open("planted.bin", Planted(), Mode::Hex);
    FindDialog({"de a", true});
    // The refused dialog stays open, so the Escape that closes it has to be scripted before Ctrl+F
    // is pressed.
    Then([](HWND dlg) {
        zqh::KeyDown(VK_ESCAPE);
        zqh::KeyUp(VK_ESCAPE);
        (void)dlg;
    });
    Press('F', false, true);
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_EQ(zqh::MessageBoxes()[0].text,
              "Hex bytes are pairs of digits: the last digit has no partner");
    EXPECT_FALSE(Searching());
    EXPECT_EQ(V(S().cursorByte), 0u);
}

TEST_F(ViewerFind, AMatchAcrossAReadBoundaryInTextModeGetsItsLineAndColumn) {
    std::string content;
    while (content.size() < 2 * FILE_SEARCH::readBytes)
        content += "a line of filler text\n";
    // Three bytes of the pattern, "WAN", end one read and "TED!" begins the next.
    const size_t at = FILE_SEARCH::readBytes - 3;
    content.replace(at, 7, "WANTED!");
    Open("lines.txt", content, Mode::Text);
    FindDialog({"wanted!"});
    Press('F', false, true);
    // A match in a text view is complete only when its line is known too, so both conditions are
    // awaited.
    RunUntil([&] { return !Searching() && !Waiting(); });
    EXPECT_EQ(V(S().cursorByte), at);
    // Counted after the planting, since the pattern may have overwritten a line feed. Line and
    // column are zero-based here; the status bar shows each plus one.
    const size_t line = std::count(content.begin(), content.begin() + long(at), '\n');
    const size_t column = at - (content.rfind('\n', at) + 1);
    EXPECT_EQ(V(S().currentLine), line);
    EXPECT_EQ(V(S().currentColumn), column);
    EXPECT_TRUE(Contains(Status(), "Line " + std::to_string(line + 1) + ", column " +
                                       std::to_string(column + 1)))
        << Status();
}

TEST_F(ViewerFind, NotFoundIsSaidInTheStatusBar) {
    Open("planted.bin", Planted(), Mode::Dump);
    FindDialog({"absent"});
    Press('F', false, true);
    RunUntil([&] { return !Searching(); });
    EXPECT_TRUE(Contains(Status(), "\"absent\" not found")) << Status();
    // A failed search leaves the cursor where it was.
    EXPECT_EQ(V(S().cursorByte), 0u);
    EXPECT_TRUE(zqh::MessageBoxes().empty());
}

TEST_F(ViewerFind, EscapeCancelsTheSearchWhileTheWindowKeepsWorking) {
    // Six steps' worth of bytes with the match at the very end keep the search running after two
    // passes.
    std::string content(6 * FILE_SEARCH::stepBytes, 'x');
    content.replace(content.size() - 5, 4, "last");
    Open("big.bin", content, Mode::Hex);
    FindDialog({"last"});
    Press('F', false, true);
    Pass();
    Pass();
    ASSERT_TRUE(Searching());
    EXPECT_TRUE(Contains(Status(), "Searching for \"last\"...")) << Status();
    Press(VK_DOWN); // keys still work
    const DWORD moved = S().cursorByte;
    EXPECT_GT(moved, 0u);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Searching());
    EXPECT_TRUE(Contains(Status(), "Search cancelled")) << Status();
    // Had the search survived Escape, settling would let it reach "last" and move the cursor.
    Settle();
    EXPECT_EQ(V(S().cursorByte), moved);
}

TEST_F(ViewerFind, WhileATextViewStillIndexesTheMatchWaitsForItsLine) {
    std::string content;
    for (int i = 1; i <= 40000; ++i)
        content += "entry " + std::to_string(i) + "\n";
    // A modal dialog lets the indexer run to the end behind it: the pattern is given in
    // another window first, and F3 finds it again here without a dialog.
    Open("other.txt", "nothing here\n", Mode::Text);
    FindDialog({"entry 39999\n"});
    Press('F', false, true);
    RunUntil([&] { return !Searching(); });
    Open("log.txt", content, Mode::Text, false);
    ASSERT_TRUE(Contains(Status(), "Indexing:")) << Status();
    // One index step of 10 240 bytes a turn, so the search's turns (each a read of 60 KiB at
    // least) always reach the match first, however loaded the machine is.
    ASSERT_NE(Text(), nullptr);
    Text()->SetIndexSlice(0);
    Press(VK_F3);
    RunUntil([&] { return !Searching(); });
    EXPECT_TRUE(Waiting());
    EXPECT_TRUE(Contains(Status(), "Waiting for offset")) << Status();
    RunUntil([&] { return !Waiting(); });
    EXPECT_EQ(V(S().currentLine), 39998u);
    EXPECT_EQ(V(S().currentColumn), 0u);
    EXPECT_TRUE(Contains(Status(), "Line 39999, column 1")) << Status();
    EXPECT_TRUE(Contains(Status(), "Found \"entry 39999\\x0A\"")) << Status();
    Settle();
    // The window shows the line.
    const zqh::TextScreen screen = zqh::ReadTextWithFont(doc->hWnd, doc->Font());
    bool shown = false;
    for (const std::string& row : screen.text)
        shown = shown || row.rfind("entry 39999", 0) == 0;
    EXPECT_TRUE(shown) << screen.Dump();
}

} // namespace
// After a Find every match in view is marked, the whole of it, until Escape or the next search.
TEST_F(ViewerFind, EveryMatchInViewIsMarkedUntilEscape) {
    std::string content(2000, '.');
    for (size_t at : {16u, 70u, 1500u})
        content.replace(at, 6, "needle");
    content.replace(100, 6, "NEEDLE");
    Open("marks.bin", content, Mode::Hex);
    FindDialog({"needle"});
    Press('F', false, true);
    RunUntil([&] { return !Searching(); });
    std::vector<DIFF_RANGE> marks = doc->ShownMatches();
    ASSERT_GE(marks.size(), 3u) << Status(); // 16, 70 and 100 are in view; 1500 is not
    EXPECT_EQ(marks[0].offset, 16u);
    EXPECT_EQ(marks[0].length, 6u);
    EXPECT_EQ(marks[1].offset, 70u);
    EXPECT_EQ(marks[2].offset, 100u);
    for (const DIFF_RANGE& m : marks)
        EXPECT_LT(m.offset, 1500u);
    Press(VK_ESCAPE);
    EXPECT_TRUE(doc->ShownMatches().empty());
}

// Find with a regular expression chosen in the dialog: the match's first byte and its line;
// a pattern that is no regular expression is refused in the dialog with the library's words.
TEST_F(ViewerFind, RegularExpressionsFromTheDialog) {
    std::string content;
    for (int i = 0; i < 300; ++i)
        content += "line " + std::to_string(i) + (i == 77 ? " ERROR 404 at the end\n" : "\n");
    Open("regex.txt", content, Mode::Text);
    auto regexDialog = [&](const std::string& text) {
        Then([=](HWND dlg) {
            SetDlgItemText(dlg, IDC_FIND_TEXT, text.c_str());
            CheckDlgButton(dlg, IDC_FIND_AS_TEXT, 0);
            CheckDlgButton(dlg, IDC_FIND_AS_HEX, 0);
            CheckDlgButton(dlg, IDC_FIND_AS_REGEX, 1);
            zqh::KeyDown(VK_RETURN);
            zqh::KeyUp(VK_RETURN);
        });
    };
    regexDialog("error [0-9]{3} .*end$");
    Press('F', false, true);
    RunUntil([&] { return !Searching() && !Waiting(); });
    EXPECT_EQ(V(S().currentLine), 77u);
    EXPECT_EQ(V(S().cursorByte), content.find("ERROR 404"));

    regexDialog("a(b");
    Then([](HWND) {
        zqh::KeyDown(VK_ESCAPE);
        zqh::KeyUp(VK_ESCAPE);
    });
    Press('F', false, true);
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_EQ(zqh::MessageBoxes()[0].text, "Not a regular expression: missing ): a(b");
}

// The pager's keys: typed characters in Text mode, each a key or command of the viewer; in
// the byte modes they do nothing.
TEST_F(ViewerFind, PagerKeysInTextMode) {
    std::string content;
    for (int i = 0; i < 300; ++i)
        content += "line " + std::to_string(i) + (i == 120 || i == 250 ? " needle\n" : "\n");
    Open("pager.txt", content, Mode::Text);
    auto type = [&](char c) {
        PostMessage(doc->hWnd, WM_CHAR, WPARAM((unsigned char)c), 0);
        RunUntil([&] { return !Searching() && !Waiting() && !PeekMessage(nullptr, 0, 0, 0, 0); });
    };
    type('G');
    EXPECT_EQ(V(S().currentLine), 299u);
    type('g');
    EXPECT_EQ(V(S().currentLine), 0u);
    type(' ');
    const DWORD page = S().topLine;
    EXPECT_GT(page, 0u);
    type('b');
    EXPECT_EQ(V(S().topLine), 0u);

    FindDialog({"needle"});
    type('/');
    EXPECT_EQ(V(S().currentLine), 120u);
    type('n');
    EXPECT_EQ(V(S().currentLine), 250u);
    type('N');
    EXPECT_EQ(V(S().currentLine), 120u);
    // '?' opens Find with the search set backward.
    bool backward = false;
    Then([&](HWND dlg) {
        backward = IsDlgButtonChecked(dlg, IDC_FIND_BACKWARD) != 0;
        zqh::KeyDown(VK_ESCAPE);
        zqh::KeyUp(VK_ESCAPE);
    });
    type('?');
    EXPECT_TRUE(backward);

    doc->SetMode(Mode::Hex);
    Settle();
    const DWORD cursor = S().cursorByte;
    type('G');
    EXPECT_EQ(V(S().cursorByte), cursor);
    doc->SetMode(Mode::Text);
    Settle();
    PostMessage(doc->hWnd, WM_CHAR, 'q', 0); // the document goes: nothing of it to wait for
    Settle();
    EXPECT_EQ(frame->ActiveDocument(), nullptr);
}

// A match that crosses a line end is marked on both lines; one that runs past the window's right
// edge or its bottom is marked on the cells the window shows, and the cells beside it stay plain.
TEST_F(ViewerFind, AMatchAcrossALineEndOrTheWindowsEdgeIsMarkedWhereItShows) {
    const auto cellTinted = [&](int column, int row) {
        const auto* view = static_cast<const C_HEX*>(doc->View());
        HDC dc = GetDC(doc->hWnd);
        bool tinted = false;
        for (int y = 0; y < view->charHeight && !tinted; ++y)
            for (int x = 0; x < view->charWidth && !tinted; ++x)
                tinted = GetPixel(dc, column * view->charWidth + x, row * view->charHeight + y) ==
                         kMatchColour; // the tint over the white ground
        ReleaseDC(doc->hWnd, dc);
        return tinted;
    };
    // Open sizes the window before the file's lines are chosen: its columns and rows say where
    // the right edge and the bottom are.
    Open("probe.txt", "probe\n", Mode::Text);
    RECT client{};
    GetClientRect(doc->hWnd, &client);
    const int columns = client.right / static_cast<const C_HEX*>(doc->View())->charWidth;
    const int rows = int(V(S().visibleLines));
    ASSERT_GT(columns, 30);
    ASSERT_GT(rows, 10);

    std::string content = "plain line\nplain line\nplain line\n";
    content += "this line ends in tail\nhead of the next line\nplain line\n";      // rows 3, 4
    content += std::string(size_t(columns - 2), 'x') + "tail\nhead at the left\n"; // rows 6, 7
    while (std::count(content.begin(), content.end(), '\n') < rows - 1)
        content += "plain line\n";
    content += "the last row shown ends in tail\nhead below the window\n";
    Open("edges.txt", content, Mode::Text);
    FindDialog({"tail\nhead"});
    Press('F', false, true);
    RunUntil([&] { return !Searching(); });
    ASSERT_EQ(V(S().topLine), 0u);
    Press(VK_DOWN); // the cursor's line has its own colours: move it off the marked lines
    Press(VK_DOWN);
    Settle();
    ASSERT_EQ(V(S().currentLine), 5u);

    struct Cell {
        int column, row;
        bool tinted;
    };
    const int last = rows - 1;
    for (const Cell& c :
         {Cell{17, 3, false}, Cell{18, 3, true}, Cell{21, 3, true}, Cell{0, 4, true},
          Cell{3, 4, true}, Cell{4, 4, false}, Cell{columns - 3, 6, false},
          Cell{columns - 2, 6, true}, Cell{columns - 1, 6, true}, Cell{3, 7, true},
          Cell{4, 7, false}, Cell{26, last, false}, Cell{27, last, true}, Cell{30, last, true}})
        EXPECT_EQ(cellTinted(c.column, c.row), c.tinted)
            << "column " << c.column << ", row " << c.row;
    const std::vector<DIFF_RANGE> marks = doc->ShownMatches();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[2].offset, content.find("tail\nhead below"));
    EXPECT_EQ(marks[2].length, 9u);
}

} // namespace zqft
