// Find in a document window: text, bytes and case through the desk's idle loop, matches
// across a read boundary, not found, cancelled, F3 and Shift+F3, and a find in a text view
// that is still indexing.
#include "navigator_fixture.h"

namespace zqft {
namespace {

using FindTest = NavigatorTest;

TEST_F(FindTest, PutsTheCursorOnTheMatchAndTheWindowShowsIt) {
    std::string content(4000, '.');
    content.replace(3000, 6, "Needle");
    content.replace(3500, 4, "\xde\xad\xbe\xef");
    content.replace(3700, 6, "needle");
    struct Case {
        const char* name;
        FIND_REQUEST request;
        DWORD offset;
    } cases[] = {
        {"text", Request("needle"), 3700},
        {"case ignored", Request("NEEDLE", true), 3000},
        {"bytes", Request("\xbe\xef"), 3502},
    };
    for (const Case& c : cases) {
        s.cursorByte = 0;
        s.topByte = 0;
        Open(content, false);
        window->Paint();
        ASSERT_TRUE(nav->Find(c.request, FIND_ORIGIN::Cursor)) << c.name << ": " << nav->Status();
        RunUntil([&] { return !nav->Searching(); });
        EXPECT_EQ(V(s.cursorByte), c.offset) << c.name;
        EXPECT_EQ(nav->Status().rfind("Found", 0), 0u) << c.name << ": " << nav->Status();
        window->Update();
        // The cursor's line is in the window: its offset column shows the match's line.
        const DWORD line = c.offset / s.recordLength * s.recordLength;
        char label[16];
        std::snprintf(label, sizeof label, "%010lx", (unsigned long)line);
        bool shown = false;
        for (const std::string& row : window->Screen().text)
            shown = shown || row.find(label) != std::string::npos;
        EXPECT_TRUE(shown) << c.name << "\n" << window->Screen().Dump();
    }
}

TEST_F(FindTest, FindsAMatchAcrossAReadBoundaryAndThenTheNextOnes) {
    std::string content(3 * FILE_SEARCH::readBytes, 'a');
    const DWORD straddling = FILE_SEARCH::readBytes - 2;
    content.replace(straddling, 5, "ABCDE");
    content.replace(2 * FILE_SEARCH::readBytes + 7, 5, "ABCDE");
    Open(content, false);
    ASSERT_TRUE(nav->Find(Request("ABCDE"), FIND_ORIGIN::Ends));
    RunUntil([&] { return !nav->Searching(); });
    EXPECT_EQ(Cursor(), straddling);
    // F3 goes on from the byte after the cursor, Shift+F3 back from it.
    ASSERT_TRUE(nav->FindAgain(false));
    RunUntil([&] { return !nav->Searching(); });
    EXPECT_EQ(Cursor(), 2 * FILE_SEARCH::readBytes + 7);
    nav->FindAgain(false);
    RunUntil([&] { return !nav->Searching(); });
    EXPECT_EQ(Cursor(), 2 * FILE_SEARCH::readBytes + 7);
    EXPECT_EQ(nav->Status(), "\"ABCDE\" not found");
    nav->FindAgain(true);
    RunUntil([&] { return !nav->Searching(); });
    EXPECT_EQ(Cursor(), straddling);
}

TEST_F(FindTest, NotFoundIsAStatusLineAndLeavesTheCursor) {
    s.cursorByte = 10;
    Open(std::string(5000, 'x'), false);
    zqh::ClearMessageBoxes();
    ASSERT_TRUE(nav->Find(Request("\x01\x02"), FIND_ORIGIN::Cursor));
    RunUntil([&] { return !nav->Searching(); });
    EXPECT_EQ(Cursor(), 10u);
    EXPECT_EQ(nav->Status(), "\"\\x01\\x02\" not found");
    EXPECT_TRUE(zqh::MessageBoxes().empty());
    // Typed text in a Unicode character set is quoted as typed where the status bar draws
    // UTF-8; control codes still as \xNN.
    const BOOL was = ZqUseUtf8Text(TRUE);
    FIND_REQUEST typed = Request("K\xc3\xb6ln\x01");
    typed.charset = CHARSET_UTF8;
    ASSERT_TRUE(nav->Find(typed, FIND_ORIGIN::Cursor));
    RunUntil([&] { return !nav->Searching(); });
    EXPECT_EQ(nav->Status(), "\"K\xc3\xb6ln\\x01\" not found");
    ZqUseUtf8Text(FALSE);
    ASSERT_TRUE(nav->Find(typed, FIND_ORIGIN::Cursor));
    RunUntil([&] { return !nav->Searching(); });
    EXPECT_EQ(nav->Status(), "\"K\\xC3\\xB6ln\\x01\" not found");
    ZqUseUtf8Text(was);
}

TEST_F(FindTest, EscapeCancelsARunningSearchAndTheWindowKeepsWorking) {
    std::string content(8 * FILE_SEARCH::stepBytes, '.');
    content.replace(content.size() - 10, 4, "late");
    Open(content, false);
    ASSERT_TRUE(nav->Find(Request("late"), FIND_ORIGIN::Cursor));
    // The start message, then two steps: the window still takes keys and paints meanwhile.
    Pass();
    Pass();
    Pass();
    EXPECT_TRUE(nav->Searching());
    EXPECT_NE(nav->Status().find("Searching for \"late\"..."), std::string::npos) << nav->Status();
    Key(*window, VK_DOWN);
    EXPECT_EQ(Cursor(), DWORD(s.recordLength));
    EXPECT_TRUE(nav->Cancel());
    EXPECT_EQ(nav->Status(), "Search cancelled");
    EXPECT_FALSE(desk->tasks[0].obj);
    RunIdle();
    EXPECT_EQ(Cursor(), DWORD(s.recordLength));
    EXPECT_FALSE(nav->Cancel());
}

// A new search while one runs takes its place: one entry in the desk's table, gone at its end.
TEST_F(FindTest, ANewSearchWhileOneRunsKeepsOneEntryInTheDesksTable) {
    std::string content(8 * FILE_SEARCH::stepBytes, '.');
    content.replace(content.size() - 10, 4, "late");
    Open(content, false);
    auto entries = [&] {
        int n = 0;
        for (const TASK_ENTRY& t : desk->tasks)
            n += t.obj != nullptr;
        return n;
    };
    ASSERT_TRUE(nav->Find(Request("late"), FIND_ORIGIN::Cursor));
    Pass();
    Pass();
    ASSERT_TRUE(nav->Searching());
    ASSERT_EQ(entries(), 1);
    ASSERT_TRUE(nav->Find(Request("late"), FIND_ORIGIN::Ends));
    for (int i = 0; i < 4; ++i)
        Pass();
    EXPECT_TRUE(nav->Searching());
    EXPECT_EQ(entries(), 1);
    RunIdle();
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(Cursor(), DWORD(content.size() - 10));
}

// The search outruns the indexer: the match waits until its line is indexed, then the cursor
// lands on its line and column, and the window was usable all along.
TEST_F(FindTest, InATextViewStillIndexingTheCursorGoesToTheMatchsLineAndColumn) {
    const std::string content = NumberedLines(30000);
    Open(content, true);
    RunUntil([&] { return !Text()->locatingCursor; });
    ASSERT_TRUE(nav->Find(Request("line 29999\n"), FIND_ORIGIN::Cursor));
    RunUntil([&] { return !nav->Searching(); });
    EXPECT_TRUE(nav->Waiting());
    EXPECT_NE(nav->Status().find("Waiting for offset"), std::string::npos) << nav->Status();
    EXPECT_LT(V(s.lineCount), 29999u);
    Key(*window, VK_DOWN); // the window takes keys meanwhile
    EXPECT_EQ(V(s.currentLine), 1u);
    // The user's move would cancel the wait; this test lets it run.
    RunUntil([&] { return !nav->Waiting(); });
    EXPECT_EQ(V(s.currentLine), 29998u);
    EXPECT_EQ(V(s.currentColumn), 0u);
    EXPECT_EQ(Cursor(), LineStart(29999));
    char found[64];
    std::snprintf(found, sizeof found, "Found \"line 29999\\x0A\" at %lu (%lXh)",
                  (unsigned long)LineStart(29999), (unsigned long)LineStart(29999));
    EXPECT_EQ(nav->Status(), found);
    window->Paint();
    const zqh::TextScreen screen = window->Screen();
    bool shown = false;
    for (const std::string& row : screen.text)
        shown = shown || row.rfind("line 29999", 0) == 0;
    EXPECT_TRUE(shown) << screen.Dump();
}

TEST_F(FindTest, FindInAModeWithoutBytesIsRefusedWithAStatusLine) {
    Open("abc", false);
    nav->SetView(nullptr);
    EXPECT_FALSE(nav->Find(Request("b"), FIND_ORIGIN::Cursor));
    EXPECT_EQ(nav->Status(), "Find works in the text and record modes");
}

} // namespace
} // namespace zqft
