// The list box (order, search, selection, notifications, what it shows) and the static
// control's text.
#include "dlg_fixture.h"

#include <string>

using zqdlg::DialogTest;

namespace {

// Each test calls Make first, because dlg and list stay 0 until then. It then drives the list with
// messages or scripted input, calls Pump so that queued input and painting take effect, and reads
// the result from the list, from the recorded WM_COMMAND messages or from the pixels.
class ListTest : public DialogTest {
  protected:
    // The id 9 given to the list here is the one Codes filters on, so the two must change
    // together.
    HWND Make(DWORD style) {
        dlg = Dialog(
            {{"LISTBOX", "", 9, (DWORD)(WS_BORDER | WS_TABSTOP | WS_VISIBLE | style), 4, 4, 100,
              60},
             {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 110, 4, 30, 14}},
            Owner());
        list = GetDlgItem(dlg, 9);
        return list;
    }
    void Add(std::initializer_list<const char*> items) {
        for (const char* s : items)
            SendMessage(list, LB_ADDSTRING, 0, (LPARAM)s);
    }
    // LB_GETTEXT is given no buffer size, so an item must fit in 64 bytes with its terminating
    // zero.
    std::vector<std::string> Items() {
        std::vector<std::string> out;
        int n = (int)SendMessage(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char buffer[64];
            SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)buffer);
            out.push_back(buffer);
        }
        return out;
    }
    // Runs until the queue is empty. IsDialogMessage gets each message first and only what it
    // declines is dispatched, as in a real dialog loop. A WM_QUIT ends the loop and is not posted
    // again.
    void Pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            if (!IsDialogMessage(dlg, &m)) DispatchMessage(&m);
        }
    }
    // Notification codes the dialog got from the list, in order of arrival. WM_COMMAND is packed
    // the 16-bit way here: the control id is in wParam and the code in the high word of lParam.
    std::vector<int> Codes() {
        std::vector<int> out;
        for (const auto& s : Of(WM_COMMAND, dlg))
            if (LOWORD(s.wParam) == 9) out.push_back(HIWORD(s.lParam));
        return out;
    }
    HWND dlg = 0, list = 0;
};

TEST_F(ListTest, SortedListKeepsCaseBlindOrderAndDeletesMoveTheSelection) {
    Make(LBS_SORT | LBS_NOTIFY);
    Add({"delta", "Alpha", "charlie", "bravo"});
    EXPECT_EQ(Items(), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
    // Index 2 is "charlie". Deleting "Alpha" leaves three items and shifts it to 1; deleting index
    // 1 then removes "charlie" itself, so no selection remains.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "the selected item moved up";
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << "the selected item is gone";
    struct Bad {
        UINT msg;
        WPARAM index;
    };
    // Only "bravo" and "delta" are left, so 2 is the first index past the end, and inserting at 4
    // would leave a gap.
    for (Bad b : {Bad{LB_GETTEXTLEN, 5}, Bad{LB_DELETESTRING, 2}, Bad{LB_SETCURSEL, 9},
                  Bad{LB_GETITEMDATA, 2}, Bad{LB_SETITEMDATA, 7}, Bad{LB_INSERTSTRING, 4}})
        EXPECT_EQ(SendMessage(list, b.msg, b.index, 0), LB_ERR) << "message " << b.msg;
    // A start of -1 searches from the top. The match is a case-blind prefix, so "DEL" finds
    // "delta" at 1.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, (WPARAM)-1, (LPARAM) "DEL"), 1);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, (WPARAM)-1, (LPARAM) "zulu"), LB_ERR);
}

TEST_F(ListTest, KeyboardAndMouseSelectionNotifyTheParent) {
    Make(LBS_NOTIFY);
    Add({"one", "two", "three", "four"});
    SetFocus(list);
    // Drops what creation and the focus change recorded, so that only the keys' notifications are
    // counted.
    seen.clear();
    zqh::KeyDown(VK_DOWN);
    zqh::KeyDown(VK_DOWN);
    zqh::KeyDown(VK_END);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    int changes = 0;
    for (int c : Codes())
        changes += c == LBN_SELCHANGE;
    EXPECT_EQ(changes, 3);
    int h = (int)SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    seen.clear();
    // One pixel below the first row's height falls in the second row, index 1.
    zqh::Click(list, 4, h + 1);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Codes(), std::vector<int>{LBN_SELCHANGE});
    // The search begins after the selected "two", which also starts with t, and so reaches "three"
    // at 2.
    zqh::TypeChar('t');
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << "the next item starting with t";
}

TEST_F(ListTest, WithoutNotifyStyleSelectionIsSilent) {
    Make(0);
    Add({"one", "two"});
    SendMessage(list, LB_SETCURSEL, 0, 0);
    SetFocus(list);
    seen.clear();
    zqh::KeyDown(VK_DOWN);
    Pump();
    // Proves that the key arrived; otherwise the silence checked below would mean nothing.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "Down moved the selection";
    for (int c : Codes())
        EXPECT_NE(c, LBN_SELCHANGE);
}

TEST_F(ListTest, MultipleSelectionTogglesItems) {
    Make(LBS_MULTIPLESEL);
    Add({"a", "b", "c"});
    // LB_SETCURSEL belongs to single-selection lists; here LB_SETSEL is used, and an index of -1
    // means every item.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0, 0), LB_ERR);
    SendMessage(list, LB_SETSEL, TRUE, MAKELPARAM(-1, 0));
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 3);
    SendMessage(list, LB_SETSEL, FALSE, 1);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
}

TEST_F(ListTest, ShowsItemsWithTheSelectionInverted) {
    Make(0);
    HFONT font = GetStockObject(OEM_FIXED_FONT);
    SendMessage(list, WM_SETFONT, (WPARAM)font, TRUE);
    Add({"first", "second", "third"});
    SendMessage(list, LB_SETCURSEL, 1, 0);
    Pump();
    // The window is read in cells of the font it was drawn with, so both calls need the same
    // fixed-pitch font.
    zqh::TextScreen screen = zqh::ReadTextWithFont(list, font);
    ASSERT_GE(screen.text.size(), 3u) << screen.Dump();
    EXPECT_EQ(screen.text[0].substr(0, 6), "first ") << screen.Dump();
    EXPECT_EQ(screen.text[1].substr(0, 6), "second") << screen.Dump();
    // One mark per character cell: '.' for plain, '#' for inverted.
    EXPECT_EQ(screen.inverted[0].substr(0, 6), "......") << screen.Dump();
    EXPECT_EQ(screen.inverted[1].substr(0, 6), "######") << screen.Dump();
}

// Items in UTF-8 when the host asks for it (the Open dialog's file names); the code page's
// bytes otherwise, and always in an OEM font.
TEST_F(ListTest, ShowsUtf8ItemsWhenTheHostAsksForIt) {
    Make(0);
    // The name has 9 bytes but 8 characters. Read as UTF-8 it fills 8 cells and the ninth is
    // blank; read as bytes it fills all 9.
    const struct {
        BOOL utf8;
        int stock;
        const char* shown;
    } cases[] = {{TRUE, ANSI_FIXED_FONT, "caf\xe9.txt "},
                 {FALSE, ANSI_FIXED_FONT, "caf\xc3\xa9.txt"},
                 {TRUE, OEM_FIXED_FONT, "caf\xc3\xa9.txt"}};
    Add({"caf\xc3\xa9.txt"});
    for (const auto& c : cases) {
        const BOOL was = ZqUseUtf8Text(c.utf8);
        HFONT font = GetStockObject(c.stock);
        // Setting the font with TRUE asks for a repaint, so the same stored item is drawn again
        // under this case's setting.
        SendMessage(list, WM_SETFONT, (WPARAM)font, TRUE);
        Pump();
        const zqh::TextScreen screen = zqh::ReadTextWithFont(list, font);
        ASSERT_FALSE(screen.text.empty());
        EXPECT_EQ(screen.text[0].substr(0, 9), c.shown) << screen.Dump();
        ZqUseUtf8Text(was);
    }
}

TEST_F(DialogTest, StaticTextIsDrawnWithItsAlignment) {
    HWND dlg = Dialog({{"STATIC", "left", 1, SS_LEFT | WS_VISIBLE, 0, 0, 100, 10},
                       {"STATIC", "right", 2, SS_RIGHT | WS_VISIBLE, 0, 12, 100, 10}},
                      Owner());
    HFONT font = GetStockObject(OEM_FIXED_FONT);
    for (int id : {1, 2})
        SendDlgItemMessage(dlg, id, WM_SETFONT, (WPARAM)font, TRUE);
    zqh::RunUntilIdle();
    zqh::TextScreen left = zqh::ReadTextWithFont(GetDlgItem(dlg, 1), font);
    zqh::TextScreen right = zqh::ReadTextWithFont(GetDlgItem(dlg, 2), font);
    ASSERT_FALSE(left.text.empty());
    ASSERT_FALSE(right.text.empty());
    EXPECT_EQ(left.text[0].substr(0, 4), "left") << left.Dump();
    std::string r = right.text[0];
    // The last non-blank cell is the "t", so the five-letter word starts four cells before it:
    // with "t" in column 19, at 15.
    EXPECT_EQ(r.substr(r.find_last_not_of(' ') - 4, 5), "right") << right.Dump();
    EXPECT_EQ(SendDlgItemMessage(dlg, 1, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

} // namespace

namespace {

// A list made empty gets its bar with its items; with more items than the scroll messages'
// 16 bits count, the dragged box reaches the last ones.
TEST_F(ListTest, TheDraggedBoxReachesTheEndOfAListOfSeventyThousand) {
    Make(WS_VSCROLL);
    for (int i = 0; i < 70000; ++i)
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM) "item");
    Pump();
    RECT rc;
    GetClientRect(list, &rc);
    // The scroll bar lies outside the client area, so x is past rc.right, in the middle of the
    // bar. The press lands 8 pixels below the up arrow, where the box sits while the list is at
    // its top.
    const int x = rc.right + GetSystemMetrics(SM_CXVSCROLL) / 2, arrow = 16;
    zqh::MouseDown(list, x, arrow + 8);
    zqh::MouseMove(list, x, rc.bottom);
    zqh::MouseUp(list, x, rc.bottom);
    Pump();
    const int top = (int)SendMessage(list, LB_GETTOPINDEX, 0, 0);
    // A position cut to 16 bits could be at most 65535; the end of 70000 items lies beyond that.
    EXPECT_GT(top, 65536) << "cut to 16 bits";
    // A program's own SB_THUMBPOSITION still means what its 16 bits say.
    SendMessage(list, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(100, 0));
    EXPECT_EQ((int)SendMessage(list, LB_GETTOPINDEX, 0, 0), 100);
}

} // namespace
