// The About box: its texts given directly and as string resources (cut to their members), OK
// and Escape ending it, the application's icon on every repaint, the template coming from
// ZQVER, and a text view that goes on indexing behind the open box.
#include "../zqbase/dlg_fixture.h"
#include "solid_bmp.h"
#include "text_view.h"
#include "zqver.h"

#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

using zqdt::Alive;
using zqdt::ItemText;
using zqdt::Text;

// The id under which SetUp registers the icon and which the tests hand to the box.
constexpr SHORT kIcon = 321;
// The pixel checks tell the icon from its surroundings by this colour alone, so it must differ
// from the box's background and from white.
constexpr COLORREF kIconColor = RGB(200, 30, 40);

// A 32x32 24-bit .bmp of one colour, as an icon resource holds it.
const std::string& IconBmp() {
    // Built once and kept until the program ends, so the pointer handed out in SetUp stays valid
    // through all the tests.
    static const std::string bytes = zqtest::SolidBmp(32, 32, GetRValue(kIconColor),
                                                      GetGValue(kIconColor), GetBValue(kIconColor));
    return bytes;
}

// The first two are longer than the members they go to (31 and 9 characters), the third fits.
const ZqStringResource kStrings[] = {
    {201, "A product name of exactly forty letters!"}, // 40 characters
    {202, "1.2.3-beta.7"},                             // 12 characters
    {203, "1994-1996"},
};

// The icon and strings belong to the application's instance, while the template belongs to ZQVER.
// Go() returns only when the box has closed, so a test passes its checks to Then beforehand, and
// those checks must end by closing the box.
class About : public zqdt::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        ZqRegisterIcon(zqh::AppInstance(), MAKEINTRESOURCE(kIcon), IconBmp().data(),
                       IconBmp().size());
        ZqRegisterStrings(zqh::AppInstance(), kStrings, sizeof kStrings / sizeof kStrings[0]);
    }
    // UpdateWindow paints at once instead of waiting for the message loop, so the pixels can be
    // read as soon as this returns.
    static void Repaint(HWND dlg) {
        InvalidateRect(dlg, nullptr, TRUE);
        UpdateWindow(dlg);
    }
};

TEST_F(About, ShowsNameVersionAndNoticeAndTheIconOnEveryRepaint) {
    using Box = zqdt::Counted<ABOUTDLG>;
    auto* box = new Box(main, "Demo", "2.1", "1995", kIcon);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(box->templateName), 1000u);
    EXPECT_EQ(ZqFindDialog(zqh::AppInstance(), MAKEINTRESOURCE(1000)), nullptr)
        << "the application has no template 1000: the box comes from ZQVER";
    Then([&](HWND d) {
        EXPECT_EQ(box->hWnd, d);
        EXPECT_EQ(Text(d), "About Demo");
        EXPECT_EQ(ItemText(d, 100), "Demo");
        EXPECT_EQ(ItemText(d, 101), "Version 2.1");
        EXPECT_EQ(ItemText(d, 104), "Copyright (C) ZQ Software 1995");
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDOK)) << "OK has the focus";
        // The icon is 32 pixels wide and high, so from 5 it reaches to 5 + 32 - 1 = 36; the pixels
        // at 4 and 37 lie just outside.
        EXPECT_EQ(zqh::ClientPixel(d, 5, 5), kIconColor) << "the icon's corner at (5, 5)";
        EXPECT_EQ(zqh::ClientPixel(d, 36, 36), kIconColor);
        EXPECT_NE(zqh::ClientPixel(d, 4, 4), kIconColor);
        EXPECT_NE(zqh::ClientPixel(d, 37, 37), kIconColor);
        std::string png = zqdt::OutputFolder() + "/about_box.png";
        EXPECT_TRUE(zqh::WritePng(d, png)) << png;
        // Paint over the icon; the next repaint draws it again.
        for (int i = 0; i < 3; ++i) {
            HDC dc = GetDC(d);
            RECT r{0, 0, 60, 60};
            FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
            ReleaseDC(d, dc);
            // Proves that the icon is really gone, so the colour found after Repaint was drawn by
            // that repaint.
            ASSERT_NE(zqh::ClientPixel(d, 20, 20), kIconColor);
            Repaint(d);
            EXPECT_EQ(zqh::ClientPixel(d, 20, 20), kIconColor) << "repaint " << i;
        }
        zqh::KeyDown(VK_RETURN);
    });
    EXPECT_EQ(box->Go(), 0);
    // The box is freed by the time Go() returns, without a delete here, so it must not be touched
    // from this point on.
    EXPECT_EQ(Alive(), 0);
    EXPECT_EQ(main->children, nullptr);
}

TEST_F(About, TextsFromStringResourcesAreCutToTheirMembers) {
    // The WORD casts select the constructor that loads its texts by string id.
    auto* box = new ABOUTDLG(main, WORD(201), WORD(202), WORD(203), kIcon);
    EXPECT_STREQ(box->productName, "A product name of exactly forty");
    EXPECT_EQ(std::strlen(box->productName), 31u);
    EXPECT_STREQ(box->version, "1.2.3-bet");
    EXPECT_STREQ(box->years, "1994-1996");
    Then([](HWND d) {
        EXPECT_EQ(Text(d), "About A product name of exactly forty");
        EXPECT_EQ(ItemText(d, 101), "Version 1.2.3-bet");
        EXPECT_EQ(ItemText(d, 104), "Copyright (C) ZQ Software 1994-1996");
        zqh::KeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(box->Go(), 0);
    EXPECT_EQ(main->children, nullptr);
}

TEST_F(About, OverlongAndMissingTextsAreCutOrEmpty) {
    std::string longName(100, 'n'), longVersion(30, 'v'), longYears(50, 'y');
    auto* given = new ABOUTDLG(main, longName.c_str(), longVersion.c_str(), longYears.c_str(), 0);
    EXPECT_EQ(std::string(given->productName), longName.substr(0, 31));
    EXPECT_EQ(std::string(given->version), longVersion.substr(0, 9));
    EXPECT_EQ(std::string(given->years), longYears.substr(0, 31));
    auto* nulls = new ABOUTDLG(main, nullptr, nullptr, nullptr, 0);
    EXPECT_STREQ(nulls->productName, "");
    auto* missing = new ABOUTDLG(main, WORD(990), WORD(991), WORD(992), 0);
    EXPECT_STREQ(missing->version, "") << "no such string";
    // Without an icon resource the box still opens and closes; OK is clicked this time.
    Then([](HWND d) {
        EXPECT_EQ(ItemText(d, 101), "Version ");
        HWND ok = GetDlgItem(d, IDOK);
        RECT r{};
        GetClientRect(ok, &r);
        // Click takes coordinates within the button's own client area, so this is its middle.
        zqh::Click(ok, r.right / 2, r.bottom / 2);
    });
    EXPECT_EQ(missing->Go(), 0);
    // These two were never run with Go(), so they are still children of the main window and must
    // be deleted through it. The third one is already gone, which leaves the list empty.
    main->DeleteMe(given);
    main->DeleteMe(nulls);
    EXPECT_EQ(main->children, nullptr);
}

TEST_F(About, TextViewKeepsIndexingBehindTheOpenBox) {
    char tmpl[] = "/tmp/zq-about-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string path = std::string(tmpl) + "/lines.txt";
    const int lines = 4000; // many steps of the indexer's task
    {
        // The enclosing block closes the stream, so all the lines are on disk before the view
        // opens the file.
        std::ofstream out(path);
        for (int i = 0; i < lines; ++i)
            out << "line " << i << "\n";
    }
    DISPLAY_SETTINGS settings{};
    settings.offsetRadix = 16;
    auto* view =
        new C_TEXT(desk, hwnd, (HFONT)GetStockObject(OEM_FIXED_FONT), path.c_str(), &settings);
    // The desk's loop would take the view's request; here the test does.
    MSG m;
    // Creating the view only posts a request to start its indexing task, with the object in
    // lParam. The filter takes out that one message and leaves the others queued.
    ASSERT_TRUE(PeekMessage(&m, hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE));
    desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
    ASSERT_EQ(desk->tasks[0].obj, view);

    auto* box = new ABOUTDLG(main, "Demo", "2.1", "1995", kIcon);
    DWORD entries = 0;
    // Starts as true so that the test fails if the callback never runs.
    bool taskRunning = true;
    Then([&](HWND) {
        taskRunning = desk->tasks[0].obj != nullptr;
        std::ifstream index(view->indexFileName, std::ios::binary | std::ios::ate);
        // Opened at its end, the file gives its size through tellg. An index entry takes 6 bytes,
        // so 4000 lines make 24000 bytes.
        entries = DWORD(index.tellg() / 6);
        zqh::KeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(box->Go(), 0);
    EXPECT_FALSE(taskRunning) << "the whole file was indexed while the box waited";
    EXPECT_EQ(entries, DWORD(lines));
    // The view goes first, while the files it works on still exist.
    delete view;
    std::filesystem::remove_all(tmpl);
}

} // namespace
