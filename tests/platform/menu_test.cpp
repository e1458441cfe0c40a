// Menus: item states through EnableMenuItem/CheckMenuItem/GetMenuState, editing, LoadMenu of a
// registered flat list, and the menu bar and pop-up tracking of a window, from the mouse and
// from the keyboard.
#include "dlg_fixture.h"

#include "internal/menus.h"
#include "user/wm_state.h"

#include <map>
#include <sstream>
#include <string>

using zqdlg::DialogTest;

namespace {

enum : UINT {
    kOpen = 101,
    kSave = 102,
    kExit = 103,
    kCascade = 201,
    kTile = 202,
    kAbout = 301,
    kUndo = 401
};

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

// A pop-up measures its items as it draws them: in UTF-8 when the host asks for it (é as wide
// as e), in the code page's bytes otherwise (é as the two glyphs of its bytes).
TEST_F(MenuWindowTest, PopupsMeasureUtf8ItemsAsTheyDrawThem) {
    HWND owner = Owner();
    auto width = [&](BOOL utf8, const char* item) {
        const BOOL was = ZqUseUtf8Text(utf8);
        HMENU m = CreatePopupMenu();
        AppendMenu(m, MF_STRING, 1, item);
        int w = -1;
        zqh::Script([&] {
            RECT rc{};
            GetClientRect(FindWindow("#32768", nullptr), &rc);
            w = rc.right;
            zqh::KeyDown(VK_ESCAPE);
        });
        TrackPopupMenu(m, 0, 50, 50, 0, owner, nullptr);
        zqh::ClearScript();
        zqh::RunUntilIdle();
        DestroyMenu(m);
        ZqUseUtf8Text(was);
        return w;
    };
    const char* accented = "caf\xc3\xa9 caf\xc3\xa9 caf\xc3\xa9 caf\xc3\xa9 caf\xc3\xa9";
    const char* plain = "cafe cafe cafe cafe cafe";
    EXPECT_EQ(width(TRUE, accented), width(TRUE, plain));
    EXPECT_GT(width(FALSE, accented), width(FALSE, plain));
}

// The bar of the keyboard tests: File, a grayed Edit, Window with a submenu, and a command.
struct KeyBar {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu(), edit = CreatePopupMenu(), window = CreatePopupMenu(),
          more = CreatePopupMenu();
    KeyBar() {
        AppendMenu(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
        AppendMenu(file, MF_STRING | MF_GRAYED, kSave, "&Save");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_STRING, kExit, "E&xit");
        AppendMenu(edit, MF_STRING, kUndo, "&Undo");
        AppendMenu(window, MF_STRING, kCascade, "&Cascade");
        AppendMenu(more, MF_STRING, kTile, "&Tile");
        AppendMenu(window, MF_POPUP, more, "&More");
        AppendMenu(bar, MF_POPUP, file, "&File");
        AppendMenu(bar, MF_POPUP | MF_GRAYED, edit, "&Edit");
        AppendMenu(bar, MF_POPUP, window, "&Window");
        AppendMenu(bar, MF_STRING, kAbout, "&About");
    }
    // The pop-ups that WM_INITMENUPOPUP announced, by name, with their bar position.
    std::string Opened(const std::vector<zqdlg::Seen>& inits) const {
        const std::map<WPARAM, std::string> names = {
            {file, "File"}, {edit, "Edit"}, {window, "Window"}, {more, "More"}};
        std::string out;
        for (const zqdlg::Seen& s : inits) {
            auto it = names.find(s.wParam);
            out += (out.empty() ? "" : " ") + (it == names.end() ? "?" : it->second) + "@" +
                   std::to_string(LOWORD(s.lParam));
        }
        return out;
    }
};

// One key press and release as the user makes it: "alt+f", "alt+shift+f", "alt", "f10",
// "enter", "escape", arrows, or a single letter.
void Press(const std::string& key) {
    static const std::map<std::string, WORD> named = {
        {"alt", VK_MENU},    {"f10", VK_F10},     {"enter", VK_RETURN}, {"escape", VK_ESCAPE},
        {"left", VK_LEFT},   {"right", VK_RIGHT}, {"up", VK_UP},        {"down", VK_DOWN},
        {"shift", VK_SHIFT}, {"f4", VK_F4}};
    std::vector<WORD> chord;
    std::stringstream parts(key);
    for (std::string part; std::getline(parts, part, '+');)
        chord.push_back(named.count(part) ? named.at(part) : (WORD)toupper(part[0]));
    for (WORD vk : chord)
        zqh::KeyDown(vk);
    for (auto it = chord.rbegin(); it != chord.rend(); ++it)
        zqh::KeyUp(*it);
}

void PressAll(const std::string& keys) {
    std::stringstream words(keys);
    for (std::string key; words >> key;)
        Press(key);
}

TEST_F(MenuWindowTest, TheKeyboardReachesTheBar) {
    struct Case {
        const char* keys;
        bool click; // the keys go to a pop-up that a click on "File" opened
        const char* opened;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {"alt+f enter", false, "File@0", {kOpen}},           // first item highlighted
        {"alt+shift+f enter", false, "File@0", {kOpen}},     // the mnemonic in either case
        {"alt+w enter", false, "Window@2", {kCascade}},      // a later item
        {"alt+f x", false, "File@0", {kExit}},               // then a letter in the pop-up
        {"alt+f down down enter", false, "File@0", {kExit}}, // grayed Save and the separator
        {"alt+a", false, "", {kAbout}},                      // a command on the bar at once
        {"alt+q", false, "", {}},                            // no item has that mnemonic
        {"alt+e enter", false, "", {}},                      // Edit is grayed
        {"f10 enter", false, "File@0", {kOpen}},             // F10: the first pop-up
        {"alt enter", false, "File@0", {kOpen}},             // Alt alone: the same
        {"alt+shift enter", false, "", {}},                  // Alt with a key between: no
        {"alt+f alt enter", false, "File@0", {}},            // Alt closes it, no reopening
        {"alt+f escape enter", false, "File@0", {}},         // Escape closes it
        {"alt+f right enter", false, "File@0 Window@2", {kCascade}},   // over grayed Edit
        {"alt+w right enter", false, "Window@2 File@0", {kOpen}},      // round past About
        {"alt+f left enter", false, "File@0 Window@2", {kCascade}},    // round the start
        {"alt+w down right enter", false, "Window@2 More@0", {kTile}}, // Right into a submenu
        {"alt+w down right left up enter", false, "Window@2 More@0", {kCascade}},   // Left: out
        {"alt+w down right right enter", false, "Window@2 More@0 File@0", {kOpen}}, // on along
        {"right enter", true, "File@0 Window@2", {kCascade}}, // the mouse's pop-up too
        {"enter escape", true, "File@0", {}},                 // which highlights nothing
    };
    HWND owner = Owner();
    KeyBar k;
    ASSERT_TRUE(SetMenu(owner, k.bar));
    SetFocus(owner);
    for (const Case& c : cases) {
        seen.clear();
        PressAll(c.keys);
        if (c.click) zqp::TrackMenuBar(owner, k.bar, 5);
        zqh::RunUntilIdle();
        EXPECT_EQ(k.Opened(Of(WM_INITMENUPOPUP, owner)), c.opened) << c.keys;
        EXPECT_EQ(Commands(owner), c.commands) << c.keys;
        // Keys that open nothing at all leave the application no menu messages.
        bool quiet = std::string(c.keys) == "alt+q" || std::string(c.keys) == "alt+shift enter";
        EXPECT_EQ(Of(WM_INITMENU, owner).size(), quiet ? 0u : 1u) << c.keys;
        if (!quiet) {
            EXPECT_EQ(LOWORD(Of(WM_MENUSELECT, owner).back().lParam), 0xFFFF) << c.keys;
        }
        for (int i = 0; i < GetMenuItemCount(k.bar); ++i)
            EXPECT_FALSE(GetMenuState(k.bar, i, MF_BYPOSITION) & MF_HILITE) << c.keys;
        EXPECT_FALSE(IsWindow(FindWindow("#32768", nullptr))) << c.keys;
    }
    SetMenu(owner, 0);
    DestroyMenu(k.bar);
}

// Alt+Tab to another program: the window loses the keyboard with Alt down, and the display
// makes up Alt's release. That is no lone Alt, and the next real one still is.
TEST_F(MenuWindowTest, AnAltReleaseMadeUpForALostFocusOpensNothing) {
    HWND owner = Owner();
    KeyBar k;
    ASSERT_TRUE(SetMenu(owner, k.bar));
    SetFocus(owner);
    seen.clear();
    zqh::KeyDown(VK_MENU);
    zqu::MadeUpAltRelease();
    zqh::KeyUp(VK_MENU);
    zqh::RunUntilIdle();
    EXPECT_TRUE(Of(WM_INITMENU, owner).empty());
    PressAll("alt escape");
    zqh::RunUntilIdle();
    EXPECT_EQ(Of(WM_INITMENU, owner).size(), 1u);
    SetMenu(owner, 0);
    DestroyMenu(k.bar);
}

// Alt+F and a click on "File" give the application the same messages; while the pop-up is open
// the bar shows File highlighted and the pop-up its first item.
TEST_F(MenuWindowTest, AltAndAMnemonicOpenTheBarAsAClickDoes) {
    HWND owner = Owner();
    KeyBar k;
    ASSERT_TRUE(SetMenu(owner, k.bar));
    SetFocus(owner);
    auto menuMessages = [&] {
        std::vector<std::string> out;
        for (const zqdlg::Seen& s : seen)
            if (s.hwnd == owner && (s.message == WM_INITMENU || s.message == WM_INITMENUPOPUP ||
                                    s.message == WM_COMMAND))
                out.push_back(std::to_string(s.message) + " " + std::to_string(s.wParam) + " " +
                              std::to_string(s.lParam));
        out.push_back(std::to_string(LOWORD(Of(WM_MENUSELECT, owner).back().lParam)));
        return out;
    };
    zqh::Script([&] {
        HWND popup = FindWindow("#32768", nullptr);
        ASSERT_NE(popup, 0);
        zqh::MouseMove(popup, 20, 3);
        zqh::MouseUp(popup, 20, 3);
    });
    zqp::TrackMenuBar(owner, k.bar, 5);
    zqh::RunUntilIdle();
    std::vector<std::string> clicked = menuMessages();
    seen.clear();
    bool hilite = false;
    UINT hot = 0;
    Press("alt+f");
    zqh::Script([&] {
        hilite = (GetMenuState(k.bar, 0, MF_BYPOSITION) & MF_HILITE) != 0;
        hot = (UINT)Of(WM_MENUSELECT, owner).back().wParam;
        zqh::KeyDown(VK_RETURN);
    });
    zqh::RunUntilIdle();
    EXPECT_EQ(menuMessages(), clicked);
    EXPECT_TRUE(hilite);
    EXPECT_EQ(hot, kOpen);
    zqh::KeyUp(VK_RETURN);
    zqh::RunUntilIdle();
    SetMenu(owner, 0);
    DestroyMenu(k.bar);
}

// A child with the focus (here an edit) hands Alt+letter and F10 to its top-level window.
TEST_F(MenuWindowTest, AltAndAMnemonicInAChildOpenTheTopLevelWindowsBar) {
    HWND owner = Owner();
    KeyBar k;
    ASSERT_TRUE(SetMenu(owner, k.bar));
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 5, 5, 100, 20, owner, (HMENU)7,
                             zqh::AppInstance(), nullptr);
    ASSERT_NE(edit, 0);
    SetFocus(edit);
    PressAll("alt+w enter f10 down down enter");
    zqh::RunUntilIdle();
    EXPECT_EQ(Commands(owner), (std::vector<int>{kCascade, kExit}));
    EXPECT_EQ(GetFocus(), edit);
    char text[8];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "") << "the keys went to the menu, not into the edit";
    SetMenu(owner, 0);
    DestroyMenu(k.bar);
}

} // namespace
