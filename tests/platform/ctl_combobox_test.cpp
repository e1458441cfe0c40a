// The combo box: its list operations and their CB_ERR results, the field that shows the
// selection, typing into its edit, keyboard selection and the dropped list.
#include "dlg_fixture.h"

#include <algorithm>
#include <string>

using zqdlg::DialogTest;

namespace {

constexpr int kCombo = 40;

// Walks the indexes upward until CB_ERR marks the end, without asking for a count. CB_GETLBTEXT is
// not given a size, so entries must stay below 128 characters.
std::vector<std::string> Items(HWND combo) {
    std::vector<std::string> out;
    char buffer[128];
    for (int i = 0; SendMessage(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buffer) != CB_ERR; ++i)
        out.push_back(buffer);
    return out;
}

std::string Text(HWND hwnd) {
    char buffer[128] = "";
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

class ComboTest : public DialogTest {
  protected:
    // Builds a new dialog on each call and points dlg and combo at it. A test that needs the
    // previous dialog gone destroys it before calling again. The default OK button is there to
    // reveal an Enter that gets past the combo box.
    HWND Make(DWORD kind) {
        dlg = Dialog(
            {{"COMBOBOX", "", kCombo, (DWORD)(kind | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE), 4, 4,
              80, 60},
             {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 100, 4, 30, 14}},
            Owner());
        combo = GetDlgItem(dlg, kCombo);
        return combo;
    }
    void Pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            // IsDialogMessage gives the dialog its keys, such as Enter for the default button, and
            // dispatches what it handles. Dispatching such a message again would deliver it twice.
            if (!IsDialogMessage(dlg, &m)) DispatchMessage(&m);
        }
    }
    std::vector<int> Notifications() const {
        std::vector<int> out;
        // Here wParam carries the control's id and the high word of lParam the notification code,
        // the 16-bit layout of WM_COMMAND.
        for (const auto& s : Of(WM_COMMAND, dlg))
            if (LOWORD(s.wParam) == kCombo) out.push_back(HIWORD(s.lParam));
        return out;
    }
    HWND dlg = 0, combo = 0;
};

TEST_F(ComboTest, InsertDeleteAndGetTextKeepOrderAndAnswerCbErrPastTheEnd) {
    ASSERT_NE(Make(CBS_DROPDOWN), 0);
    char buffer[128];
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, (LPARAM)buffer), CB_ERR) << "empty list";
    // Each insertion at 0 pushes the earlier entries down, so adding c, b, a leaves them as a, b,
    // c.
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, (LPARAM) "c"), 0);
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, (LPARAM) "b"), 0);
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, (LPARAM) "a"), 0);
    EXPECT_EQ(SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "d"), 3) << "unsorted: appended";
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, (WPARAM)-1, (LPARAM) "e"), 4) << "-1: the end";
    EXPECT_EQ(Items(combo), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 5, (LPARAM)buffer), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 5, 0), CB_ERR);
    // With five entries, index 9 lies past the end and is refused instead of being treated as an
    // append.
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 9, (LPARAM) "x"), CB_ERR);
    // This removes "c" and leaves four entries, so index 4, valid a moment ago, is an error on the
    // next line.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 2, 0), 4) << "the count that remains";
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 4, 0), CB_ERR);
    EXPECT_EQ(Items(combo), (std::vector<std::string>{"a", "b", "d", "e"}));
    // Moving an entry to the top, as a most-recently-used list does.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 2, 0), 3);
    // "d" was at index 2 of a, b, d, e. Deleting it first keeps the list free of a duplicate.
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, (LPARAM) "d"), 0);
    EXPECT_EQ(Items(combo), (std::vector<std::string>{"d", "a", "b", "e"}));
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboTest, FindStringIsACaseBlindPrefixSearchAfterTheStart) {
    Make(CBS_DROPDOWNLIST);
    for (const char* s : {"Alpha", "beta", "ALPS", "gamma"})
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)s);
    struct Case {
        int start;
        const char* prefix;
        int found;
    };
    // The search begins after the start index and wraps round. From 0, "alp" finds ALPS at 2; from
    // 2 it passes gamma and comes back to Alpha at 0. A start of -1 searches from the top, and an
    // empty prefix matches the first entry.
    const Case cases[] = {{-1, "alp", 0}, {0, "alp", 2},         {2, "alp", 0},
                          {-1, "GAM", 3}, {-1, "delta", CB_ERR}, {-1, "", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, (WPARAM)c.start, (LPARAM)c.prefix), c.found)
            << "start " << c.start << " prefix " << c.prefix;
}

TEST_F(ComboTest, SortedComboInsertsAddedStringsInOrder) {
    Make(CBS_DROPDOWNLIST | CBS_SORT);
    for (const char* s : {"pear", "Apple", "fig"})
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)s);
    EXPECT_EQ(Items(combo), (std::vector<std::string>{"Apple", "fig", "pear"}));
}

TEST_F(ComboTest, SelectionShowsInTheFieldAndBadIndexesAreErrors) {
    // The same checks run for all three styles, because the field is an edit in two of them and
    // plain text in the drop-down list.
    for (DWORD kind : {(DWORD)CBS_DROPDOWN, (DWORD)CBS_DROPDOWNLIST, (DWORD)CBS_SIMPLE}) {
        Make(kind);
        for (const char* s : {"one", "two", "three"})
            SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)s);
        EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1) << "style " << kind;
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(Text(combo), "two") << "style " << kind;
        EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 7, 0), CB_ERR);
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << "a bad index changes nothing";
        // An index of -1 clears the selection. It answers CB_ERR even though it works, so the
        // empty text below is what proves the effect.
        EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, (WPARAM)-1, 0), CB_ERR);
        EXPECT_EQ(Text(combo), "") << "style " << kind;
        EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "thr"), 2);
        EXPECT_EQ(Text(combo), "three");
        // Item data is kept per entry: index 2 is the last of three, so index 3 has none to give.
        EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 2, 77), 0);
        EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2, 0), 77);
        EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 3, 0), CB_ERR);
        // The next pass overwrites dlg, so this dialog has to go now.
        DestroyWindow(dlg);
    }
}

TEST_F(ComboTest, TypingRespectsTheLimitAndReportsEditChanges) {
    Make(CBS_DROPDOWN);
    EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 4, 0), TRUE);
    SetFocus(combo);
    seen.clear();
    // Six characters meet a limit of four. The last two are refused and change nothing, which is
    // why four edit notifications are expected and not six.
    zqh::TypeText("abcdef");
    Pump();
    EXPECT_EQ(Text(combo), "abcd");
    int changes = 0;
    for (int code : Notifications())
        changes += code == CBN_EDITCHANGE;
    EXPECT_EQ(changes, 4);
    Make(CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 4, 0), CB_ERR) << "no edit to limit";
}

TEST_F(ComboTest, ArrowKeysSelectInADropDownListAndNotify) {
    Make(CBS_DROPDOWNLIST);
    for (const char* s : {"one", "two", "three"})
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)s);
    SetFocus(combo);
    seen.clear();
    // Nothing is selected at first, so the presses lead to 0, 1 and 2. The fourth cannot move and
    // must not notify, which leaves three selection changes.
    for (int i = 0; i < 4; ++i) {
        zqh::KeyDown(VK_DOWN);
        Pump();
    }
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2) << "stops at the last item";
    int selChanges = 0;
    for (int code : Notifications())
        selChanges += code == CBN_SELCHANGE;
    EXPECT_EQ(selChanges, 3);
    // From the last item the search has to wrap to reach "one", the single entry that starts with
    // this letter.
    zqh::TypeChar('o');
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0) << "a letter selects by prefix";
    EXPECT_EQ(Commands(dlg), std::vector<int>{}) << "no key reached the dialog's buttons";
}

TEST_F(ComboTest, DroppedListTakesEnterAndAClickChoosesAnItem) {
    Make(CBS_DROPDOWNLIST);
    for (const char* s : {"one", "two", "three"})
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)s);
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // While the list is open, Enter belongs to the combo box. If it reached the dialog, the
    // default button would send its command.
    zqh::KeyDown(VK_RETURN);
    Pump();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "Enter closed the list";
    EXPECT_TRUE(Commands(dlg).empty()) << "and did not press OK";
    // Open it again and click the second item of the pop-up list.
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = 0;
    // The dropped list is a top-level window and not a child of the dialog, so it is looked for
    // among the desktop's children. Hidden list boxes are skipped, since a closed list may still
    // exist.
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char cls[16];
        if (IsWindowVisible(h) && GetClassName(h, cls, sizeof cls) && std::string(cls) == "LISTBOX")
            list = h;
    }
    ASSERT_NE(list, 0);
    int itemH = (int)SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    seen.clear();
    // One and a half item heights down is the middle of the second row: with a height of 16 that
    // is y 24, inside 16 to 31.
    zqh::Click(list, 5, itemH + itemH / 2);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Text(combo), "two");
    auto codes = Notifications();
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_CLOSEUP), codes.end());
}

} // namespace

// WS_VSCROLL on a combo box is meant for its list: the field shows no bar of its own, so its
// whole width is the field and the button.
TEST_F(ComboTest, ScrollBarStylesGoToTheListNotTheField) {
    // Make passes WS_VSCROLL for every kind, so these combo boxes were all created with the style
    // that must be missing from the field.
    for (DWORD kind : {DWORD(CBS_DROPDOWN), DWORD(CBS_DROPDOWNLIST)}) {
        ASSERT_NE(Make(kind), 0);
        EXPECT_FALSE(GetWindowLong(combo, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) << kind;
        RECT window, client;
        GetWindowRect(combo, &window);
        GetClientRect(combo, &client);
        // The client area starts at 0, so its right edge is its width. A scroll bar in the field
        // would make it narrower than the window.
        EXPECT_EQ(client.right, window.right - window.left) << kind;
        DestroyWindow(dlg);
    }
}
