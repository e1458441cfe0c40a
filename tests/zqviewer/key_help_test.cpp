// Help > Keys and --keys-help: one list made from the key and command tables, shown by F1 in
// a window whose rows are that list, and printed by the option.
#include "commands.h"
#include "key_help.h"
#include "keys.h"
#include "keys_window.h"
#include "viewer_fixture.h"

namespace {

using KeyHelpWindow = zqvt::ViewerTest;

// The keys column of the rows, as the table writes them.
std::vector<std::string> KeysColumn() {
    std::vector<std::string> keys;
    for (const KeyHelpSection& s : KeyHelp())
        for (const KeyHelpRow& r : s.rows)
            keys.push_back(r.keys);
    return keys;
}

bool Listed(const std::string& keys) {
    for (const std::string& k : KeysColumn())
        if (k == keys) return true;
    return false;
}

TEST(KeyHelp, EveryKeyOfTheTablesIsListedOnce) {
    for (size_t i = 0; i < kKeyCount; ++i)
        EXPECT_TRUE(Listed(kKeyTable[i].keys)) << kKeyTable[i].keys;
    for (size_t i = 0; i < kLessKeyCount; ++i)
        EXPECT_TRUE(Listed(kLessKeys[i].keys)) << kLessKeys[i].keys;
    size_t accelerators = 0;
    for (size_t i = 0; i < kCommandCount; ++i) {
        if (!kCommands[i].accelFlags) continue;
        ++accelerators;
        const std::string text = kCommands[i].text;
        EXPECT_TRUE(Listed(text.substr(text.find('\t') + 1))) << text;
    }
    // One row a binding: no key listed twice.
    std::vector<std::string> keys = KeysColumn();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    EXPECT_EQ(keys.size(), kKeyCount + kViewInputCount + 1 + kLessKeyCount + accelerators + 1 +
                               kOtherInputCount);
}

TEST(KeyHelp, RowsNameTheMenuCommandAndLineUp) {
    std::vector<std::string> lines = KeyHelpLines();
    auto row = [&](const std::string& keys) {
        for (const std::string& l : lines)
            if (l.rfind("  " + keys + "  ", 0) == 0) return l;
        return std::string();
    };
    const std::string open = row("Ctrl+O"), find = row("Shift+F3"), help = row("F1");
    EXPECT_NE(open.find("File > Open..."), std::string::npos) << open;
    EXPECT_NE(find.find("View > Find previous"), std::string::npos) << find;
    EXPECT_NE(help.find("Help > Keys..."), std::string::npos) << help;
    EXPECT_NE(row("mouse wheel").find(std::to_string(kWheelLines) + " lines a notch"),
              std::string::npos);
    // One row opens every menu of the bar by its mnemonic.
    std::string menus;
    for (const std::string& l : lines)
        if (l.rfind("  Alt+F, ", 0) == 0) menus = l;
    for (const char* popup : kPopupNames) {
        const std::string name = popup;
        const size_t mark = name.find('&');
        ASSERT_NE(mark, std::string::npos);
        EXPECT_NE(menus.find("Alt+" + name.substr(mark + 1, 1)), std::string::npos) << menus;
        std::string plain = name;
        plain.erase(mark, 1);
        EXPECT_NE(menus.find(plain), std::string::npos) << menus;
    }
    // The actions start in one column.
    EXPECT_EQ(open.find("File"), find.find("View"));
    EXPECT_EQ(lines.front(), "In the view");
    EXPECT_EQ(KeyHelpText(), [&] {
        std::string t;
        for (const std::string& l : lines)
            t += l + "\n";
        return t;
    }());
}

// F1 opens the window beside the documents: its rows are the list, wide enough for the longest
// in the font that lines the actions up; F1 again brings the same window forward, the viewer
// takes its commands meanwhile, and Escape closes it.
TEST_F(KeyHelpWindow, F1ShowsTheListAndTheOptionPrintsIt) {
    zqvt::Session s;
    DocClient* d = s.Open(dir.Write("x.bin", zqvt::Counting(10)));
    ASSERT_NE(d, nullptr);
    s.Key(VK_F1);
    KeysDialog* keys = s.Frame()->KeysWindow();
    ASSERT_NE(keys, nullptr);
    const HWND box = keys->hWnd;
    EXPECT_EQ(GetActiveWindow(), box);
    char text[256] = "";
    GetWindowText(box, text, sizeof text);
    EXPECT_STREQ(text, "Keys");
    HWND list = GetDlgItem(box, IDC_KEYS_LIST);
    std::vector<std::string> rows;
    const int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string row(size_t(SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0)), '\0');
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(row.data()));
        rows.push_back(row);
    }
    EXPECT_EQ(rows, KeyHelpLines());
    RECT r{};
    GetClientRect(list, &r);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessage(list, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    size_t widest = 0;
    for (const std::string& row : rows)
        widest = std::max(widest, row.size());
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(r.right, int(widest) * tm.tmAveCharWidth);

    s.Key(VK_F1);
    EXPECT_EQ(s.Frame()->KeysWindow(), keys);
    s.Key('3', false, true); // Ctrl+3 reaches the viewer from the Keys window
    EXPECT_EQ(d->CurrentMode(), Mode::Dump);
    ::SetFocus(list);
    s.Key(VK_ESCAPE);
    EXPECT_EQ(s.Frame()->KeysWindow(), nullptr);
    EXPECT_FALSE(IsWindow(box));

    zqvt::RunResult out = zqvt::Run({"--keys-help"});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, KeyHelpText());
    EXPECT_EQ(out.err, "");
}

} // namespace
