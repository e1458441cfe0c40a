// The speed bar's buttons and the status bar's text: the bitmap each button shows for its
// menu state and for being held down, clicks that post their command or nothing, hints shown
// while a button is held, and the status text set, cleared and cut to its buffer.
#include "bar_fixture.h"

namespace {

using namespace zqbr;

class BarButtons : public BarTest {
  protected:
    HWND Button(WORD id) { return GetDlgItem(speed->hWnd, id); }
    COLORREF Face(WORD id) { return zqh::ClientPixel(Button(id), 5, 5); }
    void Redraw(WORD id) {
        InvalidateRect(Button(id), nullptr, TRUE);
        UpdateWindow(Button(id));
    }
};

TEST_F(BarButtons, ButtonBitmapFollowsMenuStateAndPress) {
    Frame* f = FramedWithBars(400, 300);
    ASSERT_TRUE(IsWindowVisible(Button(kOpen)));
    EXPECT_EQ(Face(kOpen), kOpenUp) << "available: bitmap n";
    RECT r{};
    GetClientRect(Button(kOpen), &r);
    EXPECT_EQ(zqh::ClientPixel(Button(kOpen), r.right - 1, r.bottom - 1), kOpenUp)
        << "the bitmap is stretched over the whole face";

    zqh::MouseDown(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_EQ(Face(kOpen), kOpenDown) << "held down: bitmap n + 200";
    EXPECT_EQ(StatusText(status), "Opens a file") << "the hint of the button held down";
    EXPECT_TRUE(f->commands.empty()) << "nothing is posted before the button is released";

    zqh::MouseUp(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_EQ(Face(kOpen), kOpenUp);
    EXPECT_EQ(StatusText(status), "") << "released: the hint goes";
    ASSERT_EQ(f->commands.size(), 1u);
    EXPECT_EQ(f->commands[0], (zqdt::Main::Cmd{kOpen, 0})) << "the message a menu choice gives";

    // Grayed in the menu: bitmap n + 400, and a click does nothing.
    EnableMenuItem(menu, kOpen, MF_BYCOMMAND | MF_GRAYED);
    Redraw(kOpen);
    EXPECT_EQ(Face(kOpen), kOpenGrey);
    zqh::MouseDown(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_EQ(Face(kOpen), kOpenGrey) << "an unavailable button never shows pressed";
    EXPECT_EQ(StatusText(status), "") << "and gives no hint";
    zqh::MouseUp(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_TRUE(f->commands.size() == 1u) << "no command from an unavailable button";

    // Disabled (not grayed) counts as unavailable too.
    EnableMenuItem(menu, kOpen, MF_BYCOMMAND | MF_DISABLED);
    Redraw(kOpen);
    EXPECT_EQ(Face(kOpen), kOpenGrey);
    EnableMenuItem(menu, kOpen, MF_BYCOMMAND | MF_ENABLED);
    Redraw(kOpen);
    EXPECT_EQ(Face(kOpen), kOpenUp);
}

TEST_F(BarButtons, ButtonsWithoutMenuItemOrBitmap) {
    Frame* f = FramedWithBars(400, 300);
    // Print has no menu item: unavailable, drawn with its n + 400 bitmap, clicks ignored.
    EXPECT_EQ(Face(kPrint), kPrintGrey);
    zqh::Click(Button(kPrint), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_TRUE(f->commands.empty());
    // Save has no bitmap: nothing is drawn over what the button shows, but it still works.
    COLORREF face = Face(kSave);
    EXPECT_NE(face, kOpenUp);
    EXPECT_NE(face, kPrintGrey);
    zqh::Click(Button(kSave), 4, 4);
    zqh::RunUntilIdle();
    ASSERT_EQ(f->commands.size(), 1u);
    EXPECT_EQ(f->commands[0].id, kSave);
    EXPECT_EQ(StatusText(status), "") << "a button without a hint string shows an empty text";
}

TEST_F(BarButtons, StatusTextIsSetClearedAndCutToItsBuffer) {
    FramedWithBars(400, 300);
    struct Case {
        WORD stringId;
        std::string expected;
    } const cases[] = {
        {kReady, "Ready"},
        {0, ""},                           // low word 0 clears
        {kReady, "Ready"},                 //
        {999, ""},                         // no such string: empty
        {kLongHint, std::string(78, 'h')}, // 100 characters: an 80-byte buffer, limit 79
        {WORD(kReady), "Ready"},           //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stringId);
        // Sent or posted alike; the high word is ignored.
        PostMessage(status->hWnd, WM_COMMAND, CMD_STATUS_TEXT, MAKELPARAM(c.stringId, 7));
        zqh::RunUntilIdle();
        EXPECT_EQ(StatusText(status), c.expected);
    }
}

TEST_F(BarButtons, BarWithoutTextControlShowsNoText) {
    // A template that lacks the named control, and a bar that names none.
    Frame* f = FramedWithBars(400, 300, kBareStatusTemplate, kStatusText);
    EXPECT_EQ(GetDlgItem(status->hWnd, kStatusText), 0);
    SendMessage(status->hWnd, WM_COMMAND, CMD_STATUS_TEXT, kReady); // nothing to set, no harm
    EXPECT_EQ(zqdt::WindowRectIn(f->hWndClient, f->hWnd).bottom, 280) << "laid out all the same";

    auto* silent = new C_STATUS(f, kStatusTemplate, 0);
    silent->Go();
    zqh::RunUntilIdle();
    SetDlgItemText(silent->hWnd, kStatusText, "as the template left it");
    SendMessage(silent->hWnd, WM_COMMAND, CMD_STATUS_TEXT, kReady);
    EXPECT_EQ(StatusText(silent), "as the template left it") << "textItem 0: no text is set";
}

TEST_F(BarButtons, HintsToAStatusBarThatIsGoneAreDropped) {
    FramedWithBars(400, 300);
    // The application closes its status bar while the speed bar still names it.
    SendMessage(status->hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(zqdt::Alive(), 1);
    zqh::MouseDown(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_EQ(Face(kOpen), kOpenDown);
    zqh::MouseUp(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_EQ(Face(kOpen), kOpenUp);
}

// A status bar that the application keeps outside the desk's tree (here under an object of
// its own) still gets the hints, as long as its object and its window are there.
class Detached : public C_OBJ {
  public:
    Detached(C_DESK* d, HWND window) : desk(d) { hWnd = window; }
    HINSTANCE Instance() override { return desk->Instance(); }
    C_DESK* Desk() override { return desk; }
    C_DESK* desk;
};

TEST_F(BarButtons, HintsReachAStatusBarOutsideTheTree) {
    FramedWithBars(400, 300);
    Detached owner(desk, top);
    auto* elsewhere = new C_STATUS(&owner, kStatusTemplate, kStatusText);
    ASSERT_NE(elsewhere->Go(), 0);
    speed->statusBar = elsewhere;
    zqh::MouseDown(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_EQ(StatusText(elsewhere), "Opens a file");
    zqh::MouseUp(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_EQ(StatusText(elsewhere), "");
    // Its window gone (and with it the object): the hints are dropped.
    DestroyWindow(elsewhere->hWnd);
    EXPECT_EQ(owner.children, nullptr);
    zqh::MouseDown(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
    EXPECT_EQ(Face(kOpen), kOpenDown);
    zqh::MouseUp(Button(kOpen), 4, 4);
    zqh::RunUntilIdle();
}

} // namespace
