// Text-view movements and positioning requests on the lines indexed so far: where the cursor
// lands (line, column and byte kept in step), what is refused, and the scroll-box positions.
#include "text_fixture.h"

#include <cstdio>

namespace {

using zqvt::Numbered;
using zqvt::TextTest;

class TextNav : public TextTest {
  protected:
    // Opens `content`, indexes all of it and paints once, as a host shows a new view.
    void Ready(const std::string& content) {
        Open(content);
        IndexAll();
        window->Paint();
    }
    // The cursor as (line, column, byte).
    std::string Cursor() const {
        return std::to_string(s.currentLine) + "," + std::to_string(s.currentColumn) + "," +
               std::to_string(s.cursorByte);
    }
    HWND h() const { return window->hwnd; }
};

// n lines of exactly 8 bytes: line k starts at byte 8k.
std::string Fixed8(int n) {
    std::string content;
    char line[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%07d\n", i);
        content += line;
    }
    return content;
}

TEST_F(TextNav, MovementsAcrossLineEnds) {
    Ready("abc\ndefg\n");
    struct Step {
        const char* what;
        std::function<void(C_TEXT*, HWND)> op;
        const char* cursor; // line, column, byte afterwards
    };
    const Step steps[] = {
        {"SetByte 3 (the line feed)", [](C_TEXT* v, HWND w) { v->SetByte(w, 3); }, "0,3,3"},
        {"Down keeps the column", [](C_TEXT* v, HWND w) { v->Down(w); }, "1,3,7"},
        {"Up", [](C_TEXT* v, HWND w) { v->Up(w); }, "0,3,3"},
        {"Right from the last byte", [](C_TEXT* v, HWND w) { v->Right(w); }, "1,0,4"},
        {"Left from column 0", [](C_TEXT* v, HWND w) { v->Left(w); }, "0,3,3"},
        {"BegOfRecord", [](C_TEXT* v, HWND w) { v->BegOfRecord(w); }, "0,0,0"},
        {"Right", [](C_TEXT* v, HWND w) { v->Right(w); }, "0,1,1"},
        {"TabRight 5 across the line end", [](C_TEXT* v, HWND w) { v->TabRight(w, 5); }, "1,2,6"},
        {"TabLeft 8 with byte 6: refused", [](C_TEXT* v, HWND w) { v->TabLeft(w, 8); }, "1,2,6"},
        {"TabLeft 6", [](C_TEXT* v, HWND w) { v->TabLeft(w, 6); }, "0,0,0"},
        {"Home keeps a clamped column",
         [](C_TEXT* v, HWND w) {
             v->SetByte(w, 7);
             v->Home(w);
         },
         "0,3,3"},
        {"End", [](C_TEXT* v, HWND w) { v->End(w); }, "1,3,7"},
    };
    for (const Step& st : steps) {
        st.op(view, h());
        window->Update();
        EXPECT_EQ(Cursor(), st.cursor) << st.what;
    }
}

TEST_F(TextNav, EdgesAreRefusedWithoutARepaint) {
    Ready("abc\ndefg\n");
    struct Case {
        const char* what;
        DWORD start;
        std::function<void(C_TEXT*, HWND)> op;
    };
    const Case cases[] = {
        {"Down on the last line", 6, [](C_TEXT* v, HWND w) { v->Down(w); }},
        {"Up on line 0", 2, [](C_TEXT* v, HWND w) { v->Up(w); }},
        {"Left at byte 0", 0, [](C_TEXT* v, HWND w) { v->Left(w); }},
        {"Right on the last byte", 8, [](C_TEXT* v, HWND w) { v->Right(w); }},
    };
    for (const Case& c : cases) {
        view->SetByte(h(), c.start);
        window->Update();
        const std::string before = Cursor();
        Validate();
        c.op(view, h());
        EXPECT_EQ(Cursor(), before) << c.what;
        EXPECT_FALSE(Invalid()) << c.what;
    }
}

TEST_F(TextNav, ColumnIsClampedOnAShorterLine) {
    Ready("012345678\nabc\n");
    view->SetByte(h(), 6);
    view->Down(h());
    EXPECT_EQ(Cursor(), "1,3,13"); // the 4-byte line's last byte
    view->Up(h());
    EXPECT_EQ(Cursor(), "0,3,3"); // the column stays where it was clamped to
}

TEST_F(TextNav, PagesStopAtTheEnds) {
    Ready(Numbered(12));
    view->SetRecord(h(), DWORD(6));
    view->PageDown(h(), 20); // 5 lines left below
    EXPECT_EQ(zqvt::V(s.currentLine), 11u);
    view->SetRecord(h(), DWORD(7));
    view->PageUp(h(), 20);
    EXPECT_EQ(zqvt::V(s.currentLine), 0u);
    view->PageDown(h(), 4);
    EXPECT_EQ(zqvt::V(s.currentLine), 4u);
    view->PageUp(h(), 3);
    EXPECT_EQ(Cursor(), "1,0,8");
}

TEST_F(TextNav, SetRecordByFractionAndByLine) {
    Ready(Numbered(11));
    struct Case {
        double fraction;
        DWORD line;
    };
    for (Case c : {Case{1.0, 10}, Case{0.5, 5}, Case{0.0, 0}, Case{0.99, 10}, Case{-0.5, 0}}) {
        view->SetRecord(h(), c.fraction);
        EXPECT_EQ(zqvt::V(s.currentLine), c.line) << "fraction " << c.fraction;
        EXPECT_EQ(zqvt::V(s.cursorByte), 8 * c.line + zqvt::V(s.currentColumn))
            << "fraction " << c.fraction;
    }
    view->SetRecord(h(), DWORD(5000)); // beyond the end: the last line
    EXPECT_EQ(zqvt::V(s.currentLine), 10u);
}

TEST_F(TextNav, SetByteFindsTheLineThatHoldsIt) {
    Ready("ab\ncdef\nghijklm\nno\n");
    struct Case {
        DWORD position;
        const char* cursor;
        WORD length; // recordLength afterwards: the cursor's line
    };
    const Case cases[] = {
        {10, "2,2,10", 8}, // the middle of the third line
        {0, "0,0,0", 3},    {2, "0,2,2", 3},
        {3, "1,0,3", 5},    {18, "3,2,18", 3}, // the last byte of the file
        {500, "3,2,18", 3},                    // beyond the end: the last byte
    };
    for (const Case& c : cases) {
        view->SetByte(h(), c.position);
        EXPECT_EQ(Cursor(), c.cursor) << "position " << c.position;
        EXPECT_EQ(zqvt::V(s.recordLength), c.length) << "position " << c.position;
    }
}

TEST_F(TextNav, SetByteBeyondTheIndexedLinesGoesToTheLastIndexedByte) {
    std::string content = Fixed8(3000); // 24000 bytes: the first step indexes 1280 lines
    Open(content);
    ASSERT_TRUE(StartTask());
    Step();
    ASSERT_TRUE(TaskRunning());
    const DWORD last = s.lineCount - 1;
    view->SetByte(h(), 20000);
    EXPECT_EQ(zqvt::V(s.currentLine), last);
    EXPECT_EQ(zqvt::V(s.currentColumn), 7);
    view->End(h());
    EXPECT_EQ(zqvt::V(s.currentLine), last); // End goes to the last line indexed so far
}

TEST_F(TextNav, ColumnsAndLineEnds) {
    Ready("abcdefghij\nxy\n");
    view->SetByte(h(), 4);
    view->EndOfRecord(h()); // its line feed
    EXPECT_EQ(Cursor(), "0,10,10");
    view->SetColumn(h(), 1.0); // one past the line's last byte: nothing clamps it
    EXPECT_EQ(Cursor(), "0,11,11");
    view->SetColumn(h(), 0.5);
    EXPECT_EQ(Cursor(), "0,5,5");
    view->SetColumn(h(), WORD(2));
    EXPECT_EQ(Cursor(), "0,2,2");
}

TEST_F(TextNav, MovementsWaitWhileTheCursorIsBeingLocated) {
    s.cursorByte = 2;
    Open("abc\ndefg\n");
    const std::string before = Cursor();
    view->Down(h());
    view->Right(h());
    view->End(h());
    view->PageDown(h(), 3);
    view->TabRight(h(), 3);
    EXPECT_EQ(Cursor(), before);
    view->SetRecord(h(), DWORD(1)); // positioning requests act on what is indexed: nothing yet
    EXPECT_EQ(Cursor(), before);
}

TEST_F(TextNav, RightIntoALineNotYetIndexedIsFoundByTheIndexer) {
    std::string content = Fixed8(3000);
    Open(content);
    ASSERT_TRUE(StartTask());
    Step();
    const DWORD last = s.lineCount - 1;
    view->SetByte(h(), 8 * last + 7); // the last indexed line's line feed
    view->Right(h());
    EXPECT_EQ(zqvt::V(s.currentLine), last + 1);
    EXPECT_EQ(zqvt::V(s.currentColumn), 0);
    view->Down(h()); // the line is not indexed: nothing to move to
    EXPECT_EQ(zqvt::V(s.currentLine), last + 1);
    Step();
    EXPECT_EQ(zqvt::V(s.currentLine), last + 1);
    EXPECT_EQ(zqvt::V(s.cursorByte), 8 * (last + 1));
}

TEST_F(TextNav, ScrollBoxPositions) {
    Ready(Numbered(101));
    view->SetRecord(h(), DWORD(50));
    window->Paint();
    EXPECT_EQ(GetScrollPos(h(), SB_VERT), 5000);
    view->SetByte(h(), 50 * 8 + 7);
    window->Paint();
    EXPECT_EQ(GetScrollPos(h(), SB_HORZ), 10000); // column 7 of a line of 8
    view->SetByte(h(), 50 * 8 + 3);
    window->Paint();
    EXPECT_EQ(GetScrollPos(h(), SB_HORZ), 4285); // 3 / 7, truncated

    Ready("only\n");
    SetScrollPos(h(), SB_VERT, 1234, FALSE);
    window->Paint();
    EXPECT_EQ(GetScrollPos(h(), SB_VERT), 1234); // one line: left alone
    Ready("a\nb\n\n");
    view->SetByte(h(), 4);
    window->Paint();
    EXPECT_EQ(zqvt::V(s.recordLength), 1);
    EXPECT_EQ(GetScrollPos(h(), SB_HORZ), 0);
    EXPECT_EQ(GetScrollPos(h(), SB_VERT), 10000);
}

} // namespace
