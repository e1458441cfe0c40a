// A header whose end the indexer has not reached yet: the lines before it are neither shown
// nor reachable, and the cursor stays inside the file until the header is mapped.
#include "text_fixture.h"

#include <cstdio>

namespace {

using zqvt::TextTest;

// 2400 lines of exactly 10 bytes: line k starts at byte 10k.
std::string Lines10() {
    std::string content;
    char line[16];
    for (int i = 0; i < 2400; ++i) {
        std::snprintf(line, sizeof line, "%09d\n", i);
        content += line;
    }
    return content;
}

TEST_F(TextTest, AHeaderBeyondTheIndexedLinesHidesThemUntilItIsMapped) {
    Open(Lines10());
    StartTask();
    Step(); // the first block: 1024 lines, the header's end not among them
    ASSERT_EQ(view->locatingCursor, 0);
    ASSERT_LT(view->nextLineStart, 16000u);
    view->SetHeader(window->hwnd, 16000);
    window->Paint();
    EXPECT_EQ(zqvt::Trim(window->Screen().text[0]), "") << "no line before the header is shown";
    const DWORD cursor = s.cursorByte;
    view->Down(window->hwnd);
    view->PageDown(window->hwnd, 5);
    view->End(window->hwnd);
    view->SetRecord(window->hwnd, DWORD(3));
    view->SetByte(window->hwnd, 5);
    EXPECT_EQ(zqvt::V(s.cursorByte), cursor) << "no line before the header is reachable";

    IndexAll();
    EXPECT_EQ(zqvt::V(s.headerLine), 1600u);
    window->Paint();
    EXPECT_EQ(window->Screen().text[0].substr(0, 9), "000001600");
    view->SetByte(window->hwnd, 0);
    view->Down(window->hwnd);
    EXPECT_EQ(zqvt::V(s.currentLine), 1u);
    EXPECT_EQ(zqvt::V(s.cursorByte), 10u);
}

// The header was remembered for a file that has since shrunk below it: once the whole file is
// indexed the header is refused, as SetHeader refuses one that leaves no line.
TEST_F(TextTest, ARememberedHeaderBeyondTheFileIsRefusedOnceAllIsIndexed) {
    s.headerLength = 30000;
    s.cursorByte = 4;
    Open(Lines10());
    IndexAll();
    window->Paint();
    EXPECT_EQ(zqvt::V(s.headerLength), 0u);
    EXPECT_EQ(window->Screen().text[0].substr(0, 9), "000000000");
    view->Down(window->hwnd);
    window->Update();
    EXPECT_LT(zqvt::V(s.cursorByte), 24000u);
    EXPECT_EQ(zqvt::V(s.currentLine), zqvt::V(s.cursorByte) / 10);
}

} // namespace
