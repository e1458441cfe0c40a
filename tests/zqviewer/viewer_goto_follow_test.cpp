// Go to and Follow in the viewer's document windows, through the accelerators, the Go to
// dialog, the follow timer and the status bar: each kind of target, a line the text view has
// not indexed yet, and following through append, truncate + rewrite, delete + recreate.
#include "find_viewer_fixture.h"
#include "text_index_state.h"

#include <fstream>

namespace zqft {
namespace {

using ViewerGoto = ViewerTest;

std::string Lines(int count, const char* word = "row") {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::string(word) + " " + std::to_string(i) + "\n";
    return text;
}

TEST_F(ViewerGoto, CtrlGGoesToOffsetsPercentagesAndRecords) {
    Open("bytes.bin", std::string(8192, 'b'), Mode::Hex);
    struct Case {
        const char* text;
        int kind; // the radio button to press
        DWORD cursor;
    } cases[] = {
        {"0x1F00", IDC_GOTO_OFFSET, 0x1F00}, {"100h", IDC_GOTO_OFFSET, 0x100},
        {"4096", IDC_GOTO_OFFSET, 4096},     {"25", IDC_GOTO_PERCENT, 2048},
        {"-16", IDC_GOTO_OFFSET, 2032},
    };
    for (const Case& c : cases) {
        Dialog(IDC_GOTO_TEXT, c.text, {c.kind});
        Press('G', false, true);
        Settle();
        EXPECT_EQ(V(S().cursorByte), c.cursor) << c.text;
    }
    // A line of the hex view is a record of its bytes per line.
    Dialog(IDC_GOTO_TEXT, "3", {IDC_GOTO_LINE});
    Press('G', false, true);
    Settle();
    EXPECT_EQ(V(S().cursorByte) / S().recordLength, 2u);
    // Beyond the end: refused in the dialog, which stays open until Escape.
    Dialog(IDC_GOTO_TEXT, "8192", {IDC_GOTO_OFFSET});
    Then([](HWND) {
        zqh::KeyDown(VK_ESCAPE);
        zqh::KeyUp(VK_ESCAPE);
    });
    Press('G', false, true);
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_EQ(zqh::MessageBoxes()[0].text,
              "Beyond the end of the file: the last offset is 8191 (1FFFh)");
}

// The line is not indexed yet when the dialog closes (the file changed while it was open, so
// the index starts again): the status bar says the jump waits, the window takes keys, and
// the cursor lands on the line once the indexer reaches it. Escape cancels another one.
TEST_F(ViewerGoto, ALineNotYetIndexedIsJumpedToWhenTheIndexerReachesIt) {
    std::string content = Lines(30000);
    Open("lines.txt", content, Mode::Text);
    Then([&](HWND dlg) {
        std::ofstream(path, std::ios::app) << "row 30001\n";
        content += "row 30001\n";
        doc->Reestablish();
        SetDlgItemText(dlg, IDC_GOTO_TEXT, "25000");
        CheckRadioButton(dlg, IDC_GOTO_OFFSET, IDC_GOTO_PERCENT, IDC_GOTO_LINE);
        zqh::KeyDown(VK_RETURN);
        zqh::KeyUp(VK_RETURN);
    });
    Press('G', false, true);
    ASSERT_TRUE(Waiting());
    EXPECT_TRUE(Contains(Status(), "Waiting for line 25000: ")) << Status();
    EXPECT_TRUE(Contains(Status(), "Esc cancels")) << Status();
    RunUntil([&] { return !Text()->locatingCursor; });
    Press(VK_DOWN); // the window is usable meanwhile
    EXPECT_EQ(V(S().currentLine), 1u);
    EXPECT_TRUE(Waiting());
    RunUntil([&] { return !Waiting(); });
    EXPECT_EQ(V(S().currentLine), 24999u);
    EXPECT_EQ(V(S().currentColumn), 0u);
    Settle();
    EXPECT_TRUE(Contains(Status(), "Line 25000, column 1")) << Status();
    EXPECT_FALSE(Contains(Status(), "Waiting")) << Status();

    // Again, cancelled with Escape: the cursor stays.
    Then([&](HWND dlg) {
        std::ofstream(path, std::ios::app) << "row 30002\n";
        doc->Reestablish();
        SetDlgItemText(dlg, IDC_GOTO_TEXT, "30000");
        zqh::KeyDown(VK_RETURN);
        zqh::KeyUp(VK_RETURN);
    });
    Press('G', false, true);
    ASSERT_TRUE(Waiting());
    Press(VK_ESCAPE);
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(Contains(Status(), "Go to cancelled")) << Status();
    Settle();
    EXPECT_EQ(V(S().currentLine), 24999u);
}

// Ctrl+End while the index is still read waits for it, as Go to does: the status bar says
// so, the window takes keys meanwhile, and the cursor lands on the file's last line (not the
// last one indexed so far). Escape cancels it, and the cursor stays where the keys put it.
TEST_F(ViewerGoto, CtrlEndWaitsForTheIndexThenGoesToTheLastLine) {
    Open("lines.txt", Lines(30000), Mode::Text, false);
    ASSERT_LT(V(S().lineCount), 30000u);
    Press(VK_END, false, true);
    ASSERT_TRUE(Waiting());
    EXPECT_TRUE(Contains(Status(), "Waiting for the last line: ")) << Status();
    EXPECT_TRUE(Contains(Status(), "Esc cancels")) << Status();
    Press(VK_DOWN);
    EXPECT_EQ(V(S().currentLine), 1u);
    RunUntil([&] { return !Waiting(); });
    EXPECT_EQ(V(S().currentLine), 29999u);
    Settle();
    EXPECT_FALSE(Contains(Status(), "Waiting")) << Status();
    EXPECT_TRUE(Contains(Status(), "Line 30000, column 1")) << Status();

    Open("more.txt", Lines(30000, "item"), Mode::Text, false);
    Press(VK_END, false, true);
    ASSERT_TRUE(Waiting());
    Press(VK_DOWN);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(Contains(Status(), "Go to cancelled")) << Status();
    Settle();
    EXPECT_EQ(V(S().currentLine), 1u);
    // With the whole file indexed the key goes at once.
    Press(VK_END, false, true);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(V(S().currentLine), 29999u);

    // G, the pager's key for it, waits the same way.
    Open("third.txt", Lines(30000, "entry"), Mode::Text, false);
    Press('G', true);
    ASSERT_TRUE(Waiting());
    RunUntil([&] { return !Waiting(); });
    EXPECT_EQ(V(S().currentLine), 29999u);
}

// A text index that ended where the views' 32-bit offsets end (the last line of a file of
// 4 GiB - 1 bytes or more would end past the last reachable byte) is finished: the status bar
// says how far Text mode reaches instead of indexing for ever, and Ctrl+End goes to the last
// reachable line at once. The state is made by hand here; the live test reads such a file.
TEST_F(ViewerGoto, AnIndexEndedWhereOffsetsEndIsFinished) {
    Open("lines.txt", Lines(100), Mode::Text);
    C_TEXT* text = Text();
    EXPECT_EQ(TextIndexState(text, desk), TEXT_INDEX::Complete);
    S().fileSize = 0xFFFFFFFF;
    text->nextLineStart = 0xFFFFFFFF - 40000;
    EXPECT_EQ(TextIndexState(text, desk), TEXT_INDEX::OutOfReach);
    frame->DocumentChanged(doc);
    EXPECT_TRUE(Contains(Status(), "100 lines   Indexed: first 4,294,927,295 bytes, the rest in "
                                   "the byte modes"))
        << Status();
    EXPECT_FALSE(Contains(Status(), "Indexing")) << Status();
    Press(VK_END, false, true);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(V(S().currentLine), 99u);
    // Short of that limit, an index whose task has ended is not called out of reach.
    text->nextLineStart = 1000;
    EXPECT_EQ(TextIndexState(text, desk), TEXT_INDEX::Stopped);
}

class ViewerFollow : public ViewerTest, public ::testing::WithParamInterface<Mode> {
  protected:
    // Time passes: the follow timer and the document's own one-second look at the file
    // fire, and the idle loop (a text view's indexer) runs in between.
    void Wait() {
        for (int i = 0; i < 3; ++i) {
            zqh::AdvanceTime(600);
            Settle();
        }
    }
    void ExpectAtEnd(const std::string& content, const std::string& when) {
        if (GetParam() == Mode::Text) {
            EXPECT_EQ(V(S().currentLine),
                      DWORD(std::count(content.begin(), content.end(), '\n') - 1))
                << when;
            // The cursor's byte is in that line too, not left where a longer file had it.
            EXPECT_GE(V(S().cursorByte), content.rfind('\n', content.size() - 2) + 1) << when;
            EXPECT_LT(V(S().cursorByte), content.size()) << when;
        } else
            EXPECT_EQ(V(S().cursorByte), content.size() - 1) << when;
        // The window shows the end: the last line's text (Text) or its last bytes (Dump).
        const std::string last = content.substr(content.rfind('\n', content.size() - 2) + 1);
        const std::string shown =
            GetParam() == Mode::Text ? last.substr(0, last.size() - 1) : last.substr(0, 4);
        const zqh::TextScreen screen = zqh::ReadTextWithFont(doc->hWnd, doc->Font());
        bool found = false;
        for (const std::string& row : screen.text)
            found = found || Contains(row, shown);
        EXPECT_TRUE(found) << when << ": " << shown << "\n" << screen.Dump();
    }
    bool Checked() const {
        return GetMenuState(frame->Menu(), IDM_FOLLOW, MF_BYCOMMAND) & MF_CHECKED;
    }
};

TEST_P(ViewerFollow, StaysAtTheEndThroughAppendTruncateRewriteDeleteAndRecreate) {
    std::string content = Lines(100);
    Open("grows.log", content, GetParam());
    Press('F');
    EXPECT_TRUE(doc->Following());
    EXPECT_TRUE(Contains(Status(), "Following the end of the file")) << Status();
    frame->DocumentChanged(doc);
    EXPECT_TRUE(Checked());
    Wait();
    ExpectAtEnd(content, "at first");

    std::ofstream(path, std::ios::app) << Lines(7, "added");
    content += Lines(7, "added");
    Wait();
    ExpectAtEnd(content, "after an append");

    content = Lines(12, "fresh");
    dir.Write("grows.log", content);
    Wait();
    ExpectAtEnd(content, "after truncate and rewrite");

    std::remove(path.c_str());
    Wait();
    EXPECT_TRUE(doc->Following());
    content = Lines(40, "again");
    dir.Write("grows.log", content);
    Wait();
    ExpectAtEnd(content, "after delete and recreate");

    // Made again much shorter: the cursor and the status line come back into the file.
    std::remove(path.c_str());
    Wait();
    content = Lines(12, "short");
    dir.Write("grows.log", content);
    Wait();
    ExpectAtEnd(content, "after delete and recreate shorter");
    char offset[64];
    std::snprintf(offset, sizeof offset, "(%lu)", (unsigned long)S().cursorByte);
    EXPECT_TRUE(Contains(Status(), offset)) << Status();

    // Up stops following; the file grows on, the cursor stays.
    Press(VK_UP);
    EXPECT_FALSE(doc->Following());
    EXPECT_TRUE(Contains(Status(), "Follow stopped")) << Status();
    EXPECT_FALSE(Checked());
    const DWORD cursor = S().cursorByte;
    std::ofstream(path, std::ios::app) << Lines(3, "later");
    Wait();
    EXPECT_EQ(V(S().cursorByte), cursor);
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewerFollow, ::testing::Values(Mode::Text, Mode::Dump),
                         [](const auto& info) {
                             return info.param == Mode::Text ? "Text" : "Dump";
                         });

} // namespace
} // namespace zqft
