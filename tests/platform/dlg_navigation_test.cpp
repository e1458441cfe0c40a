// Keyboard navigation through IsDialogMessage: the tab order, Enter and Esc, arrows inside a
// group of radio buttons and mnemonics, driven by scripted keys through the queue.
#include "dlg_fixture.h"

using zqdlg::DialogTest;

namespace {

// Delivers what is queued the way a modeless dialog's owner loop does.
void Pump(HWND dlg) {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        // The quit message has been removed from the queue by now and belongs to no window, so
        // delivery stops here.
        if (m.message == WM_QUIT) break;
        // The dialog manager gets the first look, since Tab, Enter, Esc, arrows and mnemonics are
        // handled in this call. What it declines is translated and dispatched as in an ordinary
        // loop.
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

// The order of the entries is the tab order, so moving one changes the expected results below. The
// tab stops are 11, 20, 30, OK and Cancel, with 30 disabled. WS_GROUP on 20 opens the radio group
// and WS_GROUP on 30 closes it, so the group is 20 to 22. The label has to stand directly before
// edit 11 for its mnemonic to lead there.
const std::vector<ZqDialogItem> kForm = {
    {"STATIC", "&Name:", 10, SS_LEFT | WS_VISIBLE, 4, 4, 30, 8},
    {"EDIT", "", 11, WS_BORDER | WS_TABSTOP | WS_VISIBLE, 40, 4, 60, 12},
    {"EDIT", "", 12, WS_BORDER | WS_VISIBLE, 40, 18, 60, 12}, // no tab stop
    {"BUTTON", "&Alpha", 20, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 4, 32, 40,
     10},
    {"BUTTON", "&Beta", 21, BS_AUTORADIOBUTTON | WS_VISIBLE, 4, 44, 40, 10},
    {"BUTTON", "Gamma", 22, BS_AUTORADIOBUTTON | WS_VISIBLE, 4, 56, 40, 10},
    {"BUTTON", "Off", 30, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE | WS_DISABLED, 60, 70,
     30, 14},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 100, 70, 30, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 140, 70, 30, 14},
};

TEST_F(DialogTest, TabAndShiftTabFollowTheTabStopsAndSkipDisabledOnes) {
    HWND dlg = Dialog(kForm, Owner());
    ASSERT_NE(dlg, 0);
    answer = [](HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; };
    // The steps are relative, so the walk needs a known starting point.
    SetFocus(GetDlgItem(dlg, 11));
    struct Step {
        bool shift;
        int focusAfter;
    };
    // Each step continues from the one before. Forward from 11 the focus goes to 20, passes 21, 22
    // and the disabled 30 on its way to OK, then Cancel, and wraps to 11. Backward from there it
    // wraps to Cancel first.
    const Step steps[] = {{false, 20},      {false, IDOK}, {false, IDCANCEL}, {false, 11},
                          {true, IDCANCEL}, {true, IDOK},  {true, 20}};
    for (const Step& s : steps) {
        zqh::KeyDown(VK_TAB, s.shift);
        Pump(dlg);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focusAfter) << (s.shift ? "Shift+Tab" : "Tab");
    }
    EXPECT_TRUE(Commands(dlg).empty()) << "moving the focus clicks nothing";
}

TEST_F(DialogTest, EnterIsTheDefaultOrFocusedButtonAndEscIsCancel) {
    HWND dlg = Dialog(kForm, Owner());
    struct Case {
        int focus;
        WORD key;
        int command;
    };
    const Case cases[] = {
        {11, VK_RETURN, IDOK},           // an edit: the default button
        {IDCANCEL, VK_RETURN, IDCANCEL}, // a focused push button is what Enter presses
        {11, VK_ESCAPE, IDCANCEL},
        {20, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        // Clears the commands of the previous case, so that the comparison below sees exactly one.
        seen.clear();
        SetFocus(GetDlgItem(dlg, c.focus));
        zqh::KeyDown(c.key);
        Pump(dlg);
        EXPECT_EQ(Commands(dlg), std::vector<int>{c.command})
            << "focus " << c.focus << " key " << c.key;
        EXPECT_TRUE(Of(WM_CHAR, GetDlgItem(dlg, 11)).empty());
    }
    // The command carries the button's window and BN_CLICKED.
    auto cmd = Of(WM_COMMAND, dlg).back();
    // The last case ended with Esc, so the newest command comes from Cancel even though the focus
    // was on 20.
    EXPECT_EQ((HWND)LOWORD(cmd.lParam), GetDlgItem(dlg, IDCANCEL));
    // A disabled default button is not pressed.
    SendMessage(dlg, DM_SETDEFID, 30, 0);
    // Button 30 is disabled and is now the default. The focus goes to the edit because a focused
    // push button would take Enter itself.
    seen.clear();
    SetFocus(GetDlgItem(dlg, 11));
    zqh::KeyDown(VK_RETURN);
    Pump(dlg);
    EXPECT_TRUE(Commands(dlg).empty());
}

TEST_F(DialogTest, ArrowsMoveWithinTheRadioGroupAndCheckTheTarget) {
    HWND dlg = Dialog(kForm, Owner());
    // Starts with 20 checked, so the test can see the mark leave it as well as arrive at 21.
    CheckRadioButton(dlg, 20, 22, 20);
    SetFocus(GetDlgItem(dlg, 20));
    zqh::KeyDown(VK_DOWN);
    Pump(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 21);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 21), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 20), BST_UNCHECKED);
    for (int i = 0; i < 2; ++i) { // wraps inside the group, never into the next one
        zqh::KeyDown(VK_UP);
        Pump(dlg);
    }
    // From 21 the first Up reaches 20 and the second wraps to 22, the last button before the next
    // group.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 22);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 22), BST_CHECKED);
}

TEST_F(DialogTest, MnemonicsFocusTheLabelledControlOrClickTheButton) {
    HWND dlg = Dialog(kForm, Owner());
    // A push button does not take characters as text, so the letter is free to be looked up as a
    // mnemonic.
    SetFocus(GetDlgItem(dlg, IDOK));
    zqh::TypeChar('n'); // the label "&Name:" hands over to the edit after it
    Pump(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 11);
    // The focus is now in the edit, where "b" would be typed, so it is moved back to the button
    // first.
    SetFocus(GetDlgItem(dlg, IDOK));
    zqh::TypeChar('b');
    Pump(dlg);
    // Unlike the label, a button with a mnemonic is its own target: "&Beta" gets the focus and is
    // clicked, which checks it.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 21);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 21), BST_CHECKED);
    // In an edit the letter is text, not a mnemonic.
    SetFocus(GetDlgItem(dlg, 11));
    zqh::TypeChar('b');
    Pump(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 11);
    char text[8];
    GetDlgItemText(dlg, 11, text, sizeof text);
    // The exact match also shows that the earlier "n" was used up as a mnemonic and did not land
    // in the edit.
    EXPECT_STREQ(text, "b");
}

TEST_F(DialogTest, ItemNumbersAndChecksGoThroughTheControls) {
    HWND dlg = Dialog(kForm, Owner());
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    };
    // The limits are those of 16-bit numbers: 65535 is the largest unsigned value and 32768 is one
    // too many when signed. Blanks around the digits are accepted, while a trailing letter, an
    // empty text or a minus sign in unsigned mode fails.
    const Case cases[] = {
        {"123", FALSE, 123, TRUE}, {"  42  ", FALSE, 42, TRUE},   {"-5", TRUE, (UINT)-5, TRUE},
        {"-5", FALSE, 0, FALSE},   {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE},
        {"32768", TRUE, 0, FALSE}, {"12a", FALSE, 0, FALSE},      {"", FALSE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dlg, 11, c.text);
        // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the check.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dlg, 11, &ok, c.isSigned), c.value) << '"' << c.text << '"';
        // A failed conversion returns 0, so the flag is what tells it from a real zero.
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    }
    // The signed flag decides how the bits are written: here they become "-12" and not a large
    // positive number.
    SetDlgItemInt(dlg, 11, (UINT)-12, TRUE);
    char text[16];
    GetDlgItemText(dlg, 11, text, sizeof text);
    EXPECT_STREQ(text, "-12");
    SetDlgItemInt(dlg, 11, 65535, FALSE);
    GetDlgItemText(dlg, 11, text, sizeof text);
    EXPECT_STREQ(text, "65535");
    // Starts as TRUE so that the call has to clear it for the missing control.
    BOOL ok = TRUE;
    EXPECT_EQ(GetDlgItemInt(dlg, 999, &ok, FALSE), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 999), 0u);
}

} // namespace
