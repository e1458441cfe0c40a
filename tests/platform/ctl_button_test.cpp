// Buttons: owner-drawn buttons ask their parent to draw them with the state of the moment;
// check boxes and radio buttons keep their checks; clicks notify BN_CLICKED.
#include "dlg_fixture.h"

#include <algorithm>

using zqdlg::DialogTest;

namespace {

class ButtonTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Owner-drawn buttons send WM_DRAWITEM to their parent, and this answer stands in for the
        // parent's drawing code. It reports that message as handled and leaves the others alone.
        answer = [this](HWND, UINT msg, WPARAM, LPARAM lParam) {
            // The structure belongs to the sender and is good just for the length of the message,
            // so it is copied. The hDC in the copy must not be drawn on later.
            if (msg == WM_DRAWITEM) drawn.push_back(*(const DRAWITEMSTRUCT*)lParam);
            return msg == WM_DRAWITEM;
        };
    }
    // Handles everything waiting, paint messages included, so drawn is up to date when this
    // returns.
    void Pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    std::vector<DRAWITEMSTRUCT> drawn;
};

TEST_F(ButtonTest, OwnerDrawButtonGetsDrawItemForPaintPressAndFocus) {
    HWND dlg =
        Dialog({{"BUTTON", "", 101, BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 4, 4, 24, 20},
                {"BUTTON", "x", 102, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 40, 4, 24, 20}},
               Owner());
    HWND button = GetDlgItem(dlg, 101);
    // The focus starts on the other button, so that pressing the owner-drawn one has to move it.
    SetFocus(GetDlgItem(dlg, 102));
    Pump(); // the first paint
    // Focus changes may be drawn as well, so the full paint is searched for and not assumed to be
    // the first record.
    auto entire = std::find_if(drawn.begin(), drawn.end(), [](const DRAWITEMSTRUCT& d) {
        return d.itemAction == ODA_DRAWENTIRE;
    });
    ASSERT_NE(entire, drawn.end());
    // This refers into drawn and is invalid once drawn is cleared below.
    const DRAWITEMSTRUCT& first = *entire;
    EXPECT_EQ(first.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.CtlID, 101);
    EXPECT_EQ(first.hwndItem, button);
    EXPECT_EQ(first.itemAction, ODA_DRAWENTIRE);
    RECT rc;
    GetClientRect(button, &rc);
    // The item rectangle is in the button's own client coordinates and covers all of it.
    EXPECT_TRUE(EqualRect(&first.rcItem, &rc));
    EXPECT_NE(first.hDC, 0);

    drawn.clear();
    seen.clear();
    zqh::MouseDown(button, 5, 5);
    Pump();
    // Pressing takes the focus first, then shows the button selected with the focus.
    bool pressedSeen = false;
    // Both state bits must appear in the same record; one draw with the focus and another with the
    // selection would not do.
    for (const DRAWITEMSTRUCT& d : drawn)
        if (d.itemAction == ODA_SELECT && (d.itemState & ODS_SELECTED) && (d.itemState & ODS_FOCUS))
            pressedSeen = true;
    EXPECT_TRUE(pressedSeen);
    EXPECT_TRUE(Commands(dlg).empty()) << "no click before the button is released";
    drawn.clear();
    zqh::MouseUp(button, 5, 5);
    Pump();
    ASSERT_FALSE(drawn.empty());
    // The first draw after the release must already show the button up.
    EXPECT_EQ(drawn.front().itemAction, ODA_SELECT);
    EXPECT_EQ(drawn.front().itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(Commands(dlg), std::vector<int>{101});
    // Released outside: no click.
    seen.clear();
    zqh::MouseDown(button, 5, 5);
    // The release at x 500 lies far to the right of the button, which cancels the click.
    zqh::MouseUp(button, 500, 5);
    Pump();
    EXPECT_TRUE(Commands(dlg).empty());
}

TEST_F(ButtonTest, ChecksFollowTheirStyle) {
    HWND dlg =
        Dialog({{"BUTTON", "a", 1, BS_AUTOCHECKBOX | WS_VISIBLE, 4, 4, 40, 10},
                {"BUTTON", "b", 2, BS_CHECKBOX | WS_VISIBLE, 4, 16, 40, 10},
                {"BUTTON", "c", 3, BS_AUTO3STATE | WS_VISIBLE, 4, 28, 40, 10},
                {"BUTTON", "r1", 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, 60, 4, 40, 10},
                {"BUTTON", "r2", 11, BS_AUTORADIOBUTTON | WS_VISIBLE, 60, 16, 40, 10},
                {"BUTTON", "s1", 20, BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, 110, 4, 40, 10}},
               Owner());
    struct Case {
        int id;
        int clicks;
        UINT check;
    };
    // The rows depend on their order, because each click builds on the state left by the one
    // before. Button 1 goes on and off, button 2 ignores the click, and button 3 runs through
    // checked, indeterminate and unchecked.
    const Case cases[] = {{1, 1, BST_CHECKED}, {1, 1, BST_UNCHECKED},     {2, 1, BST_UNCHECKED},
                          {3, 1, BST_CHECKED}, {3, 1, BST_INDETERMINATE}, {3, 1, BST_UNCHECKED}};
    for (const Case& c : cases) {
        zqh::Click(GetDlgItem(dlg, c.id), 2, 2);
        Pump();
        EXPECT_EQ(IsDlgButtonChecked(dlg, c.id), c.check) << "button " << c.id;
    }
    CheckDlgButton(dlg, 2, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2), BST_CHECKED)
        << "a plain check box is checked by its owner";
    // WS_GROUP starts a group, so buttons 10 and 11 share one and 20 has its own. Checking 20
    // first gives the last check something that a wrong group boundary would clear.
    zqh::Click(GetDlgItem(dlg, 20), 2, 2);
    zqh::Click(GetDlgItem(dlg, 10), 2, 2);
    Pump();
    zqh::Click(GetDlgItem(dlg, 11), 2, 2);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(dlg, 10), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 11), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 20), BST_CHECKED) << "another group is left alone";
    // Six clicks from the table and three on radio buttons make 9. CheckDlgButton adds none, and
    // the click on button 2 counts although its check did not change.
    EXPECT_EQ(Commands(dlg).size(), 9u) << "every click is reported";
}

TEST_F(ButtonTest, PushButtonTextIsDrawnInItsFont) {
    HWND dlg = Dialog({{"BUTTON", "&Go", 5, BS_PUSHBUTTON | WS_VISIBLE, 4, 4, 60, 20}}, Owner());
    HWND button = GetDlgItem(dlg, 5);
    HFONT font = GetStockObject(OEM_FIXED_FONT);
    SendMessage(button, WM_SETFONT, (WPARAM)font, TRUE);
    Pump();
    // The text is read back from what was drawn, so the font passed here must be the one set on
    // the button.
    zqh::TextScreen screen = zqh::ReadTextWithFont(button, font);
    std::string all;
    // The line break keeps a match from running across two rows.
    for (const std::string& row : screen.text)
        all += row + "\n";
    EXPECT_NE(all.find("Go"), std::string::npos) << screen.Dump();
    EXPECT_EQ(all.find('&'), std::string::npos) << "the prefix mark is not shown";
}

} // namespace
