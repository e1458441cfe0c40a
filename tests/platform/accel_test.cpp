// Accelerators: a registered table, the keys that match (and those that do not) and the
// WM_COMMAND they send; a command whose menu item is grayed is eaten without a command.
#include "dlg_fixture.h"

using zqdlg::DialogTest;

namespace {

// Rows with FVIRTKEY match a key code together with its modifiers; the row without it matches a
// character. F5 stands twice, told apart by FSHIFT alone, and command 16 is the one that a later
// test puts in a menu.
const ACCEL kKeys[] = {
    {FVIRTKEY | FCONTROL, 'O', 11}, {FVIRTKEY, VK_F5, 12}, {FVIRTKEY | FSHIFT, VK_F5, 13},
    {FVIRTKEY | FALT, VK_F4, 14},   {0, 'q', 15}, // the character itself
    {FVIRTKEY | FCONTROL, 'G', 16},
};

// The static flag registers the table on the first call, and later calls just load it again. A
// failed registration is remembered too, so the result then stays 0.
HACCEL Table() {
    static bool ok = ZqRegisterAccelerators(zqh::AppInstance(), MAKEINTRESOURCE(5), kKeys,
                                            sizeof kKeys / sizeof kKeys[0]);
    return ok ? LoadAccelerators(zqh::AppInstance(), MAKEINTRESOURCE(5)) : 0;
}

class AccelTest : public DialogTest {
  protected:
    // Runs the queue through TranslateAccelerator; returns how many messages it consumed.
    int Pump(HWND hwnd, HACCEL accel) {
        int consumed = 0;
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            // A translated key must not be dispatched as well, or the window would get both the
            // command and the plain key.
            if (TranslateAccelerator(hwnd, accel, &m)) {
                ++consumed;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        return consumed;
    }
};

TEST_F(AccelTest, MatchingKeysSendTheirCommand) {
    HWND owner = Owner();
    HACCEL accel = Table();
    ASSERT_NE(accel, 0);
    // Loading the same table twice must yield the same handle.
    EXPECT_EQ(LoadAccelerators(zqh::AppInstance(), MAKEINTRESOURCE(5)), accel) << "one handle";
    SetFocus(owner);
    struct Case {
        WORD vk;
        bool shift, ctrl;
        int command; // 0: none
    };
    // Modifiers must match exactly: Ctrl+O gives 11, but Ctrl+Shift+O and plain O give nothing,
    // and Ctrl+F5 fits neither F5 row.
    const Case cases[] = {
        {'O', false, true, 11},    {'O', false, false, 0},   {'O', true, true, 0},
        {VK_F5, false, false, 12}, {VK_F5, true, false, 13}, {VK_F5, false, true, 0},
    };
    for (const Case& c : cases) {
        seen.clear();
        zqh::KeyDown(c.vk, c.shift, c.ctrl);
        Pump(owner, accel);
        std::vector<int> expect;
        if (c.command) expect.push_back(c.command);
        EXPECT_EQ(Commands(owner), expect)
            << "key " << c.vk << " shift " << c.shift << " ctrl " << c.ctrl;
        // MAKELPARAM(0, 1) has 1 in its high word, the mark of an accelerator, and no control
        // window in the low word.
        for (const auto& s : Of(WM_COMMAND, owner))
            EXPECT_EQ(s.lParam, MAKELPARAM(0, 1));
    }
    seen.clear();
    zqh::TypeChar('q');
    zqh::TypeChar('Q');
    Pump(owner, accel);
    EXPECT_EQ(Commands(owner), std::vector<int>{15}) << "characters match exactly";
}

TEST_F(AccelTest, GrayedMenuCommandIsEatenAndMenuIsUpdatedFirst) {
    HWND owner = Owner();
    HMENU bar = CreateMenu(), popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING | MF_GRAYED, 16, "&Go");
    AppendMenu(bar, MF_POPUP, popup, "&Run");
    SetMenu(owner, bar);
    SetFocus(owner);
    zqh::KeyDown('G', false, true);
    // The key counts as consumed although no command follows, so it does not reach the window as
    // an ordinary key.
    EXPECT_EQ(Pump(owner, Table()), 1);
    EXPECT_TRUE(Commands(owner).empty());
    EXPECT_EQ(Of(WM_INITMENU, owner).size(), 1u);
    ASSERT_EQ(Of(WM_INITMENUPOPUP, owner).size(), 1u);
    EXPECT_EQ(Of(WM_INITMENUPOPUP, owner)[0].wParam, popup);
    // The item sits in the popup, yet it is changed through the bar, because a lookup by command
    // also searches submenus.
    EnableMenuItem(bar, 16, MF_ENABLED);
    zqh::KeyDown('G', false, true);
    Pump(owner, Table());
    EXPECT_EQ(Commands(owner), std::vector<int>{16});
    // The menu is detached first, since destroying a window also destroys the menu attached to it.
    SetMenu(owner, 0);
    DestroyMenu(bar);
}

TEST_F(AccelTest, BadHandlesTranslateNothing) {
    HWND owner = Owner();
    // This message is built by hand and matches the plain F5 row, so each 0 below comes from the
    // one bad argument in that call.
    MSG m{owner, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(owner, 0x1234, &m), 0);
    EXPECT_EQ(TranslateAccelerator(0x7777, Table(), &m), 0);
    EXPECT_EQ(TranslateAccelerator(owner, Table(), nullptr), 0);
    EXPECT_EQ(LoadAccelerators(zqh::AppInstance(), "NONE"), 0);
    // With valid arguments the same message translates, which shows that the message itself was
    // not the reason for the zeros.
    EXPECT_EQ(TranslateAccelerator(owner, Table(), &m), 1);
}

} // namespace
