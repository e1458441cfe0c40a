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

// The rules are typed in UTF-8; a file's lines are in its own character set. A text rule is
// looked for as the set writes it (case folded beyond A-Z), a regular expression in the text
// decoded, and each mark is the file's bytes.
TEST(Highlights, RulesReadTheFilesCharacterSet) {
    std::vector<HIGHLIGHT_RULE> rules(2);
    rules[0] = {"KÖLN", false, false, 1};
    rules[1] = {"ä.t", true, false, 2};
    struct Case {
        unsigned short charset;
        std::string text; // "in köln und Städte" in the set
        size_t unit;      // bytes a character of the text
    };
    const std::string utf16 =
        std::string("i\0n\0 \0k\0\xF6\0l\0n\0 \0u\0n\0d\0 \0S\0t\0\xE4\0d\0t\0e\0", 36);
    for (const Case& c : {Case{CHARSET_UTF8,
                               "in k\xC3\xB6ln und St\xC3\xA4"
                               "dte",
                               1},
                          Case{CHARSET_LATIN1,
                               "in k\xF6ln und St\xE4"
                               "dte",
                               1},
                          Case{CHARSET_UTF16LE, utf16, 2}}) {
        SCOPED_TRACE(int(c.charset));
        const auto marks = HighlightRanges(rules, c.text, 500, c.charset);
        ASSERT_EQ(marks.size(), 2u);
        ASSERT_EQ(marks[0].size(), 1u);
        EXPECT_EQ(marks[0][0].offset, 500 + 3 * c.unit);
        const size_t kolnBytes = c.charset == CHARSET_UTF8 ? 5 : 4 * c.unit;
        EXPECT_EQ(marks[0][0].length, kolnBytes);
        ASSERT_EQ(marks[1].size(), 1u);
        const size_t staedte = c.text.size() - 4 * c.unit - (c.charset == CHARSET_UTF8 ? 1 : 0);
        EXPECT_EQ(marks[1][0].offset, 500 + staedte) << "\"ä.t\" starts at the ä";
        EXPECT_EQ(marks[1][0].length, c.charset == CHARSET_UTF8 ? 4u : 3 * c.unit);
    }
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
