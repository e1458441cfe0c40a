// Dialogs: creation from registered templates, WM_INITDIALOG, the modal loop and its idle
// messages, EndDialog results, and the dialog manager's defaults.
#include "dlg_fixture.h"

using zqdlg::DialogTest;

namespace {

// Creates modal and modeless dialogs from one small form and checks the life of each, from
// template lookup to the value that EndDialog hands back. These three controls serve most tests,
// directly or through kTemplate. Modeless dialogs are examined after creation through their
// handles and the messages the fixture recorded. A modal call does not return until its dialog
// ends, so a test queues a script beforehand or ends the dialog during WM_INITDIALOG. The
// procedures turn the command id into the result, which shows which button ended the box.
const ZqDialogItem kOkCancel[] = {
    {"EDIT", "", 100, WS_BORDER | WS_TABSTOP | WS_VISIBLE, 4, 4, 80, 12},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 4, 20, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 50, 20, 40, 14},
};

// The final 3 is the number of entries in kOkCancel and has to change with it. No font is named;
// tests that need a variant copy this template and change the copy.
const ZqDialogTemplate kTemplate = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 20, 120, 40, "Test box", nullptr, 0, kOkCancel, 3};

// A global because the dialog procedure is a plain function and cannot capture a test's local
// value. A test sets it before opening the box.
int g_endWith = 0;

// Ends the dialog on any command with g_endWith, and answers WM_INITDIALOG with TRUE.
BOOL EndingProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Recording comes first, so the message that ends the dialog is in seen as well.
    BOOL r = zqdlg::RecordingDlgProc(hDlg, msg, wParam, lParam);
    // The notice code is in the high word of lParam. Without this test an EN_CHANGE from the edit
    // would also end the dialog.
    if (msg == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) {
        EndDialog(hDlg, g_endWith + (int)wParam);
        return TRUE;
    }
    return msg == WM_INITDIALOG ? TRUE : r;
}

TEST_F(DialogTest, RegisteredTemplateGivesInitDialogWithTheParameterAndItsControls) {
    ASSERT_TRUE(ZqRegisterDialog(zqh::AppInstance(), MAKEINTRESOURCE(700), &kTemplate));
    HWND owner = Owner();
    HWND dlg = CreateDialogParam(zqh::AppInstance(), MAKEINTRESOURCE(700), owner,
                                 zqdlg::RecordingDlgProc, 0x1234);
    // Stored before the assertions, so TearDown destroys the dialog even when one of them stops
    // the test.
    made.push_back(dlg);
    ASSERT_NE(dlg, 0);
    auto init = Of(WM_INITDIALOG, dlg);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].lParam, 0x1234);
    EXPECT_EQ(init[0].wParam, GetDlgItem(dlg, 100)) << "the first tab stop is offered the focus";
    // Every control exists before WM_INITDIALOG; the window font message comes first.
    EXPECT_NE(GetDlgItem(dlg, IDOK), 0);
    EXPECT_NE(GetDlgItem(dlg, IDCANCEL), 0);
    // The user slot of a new dialog starts at zero.
    EXPECT_EQ(GetWindowLongPtr(dlg, DWLP_USER), 0);
    char caption[32];
    GetWindowText(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Test box");
    // The control's place is its template rectangle in dialog units.
    RECT expect{50, 20, 90, 34};
    // Cancel is placed at 50, 20 with size 40 by 14, which gives the right edge 90 and the bottom
    // edge 34. The call converts these dialog units to pixels in place.
    MapDialogRect(dlg, &expect);
    RECT got;
    GetWindowRect(GetDlgItem(dlg, IDCANCEL), &got);
    POINT tl{got.left, got.top};
    // GetWindowRect reports screen coordinates, while the template position is relative to the
    // dialog's client area.
    ScreenToClient(dlg, &tl);
    EXPECT_EQ(tl.x, expect.left);
    EXPECT_EQ(tl.y, expect.top);
    EXPECT_EQ(got.right - got.left, expect.right - expect.left);
    // The string name "#700" is the same resource.
    HWND again = CreateDialog(zqh::AppInstance(), "#700", owner, zqdlg::RecordingDlgProc);
    made.push_back(again);
    EXPECT_NE(again, 0);
}

TEST_F(DialogTest, TemplateWithFontScalesDialogUnitsByThatFont) {
    ZqDialogTemplate big = kTemplate;
    // This style bit tells the dialog manager that the template carries a font; the name and size
    // below count because of it.
    big.style |= DS_SETFONT;
    big.fontName = "DejaVu Sans Mono";
    big.pointSize = 20;
    HWND owner = Owner();
    HWND small = Dialog(std::vector<ZqDialogItem>(kOkCancel, kOkCancel + 3), owner);
    HWND large = CreateDialogIndirect(zqh::AppInstance(), &big, owner, zqdlg::RecordingDlgProc);
    made.push_back(large);
    ASSERT_TRUE(small && large);
    // Both rectangles start with the same dialog units, so any difference after mapping comes from
    // the fonts of the two dialogs.
    RECT a{0, 0, 40, 16}, b{0, 0, 40, 16};
    MapDialogRect(small, &a);
    MapDialogRect(large, &b);
    EXPECT_GT(b.right, a.right);
    EXPECT_GT(b.bottom, a.bottom);
    EXPECT_EQ(SendMessage(large, WM_GETFONT, 0, 0) != 0, true);
    // The dialog passes its font on to its controls; otherwise text and layout would be measured
    // with different fonts.
    EXPECT_EQ(SendMessage(GetDlgItem(large, IDOK), WM_GETFONT, 0, 0),
              SendMessage(large, WM_GETFONT, 0, 0));
}

TEST_F(DialogTest, DialogBoxReturnsEndDialogValueAndIdlesTheOwner) {
    ASSERT_TRUE(ZqRegisterDialog(zqh::AppInstance(), "IDLEBOX", &kTemplate));
    HWND owner = Owner();
    g_endWith = 40;
    HWND seenDialog = 0;
    // The script has to be queued before DialogBoxParam, which blocks until the box ends. It runs
    // inside the modal loop, where the disabled owner can be observed.
    zqh::Script([&] {
        EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner is disabled while the box runs";
        seenDialog = GetActiveWindow();
        zqh::KeyDown(VK_ESCAPE);
    });
    // The name is registered in upper case and requested in lower case, so the lookup must ignore
    // case. Escape arrives as IDCANCEL, which is 2, and EndingProc returns 40 + 2 = 42.
    int r = DialogBoxParam(zqh::AppInstance(), "idlebox", owner, EndingProc, 0);
    EXPECT_EQ(r, 40 + IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(seenDialog)) << "the box is destroyed when DialogBoxParam returns";
    auto idle = Of(WM_ENTERIDLE, owner);
    ASSERT_FALSE(idle.empty());
    // WM_ENTERIDLE names the kind of loop in wParam and the waiting dialog in lParam.
    EXPECT_EQ(idle[0].wParam, MSGF_DIALOGBOX);
    EXPECT_EQ((HWND)idle[0].lParam, seenDialog);
}

TEST_F(DialogTest, EndDialogInsideInitDialogEndsBeforeTheLoop) {
    HWND owner = Owner();
    // EndDialog is called while the dialog is still being created. The result 7 must survive, and
    // with no script to press a key the call would hang if the loop waited for input.
    answer = [](HWND hDlg, UINT msg, WPARAM, LPARAM) {
        if (msg == WM_INITDIALOG) EndDialog(hDlg, 7);
        return false;
    };
    int r =
        DialogBoxIndirectParam(zqh::AppInstance(), &kTemplate, owner, zqdlg::RecordingDlgProc, 0);
    EXPECT_EQ(r, 7);
    EXPECT_TRUE(Of(WM_ENTERIDLE, owner).empty());
}

TEST_F(DialogTest, FailuresAreReportedAsTheApiDoes) {
    HWND owner = Owner();
    // The modal calls report failure as -1, the modeless one as a null handle, so the two are
    // compared with different values.
    EXPECT_EQ(DialogBoxParam(zqh::AppInstance(), "NO SUCH BOX", owner, EndingProc, 0), -1);
    EXPECT_EQ(CreateDialog(zqh::AppInstance(), "NO SUCH BOX", owner, EndingProc), 0);
    EXPECT_EQ(DialogBoxIndirectParam(zqh::AppInstance(), &kTemplate, 0x7777, EndingProc, 0), -1)
        << "a dead owner";
    const ZqDialogItem badItem[] = {{"NOCLASS", "", 1, WS_VISIBLE, 0, 0, 10, 10}};
    ZqDialogTemplate bad = kTemplate;
    // The copy keeps the valid frame and swaps the items, so the unknown control class is the one
    // thing that can fail.
    bad.items = badItem;
    bad.itemCount = 1;
    EXPECT_EQ(DialogBoxIndirectParam(zqh::AppInstance(), &bad, owner, EndingProc, 0), -1)
        << "a control that cannot be made";
    EXPECT_FALSE(EndDialog(0x7777, 1));
    EXPECT_FALSE(EndDialog(owner, 1)) << "not a dialog";
    EXPECT_FALSE(ZqRegisterDialog(zqh::AppInstance(), nullptr, &kTemplate));
    EXPECT_FALSE(ZqRegisterDialog(zqh::AppInstance(), "X", nullptr));
    EXPECT_EQ(GetNextDlgTabItem(0x7777, 0, FALSE), 0);
    // A well-formed Tab message, so the refusal below comes from the dialog handle.
    MSG m{owner, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessage(0x7777, &m));
    EXPECT_FALSE(IsDialogMessage(owner, nullptr));
}

TEST_F(DialogTest, CloseBecomesCancelAndDefaultIdFollowsSetDefId) {
    HWND owner = Owner();
    HWND dlg = Dialog(std::vector<ZqDialogItem>(kOkCancel, kOkCancel + 3), owner);
    // WM_CLOSE reaches the procedure as an IDCANCEL command. The recording procedure does not act
    // on it, so the window is still there.
    SendMessage(dlg, WM_CLOSE, 0, 0);
    EXPECT_EQ(Commands(dlg), std::vector<int>{IDCANCEL});
    EXPECT_TRUE(IsWindow(dlg)) << "closing is the procedure's business";
    EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), IDOK);
    SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
    // The low word holds the id and the high word the DC_HASDEFID mark, so both are compared
    // together.
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
    // Changing the id must also move the default-button state from OK to Cancel, or two buttons
    // would look like the default.
    EXPECT_EQ(SendMessage(GetDlgItem(dlg, IDCANCEL), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON,
              DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(GetDlgItem(dlg, IDOK), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
}

TEST_F(DialogTest, MessageResultSlotCarriesTheAnswerOfHandledMessages) {
    HWND owner = Owner();
    answer = [](HWND hDlg, UINT msg, WPARAM, LPARAM) {
        if (msg != WM_USER + 50) return false;
        // A dialog procedure returns just whether it handled the message. The value for
        // SendMessage goes through this slot; without it the caller would not get 4321.
        SetWindowLongPtr(hDlg, DWLP_MSGRESULT, 4321);
        return true;
    };
    HWND dlg = Dialog(std::vector<ZqDialogItem>(kOkCancel, kOkCancel + 3), owner);
    EXPECT_EQ(SendMessage(dlg, WM_USER + 50, 0, 0), 4321);
    SetWindowLongPtr(dlg, DWLP_USER, 99);
    EXPECT_EQ(GetWindowLongPtr(dlg, DWLP_USER), 99);
}

} // namespace

namespace {

// A procedure that answers FALSE to WM_INITDIALOG, as the framework's modal dialogs do.
BOOL QuietInitProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    zqdlg::RecordingDlgProc(hDlg, msg, wParam, lParam);
    // Filtering on the two button ids lets notices from the edit pass without ending the dialog.
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        // OK has id 1 and so returns 10, which cannot be confused with the failure value -1.
        EndDialog(hDlg, (int)wParam * 10);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, ModalBoxWhoseInitAnswersFalseStillHasTheFocusOnItsFirstTabStop) {
    HWND owner = Owner();
    HWND focus = 0, expected = 0;
    zqh::Script([&] {
        HWND dlg = GetActiveWindow();
        // The focus is captured before any typing, so it shows where the dialog itself put it.
        focus = GetFocus();
        expected = GetDlgItem(dlg, 100);
        // The text goes to the focused edit; the newline acts as Enter and presses OK, which ends
        // the box.
        zqh::TypeText("typed\n");
    });
    EXPECT_EQ(DialogBoxIndirectParam(zqh::AppInstance(), &kTemplate, owner, QuietInitProc, 0),
              IDOK * 10);
    // Both handles start at 0, so without this check the comparison below would pass if the script
    // had never run.
    EXPECT_NE(expected, 0);
    EXPECT_EQ(focus, expected);
    bool typed = false;
    // No window is given, because the box is already gone and its handle was local to the script.
    for (const auto& s : Of(WM_COMMAND))
        typed = typed || (LOWORD(s.wParam) == 100 && HIWORD(s.lParam) == EN_CHANGE);
    EXPECT_TRUE(typed) << "the typing reached the edit";
}

} // namespace
