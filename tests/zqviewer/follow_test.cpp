// Follow: the window sticks to the end of a file that grows, is truncated and rewritten, or
// is deleted and made again, in a record view and a text view; moving the cursor up stops it.
#include "navigator_fixture.h"

#include <fstream>

namespace zqft {
namespace {

class FollowTest : public NavigatorTest, public ::testing::WithParamInterface<bool> {
  protected:
    bool IsText() const { return GetParam(); }
    // A tick of the follow timer, the idle loop (a text view indexes what changed), and the
    // next tick, which finds the end; then the paint.
    void Tick() {
        nav->Tick();
        RunIdle();
        nav->Tick();
        window->Update();
    }
    // The cursor is on the last byte (record view) or the last line (text view).
    void ExpectAtEnd(const std::string& content, const char* when) {
        if (IsText()) {
            size_t lines = 0;
            for (char c : content)
                lines += c == '\n';
            EXPECT_EQ(V(s.currentLine), lines - 1) << when;
        } else {
            EXPECT_EQ(Cursor(), content.size() - 1) << when;
        }
        // The last line of the file is on the screen: its text, or its offset label.
        std::string last = content.substr(content.rfind('\n', content.size() - 2) + 1, 6);
        if (!IsText()) {
            const size_t record = s.recordLength ? s.recordLength : 1;
            char label[16];
            std::snprintf(label, sizeof label, "%010lx",
                          (unsigned long)((content.size() - 1) / record * record));
            last = label;
        }
        bool shown = false;
        for (const std::string& row : window->Screen().text)
            shown = shown || row.find(last) != std::string::npos;
        EXPECT_TRUE(shown) << when << "\n" << window->Screen().Dump();
    }
};

TEST_P(FollowTest, StaysAtTheEndThroughAppendTruncateAndRecreate) {
    std::string content = NumberedLines(40);
    Open(content, IsText());
    RunIdle();
    window->Paint();
    nav->SetFollow(true);
    EXPECT_TRUE(nav->Following());
    EXPECT_EQ(nav->Status(), "Following the end of the file");
    Tick();
    ExpectAtEnd(content, "at the start");

    std::ofstream(path, std::ios::app) << "appended 1\nappended 2\n";
    content += "appended 1\nappended 2\n";
    Tick();
    ExpectAtEnd(content, "after an append");

    content = "rewritten a\nrewritten b\nrewritten c\n";
    dir.Write("doc.txt", content);
    Tick();
    ExpectAtEnd(content, "after truncate and rewrite");

    // The same length, the times set back: one line fewer.
    content = "rewritten a\nrewritten b rewritten c\n";
    zqvt::RewriteKeepingTimes(path, content);
    Tick();
    ExpectAtEnd(content, "after a rewrite of the same length and time");

    std::remove(path.c_str());
    Tick(); // the view shows that the file is gone; following goes on
    EXPECT_TRUE(nav->Following());
    content = NumberedLines(70);
    dir.Write("doc.txt", content);
    Tick();
    ExpectAtEnd(content, "after delete and recreate");
    EXPECT_TRUE(nav->Following());
}

TEST_P(FollowTest, MovingTheCursorUpStopsFollowingAndDownDoesNot) {
    const std::string content = NumberedLines(60);
    Open(content, IsText());
    RunIdle();
    window->Paint();
    nav->SetFollow(true);
    Tick();
    Key(*window, VK_DOWN); // at the end already: nothing moves
    nav->UserMoved();
    EXPECT_TRUE(nav->Following());
    Key(*window, VK_UP);
    nav->UserMoved();
    EXPECT_FALSE(nav->Following());
    EXPECT_EQ(nav->Status(), "Follow stopped");
    const DWORD cursor = Cursor();
    std::ofstream(path, std::ios::app) << "more\n";
    nav->Tick();
    EXPECT_EQ(Cursor(), cursor);
}

// A new view of the file while following (as a mode switch makes one) is followed too.
TEST_P(FollowTest, ANewViewGoesOnFollowing) {
    std::string content = NumberedLines(40);
    Open(content, IsText());
    RunIdle();
    window->Paint();
    nav->SetFollow(true);
    Tick();
    Open(content, IsText());
    RunIdle();
    EXPECT_TRUE(nav->Following());
    std::ofstream(path, std::ios::app) << "appended 1\nappended 2\n";
    content += "appended 1\nappended 2\n";
    Tick();
    ExpectAtEnd(content, "after an append to the new view");
}

INSTANTIATE_TEST_SUITE_P(Views, FollowTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Text" : "Hex"; });

} // namespace
} // namespace zqft
