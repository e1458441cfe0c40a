// The single-line edit: typing, deleting, the selection, the text limit and EN_* notices,
// and what it shows (read back through the harness in a fixed font).
#include "dlg_fixture.h"

#include <string>

using zqdlg::DialogTest;

namespace {

// Runs one edit control, with id 7, inside a real dialog. Tests queue keys through the harness,
// call Pump to have them handled, then read the control back by message or from its pixels.
class EditTest : public DialogTest {
  protected:
    // Extra style bits are added to the common ones. Each call overwrites dlg and edit, so a test
    // that calls it twice destroys the first dialog itself.
    HWND Make(DWORD style = 0, const char* text = "") {
        dlg = Dialog({{"EDIT", text, 7, (DWORD)(WS_BORDER | WS_TABSTOP | WS_VISIBLE | style), 4, 4,
                       120, 12}},
                     Owner());
        edit = GetDlgItem(dlg, 7);
        SetFocus(edit);
        return edit;
    }
    // Handles what is queued and returns when nothing is left, so it does not block. Results of
    // typed keys are checked after it.
    void Pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            // IsDialogMessage gets the first look, which is what makes Tab move the focus. When it
            // returns true the message has been dealt with, and dispatching it again would handle
            // it twice.
            if (!IsDialogMessage(dlg, &m)) DispatchMessage(&m);
        }
    }
    std::string Text() {
        char buffer[256] = "";
        GetWindowText(edit, buffer, sizeof buffer);
        return buffer;
    }
    // Counts notices of one kind from the edit. In the 16-bit layout the control id is in wParam
    // and the notice code in the high word of lParam.
    int Count(WORD code) {
        int n = 0;
        for (const auto& s : Of(WM_COMMAND, dlg))
            n += LOWORD(s.wParam) == 7 && HIWORD(s.lParam) == code;
        return n;
    }
    HWND dlg = 0, edit = 0;
};

TEST_F(EditTest, KeysEditTheTextAtTheCaret) {
    struct Case {
        const char* start;
        std::vector<WORD> keys; // virtual keys, or a character when above 0xFF
        const char* typed;
        const char* result;
    };
    // In the fourth row, End puts the caret at 3 and Left at 2, so the backspace removes "b" and
    // leaves "ac". In the last row the caret is at 0 with nothing before it, so the text stays
    // whole.
    const Case cases[] = {
        {"", {}, "hello", "hello"},
        {"abc", {VK_END}, "d", "abcd"},
        {"abc", {VK_HOME}, "x", "xabc"},
        {"abc", {VK_END, VK_LEFT}, "\b", "ac"},
        {"abc", {VK_HOME, VK_DELETE}, "", "bc"},
        {"abc", {VK_HOME, VK_RIGHT, VK_RIGHT}, "-", "ab-c"},
        {"abc", {VK_HOME, VK_BACK}, "", "abc"},
    };
    for (const Case& c : cases) {
        Make(0, c.start);
        // The keys are queued first and the typed characters after them; one Pump then handles
        // both in that order.
        for (WORD k : c.keys) {
            if (k == VK_BACK)
                zqh::TypeChar('\b');
            else
                zqh::KeyDown(k);
        }
        for (const char* p = c.typed; *p; ++p)
            zqh::TypeChar(*p);
        Pump();
        EXPECT_EQ(Text(), c.result) << "start '" << c.start << "' typed '" << c.typed << "'";
        // The next row builds its own dialog, so this one goes first.
        DestroyWindow(dlg);
    }
}

TEST_F(EditTest, FocusFromTheDialogSelectsAllAndTypingReplacesIt) {
    // The button comes before the edit in tab order, so one Tab from it lands on the edit.
    dlg = Dialog({{"BUTTON", "b", 1, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 4, 4, 20, 12},
                  {"EDIT", "old text", 7, WS_BORDER | WS_TABSTOP | WS_VISIBLE, 30, 4, 100, 12}},
                 Owner());
    edit = GetDlgItem(dlg, 7);
    SetFocus(GetDlgItem(dlg, 1));
    zqh::KeyDown(VK_TAB);
    Pump();
    ASSERT_EQ(GetFocus(), edit);
    // The result packs start and end: "old text" has 8 characters, so 0 and 8 mean all of it.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 8));
    zqh::TypeText("new");
    Pump();
    EXPECT_EQ(Text(), "new");
    // Shift+Home selects back to the start; a character replaces it.
    zqh::KeyDown(VK_HOME, true);
    zqh::TypeChar('N');
    Pump();
    EXPECT_EQ(Text(), "N");
    // An end of -1 stands for the end of the text, which is position 1 for "N".
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 1));
}

// Copy, cut and paste go through the clipboard, by message and by key; a paste takes one line
// and a password is never copied.
TEST_F(EditTest, CopyCutAndPasteGoThroughTheClipboard) {
    Make(0, "hello world");
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
    // The second argument of KeyDown is Shift and the third is Ctrl, so this is Ctrl+C.
    zqh::KeyDown('C', false, true);
    Pump();
    ASSERT_TRUE(OpenClipboard(0));
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, 0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "hello");
    GlobalUnlock(h);
    EmptyClipboard();
    // Only the part before the line break may arrive in a single-line edit.
    const char pasted[] = "pasted\nnot this";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
    memcpy(GlobalLock(block), pasted, sizeof pasted);
    GlobalUnlock(block);
    // The clipboard owns the block from here on, so the test does not free it.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    SendMessage(edit, EM_SETSEL, 6, MAKELPARAM(6, 11));
    zqh::KeyDown('V', false, true);
    Pump();
    EXPECT_EQ(Text(), "hello pasted");
    // Shift+Insert is the other paste key. The caret stands after the first paste, so the second
    // copy follows it directly.
    zqh::KeyDown(VK_INSERT, true);
    Pump();
    EXPECT_EQ(Text(), "hello pastedpasted");
    // Selects "hello " with its space, six characters. The cut leaves that on the clipboard, and
    // the password check below relies on it.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 6));
    zqh::KeyDown('X', false, true);
    Pump();
    EXPECT_EQ(Text(), "pastedpasted");
    DestroyWindow(dlg);

    Make(ES_PASSWORD, "secret");
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 6));
    SendMessage(edit, WM_COPY, 0, 0);
    ASSERT_TRUE(OpenClipboard(0));
    // Still the text of the earlier cut, which shows that WM_COPY on the password field put
    // nothing there.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "hello ");
    GlobalUnlock(GetClipboardData(CF_TEXT));
    CloseClipboard();
}

TEST_F(EditTest, LimitCutsTypingAndReportsMaxText) {
    Make();
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    // Notices sent while the dialog was set up are dropped, so the counts cover the typing alone.
    seen.clear();
    zqh::TypeText("abcde");
    Pump();
    EXPECT_EQ(Text(), "abc");
    // One change each for a, b and c; the refused d and e change nothing.
    EXPECT_EQ(Count(EN_CHANGE), 3);
    EXPECT_GE(Count(EN_MAXTEXT), 1);
    // Selects "b". Replacing it leaves two characters under a limit of three, so there is room for
    // just the "X" of "XYZ".
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 2));
    SendMessage(edit, EM_REPLACESEL, 0, (LPARAM) "XYZ");
    EXPECT_EQ(Text(), "aXc") << "a replacement is cut to the room left";
    // Text set by the program is not cut.
    SetWindowText(edit, "longer than three");
    EXPECT_EQ(Text(), "longer than three");
    EXPECT_EQ(GetWindowTextLength(edit), 17);
    // Room for four characters and the terminator; the returned count leaves the terminator out.
    char small[5];
    EXPECT_EQ(GetWindowText(edit, small, sizeof small), 4);
    EXPECT_STREQ(small, "long");
}

TEST_F(EditTest, ReadOnlyAndCaseStyles) {
    Make(ES_UPPERCASE);
    zqh::TypeText("abC1");
    Pump();
    EXPECT_EQ(Text(), "ABC1");
    // From here both a typed character and Backspace must leave the text as it is.
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    zqh::TypeText("x");
    zqh::KeyDown(VK_BACK);
    Pump();
    EXPECT_EQ(Text(), "ABC1");
}

TEST_F(EditTest, ShowsItsTextAndTheSelectionInverted) {
    Make(0, "");
    // The control draws with the same font that ReadTextWithFont is given to recognise characters
    // by.
    HFONT font = GetStockObject(OEM_FIXED_FONT);
    SendMessage(edit, WM_SETFONT, (WPARAM)font, TRUE);
    zqh::TypeText("hex view");
    Pump();
    // Positions 4 to 8 cover "view", so the expected marks are four plain cells and four inverted
    // ones.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(4, 8));
    Pump();
    zqh::TextScreen screen = zqh::ReadTextWithFont(edit, font);
    // Without this flag the loop would pass silently if no row showed the text.
    bool found = false;
    for (size_t r = 0; r < screen.text.size(); ++r) {
        size_t at = screen.text[r].find("hex view");
        if (at == std::string::npos) continue;
        found = true;
        EXPECT_EQ(screen.inverted[r].substr(at, 8), "....####") << screen.Dump();
    }
    EXPECT_TRUE(found) << screen.Dump();
}

TEST_F(EditTest, PasswordStyleShowsStarsButKeepsTheText) {
    Make(ES_PASSWORD);
    HFONT font = GetStockObject(OEM_FIXED_FONT);
    SendMessage(edit, WM_SETFONT, (WPARAM)font, TRUE);
    zqh::TypeText("secret");
    Pump();
    EXPECT_EQ(Text(), "secret");
    zqh::TextScreen screen = zqh::ReadTextWithFont(edit, font);
    std::string all;
    for (const std::string& row : screen.text)
        all += row;
    // One star for each of the six letters, looked for in all rows joined together; the plain word
    // must not appear in them.
    EXPECT_NE(all.find("******"), std::string::npos) << screen.Dump();
    EXPECT_EQ(all.find("secret"), std::string::npos);
}

} // namespace
