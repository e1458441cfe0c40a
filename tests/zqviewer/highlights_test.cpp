// Highlight rules: what each rule marks in a text (the match, or its whole line), how a rule is
// kept in the profile and read back, and the dialog that sets them and refuses a bad regular
// expression.
#include "commands.h"
#include "navigate/highlights.h"
#include "navigate/highlights_dialog.h"
#include "viewer_fixture.h"

namespace {

TEST(Highlights, RulesMarkMatchesOrWholeLines) {
    const std::string text = "INFO start\nWARN disk 91%\nerror: disk full\nINFO done\n";
    std::vector<HIGHLIGHT_RULE> rules(4);
    rules[0] = {"disk", false, false, 1};
    rules[1] = {"^info", true, true, 2};
    rules[2] = {"[0-9]+%", true, false, 3};
    // rules[3] unused
    const auto marks = HighlightRanges(rules, text, 1000);
    ASSERT_EQ(marks.size(), 4u);
    ASSERT_EQ(marks[0].size(), 2u);
    EXPECT_EQ(marks[0][0].offset, 1000 + text.find("disk"));
    EXPECT_EQ(marks[0][0].length, 4u);
    EXPECT_EQ(marks[0][1].offset, 1000 + text.find("disk full"));
    ASSERT_EQ(marks[1].size(), 2u); // both INFO lines, whole, case ignored
    EXPECT_EQ(marks[1][0].offset, 1000u);
    EXPECT_EQ(marks[1][0].length, 10u);
    EXPECT_EQ(marks[1][1].offset, 1000 + text.find("INFO done"));
    ASSERT_EQ(marks[2].size(), 1u);
    EXPECT_EQ(marks[2][0].length, 3u);
    EXPECT_TRUE(marks[3].empty());
}

TEST(Highlights, RulesTravelThroughTheProfile) {
    const HIGHLIGHT_RULE r{"ERROR [0-9]+ at", true, true, 5};
    HIGHLIGHT_RULE back;
    ASSERT_TRUE(ParseRule(FormatRule(r), &back));
    EXPECT_EQ(back.pattern, r.pattern);
    EXPECT_TRUE(back.regex && back.wholeLine);
    EXPECT_EQ(back.colour, 5);
    EXPECT_EQ(FormatRule(HIGHLIGHT_RULE{}), "");
    for (const char* bad : {"", "RL5", "XL5 a", "RQ5 a", "RL9 a", "RL5a"})
        EXPECT_FALSE(ParseRule(bad, &back)) << bad;
}

using HighlightsDialog = zqvt::ViewerTest;

TEST_F(HighlightsDialog, SetsTheRulesAndRefusesABadExpression) {
    zqvt::Session s;
    Highlights() = std::vector<HIGHLIGHT_RULE>(kHighlightCount);
    zqh::Script([] {
        HWND dlg = GetActiveWindow();
        SetDlgItemText(dlg, IDC_HIGHLIGHT_FIRST, "ERROR");
        CheckDlgButton(dlg, IDC_HIGHLIGHT_FIRST + 2, 1);
        SetDlgItemText(dlg, IDC_HIGHLIGHT_FIRST + 4, "a(");
        CheckDlgButton(dlg, IDC_HIGHLIGHT_FIRST + 5, 1);
        zqh::KeyDown(VK_RETURN);
        zqh::KeyUp(VK_RETURN);
    });
    zqh::Script([] {
        // Refused: the second rule is fixed, then OK again.
        HWND dlg = GetActiveWindow();
        SetDlgItemText(dlg, IDC_HIGHLIGHT_FIRST + 4, "a+");
        zqh::KeyDown(VK_RETURN);
        zqh::KeyUp(VK_RETURN);
    });
    s.Command(IDM_HIGHLIGHTS);
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_NE(zqh::MessageBoxes()[0].text.find("Rule 2 is not a regular expression"),
              std::string::npos);
    EXPECT_EQ(Highlights()[0].pattern, "ERROR");
    EXPECT_TRUE(Highlights()[0].wholeLine);
    EXPECT_EQ(Highlights()[1].pattern, "a+");
    EXPECT_TRUE(Highlights()[1].regex);
    // Kept in the profile, and read back by the next start.
    Highlights() = std::vector<HIGHLIGHT_RULE>(kHighlightCount);
    LoadHighlights(zqh::AppInstance());
    EXPECT_EQ(Highlights()[0].pattern, "ERROR");
    Highlights() = std::vector<HIGHLIGHT_RULE>(kHighlightCount);
    SaveHighlights(zqh::AppInstance());
}

} // namespace
