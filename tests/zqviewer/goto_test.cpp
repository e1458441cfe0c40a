// Go to: parsing of what the dialog takes, resolving it against the file, and the jump in a
// document window, including a line that the text view has not indexed yet.
#include "navigator_fixture.h"

namespace zqft {
namespace {

struct ParseCase {
    const char* text;
    GOTO_KIND kind; // as the dialog's choice
    bool ok;
    GOTO_KIND parsed;
    int relative;
    uint64_t value;
    double percent;
};

TEST(ParseGoto, ReadsOffsetsLinesAndPercentages) {
    using K = GOTO_KIND;
    const ParseCase cases[] = {
        {"1234", K::Offset, true, K::Offset, 0, 1234, 0},
        {" 0x4D2 ", K::Offset, true, K::Offset, 0, 0x4D2, 0},
        {"4d2h", K::Line, true, K::Offset, 0, 0x4D2, 0}, // hex is always an offset
        {"0XFFFFFFFF", K::Offset, true, K::Offset, 0, 0xFFFFFFFF, 0},
        {"120", K::Line, true, K::Line, 0, 120, 0},
        {"+10", K::Line, true, K::Line, 1, 10, 0},
        {"- 0x10", K::Offset, true, K::Offset, -1, 16, 0},
        {"50%", K::Offset, true, K::Percent, 0, 0, 50},
        {"37.5 %", K::Line, true, K::Percent, 0, 0, 37.5},
        {"100%", K::Offset, true, K::Percent, 0, 0, 100},
        {"0", K::Line, false, K::Line, 0, 0, 0}, // lines count from 1
        {"100.1%", K::Offset, false, K::Offset, 0, 0, 0},
        {"1e2%", K::Offset, false, K::Offset, 0, 0, 0},
        {"+5%", K::Offset, false, K::Offset, 0, 0, 0},
        {"12x", K::Offset, false, K::Offset, 0, 0, 0},
        {"0x", K::Offset, false, K::Offset, 0, 0, 0},
        {"ggh", K::Offset, false, K::Offset, 0, 0, 0},
        {"99999999999999999999", K::Offset, false, K::Offset, 0, 0, 0}, // beyond 64 bits
        {"", K::Offset, false, K::Offset, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        GOTO_REQUEST r;
        std::string error;
        const bool ok = ParseGoto(c.text, c.kind, r, error);
        ASSERT_EQ(ok, c.ok) << '"' << c.text << "\" " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(r.kind, c.parsed) << c.text;
        EXPECT_EQ(r.relative, c.relative) << c.text;
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_DOUBLE_EQ(r.percent, c.percent) << c.text;
    }
}

TEST(ResolveGoto, TurnsRequestsIntoBytesAndLinesInsideTheFile) {
    GOTO_CONTEXT context;
    context.fileSize = 1000;
    context.headerLength = 100;
    context.cursorOffset = 500;
    context.cursorLine = 7;
    struct Case {
        const char* text;
        GOTO_KIND kind;
        bool ok;
        JUMP_TARGET::Kind target;
        DWORD value;
    } cases[] = {
        {"999", GOTO_KIND::Offset, true, JUMP_TARGET::Byte, 999},
        {"1000", GOTO_KIND::Offset, false, JUMP_TARGET::Byte, 0},
        {"5", GOTO_KIND::Offset, true, JUMP_TARGET::Byte, 100}, // into the header: its end
        {"+20", GOTO_KIND::Offset, true, JUMP_TARGET::Byte, 520},
        {"-1000", GOTO_KIND::Offset, true, JUMP_TARGET::Byte, 100},
        {"0%", GOTO_KIND::Offset, true, JUMP_TARGET::Byte, 100},
        {"50%", GOTO_KIND::Offset, true, JUMP_TARGET::Byte, 550},
        {"100%", GOTO_KIND::Offset, true, JUMP_TARGET::Byte, 999},
        {"1", GOTO_KIND::Line, true, JUMP_TARGET::Line, 0},
        {"-10", GOTO_KIND::Line, true, JUMP_TARGET::Line, 0},
        {"+3", GOTO_KIND::Line, true, JUMP_TARGET::Line, 10},
        {"5000000", GOTO_KIND::Line, true, JUMP_TARGET::Line, 4999999}, // the view clamps
    };
    for (const auto& c : cases) {
        GOTO_REQUEST r;
        std::string error;
        ASSERT_TRUE(ParseGoto(c.text, c.kind, r, error)) << c.text;
        JUMP_TARGET t;
        ASSERT_EQ(ResolveGoto(r, context, t, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(error, "Beyond the end of the file: the last offset is 999 (3E7h)");
            continue;
        }
        EXPECT_EQ(t.kind, c.target) << c.text;
        EXPECT_EQ(t.value, c.value) << c.text;
    }
    GOTO_REQUEST r;
    std::string error;
    ParseGoto("0", GOTO_KIND::Offset, r, error);
    JUMP_TARGET t;
    context.fileSize = 100; // nothing after the header
    EXPECT_FALSE(ResolveGoto(r, context, t, error));
}

using GotoTest = NavigatorTest;

JUMP_TARGET Target(JUMP_TARGET::Kind kind, DWORD value) {
    return JUMP_TARGET{kind, value};
}

TEST_F(GotoTest, OffsetsAndRecordsInARecordView) {
    Open(std::string(10000, 'z'), false);
    window->Paint(); // the hex view learns its record length
    const WORD record = s.recordLength;
    nav->Jump(Target(JUMP_TARGET::Byte, 7777));
    EXPECT_EQ(Cursor(), 7777u);
    nav->Jump(Target(JUMP_TARGET::Line, 3));
    window->Update();
    EXPECT_EQ(Cursor() / record, 3u);
    EXPECT_FALSE(nav->Waiting());
}

// Offsets, percentages and lines in a text view; a line beyond what is indexed waits for the
// indexer while the window works, then the cursor lands on its first column.
TEST_F(GotoTest, ALineNotYetIndexedIsReachedWhenTheIndexerGetsThere) {
    const std::string content = NumberedLines(20000);
    Open(content, true);
    RunUntil([&] { return !Text()->locatingCursor; });
    nav->Jump(Target(JUMP_TARGET::Byte, LineStart(3) + 2));
    EXPECT_EQ(V(s.currentLine), 2u);
    EXPECT_EQ(V(s.currentColumn), 2u);

    nav->Jump(Target(JUMP_TARGET::Line, 15000 - 1));
    EXPECT_TRUE(nav->Waiting());
    EXPECT_EQ(nav->Status().rfind("Waiting for line 15000: ", 0), 0u) << nav->Status();
    RunUntil([&] { return V(s.lineCount) > 5000; });
    window->Paint(); // the window paints meanwhile
    EXPECT_TRUE(nav->Waiting());
    RunUntil([&] { return !nav->Waiting(); });
    EXPECT_EQ(V(s.currentLine), 14999u);
    EXPECT_EQ(V(s.currentColumn), 0u);
    EXPECT_EQ(Cursor(), LineStart(15000));
    EXPECT_EQ(nav->Status(), "");
    // A line beyond the end: the last line, once the file is indexed.
    nav->Jump(Target(JUMP_TARGET::Line, 99999));
    RunUntil([&] { return !nav->Waiting(); });
    EXPECT_EQ(V(s.currentLine), 19999u);
    // The percentage of the file, as a byte, waits just the same.
    GOTO_REQUEST r;
    std::string error;
    ParseGoto("50%", GOTO_KIND::Line, r, error);
    JUMP_TARGET t;
    ASSERT_TRUE(ResolveGoto(r, nav->Context(), t, error));
    nav->Jump(t);
    EXPECT_EQ(Cursor(), content.size() / 2);
}

TEST_F(GotoTest, EscapeCancelsAWaitingJumpAndAMoveDoesNot) {
    Open(NumberedLines(20000), true);
    RunUntil([&] { return !Text()->locatingCursor; });
    nav->Jump(Target(JUMP_TARGET::Line, 19000));
    ASSERT_TRUE(nav->Waiting());
    Pass();
    EXPECT_TRUE(nav->Cancel());
    EXPECT_EQ(nav->Status(), "Go to cancelled");
    RunIdle();
    EXPECT_EQ(V(s.currentLine), 0u);

    nav->Jump(Target(JUMP_TARGET::Line, 5));
    EXPECT_EQ(V(s.currentLine), 5u);
    s.cursorByte = 0; // the file restarted: the indexer begins again
    Text()->fileError = 1;
    Text()->Reestablish();
    nav->Jump(Target(JUMP_TARGET::Line, 19000));
    ASSERT_TRUE(nav->Waiting());
    RunUntil([&] { return !Text()->locatingCursor; });
    Key(*window, VK_DOWN);
    nav->UserMoved();
    EXPECT_TRUE(nav->Waiting());
    RunUntil([&] { return !nav->Waiting(); });
    EXPECT_EQ(V(s.currentLine), 19000u);
}

// With the file gone, the indexer makes no progress: the jump gives up instead of polling.
TEST_F(GotoTest, AJumpWaitingOnAFileThatIsGoneGivesUp) {
    Open(NumberedLines(20000), true);
    RunUntil([&] { return !Text()->locatingCursor; });
    nav->Jump(Target(JUMP_TARGET::Line, 19000));
    std::remove(path.c_str());
    Text()->Reestablish();
    desk->EndThread(view, 0); // as when the indexer has stopped
    RunUntil([&] { return !nav->Waiting(); });
    EXPECT_EQ(nav->Status(), "Go to given up: the file changed or cannot be read");
    EXPECT_FALSE(desk->tasks[0].obj);
}

} // namespace
} // namespace zqft
