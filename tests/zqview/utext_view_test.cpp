// The Unicode text view over the text view's index: the cursor moves by character and stays a
// byte position, vertical moves keep the display cell, a click lands on the character shown,
// and horizontal scrolling counts cells.
#include "text_fixture.h"
#include "utext_view.h"

namespace zqvt {
namespace {

class UText : public TextTest {
  protected:
    C_UTEXT* OpenU(const std::string& content, WORD charset = CHARSET_UTF8, WORD tab = 8) {
        path = dir.Write("viewed.txt", content);
        Close();
        TEXT_LAYOUT_OPTIONS o{charset, tab, false};
        auto* u = new C_UTEXT(desk, window->hwnd, window->font, path.c_str(), &s, o);
        view = u;
        window->view = view;
        IndexAll();
        window->Paint();
        return u;
    }
    C_UTEXT* U() { return static_cast<C_UTEXT*>(view); }
    // Applies a move and paints, as the host does after every key.
    template <typename F> void Do(F f) {
        f();
        window->Paint();
    }
};

// "a é 日 b LF" then "x": Right visits each character's first byte and the line end, then the
// next line; Left comes back the same way.
TEST_F(UText, RightAndLeftMoveByCharacter) {
    OpenU("a\xc3\xa9\xe6\x97\xa5"
          "b\nx\n");
    struct Stop {
        DWORD byte;
        LONG cell;
        DWORD line;
    };
    const Stop stops[] = {{0, 0, 0}, {1, 1, 0}, {3, 2, 0}, {6, 4, 0}, {7, 5, 0}, {8, 0, 1}};
    for (size_t i = 0; i < std::size(stops); ++i) {
        EXPECT_EQ(V(s.cursorByte), stops[i].byte) << i;
        EXPECT_EQ(U()->cursorCell, stops[i].cell) << i;
        EXPECT_EQ(V(s.currentLine), stops[i].line) << i;
        if (i + 1 < std::size(stops)) Do([&] { view->Right(window->hwnd); });
    }
    for (size_t i = std::size(stops) - 1; i-- > 0;) {
        Do([&] { view->Left(window->hwnd); });
        EXPECT_EQ(V(s.cursorByte), stops[i].byte) << i;
    }
}

TEST_F(UText, WideCharacterTakesTwoCursorCells) {
    OpenU("\xe6\x97\xa5x\n");
    const zqh::TextScreen screen = window->Screen();
    // The crosshair's column band covers both cells of the character under the cursor.
    EXPECT_EQ(screen.inverted[1].substr(0, 3), "##.");
}

TEST_F(UText, UpAndDownKeepTheDisplayCell) {
    OpenU("abcdefg\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\nabcdefg\n");
    Do([&] { view->SetByte(window->hwnd, 3); }); // 'd', cell 3
    Do([&] { view->Down(window->hwnd); });
    // Cell 3 is the second half of 本, which starts at byte 3 of its line.
    EXPECT_EQ(V(s.cursorByte), 8u + 3u);
    EXPECT_EQ(U()->cursorCell, 2);
    Do([&] { view->Down(window->hwnd); });
    EXPECT_EQ(V(s.cursorByte), 18u + 3u); // back in cell 3: 'd'
    Do([&] { view->EndOfRecord(window->hwnd); });
    EXPECT_EQ(V(s.cursorByte), 18u + 7u); // the line end
    Do([&] { view->BegOfRecord(window->hwnd); });
    EXPECT_EQ(V(s.cursorByte), 18u);
}

TEST_F(UText, AClickLandsOnTheCharacterShown) {
    OpenU("ab\xe6\x97\xa5\xe6\x9c\xac"
          "c\n\tz\n");
    DWORD at = 99;
    ASSERT_TRUE(U()->PositionAtCell(0, 3, &at)); // the second cell of 日
    EXPECT_EQ(at, 2u);
    ASSERT_TRUE(U()->PositionAtCell(0, 4, &at));
    EXPECT_EQ(at, 5u);
    ASSERT_TRUE(U()->PositionAtCell(1, 5, &at)); // inside the tab's cells
    EXPECT_EQ(at, 10u);
    ASSERT_TRUE(U()->PositionAtCell(1, 8, &at));
    EXPECT_EQ(at, 11u);
    EXPECT_FALSE(U()->PositionAtCell(4, 0, &at)); // below the last line
}

TEST_F(UText, AByteInsideACharacterPutsTheCursorOnItsStart) {
    OpenU("a\xe6\x97\xa5"
          "b\n");
    Do([&] { view->SetByte(window->hwnd, 2); });
    EXPECT_EQ(V(s.cursorByte), 1u);
    EXPECT_EQ(V(s.currentColumn), 1u);
}

TEST_F(UText, HorizontalScrollCountsCells) {
    // 30 wide characters: 60 cells in a window of 20.
    std::string line;
    for (int i = 0; i < 30; ++i)
        line += "\xe6\x97\xa5";
    OpenU(line + "\n");
    Do([&] { view->EndOfRecord(window->hwnd); }); // the line end, cell 60
    EXPECT_EQ(U()->cursorCell, 60);
    EXPECT_LE(V(s.leftColumn), 60);
    EXPECT_GT(V(s.leftColumn) + cols, 60);
    // The window's cells show the characters from leftColumn on, whole ones only at the left
    // edge when leftColumn is even.
    EXPECT_EQ(V(s.leftColumn) % 2, 0);
    EXPECT_EQ(V(s.cursorByte), 90u); // an offset, not a cell
}

TEST_F(UText, WideCharacterAtTheRightEdgeIsScrolledIntoView) {
    OpenU(std::string(cols - 1, 'a') + "\xe6\x97\xa5\n"); // 日 in the last cell and beyond
    Do([&] { view->SetByte(window->hwnd, DWORD(cols - 1)); });
    EXPECT_EQ(U()->cursorCell, cols - 1);
    // Both of its cells are inside the window.
    EXPECT_LE(U()->cursorCell + 2, V(s.leftColumn) + cols);
}

// A row's text, as the batch dump prints it, keeps the window's cells when the left edge cuts a
// wide character (its visible half is a blank) or a control's two symbols (its letter).
TEST_F(UText, RowTextFromACutCharacterKeepsTheCells) {
    OpenU("\xe6\x97\xa5\xe6\x9c\xac"
          "x\n\x1b\x1b"
          "x\n");
    s.leftColumn = 1;
    EXPECT_EQ(U()->RowText(0), " \xe6\x9c\xac"
                               "x");
    EXPECT_EQ(U()->RowText(1), "[^[x");
    s.leftColumn = 3;
    EXPECT_EQ(U()->RowText(0), " x");
}

TEST_F(UText, Utf16LinesAndTheirLineEnds) {
    // "ab" LF "c" in UTF-16 LE: the second line begins with the LF's second byte.
    OpenU(std::string("\xff\xfe"
                      "a\0b\0\n\0c\0",
                      10),
          CHARSET_UTF16LE);
    EXPECT_EQ(V(s.cursorByte), 2u); // past the byte-order mark
    const DWORD stops[] = {4, 6, 8};
    for (DWORD stop : stops) {
        Do([&] { view->Right(window->hwnd); });
        EXPECT_EQ(V(s.cursorByte), stop);
    }
    EXPECT_EQ(U()->RowText(0), "ab");
    EXPECT_EQ(U()->RowText(1), "c");
}

// A final line feed ends the last line in UTF-16 LE as in UTF-8: its second byte, the index's
// last line, is no line of the text; the cursor never stands there, and it comes back as a
// line when the file grows past it.
TEST_F(UText, AFinalUtf16LineFeedOpensNoLine) {
    OpenU("a\nbc\n");
    const DWORD utf8Lines = s.lineCount;
    ASSERT_EQ(utf8Lines, 2u);
    const std::string le("a\0\n\0b\0c\0\n\0", 10);
    OpenU(le, CHARSET_UTF16LE);
    EXPECT_EQ(V(s.lineCount), utf8Lines);
    EXPECT_EQ(U()->RowText(1), "bc");
    EXPECT_EQ(U()->RowText(2), "");
    for (int i = 0; i < 3; ++i)
        Do([&] { view->Down(window->hwnd); });
    EXPECT_EQ(V(s.currentLine), 1u);
    // Right from the last line's end, and the last byte itself, stay on the last line's end.
    for (int i = 0; i < 4; ++i)
        Do([&] { view->Right(window->hwnd); });
    EXPECT_EQ(V(s.currentLine), 1u);
    EXPECT_EQ(V(s.cursorByte), 8u);
    Do([&] { view->SetByte(window->hwnd, 9); });
    EXPECT_EQ(V(s.currentLine), 1u);
    EXPECT_EQ(V(s.cursorByte), 8u);
    // A cursor remembered on that byte is put on the line end when the index is done.
    s.cursorByte = 9;
    OpenU(le, CHARSET_UTF16LE);
    EXPECT_EQ(V(s.currentLine), 1u);
    EXPECT_EQ(V(s.cursorByte), 8u);
    // More text after it: the line is there again.
    dir.Write("viewed.txt", le + std::string("d\0", 2));
    view->Reestablish();
    IndexAll();
    window->Paint();
    EXPECT_EQ(V(s.lineCount), 3u);
    EXPECT_EQ(U()->RowText(2), "d");
    // A file of one line feed keeps its one line.
    OpenU(std::string("\n\0", 2), CHARSET_UTF16LE);
    EXPECT_EQ(V(s.lineCount), 1u);
}

} // namespace
} // namespace zqvt
