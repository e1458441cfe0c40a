// The data inspector panel in the frame: shown and hidden by View > Inspector, following the
// cursor, the file and the active document, its rows selected and copied, its byte order
// switched, all of it remembered; and batch mode's --inspect.
#include "commands.h"
#include "panels/copy_text.h"
#include "panels/inspector_panel.h"
#include "viewer_fixture.h"
#include "zqtools.h"

namespace {

using Inspector = zqvt::ViewerTest;

std::string Value(InspectorPanel* p, const std::string& name) {
    for (const InspectRow& r : p->Rows())
        if (r.name == name) return r.value;
    return "(no row " + name + ")";
}

// The frame at a size of its own, whatever screen an earlier batch run in the process left.
void Roomy(zqvt::Session& s) {
    MoveWindow(s.Frame()->hWnd, 0, 0, 1024, 768, TRUE);
    s.Settle();
}

int RowOf(InspectorPanel* p, const std::string& name) {
    for (size_t i = 0; i < p->Rows().size(); ++i)
        if (p->Rows()[i].name == name) return int(i);
    return -1;
}

TEST_F(Inspector, CtrlIDocksThePanelAtTheRightAndItFollowsTheCursor) {
    zqvt::Session s;
    Roomy(s);
    DocClient* d = s.Open(dir.Write("a.bin", zqvt::Counting(300)));
    ASSERT_NE(d, nullptr);
    InspectorPanel* p = s.Frame()->Inspector();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(IsWindowVisible(p->hWnd));
    RECT before{};
    GetWindowRect(s.Frame()->hWndClient, &before);

    s.Key('I', false, true);
    ASSERT_TRUE(p->Shown());
    EXPECT_TRUE(IsWindowVisible(p->hWnd));
    RECT panel{}, client{};
    GetWindowRect(p->hWnd, &panel);
    GetWindowRect(s.Frame()->hWndClient, &client);
    EXPECT_EQ(panel.right, before.right) << "docked at the right";
    EXPECT_EQ(client.right, panel.left) << "the documents have what is left";
    EXPECT_EQ(panel.right - panel.left, InspectorPanel::kDefaultWidth);
    EXPECT_EQ(panel.top, client.top);
    EXPECT_TRUE(MenuIsChecked(s.Frame()->Menu(), IDM_INSPECTOR));

    EXPECT_EQ(Value(p, "Offset"), "0x00000000 (0)");
    s.Key(VK_RIGHT);
    s.Key(VK_DOWN); // 16 bytes a line
    EXPECT_EQ(Value(p, "Offset"), "0x00000011 (17)");
    EXPECT_EQ(Value(p, "uint16"), std::to_string(0x1211));
    // 3 bytes before the end: the 16-bit rows, nothing wider.
    d->MoveCursorToByte(297);
    s.Settle();
    EXPECT_EQ(Value(p, "uint16"), std::to_string(0x2A29));
    EXPECT_EQ(Value(p, "uint32"), "\xE2\x80\x94");

    // The file changes under the cursor: the rows follow.
    std::string changed = zqvt::Counting(300);
    changed[297] = char(0xFF);
    zqvt::RewriteKeepingTimes(d->Path(), changed);
    d->Reestablish();
    s.Settle();
    EXPECT_EQ(Value(p, "uint8"), "255");

    s.Key('I', false, true);
    EXPECT_FALSE(p->Shown());
    GetWindowRect(s.Frame()->hWndClient, &client);
    EXPECT_EQ(client.right, before.right);
}

TEST_F(Inspector, RowsAreSelectedCopiedAndTheByteOrderSwitched) {
    zqvt::Session s;
    DocClient* d = s.Open(dir.Write("b.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)));
    ASSERT_NE(d, nullptr);
    s.Command(IDM_INSPECTOR);
    InspectorPanel* p = s.Frame()->Inspector();
    EXPECT_EQ(Value(p, "uint32"), std::to_string(0x04030201));

    // A click selects a row and takes the keys; Down moves the selection; Ctrl+C copies.
    RECT r{};
    GetClientRect(p->hWnd, &r);
    const int uint16Row = RowOf(p, "uint16");
    int y = 0;
    while (y < r.bottom && p->RowAt(y) != uint16Row)
        ++y;
    ASSERT_LT(y, r.bottom);
    zqh::Click(p->hWnd, 100, y);
    s.Settle();
    EXPECT_EQ(GetFocus(), p->hWnd);
    EXPECT_EQ(p->Selected(), uint16Row);
    s.Key(VK_DOWN);
    EXPECT_EQ(p->Rows()[size_t(p->Selected())].name, "int32");
    s.Key('C', false, true);
    EXPECT_EQ(CopiedText(), std::to_string(0x04030201));
    s.Key('C', true, true); // Ctrl+Shift+C: every row
    EXPECT_EQ(CopiedText().substr(0, 28), "Offset        0x00000000 (0)");
    EXPECT_NE(CopiedText().find("\nint32         67305985\n"), std::string::npos);

    // E switches the order; so does Enter on the byte-order row.
    s.Key('E');
    EXPECT_TRUE(p->BigEndian());
    EXPECT_EQ(Value(p, "Byte order"), "big endian");
    EXPECT_EQ(Value(p, "uint32"), std::to_string(0x01020304));
    p->Select(RowOf(p, "Byte order"));
    s.Key(VK_RETURN);
    EXPECT_FALSE(p->BigEndian());
    // Escape gives the keys back to the document, where they move the cursor again.
    s.Key(VK_ESCAPE);
    EXPECT_EQ(GetFocus(), d->hWnd);
    s.Key(VK_RIGHT);
    EXPECT_EQ(Value(p, "Offset"), "0x00000001 (1)");
    // F6 goes to the panel and back without the mouse.
    s.Key(VK_F6);
    EXPECT_EQ(GetFocus(), p->hWnd);
    s.Key(VK_F6);
    EXPECT_EQ(GetFocus(), d->hWnd);
}

TEST_F(Inspector, BitmapModeAndNoDocumentShowANoteInsteadOfRows) {
    zqvt::Session s;
    s.Command(IDM_INSPECTOR);
    InspectorPanel* p = s.Frame()->Inspector();
    EXPECT_TRUE(p->Rows().empty());
    EXPECT_EQ(p->Note(), "No document");
    DocClient* bmp = s.Open(dir.Write("p.bmp", zqvt::BitmapFile(4, 4, 0x00FF00)));
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bmp->CurrentMode(), Mode::Bitmap);
    EXPECT_TRUE(p->Rows().empty());
    EXPECT_NE(p->Note().find("Bitmap"), std::string::npos);
    s.Key('2', false, true);                   // Hex: the bytes again
    EXPECT_EQ(Value(p, "Binary"), "01000010"); // 'B'
    SendMessage(bmp->parent->hWnd, WM_CLOSE, 0, 0);
    s.Settle();
    EXPECT_EQ(p->Note(), "No document");
}

TEST_F(Inspector, ShownWidthAndByteOrderAreRemembered) {
    const std::string f = dir.Write("c.bin", zqvt::Counting(64));
    {
        zqvt::Session s;
        Roomy(s);
        s.Open(f);
        s.Command(IDM_INSPECTOR);
        InspectorPanel* p = s.Frame()->Inspector();
        // The left edge dragged 40 pixels to the left widens the panel by 40.
        zqh::MouseDown(p->hWnd, 2, 50);
        s.Settle(); // the panel has the mouse from now on
        zqh::MouseMove(p->hWnd, -38, 50);
        s.Settle();
        zqh::MouseUp(p->hWnd, -38, 50);
        s.Settle();
        EXPECT_EQ(p->Width(), InspectorPanel::kDefaultWidth + 40);
        RECT r{};
        GetWindowRect(p->hWnd, &r);
        EXPECT_EQ(r.right - r.left, InspectorPanel::kDefaultWidth + 40);
        p->SetBigEndian(true);
        SendMessage(s.Frame()->hWnd, WM_CLOSE, 0, 0);
    }
    const std::string profile = zqvt::ReadFile(zqvt::ProfilePath());
    EXPECT_NE(profile.find("Inspector=1"), std::string::npos) << profile;
    // The next start, with the placement the program reads from the profile.
    Settings settings(zqh::AppInstance());
    ViewerSession again(zqh::AppInstance(), LayoutSet{}, settings.Placement(), false);
    InspectorPanel* p = again.Frame()->Inspector();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Shown());
    EXPECT_EQ(p->Width(), InspectorPanel::kDefaultWidth + 40);
    EXPECT_TRUE(p->BigEndian());
}

TEST_F(Inspector, BatchInspectPrintsTheRows) {
    const std::string f = dir.Write("d.bin", std::string("\x00\x00\x80\x7F\x41", 5));
    zqvt::RunResult r = zqvt::Run({"--inspect", "0", f});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("float32       Infinity\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Byte order    little endian\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("int64         \xE2\x80\x94\n"), std::string::npos) << r.out;
    r = zqvt::Run({"--inspect", "0x4", "--big-endian", f});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Offset        0x00000004 (4)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("UTF-8         A U+0041\n"), std::string::npos) << r.out;
    // Past the end: every value a dash, and still an answer.
    r = zqvt::Run({"--inspect", "99", f});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("uint8         \xE2\x80\x94\n"), std::string::npos) << r.out;
    // Errors: no file, a bad offset, a lone --big-endian, with --dump.
    EXPECT_EQ(zqvt::Run({"--inspect", "0", dir.Path("none")}).status, 1);
    EXPECT_EQ(zqvt::Run({"--inspect", "x1", f}).status, 2);
    EXPECT_EQ(zqvt::Run({"--big-endian", f}).status, 2);
    EXPECT_EQ(zqvt::Run({"--inspect", "0", "--dump", f}).status, 2);
}

} // namespace
