// The text view's indexer in slices: several steps in one call of the task, with the files kept
// open and the entries written together, give the same index file, line count, cursor and
// header mapping as one step a call, and a slice gives way to a waiting message.
#include "text_fixture.h"

#include <cstdio>
#include <random>

namespace {

using zqvt::TextTest;

// Lines of every length the indexer treats apart: short, several blocks, past the cut.
std::string Generated(unsigned seed, size_t size) {
    std::mt19937 rng(seed);
    std::string content;
    while (content.size() < size) {
        const unsigned pick = rng() % 100;
        size_t length = pick < 2 ? 32768 + rng() % 20000 : pick < 10 ? rng() % 30000 : rng() % 120;
        for (size_t i = 0; i < length; ++i) {
            char b = char(rng() % 256);
            content += b == '\n' ? 'x' : b;
        }
        content += '\n';
    }
    if (seed % 2) content += "tail without a line feed";
    return content;
}

struct Outcome {
    std::string index;
    DWORD lineCount, nextLineStart, currentLine;
    WORD currentColumn, headerColumn;
    DWORD headerLine;
    int calls;
};

class SliceTest : public TextTest {
  protected:
    Outcome Index(const std::string& content, unsigned sliceMicroseconds, DWORD cursor,
                  DWORD header) {
        s = zqvt::Settings(16, 1);
        s.cursorByte = cursor;
        s.headerLength = header;
        Open(content);
        view->SetIndexSlice(sliceMicroseconds);
        // Painted after every call, as the desk's loop would: a waiting paint ends a slice.
        StartTask();
        int calls = 0;
        while (TaskRunning() && calls < 1000000) {
            Validate();
            Step();
            ++calls;
        }
        return Outcome{zqvt::ReadAll(view->indexFileName),
                       s.lineCount,
                       view->nextLineStart,
                       s.currentLine,
                       s.currentColumn,
                       s.headerColumn,
                       s.headerLine,
                       calls};
    }
};

TEST_F(SliceTest, SlicesIndexAsStepsDo) {
    struct Case {
        const char* name;
        std::string content;
        DWORD cursor, header;
    };
    std::string tenByte;
    for (int i = 0; i < 40000; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%09d\n", i);
        tenByte += line;
    }
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"one line without a line feed", "abc", 1, 0},
        {"one block without a line feed", std::string(10240, 'x'), 0, 0},
        {"five blocks without a line feed", std::string(5 * 10240, 'y'), 40000, 0},
        {"10-byte lines, cursor far in", tenByte, 355555, 0},
        {"10-byte lines, header and cursor", tenByte, 123, 201234},
        {"random lines 1", Generated(1, 700000), 0, 0},
        {"random lines 2, cursor near the end", Generated(2, 700000), 690000, 0},
        {"random lines 3, header", Generated(3, 500000), 10, 250001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome steps = Index(c.content, 0, c.cursor, c.header);
        // Budgets that end slices after every step, after some, and never (10 s: only the
        // file's end or something to show ends a slice).
        for (unsigned budget : {1u, 200u, 10000000u}) {
            SCOPED_TRACE(budget);
            const Outcome slices = Index(c.content, budget, c.cursor, c.header);
            EXPECT_EQ(slices.index, steps.index);
            EXPECT_EQ(slices.lineCount, steps.lineCount);
            EXPECT_EQ(slices.nextLineStart, steps.nextLineStart);
            EXPECT_EQ(slices.nextLineStart, c.content.size());
            EXPECT_EQ(slices.currentLine, steps.currentLine);
            EXPECT_EQ(slices.currentColumn, steps.currentColumn);
            EXPECT_EQ(slices.headerLine, steps.headerLine);
            EXPECT_EQ(slices.headerColumn, steps.headerColumn);
            EXPECT_LE(slices.calls, steps.calls);
        }
    }
}

TEST_F(SliceTest, ASliceRunsStepsUntilTheFileEndsOrItHasSomethingToShow) {
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content +=
            std::string(99, 'a' + i % 26) + "\n"; // 100 bytes a line: 102 whole lines a block
    s.topLine = 0;
    Open(content);
    view->SetIndexSlice(10000000);
    ASSERT_TRUE(StartTask());
    // The first step's lines reach the window, so the first call shows them at once.
    Step();
    EXPECT_EQ(zqvt::V(s.lineCount), 102u);
    EXPECT_TRUE(Invalid());
    Validate();
    // Nothing more to show: the next call runs on to the end of the file.
    Step();
    EXPECT_EQ(zqvt::V(s.lineCount), 5000u);
    EXPECT_FALSE(TaskRunning());
}

TEST_F(SliceTest, AWaitingMessageEndsTheSliceAfterOneStep) {
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content += std::string(99, 'b') + "\n";
    Open(content);
    view->SetIndexSlice(10000000);
    ASSERT_TRUE(StartTask());
    Step();
    Validate();
    const DWORD before = s.lineCount;
    PostMessage(window->hwnd, WM_USER + 77, 0, 0);
    Step();
    EXPECT_EQ(zqvt::V(s.lineCount), before + 102);
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, window->hwnd, WM_USER + 77, WM_USER + 77, PM_REMOVE));
}

} // namespace
