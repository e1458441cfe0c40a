// The menu bar made from the command table, its states, the accelerators, the speed bar and
// the dialogs behind View > Options and Help > About.
#include "commands.h"
#include "resources/resources.h"
#include "viewer_fixture.h"

namespace {

std::string ItemText(HMENU menu, UINT id) {
    char text[200] = "";
    GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

bool Checked(HMENU menu, UINT id) {
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}
bool Grayed(HMENU menu, UINT id) {
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

using Menus = zqvt::ViewerTest;

TEST_F(Menus, BarPopupsAndTheirItems) {
    zqvt::Session s;
    HMENU bar = s.Frame()->Menu();
    ASSERT_NE(bar, 0);
    const char* popups[] = {"&File", "&Edit", "&View", "&Window", "&Help"};
    for (int i = 0; i < 5; ++i) {
        char text[32] = "";
        GetMenuString(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, popups[i]);
    }
    EXPECT_EQ(ItemText(bar, IDM_OPEN), "&Open...\tCtrl+O");
    EXPECT_EQ(ItemText(bar, IDM_CLOSE), "&Close\tCtrl+F4");
    EXPECT_EQ(ItemText(bar, IDM_MODE_FIRST + 2), "&ASCII Dump\tCtrl+3");
    EXPECT_EQ(ItemText(bar, IDM_MODE_LAST), "Bit&map\tCtrl+7");
    EXPECT_EQ(ItemText(bar, IDM_KEYS), "&Keys...\tF1");
    EXPECT_EQ(ItemText(bar, IDM_ABOUT), "&About ZQ Viewer...");
    // Nothing to show yet: the document commands are grayed, and the bars are checked.
    EXPECT_TRUE(Grayed(bar, IDM_OPTIONS));
    EXPECT_TRUE(Grayed(bar, IDM_MODE_FIRST));
    EXPECT_TRUE(Checked(bar, IDM_SPEEDBAR));
    EXPECT_TRUE(Checked(bar, IDM_STATUSBAR));
}

TEST_F(Menus, ModesFollowTheActiveDocumentAndTheAccelerators) {
    zqvt::Session s;
    HMENU bar = s.Frame()->Menu();
    DocClient* d = s.Open(dir.Write("x.bin", zqvt::Counting(100)));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Checked(bar, IDM_MODE_FIRST + 1)); // Hex
    EXPECT_TRUE(Grayed(bar, IDM_MODE_FIRST + 5));  // User records: no layouts
    EXPECT_TRUE(Grayed(bar, IDM_MODE_LAST));       // Bitmap: not a bitmap
    s.Key('3', false, true);                       // Ctrl+3
    EXPECT_EQ(d->CurrentMode(), Mode::Dump);
    EXPECT_TRUE(Checked(bar, IDM_MODE_FIRST + 2));
    EXPECT_FALSE(Checked(bar, IDM_MODE_FIRST + 1));
    s.Command(IDM_MODE_FIRST + 3); // the menu's way
    EXPECT_EQ(d->CurrentMode(), Mode::Binary);
    // The Window pop-up lists the document.
    HMENU window = GetSubMenu(bar, kWindowMenu);
    bool listed = false;
    for (int i = 0; i < GetMenuItemCount(window); ++i) {
        char text[100] = "";
        GetMenuString(window, UINT(i), text, sizeof text, MF_BYPOSITION);
        listed = listed || std::string(text).find("x.bin") != std::string::npos;
    }
    EXPECT_TRUE(listed);
    // A speed-bar button is its command.
    HWND textButton = GetDlgItem(s.Frame()->SpeedBar()->hWnd, IDM_MODE_FIRST);
    ASSERT_NE(textButton, 0);
    zqh::Click(textButton, 3, 3);
    s.Settle();
    EXPECT_EQ(d->CurrentMode(), Mode::Text);
    // ... and the keys go on reaching the document, not the button.
    s.Key(VK_RIGHT);
    EXPECT_EQ(d->CursorByte(), 1u);
    // Ctrl+F4 closes the document; the commands gray again.
    s.Key(VK_F4, false, true);
    EXPECT_TRUE(s.Frame()->Documents().empty());
    EXPECT_TRUE(Grayed(bar, IDM_OPTIONS));
    EXPECT_EQ(ItemText(bar, IDM_COPY), "&Copy\tCtrl+C");
    EXPECT_TRUE(Grayed(bar, IDM_COPY));
    EXPECT_TRUE(Grayed(bar, IDM_SELECT_ALL));
}

TEST_F(Menus, OpenRecentAndCloseThroughTheFileMenu) {
    zqvt::Session s;
    const std::string first = dir.Write("first file.txt", "a path with a space\n");
    const std::string second = dir.Write("second.bin", zqvt::Counting(10));
    zqh::Script([&]() {
        SetDlgItemText(GetActiveWindow(), edt1, first.c_str());
        SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    s.Command(IDM_OPEN);
    zqh::ClearScript();
    ASSERT_EQ(s.Frame()->Documents().size(), 1u);
    EXPECT_EQ(s.Frame()->ActiveDocument()->Path(), first);
    s.Open(second);
    HMENU bar = s.Frame()->Menu();
    EXPECT_EQ(ItemText(bar, IDM_RECENT_FIRST), "&1 " + second);
    EXPECT_EQ(ItemText(bar, IDM_RECENT_FIRST + 1), "&2 " + first);
    s.Command(IDM_CLOSE);
    s.Command(IDM_CLOSE);
    EXPECT_TRUE(s.Frame()->Documents().empty());
    s.Command(IDM_RECENT_FIRST + 1); // the first file again, from the list
    ASSERT_EQ(s.Frame()->Documents().size(), 1u);
    EXPECT_EQ(s.Frame()->ActiveDocument()->Path(), first);
    EXPECT_EQ(ItemText(bar, IDM_RECENT_FIRST), "&1 " + first);
    // A listed file that has gone is reported and leaves the list.
    std::remove(second.c_str());
    s.Command(IDM_RECENT_FIRST + 1);
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_NE(zqh::MessageBoxes()[0].text.find(": No such file or directory"), std::string::npos);
    EXPECT_EQ(ItemText(bar, IDM_RECENT_FIRST + 1), "");
}

TEST_F(Menus, BarsComeAndGo) {
    zqvt::Session s;
    HMENU bar = s.Frame()->Menu();
    C_SPDBAR* speed = s.Frame()->SpeedBar();
    RECT r{};
    s.Command(IDM_SPEEDBAR);
    EXPECT_FALSE(Checked(bar, IDM_SPEEDBAR));
    GetWindowRect(speed->hWnd, &r);
    EXPECT_EQ(r.right - r.left, 0);
    RECT client{};
    GetWindowRect(s.Frame()->hWndClient, &client);
    s.Command(IDM_STATUSBAR);
    EXPECT_FALSE(Checked(bar, IDM_STATUSBAR));
    RECT bigger{};
    GetWindowRect(s.Frame()->hWndClient, &bigger);
    EXPECT_GT(bigger.bottom, client.bottom);
    s.Command(IDM_SPEEDBAR);
    GetWindowRect(speed->hWnd, &r);
    EXPECT_GT(r.right - r.left, 0);
}

TEST_F(Menus, OptionsRefusesWhatTheViewCannotTake) {
    zqvt::Session s;
    DocClient* d = s.Open(dir.Write("y.bin", zqvt::Counting(500)));
    ASSERT_NE(d, nullptr);
    std::vector<std::string> captions;
    auto set = [](WORD item, const char* text) { SetDlgItemText(GetActiveWindow(), item, text); };
    auto ok = []() { SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0); };
    zqh::Script([&]() {
        char caption[64] = "";
        GetWindowText(GetActiveWindow(), caption, sizeof caption);
        captions.push_back(caption);
        set(IDC_OPT_RECORD, "16381"); // one more than a hex line holds
        ok();
    });
    zqh::Script([&]() {
        set(IDC_OPT_RECORD, "8");
        set(IDC_OPT_HEADER, "501"); // past the end of the file
        ok();
    });
    zqh::Script([&]() {
        set(IDC_OPT_HEADER, "4");
        set(IDC_OPT_FONT, "60");
        ok();
    });
    const WORD masked = d->Settings().maskMode;
    zqh::Script([&]() {
        set(IDC_OPT_FONT, "20");
        CheckRadioButton(GetActiveWindow(), IDC_OPT_HEX, IDC_OPT_DECIMAL, IDC_OPT_DECIMAL);
        CheckDlgButton(GetActiveWindow(), IDC_OPT_MASK, masked ? 0 : 1);
        ok();
    });
    s.Command(IDM_OPTIONS);
    zqh::ClearScript();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Options: Hex");
    ASSERT_EQ(zqh::MessageBoxes().size(), 3u);
    EXPECT_NE(zqh::MessageBoxes()[0].text.find("0 (as many bytes as fit) to 16380"),
              std::string::npos);
    EXPECT_NE(zqh::MessageBoxes()[1].text.find("must not exceed"), std::string::npos);
    EXPECT_NE(zqh::MessageBoxes()[2].text.find("8 to 48"), std::string::npos);
    EXPECT_EQ(d->RequestedRecord(), 8);
    EXPECT_EQ(+d->Settings().headerLength, 4u);
    EXPECT_EQ(+d->Settings().offsetRadix, 10);
    EXPECT_EQ(+d->Settings().maskMode, masked ? 0 : 1);
    EXPECT_EQ(d->FontSize(), 20);
    EXPECT_EQ(zqvt::Rows(d)[1].substr(0, 10), "0000000008");
    // And the mask the other way again.
    zqh::Script([&]() {
        CheckDlgButton(GetActiveWindow(), IDC_OPT_MASK, masked ? 1 : 0);
        ok();
    });
    s.Command(IDM_OPTIONS);
    EXPECT_EQ(+d->Settings().maskMode, masked ? 1 : 0);
}

TEST_F(Menus, AboutNamesTheProgramItsVersionAndYear) {
    zqvt::Session s;
    std::string caption, name, version, notice;
    zqh::Script([&]() {
        HWND box = GetActiveWindow();
        char text[128] = "";
        GetWindowText(box, text, sizeof text);
        caption = text;
        GetDlgItemText(box, 100, text, sizeof text);
        name = text;
        GetDlgItemText(box, 101, text, sizeof text);
        version = text;
        GetDlgItemText(box, 104, text, sizeof text);
        notice = text;
        zqh::KeyDown(VK_ESCAPE);
    });
    s.Command(IDM_ABOUT);
    zqh::ClearScript();
    EXPECT_EQ(caption, "About ZQ Viewer");
    EXPECT_EQ(name, "ZQ Viewer");
    EXPECT_EQ(version, "Version 1.0");
    EXPECT_NE(notice.find("2026"), std::string::npos) << notice;
    EXPECT_EQ(GetActiveWindow(), s.Frame()->hWnd);
}

// The keyboard reaches the bar while a document has the focus: Alt+V then A is View > ASCII
// Dump; F10 and Left go round to Help past the Restore item, and Keys is Help's first item.
// The frame keeps its bar and title.
TEST_F(Menus, TheKeyboardOpensTheBarFromADocument) {
    zqvt::Session s;
    DocClient* d = s.Open(dir.Write("x.bin", zqvt::Counting(100)));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->CurrentMode(), Mode::Hex);
    // Maximized, the document puts its Restore item at the end of the bar.
    SendMessage(s.Frame()->hWndClient, WM_MDIMAXIMIZE, WPARAM(d->parent->hWnd), 0);
    s.Settle();
    HMENU bar = s.Frame()->Menu();
    int items = GetMenuItemCount(bar);
    ASSERT_EQ(items, 6);
    auto tap = [](WORD vk) {
        zqh::KeyDown(vk);
        zqh::KeyUp(vk);
    };
    zqh::KeyDown(VK_MENU);
    tap('V');
    zqh::KeyUp(VK_MENU);
    tap('A');
    s.Settle();
    EXPECT_EQ(d->CurrentMode(), Mode::Dump);
    char title[128] = "";
    GetWindowText(s.Frame()->hWnd, title, sizeof title);
    EXPECT_STREQ(title, "ZQ Viewer - [x.bin - ASCII Dump]");
    tap(VK_F10);
    tap(VK_LEFT);
    tap(VK_RETURN);
    s.Settle();
    char caption[128] = "";
    GetWindowText(GetActiveWindow(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Keys");
    tap(VK_ESCAPE); // the Keys window goes, the document has the keys again
    s.Settle();
    EXPECT_EQ(s.Frame()->KeysWindow(), nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), items);
    char after[128] = "";
    GetWindowText(s.Frame()->hWnd, after, sizeof after);
    EXPECT_STREQ(after, title);
    EXPECT_EQ(GetFocus(), d->hWnd);
}

} // namespace

TEST_F(Menus, CharactersTabWidthAndLineEndsAreOptionsOfTheFile) {
    zqvt::Session s;
    const std::string f = dir.Write("w.txt", "a\tb\r\nK\xc3\xb6ln\n");
    DocClient* d = s.Open(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TextOptions().charset, CHARSET_UTF8); // guessed from the bytes
    EXPECT_NE(d->StatusText().find("UTF-8"), std::string::npos) << d->StatusText();
    EXPECT_EQ(zqvt::Rows(d)[0], "a       b");
    // Tab width 4 and line ends shown, from the Options dialog; a tab width of 99 is refused.
    auto set = [](WORD item, const char* text) { SetDlgItemText(GetActiveWindow(), item, text); };
    auto ok = []() { SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0); };
    zqh::Script([&]() {
        set(IDC_OPT_TAB, "99");
        ok();
    });
    zqh::Script([&]() {
        set(IDC_OPT_TAB, "4");
        CheckDlgButton(GetActiveWindow(), IDC_OPT_LINE_ENDS, 1);
        ok();
    });
    s.Command(IDM_OPTIONS);
    zqh::ClearScript();
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_NE(zqh::MessageBoxes()[0].text.find("0 to 32"), std::string::npos);
    EXPECT_EQ(d->TextOptions().tabWidth, 4);
    EXPECT_TRUE(d->TextOptions().showLineEnds);
    EXPECT_EQ(zqvt::Rows(d)[0], "a   b^M\x1a"); // the arrow is beyond the read-back byte
    // Latin-1 from the View menu: the two bytes of ö are two characters now.
    s.Command(IDM_CHARSET_FIRST + UINT(CHARSET_LATIN1));
    EXPECT_EQ(d->TextOptions().charset, CHARSET_LATIN1);
    EXPECT_EQ(zqvt::Rows(d)[1], "K\xc3\xb6ln\x1a"); // Ã and ¶ as Latin-1 tags
    EXPECT_NE(d->StatusText().find("Latin-1"), std::string::npos);
    // OEM bytes: the text view as it always was, one byte a cell, masked.
    s.Command(IDM_CHARSET_FIRST + UINT(CHARSET_OEM));
    EXPECT_EQ(zqvt::Rows(d)[0], "a\xfa"
                                "b\xfa\xfa");
    // Remembered with the file.
    FileMemory m = d->Memory();
    EXPECT_EQ(m.charset, CHARSET_OEM);
    EXPECT_EQ(m.tabWidth, 4);
    EXPECT_TRUE(m.lineEnds);
    FileMemory back;
    ASSERT_TRUE(ParseTextOptions(FormatTextOptions(m), &back));
    EXPECT_EQ(back.charset, m.charset);
    EXPECT_EQ(back.tabWidth, 4);
    EXPECT_FALSE(ParseTextOptions("9 8 0", &back)); // no such set
    EXPECT_FALSE(ParseTextOptions("1 8", &back));
}
