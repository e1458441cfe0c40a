// Message boxes on the headless display: what is recorded and what they answer.
#include "user_recorder.h"

using namespace zqtest;

namespace {

class UserMessageBox : public RecorderTest {};

TEST_F(UserMessageBox, RecordsTheBoxAndAnswersItsFirstButton) {
    struct Case {
        UINT style;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL, IDOK},
                 {MB_ABORTRETRYIGNORE, IDABORT},
                 {MB_YESNOCANCEL, IDYES},
                 {MB_YESNO | MB_ICONQUESTION, IDYES},
                 {MB_RETRYCANCEL, IDRETRY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        zqh::ClearMessageBoxes();
        EXPECT_EQ(MessageBox(0, "text", "cap", c.style), c.answer);
        ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
        EXPECT_EQ(zqh::MessageBoxes()[0].style, c.style);
        EXPECT_EQ(zqh::MessageBoxes()[0].answer, c.answer);
    }
}

TEST_F(UserMessageBox, ScriptedAnswersComeInOrderAndNullCaptionShows) {
    HWND owner = Top();
    zqh::ScriptMessageBoxAnswer(IDNO);
    zqh::ScriptMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(MessageBox(owner, "Save?", nullptr, MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBox(owner, nullptr, "", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(owner, "Again", "", MB_YESNOCANCEL), IDYES);
    const auto& r = zqh::MessageBoxes();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].owner, owner);
    EXPECT_EQ(r[0].text, "Save?");
    EXPECT_TRUE(r[0].nullCaption);
    EXPECT_EQ(r[0].caption, "");
    EXPECT_FALSE(r[1].nullCaption);
    EXPECT_EQ(r[1].text, "");
}

} // namespace
