// Many text views at once: more views than the desk's task table holds all get their index,
// the later ones as the earlier ones finish.
#include "text_fixture.h"

#include <string>
#include <vector>

namespace {

using zqvt::TextTest;

TEST_F(TextTest, TwentyViewsAllFinishTheirIndexes) {
    constexpr int views = 20;
    constexpr int lines = 300;
    std::string content;
    for (int i = 0; i < lines; ++i)
        content += "line " + std::to_string(1000 + i) + "\n";
    std::vector<DISPLAY_SETTINGS> settings(views, zqvt::Settings(16, 1));
    std::vector<std::string> files; // the views keep pointers to their names
    std::vector<std::unique_ptr<C_TEXT>> open;
    for (int i = 0; i < views; ++i)
        files.push_back(dir.Write("file" + std::to_string(i) + ".txt", content));
    for (int i = 0; i < views; ++i)
        open.push_back(std::make_unique<C_TEXT>(desk, window->hwnd, window->font,
                                                files[size_t(i)].c_str(), &settings[size_t(i)]));
    // The desk's own loop takes every start request from the queue and runs the steps until
    // the table is empty.
    ASSERT_TRUE(StartTask());
    desk->ThreadProcessing();
    EXPECT_FALSE(TaskRunning());
    for (int i = 0; i < views; ++i) {
        SCOPED_TRACE("view " + std::to_string(i));
        EXPECT_EQ(open[size_t(i)]->locatingCursor, 0);
        EXPECT_EQ(zqvt::V(settings[size_t(i)].lineCount), DWORD(lines));
        EXPECT_EQ(zqvt::ReadIndex(open[size_t(i)]->indexFileName).size(), size_t(lines));
    }
}

} // namespace
