// The Find and Go to dialogs, driven as a user drives them: what they hand back on OK, and
// the refusals (bad hex, empty text, offsets beyond the file) that keep them open.
#include "find_dialogs.h"
#include "message.h"
#include "../zqbase/dlg_fixture.h"

namespace {

// Clicks the middle of a dialog item, as the user does.
void Press(HWND dlg, int id) {
    HWND item = GetDlgItem(dlg, id);
    RECT r{};
    GetClientRect(item, &r);
    zqh::Click(item, r.right / 2, r.bottom / 2);
}

class FindDialogs : public zqdt::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        RegisterFindDialogs(zqh::AppInstance());
    }
    // Types into the dialog's edit field, checks a button, and presses Enter.
    void Fill(int edit, const std::string& text, int button = 0) {
        Then([=](HWND dlg) {
            SetDlgItemText(dlg, edit, text.c_str());
            if (button) Press(dlg, button);
            zqh::KeyDown(VK_RETURN);
        });
    }
};

TEST_F(FindDialogs, FindHandsBackTextOrBytesAndRefusesBadHexWithAMessage) {
    FIND_CHOICES choices;
    choices.text = "old";
    std::string shown;
    Then([&](HWND dlg) { shown = zqdt::ItemText(dlg, IDC_FIND_TEXT); });
    Fill(IDC_FIND_TEXT, "de ad zz", IDC_FIND_AS_HEX); // refused: the dialog stays
    // Case is a choice of text only: off for bytes, back for text.
    bool caseForHex = true, caseForText = false;
    Then([&](HWND dlg) {
        caseForHex = IsWindowEnabled(GetDlgItem(dlg, IDC_FIND_CASE));
        Press(dlg, IDC_FIND_AS_TEXT);
    });
    Then([&](HWND dlg) {
        caseForText = IsWindowEnabled(GetDlgItem(dlg, IDC_FIND_CASE));
        Press(dlg, IDC_FIND_AS_HEX);
    });
    Fill(IDC_FIND_TEXT, "de adbe ef");
    ASSERT_TRUE(RunFindDialog(main, choices));
    EXPECT_EQ(shown, "old");
    EXPECT_FALSE(caseForHex);
    EXPECT_TRUE(caseForText);
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_EQ(zqh::MessageBoxes()[0].text, "Not a hex digit: \"z\"");
    EXPECT_EQ(zqh::MessageBoxes()[0].caption, "Find");
    EXPECT_TRUE(choices.hex);
    FIND_REQUEST request;
    FIND_ORIGIN origin;
    std::string error;
    ASSERT_TRUE(CheckFindChoices(choices, request, origin, error));
    EXPECT_EQ(request.pattern, "\xde\xad\xbe\xef");
    EXPECT_EQ(origin, FIND_ORIGIN::Cursor);

    // Text, ignoring case (Match case left off), backward from the end.
    zqh::ClearMessageBoxes();
    Fill(IDC_FIND_TEXT, "", IDC_FIND_AS_TEXT); // empty: refused
    Then([](HWND dlg) {
        Press(dlg, IDC_FIND_BACKWARD);
        Press(dlg, IDC_FIND_FROM_START);
    });
    Fill(IDC_FIND_TEXT, "Needle");
    ASSERT_TRUE(RunFindDialog(main, choices));
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_EQ(zqh::MessageBoxes()[0].text, "Type the text to find");
    ASSERT_TRUE(CheckFindChoices(choices, request, origin, error));
    EXPECT_EQ(request.pattern, "Needle");
    EXPECT_TRUE(request.ignoreCase);
    EXPECT_TRUE(request.backward);
    EXPECT_EQ(origin, FIND_ORIGIN::Ends);

    // Escape leaves the choices as they were.
    Then([](HWND dlg) {
        SetDlgItemText(dlg, IDC_FIND_TEXT, "other");
        zqh::KeyDown(VK_ESCAPE);
    });
    EXPECT_FALSE(RunFindDialog(main, choices));
    EXPECT_EQ(choices.text, "Needle");
}

TEST_F(FindDialogs, GotoRefusesWhatLiesOutsideTheFileAndHandsBackTheTarget) {
    GOTO_CONTEXT context;
    context.fileSize = 0x1000;
    GOTO_KIND kind = GOTO_KIND::Offset;
    std::string text;
    JUMP_TARGET target;
    Fill(IDC_GOTO_TEXT, "0x1000"); // one past the last byte
    Fill(IDC_GOTO_TEXT, "12 34");  // not a number
    Fill(IDC_GOTO_TEXT, "FFFh");
    ASSERT_TRUE(RunGotoDialog(main, kind, text, context, target));
    ASSERT_EQ(zqh::MessageBoxes().size(), 2u);
    EXPECT_EQ(zqh::MessageBoxes()[0].text,
              "Beyond the end of the file: the last offset is 4095 (FFFh)");
    EXPECT_EQ(target.kind, JUMP_TARGET::Byte);
    EXPECT_EQ(target.value, 0xFFFu);
    EXPECT_EQ(text, "FFFh");

    Fill(IDC_GOTO_TEXT, "25", IDC_GOTO_PERCENT);
    ASSERT_TRUE(RunGotoDialog(main, kind, text, context, target));
    EXPECT_EQ(kind, GOTO_KIND::Percent);
    EXPECT_EQ(target.value, 0x400u);

    Fill(IDC_GOTO_TEXT, "120", IDC_GOTO_LINE);
    ASSERT_TRUE(RunGotoDialog(main, kind, text, context, target));
    EXPECT_EQ(target.kind, JUMP_TARGET::Line);
    EXPECT_EQ(target.value, 119u);
}

// Every label is read whole: its text, broken into lines at its width, fits its item.
TEST_F(FindDialogs, EveryLabelFitsItsItem) {
    std::vector<std::string> cut;
    auto measure = [&](HWND dlg) {
        for (HWND item = GetWindow(dlg, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
            char cls[32] = "", text[256] = "";
            GetClassName(item, cls, sizeof cls);
            if (lstrcmpi(cls, "STATIC") != 0) continue;
            GetWindowText(item, text, sizeof text);
            RECT client{};
            GetClientRect(item, &client);
            RECT need = client;
            HDC dc = GetDC(item);
            HGDIOBJ old = SelectObject(dc, HFONT(SendMessage(item, WM_GETFONT, 0, 0)));
            DrawText(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK);
            SelectObject(dc, old);
            ReleaseDC(item, dc);
            if (need.right > client.right || need.bottom > client.bottom) cut.push_back(text);
        }
        zqh::KeyDown(VK_ESCAPE);
    };
    FIND_CHOICES choices;
    Then(measure);
    RunFindDialog(main, choices);
    GOTO_CONTEXT context;
    context.fileSize = 10;
    GOTO_KIND kind = GOTO_KIND::Offset;
    std::string text;
    JUMP_TARGET target;
    Then(measure);
    RunGotoDialog(main, kind, text, context, target);
    EXPECT_TRUE(cut.empty()) << cut.front();
}

// On the live display a refusal is a message box that waits for OK; the refused dialog stays
// open after it.
TEST_F(FindDialogs, ALiveRefusalIsAMessageBoxThatWaitsForOK) {
    zqh::ShowMessageBoxes(true);
    GOTO_CONTEXT context;
    context.fileSize = 0x1000;
    GOTO_KIND kind = GOTO_KIND::Offset;
    std::string text, said, caption;
    JUMP_TARGET target;
    Fill(IDC_GOTO_TEXT, "0x1000");
    Then([&](HWND box) {
        said = zqdt::ItemText(box, 0xFFFF); // the box's text
        char title[64] = "";
        GetWindowText(box, title, sizeof title);
        caption = title;
        zqh::KeyDown(VK_RETURN);
    });
    Fill(IDC_GOTO_TEXT, "FFFh");
    const bool ok = RunGotoDialog(main, kind, text, context, target);
    zqh::ShowMessageBoxes(false);
    EXPECT_TRUE(ok);
    EXPECT_EQ(said, "Beyond the end of the file: the last offset is 4095 (FFFh)");
    EXPECT_EQ(caption, "Go to");
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_EQ(zqh::MessageBoxes()[0].answer, IDOK);
    EXPECT_EQ(target.value, 0xFFFu);
}

} // namespace
