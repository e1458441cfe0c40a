// Menus: item states through EnableMenuItem/CheckMenuItem/GetMenuState, editing, LoadMenu of a
// registered flat list, and the menu bar and pop-up tracking of a window.
#include "dlg_fixture.h"

#include "internal/menus.h"

#include <string>

using zqdlg::DialogTest;

namespace {

enum : UINT { kOpen = 101, kSave = 102, kExit = 103, kCascade = 201, kTile = 202, kAbout = 301 };

const ZqMenuItem kMenu[] = {
    {MF_POPUP, 0, "&File"},     {0, kOpen, "&Open...\tCtrl+O"}, {MF_GRAYED, kSave, "&Save"},
    {MF_SEPARATOR, 0, nullptr}, {MF_END, kExit, "E&xit"},       {MF_POPUP, 0, "&Window"},
    {0, kCascade, "&Cascade"},  {MF_END, kTile, "&Tile"},       {MF_END, kAbout, "&About"},
};

HMENU Loaded() {
    static bool registered =
        ZqRegisterMenu(zqh::AppInstance(), "MAINMENU", kMenu, sizeof kMenu / sizeof kMenu[0]);
    return registered ? LoadMenu(zqh::AppInstance(), "MainMenu") : 0;
}

TEST(Menu, LoadMenuBuildsTheNestingOfTheFlatList) {
    HMENU bar = Loaded();
    ASSERT_NE(bar, 0);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, 0);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), kOpen);
    EXPECT_EQ(GetMenuItemID(file, 3), kExit);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 2);
    EXPECT_EQ(GetMenuItemID(bar, 2), kAbout);
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFF) << "a pop-up has no command";
    EXPECT_EQ(GetSubMenu(bar, 2), 0);
    char text[32];
    EXPECT_EQ(GetMenuString(bar, kOpen, text, sizeof text, MF_BYCOMMAND), 15);
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuString(bar, kOpen, text, 4, MF_BYCOMMAND), 3);
    EXPECT_STREQ(text, "&Op");
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (UINT)((4 << 8) | MF_POPUP));
    EXPECT_NE(LoadMenu(zqh::AppInstance(), "MAINMENU"), bar) << "each load is a new menu";
    EXPECT_EQ(LoadMenu(zqh::AppInstance(), "NONE"), 0);
    DestroyMenu(bar);
}

TEST(Menu, StatesRoundTripAndMissingItemsAnswerMinusOne) {
    HMENU bar = Loaded();
    struct Case {
        const char* what;
        BOOL (*call)(HMENU, UINT, UINT);
        UINT flags;
        BOOL previous;
        UINT state;
    };
    const Case cases[] = {
        {"gray", EnableMenuItem, MF_GRAYED, MF_ENABLED, MF_GRAYED},
        {"disable", EnableMenuItem, MF_DISABLED, MF_GRAYED, MF_DISABLED},
        {"enable", EnableMenuItem, MF_ENABLED, MF_DISABLED, MF_ENABLED},
        {"check", CheckMenuItem, MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
        {"gray while checked", EnableMenuItem, MF_GRAYED, MF_ENABLED, MF_CHECKED | MF_GRAYED},
        {"uncheck", CheckMenuItem, MF_UNCHECKED, MF_CHECKED, MF_GRAYED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(bar, kCascade, MF_BYCOMMAND | c.flags), c.previous) << c.what;
        EXPECT_EQ(GetMenuState(bar, kCascade, MF_BYCOMMAND), c.state) << c.what;
    }
    // By position inside the pop-up.
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(EnableMenuItem(file, 1, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, kSave, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_SEPARATOR);
    // A missing item and a bad handle: -1, all bits of the 16-bit result.
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), 0xFFFF);
    EXPECT_EQ(EnableMenuItem(bar, 999, MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_CHECKED), -1);
    EXPECT_EQ(GetMenuState(0x1234, kOpen, MF_BYCOMMAND), 0xFFFF);
    EXPECT_EQ(GetMenuItemCount(0x1234), -1);
    EXPECT_FALSE(AppendMenu(0x1234, MF_STRING, 1, "x"));
    EXPECT_FALSE(DestroyMenu(0x1234));
    DestroyMenu(bar);
    EXPECT_EQ(GetMenuState(bar, kOpen, MF_BYCOMMAND), 0xFFFF) << "a destroyed menu";
    EXPECT_FALSE(IsMenu(file)) << "its pop-ups went with it";
}

TEST(Menu, EditingCallsKeepTheOrder) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 1, "one");
    AppendMenu(m, MF_STRING, 3, "three");
    EXPECT_TRUE(InsertMenu(m, 3, MF_BYCOMMAND | MF_STRING, 2, "two"));
    EXPECT_TRUE(InsertMenu(m, 0, MF_BYPOSITION | MF_STRING, 0x10, "zero"));
    EXPECT_TRUE(InsertMenu(m, 0xFFFF, MF_BYPOSITION | MF_STRING, 4, "four"));
    EXPECT_FALSE(InsertMenu(m, 77, MF_BYCOMMAND, 5, "x"));
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(m); ++i)
        ids.push_back(GetMenuItemID(m, i));
    EXPECT_EQ(ids, (std::vector<UINT>{0x10, 1, 2, 3, 4}));
    EXPECT_TRUE(ModifyMenu(m, 2, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 22, "TWO"));
    EXPECT_EQ(GetMenuState(m, 22, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND), 0xFFFF);
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 9, "nine");
    EXPECT_TRUE(AppendMenu(m, MF_POPUP, sub, "&More"));
    EXPECT_EQ(GetMenuState(m, 9, MF_BYCOMMAND), MF_ENABLED) << "found inside the pop-up";
    EXPECT_TRUE(RemoveMenu(m, 5, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub)) << "RemoveMenu keeps the pop-up";
    EXPECT_TRUE(AppendMenu(m, MF_POPUP, sub, "&More"));
    EXPECT_TRUE(DeleteMenu(m, 5, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub)) << "DeleteMenu destroys it";
    EXPECT_TRUE(DeleteMenu(m, 1, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(m, 1, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_FALSE(AppendMenu(m, MF_POPUP, 0x1234, "bad pop-up"));
    DestroyMenu(m);
}

class MenuWindowTest : public DialogTest {};

TEST_F(MenuWindowTest, ClickOnTheBarOpensThePopupAndTheChosenItemIsPosted) {
    HWND owner = Owner();
    HMENU bar = Loaded();
    ASSERT_TRUE(SetMenu(owner, bar));
    EXPECT_GT(zqp::MenuBarHeight(bar, 600), 0);
    EXPECT_EQ(zqp::MenuBarHeight(0, 600), 0);
    // Click "File" (the first item), then the second line of the pop-up ("Open").
    HWND popup = 0;
    zqh::Script([&] {
        popup = FindWindow("#32768", nullptr);
        ASSERT_NE(popup, 0);
        zqh::MouseMove(popup, 20, 3);
        zqh::MouseUp(popup, 20, 3);
    });
    zqp::TrackMenuBar(owner, bar, 5);
    EXPECT_FALSE(IsWindow(popup)) << "the pop-up is gone when tracking ends";
    ASSERT_EQ(Of(WM_INITMENU, owner).size(), 1u);
    EXPECT_EQ(Of(WM_INITMENU, owner)[0].wParam, bar);
    auto popupInit = Of(WM_INITMENUPOPUP, owner);
    ASSERT_EQ(popupInit.size(), 1u);
    EXPECT_EQ(popupInit[0].wParam, GetSubMenu(bar, 0));
    EXPECT_EQ(LOWORD(popupInit[0].lParam), 0);
    auto selects = Of(WM_MENUSELECT, owner);
    ASSERT_GE(selects.size(), 2u);
    EXPECT_EQ(LOWORD(selects.back().lParam), 0xFFFF) << "the last one says the menu closed";
    EXPECT_TRUE(Commands(owner).empty()) << "the command is posted, not sent";
    zqh::RunUntilIdle();
    EXPECT_EQ(Commands(owner), std::vector<int>{kOpen});
    SetMenu(owner, 0);
    DestroyMenu(bar);
}

TEST_F(MenuWindowTest, GrayedItemsAndEscapeChooseNothingAndKeysChoose) {
    HWND owner = Owner();
    HMENU bar = Loaded();
    HMENU file = GetSubMenu(bar, 0);
    zqh::Script([&] {
        HWND popup = FindWindow("#32768", nullptr);
        ASSERT_NE(popup, 0);
        RECT rc;
        GetClientRect(popup, &rc);
        int itemH = (rc.bottom - 8) / 3;            // three items and a separator
        zqh::MouseUp(popup, 20, itemH + itemH / 2); // "Save" is grayed: nothing happens
    });
    zqh::Script([&] { zqh::KeyDown(VK_ESCAPE); });
    EXPECT_TRUE(TrackPopupMenu(file, 0, 50, 50, 0, owner, nullptr));
    zqh::RunUntilIdle();
    EXPECT_TRUE(Commands(owner).empty());
    EXPECT_FALSE(Of(WM_ENTERIDLE, owner).empty());
    EXPECT_EQ(Of(WM_ENTERIDLE, owner)[0].wParam, MSGF_MENU);
    // Down to "Open" and Enter; then the mnemonic x chooses "Exit".
    zqh::Script([&] {
        zqh::KeyDown(VK_DOWN);
        zqh::KeyDown(VK_RETURN);
    });
    EXPECT_TRUE(TrackPopupMenu(file, 0, 50, 50, 0, owner, nullptr));
    zqh::Script([&] { zqh::TypeChar('x'); });
    EXPECT_TRUE(TrackPopupMenu(file, 0, 50, 50, 0, owner, nullptr));
    zqh::RunUntilIdle();
    EXPECT_EQ(Commands(owner), (std::vector<int>{kOpen, kExit}));
    // A click outside the pop-up cancels it.
    bool stillOpen = false;
    zqh::Script([&] { zqh::MouseDown(FindWindow("#32768", nullptr), -20, -20); });
    zqh::Script([&] { stillOpen = true; });
    EXPECT_TRUE(TrackPopupMenu(file, 0, 50, 50, 0, owner, nullptr));
    EXPECT_FALSE(stillOpen);
    zqh::ClearScript();
    EXPECT_FALSE(IsWindow(FindWindow("#32768", nullptr)));
    zqh::RunUntilIdle();
    EXPECT_EQ(Commands(owner), (std::vector<int>{kOpen, kExit}));
    EXPECT_FALSE(TrackPopupMenu(0x1234, 0, 0, 0, 0, owner, nullptr));
    DestroyMenu(bar);
}

} // namespace
