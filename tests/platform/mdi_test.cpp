// The MDI client: documents created through WM_MDICREATE, activation messages to both sides,
// cycling, maximizing, the window menu, destruction, the frame and child defaults, scroll bars
// that follow the documents, a maximized document in the frame, and caption colours.
#include "dlg_fixture.h"

#include "internal/surface.h"

#include <string>
#include <tuple>

using zqdlg::DialogTest;

namespace {

// Drives an MDI client with messages, scroll commands and keys, then reads the result back from
// windows, menus, titles and pixels. While a test is current, FrameProc and DocProc log what they
// receive in its `seen` list before the default procedures act on it, so a test can check what was
// sent and to whom. SetUp builds the window menu, the frame and the client in that order, because
// each needs the one before. g_client has to name the current client, as the frame's procedure
// passes it on. Tests that move or resize windows call RunUntilIdle before they read the scroll
// bars.
constexpr const char* kFrameClass = "ZqMdiTestFrame";
constexpr const char* kDocClass = "ZqMdiTestDoc";
// Still 0 while the frame is being created, as the client comes after it.
HWND g_client = 0;
std::vector<LPARAM> g_createParams; // the MDICREATESTRUCT's lParam seen in WM_CREATE

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (DialogTest::current) DialogTest::current->seen.push_back({hwnd, msg, wParam, lParam});
    return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
}

LRESULT DocProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (DialogTest::current) DialogTest::current->seen.push_back({hwnd, msg, wParam, lParam});
    // For WM_CREATE lParam points to the CREATESTRUCT, its lpCreateParams to the MDICREATESTRUCT,
    // and that one's lParam is the value the caller chose. A window of this class must therefore
    // be created through WM_MDICREATE.
    if (msg == WM_CREATE)
        g_createParams.push_back(
            ((const MDICREATESTRUCT*)((CREATESTRUCT*)lParam)->lpCreateParams)->lParam);
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

class MdiTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        g_createParams.clear();
        for (auto [name, proc] : {std::pair<const char*, WNDPROC>{kFrameClass, FrameProc},
                                  std::pair<const char*, WNDPROC>{kDocClass, DocProc}}) {
            WNDCLASS wc{};
            // A class registered by an earlier test is still there and is used again.
            if (GetClassInfo(zqh::AppInstance(), name, &wc)) continue;
            wc.lpfnWndProc = proc;
            wc.hInstance = zqh::AppInstance();
            wc.lpszClassName = name;
            RegisterClass(&wc);
        }
        windowMenu = CreatePopupMenu();
        AppendMenu(windowMenu, MF_STRING, 500, "&Cascade");
        HMENU bar = CreateMenu();
        AppendMenu(bar, MF_POPUP, windowMenu, "&Window");
        frame = CreateWindow(kFrameClass, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                             0, bar, zqh::AppInstance(), nullptr);
        made.push_back(frame);
        // Document ids start at 1, well away from the 500 of Cascade. The client starts with no
        // size; a test that needs an area first sends WM_SIZE through DefFrameProc.
        CLIENTCREATESTRUCT ccs{windowMenu, 1};
        // Created directly, as a frame does: the class exists from the library's start.
        client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                              0, 0, frame, 0, zqh::AppInstance(), &ccs);
        g_client = client;
    }
    void TearDown() override {
        // The base class goes first, so that messages sent while it cleans up still find the
        // client's handle.
        DialogTest::TearDown();
        g_client = 0;
    }
    HWND Doc(const char* title, DWORD style = 0) {
        MDICREATESTRUCT mcs{kDocClass,     title,         zqh::AppInstance(),
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, style,         0x5A5A};
        // The client answers during the call, so the record can live on the stack.
        return (HWND)SendMessage(client, WM_MDICREATE, 0, (LPARAM)&mcs);
    }
    // The low word of the answer is the document, the high word tells whether it is maximized.
    HWND Active() { return (HWND)LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); }
    // A client as a frame makes it, with both scroll-bar styles, fitted to the frame.
    void ScrollingClient() {
        // SetUp's client lacks the bar styles, so a new one takes its place. Both client and
        // g_client must change, or the frame's procedure would go on passing the destroyed handle.
        DestroyWindow(client);
        CLIENTCREATESTRUCT ccs{windowMenu, 1};
        client = CreateWindow("MDICLIENT", nullptr,
                              WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0,
                              0, 0, 0, frame, 0, zqh::AppInstance(), &ccs);
        g_client = client;
        DefFrameProc(frame, client, WM_SIZE, SIZE_RESTORED, 0);
        zqh::RunUntilIdle();
    }
    // The client's bars as "H" and "V", with their ranges.
    std::string Bars() {
        std::string out;
        DWORD style = (DWORD)GetWindowLong(client, GWL_STYLE);
        for (auto [bar, bit, name] :
             {std::tuple{SB_HORZ, WS_HSCROLL, "H"}, std::tuple{SB_VERT, WS_VSCROLL, "V"}}) {
            // The style bit tells whether a bar is shown; one horizontal bar that reaches from 0
            // to 200 gives "H0..200".
            if (!(style & bit)) continue;
            int lo = 0, hi = 0;
            GetScrollRange(client, bar, &lo, &hi);
            out += std::string(out.empty() ? "" : " ") + name + std::to_string(lo) + ".." +
                   std::to_string(hi);
        }
        return out.empty() ? "none" : out;
    }
    // GetWindowRect answers in screen coordinates. Relative to the client, a document scrolled off
    // to the left has a negative left edge.
    RECT InClient(HWND doc) {
        RECT r;
        GetWindowRect(doc, &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(client, &a);
        ScreenToClient(client, &b);
        return RECT{a.x, a.y, b.x, b.y};
    }
    std::string Title(HWND h) {
        char text[128] = "";
        GetWindowText(h, text, sizeof text);
        return text;
    }
    // The last item of the frame's menu bar, as "id text".
    std::string LastBarItem() {
        HMENU bar = GetMenu(frame);
        int n = GetMenuItemCount(bar);
        char text[64] = "";
        GetMenuString(bar, (UINT)(n - 1), text, sizeof text, MF_BYPOSITION);
        return std::to_string(GetMenuItemID(bar, n - 1)) + " " + text;
    }
    std::vector<std::string> MenuList() {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) {
            // Cleared for each item, so that a separator, which has no text, reads as an empty
            // string.
            char text[64] = "";
            GetMenuString(windowMenu, (UINT)i, text, sizeof text, MF_BYPOSITION);
            out.push_back(text);
        }
        return out;
    }
    HWND frame = 0, client = 0;
    HMENU windowMenu = 0;
};

TEST_F(MdiTest, CreateGivesTheChildItsRecordActivatesItAndListsIt) {
    ASSERT_NE(client, 0);
    HWND a = Doc("alpha");
    ASSERT_NE(a, 0);
    ASSERT_EQ(g_createParams.size(), 1u);
    EXPECT_EQ(g_createParams[0], 0x5A5A) << "WM_CREATE carries the MDICREATESTRUCT";
    EXPECT_EQ(GetParent(a), client);
    EXPECT_EQ(GetDlgCtrlID(a), 1) << "the first document gets the first id";
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
    HWND b = Doc("beta");
    EXPECT_EQ(GetDlgCtrlID(b), 2);
    EXPECT_EQ(Active(), b);
    // The client adds the separator itself, then one line per document with the document's id as
    // its command.
    EXPECT_EQ(MenuList(), (std::vector<std::string>{"&Cascade", "", "&1 alpha", "&2 beta"}));
    EXPECT_EQ(GetMenuState(windowMenu, 2, MF_BYCOMMAND), MF_CHECKED) << "the active one is checked";
    EXPECT_EQ(GetMenuState(windowMenu, 1, MF_BYCOMMAND), MF_UNCHECKED);
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_GT(rb.left, ra.left) << "default positions cascade";
}

TEST_F(MdiTest, ActivationTellsBothWindowsWhoIsWho) {
    HWND a = Doc("a"), b = Doc("b");
    // Drops the messages of the two creations, which activated documents too. b, created last, is
    // the active one here.
    seen.clear();
    SendMessage(client, WM_MDIACTIVATE, (WPARAM)a, 0);
    auto toB = Of(WM_MDIACTIVATE, b), toA = Of(WM_MDIACTIVATE, a);
    ASSERT_EQ(toB.size(), 1u);
    ASSERT_EQ(toA.size(), 1u);
    EXPECT_EQ(toB[0].wParam, FALSE);
    EXPECT_EQ(toA[0].wParam, TRUE);
    // Both messages carry the same pair in lParam; only wParam says which side the receiver is on.
    for (const auto& s : {toA[0], toB[0]}) {
        EXPECT_EQ((HWND)LOWORD(s.lParam), a) << "activated";
        EXPECT_EQ((HWND)HIWORD(s.lParam), b) << "deactivated";
    }
    seen.clear();
    SendMessage(client, WM_MDIACTIVATE, (WPARAM)a, 0);
    EXPECT_TRUE(Of(WM_MDIACTIVATE).empty()) << "activating the active one changes nothing";
    SendMessage(client, WM_MDIACTIVATE, (WPARAM)frame, 0);
    EXPECT_EQ(Active(), a) << "not a document of this client";
}

TEST_F(MdiTest, NextCyclesThroughAllAndPreviousGoesBack) {
    HWND a = Doc("a"), b = Doc("b"), c = Doc("c");
    std::vector<HWND> order;
    // c was created last and is active, so the first step wraps round to a.
    for (int i = 0; i < 3; ++i) {
        SendMessage(client, WM_MDINEXT, 0, 0);
        order.push_back(Active());
    }
    EXPECT_EQ(order, (std::vector<HWND>{a, b, c}));
    // A nonzero lParam goes backwards, here from c to b.
    SendMessage(client, WM_MDINEXT, 0, 1);
    EXPECT_EQ(Active(), b);
}

TEST_F(MdiTest, DestroyActivatesAnotherAndRenumbers) {
    HWND a = Doc("a"), b = Doc("b"), c = Doc("c");
    // b is active and lies in the middle, so its end shows both the choice of a successor and the
    // closing of the gap: c's id goes from 3 to 2.
    SendMessage(client, WM_MDIACTIVATE, (WPARAM)b, 0);
    SendMessage(client, WM_MDIDESTROY, (WPARAM)b, 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(Active(), c);
    EXPECT_EQ(GetDlgCtrlID(c), 2) << "ids stay dense";
    EXPECT_EQ(MenuList(), (std::vector<std::string>{"&Cascade", "", "&1 a", "&2 c"}));
    SendMessage(client, WM_MDIDESTROY, (WPARAM)c, 0);
    SendMessage(client, WM_MDIDESTROY, (WPARAM)a, 0);
    EXPECT_EQ(Active(), 0);
    // The separator goes with the last document.
    EXPECT_EQ(MenuList(), std::vector<std::string>{"&Cascade"});
    SendMessage(client, WM_MDIDESTROY, (WPARAM)a, 0); // already gone: nothing happens
}

TEST_F(MdiTest, MaximizeFillsTheClientFollowsActivationAndRestores) {
    DefFrameProc(frame, client, WM_SIZE, SIZE_RESTORED, 0);
    RECT area;
    GetClientRect(client, &area);
    RECT frameArea;
    GetClientRect(frame, &frameArea);
    EXPECT_EQ(area.right, frameArea.right) << "DefFrameProc's WM_SIZE fits the client";
    HWND a = Doc("a"), b = Doc("b");
    // The normal place of b, compared again once the maximized state has passed from it to a and
    // been ended there.
    RECT before;
    GetWindowRect(b, &before);
    SendMessage(client, WM_MDIMAXIMIZE, (WPARAM)b, 0);
    EXPECT_EQ(HIWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), TRUE);
    RECT inner;
    GetClientRect(b, &inner);
    EXPECT_GE(inner.right, area.right - 2);
    SendMessage(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), a);
    EXPECT_TRUE(IsZoomed(a)) << "the maximized state moves to the new active window";
    EXPECT_FALSE(IsZoomed(b));
    SendMessage(client, WM_MDIRESTORE, (WPARAM)a, 0);
    EXPECT_FALSE(IsZoomed(a));
    RECT after;
    GetWindowRect(b, &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << "b came back to where it was";
    // Maximized by ShowWindow, not through the client: the client still knows.
    ShowWindow(a, SW_SHOWMAXIMIZED);
    EXPECT_EQ(HIWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), TRUE);
    ShowWindow(a, SW_RESTORE);
    EXPECT_EQ(HIWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), FALSE);
}

TEST_F(MdiTest, KeyboardAndWindowMenuCommandsReachTheDocuments) {
    HWND a = Doc("a"), b = Doc("b");
    // As in a program's message loop, the client's keys are tried first; only a message they do
    // not take is translated and dispatched.
    auto pump = [&] {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            if (!TranslateMDISysAccel(client, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
    };
    // KeyDown's second argument is Shift, its third Ctrl.
    zqh::KeyDown(VK_F6, false, true);
    pump();
    EXPECT_EQ(Active(), a) << "Ctrl+F6: the next document";
    zqh::KeyDown(VK_F6, true, true);
    pump();
    EXPECT_EQ(Active(), b) << "Ctrl+Shift+F6: the previous one";
    zqh::KeyDown(VK_F6);
    pump();
    EXPECT_EQ(Active(), b) << "F6 alone is not an MDI key";
    SendMessage(frame, WM_COMMAND, 1, 0); // "&1 a" of the window menu
    EXPECT_EQ(Active(), a);
    zqh::KeyDown(VK_F4, false, true);
    pump();
    EXPECT_FALSE(IsWindow(a)) << "Ctrl+F4 closes the active document";
    EXPECT_EQ(Active(), b);
    // A handle that is no client has to be turned down before the message is read, as the pointer
    // is null.
    EXPECT_FALSE(TranslateMDISysAccel(0x7777, nullptr));
}

TEST_F(MdiTest, TileAndCascadeArrangeTheDocuments) {
    DefFrameProc(frame, client, WM_SIZE, SIZE_RESTORED, 0);
    HWND a = Doc("a"), b = Doc("b");
    SendMessage(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    RECT ra, rb, area;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    GetClientRect(client, &area);
    // A width is the same in screen and client coordinates, so the two rectangles can be compared
    // without converting them.
    EXPECT_EQ(ra.right - ra.left, area.right);
    EXPECT_EQ(rb.top, ra.bottom) << "one above the other";
    SendMessage(client, WM_MDICASCADE, 0, 0);
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    // A cascade moves a document by the same step to the right as down.
    EXPECT_EQ(rb.left - ra.left, rb.top - ra.top);
    EXPECT_NE(ra.left, rb.left);
}

TEST_F(MdiTest, ScrollBarsShowOnlyWhileADocumentLiesOutsideTheArea) {
    ScrollingClient();
    RECT area;
    GetClientRect(client, &area);
    RECT frameArea;
    GetClientRect(frame, &frameArea);
    EXPECT_EQ(Bars(), "none") << "an empty work area";
    EXPECT_EQ(area.right, frameArea.right);
    HWND a = Doc("a"), b = Doc("b");
    // Positions are relative to the client's area. The farther document, b, ends at 240, 190,
    // which the area has room for.
    MoveWindow(a, 10, 10, 200, 150, TRUE);
    MoveWindow(b, 40, 40, 200, 150, TRUE);
    zqh::RunUntilIdle();
    EXPECT_EQ(Bars(), "none") << "both documents inside";

    int sb = GetSystemMetrics(SM_CXVSCROLL);
    // The left edge of b is 50 inside the area and its width is 200, so it ends 150 outside: the
    // range is 0..150.
    MoveWindow(b, area.right - 50, 40, 200, 150, TRUE);
    zqh::RunUntilIdle();
    EXPECT_EQ(Bars(), "H0.." + std::to_string(area.right - 50 + 200 - area.right))
        << "b reaches past the right edge";
    // a now starts 30 left of the area and ends 50 below it, which brings up the second bar. Each
    // bar takes sb pixels from the area, so the ranges become -30..150 + sb across and 0..50 + sb
    // down.
    MoveWindow(a, -30, area.bottom - 100, 200, 150, TRUE);
    zqh::RunUntilIdle();
    // With both bars the area is a bar narrower and lower.
    EXPECT_EQ(Bars(), "H-30.." + std::to_string(area.right - 50 + 200 - (area.right - sb)) +
                          " V0.." + std::to_string(area.bottom + 50 - (area.bottom - sb)));

    SendMessage(client, WM_MDIMAXIMIZE, (WPARAM)a, 0);
    zqh::RunUntilIdle();
    EXPECT_EQ(Bars(), "none") << "beside a maximized document";
    RECT inner;
    GetClientRect(client, &inner);
    // With the bars gone the area has its full width back.
    EXPECT_EQ(inner.right, area.right);
    SendMessage(client, WM_MDIRESTORE, (WPARAM)a, 0);
    zqh::RunUntilIdle();
    EXPECT_NE(Bars(), "none") << "restored: a and b lie outside again";
    SendMessage(client, WM_MDIDESTROY, (WPARAM)a, 0);
    SendMessage(client, WM_MDIDESTROY, (WPARAM)b, 0);
    zqh::RunUntilIdle();
    EXPECT_EQ(Bars(), "none");
}

TEST_F(MdiTest, ScrollBarsMoveTheDocuments) {
    ScrollingClient();
    RECT area;
    GetClientRect(client, &area);
    HWND a = Doc("a"), b = Doc("b");
    MoveWindow(a, 0, 0, 200, 100, TRUE);
    MoveWindow(b, area.right - 100, 20, 300, 100, TRUE); // 200 pixels past the right edge
    zqh::RunUntilIdle();
    ASSERT_EQ(Bars(), "H0..200");
    // The scroll codes are shared by both directions: on a horizontal bar SB_LINEDOWN means to the
    // right, so the documents move left.
    SendMessage(client, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(InClient(a).left, -16) << "an arrow moves by a line";
    EXPECT_EQ(GetScrollPos(client, SB_HORZ), 16);
    // A page on from 16 would pass the end, so the position is held at 200 and the documents move
    // by the remaining 184.
    SendMessage(client, WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(InClient(b).right, area.right) << "a page stops at the end of the range";
    EXPECT_EQ(InClient(a).left, -200);
    // The end of a scroll works the range out anew. a lies 200 to the left and nothing sticks out
    // on the right, so the range is -200..0 and the present position counts as 0.
    SendMessage(client, WM_HSCROLL, SB_ENDSCROLL, 0);
    EXPECT_EQ(Bars(), "H-200..0") << "the range now reaches back to a";
    // The position travels in the low word as a signed 16-bit value. Going from 0 to -50 moves a
    // to the right by 50, from -200 to -150.
    SendMessage(client, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM((WORD)(SHORT)-50, 0));
    EXPECT_EQ(InClient(a).left, -150);
    // SB_TOP goes to the lower end, -200. That is 150 further, which brings a back to 0, and b
    // sticks out by 200 again.
    SendMessage(client, WM_HSCROLL, SB_TOP, 0);
    SendMessage(client, WM_HSCROLL, SB_ENDSCROLL, 0);
    EXPECT_EQ(InClient(a).left, 0);
    EXPECT_EQ(Bars(), "H0..200");
    SendMessage(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    zqh::RunUntilIdle();
    EXPECT_EQ(Bars(), "none");
    // The area was measured before the bars came up, so b reaching its bottom shows that the
    // tiling did not use the smaller area beside the bars.
    EXPECT_GE(InClient(b).bottom, area.bottom - 1) << "tiled over the whole area, bars gone first";
}

TEST_F(MdiTest, MaximizedDocumentHidesItsCaptionAndLendsTheFrameItsTitle) {
    DefFrameProc(frame, client, WM_SIZE, SIZE_RESTORED, 0);
    // Counted before a document is maximized, to see later that the added item was taken away
    // again.
    int items = GetMenuItemCount(GetMenu(frame));
    HWND a = Doc("alpha"), b = Doc("beta");
    SendMessage(client, WM_MDIMAXIMIZE, (WPARAM)b, 0);
    POINT docOrigin{0, 0}, clientOrigin{0, 0};
    ClientToScreen(b, &docOrigin);
    ClientToScreen(client, &clientOrigin);
    EXPECT_EQ(docOrigin.x, clientOrigin.x);
    EXPECT_EQ(docOrigin.y, clientOrigin.y) << "the caption lies above the client's area";
    RECT inner, area;
    GetClientRect(b, &inner);
    GetClientRect(client, &area);
    EXPECT_TRUE(EqualRect(&inner, &area));
    EXPECT_EQ(Title(frame), "frame - [beta]");
    EXPECT_EQ(LastBarItem(), std::to_string(SC_RESTORE) + " Restore");

    SetWindowText(b, "beta2");
    EXPECT_EQ(Title(frame), "frame - [beta2]") << "the document renamed";
    // The frame's own title is kept apart from the one put together for display. Setting it leaves
    // the document's part in place, and restoring the document later shows "viewer" alone.
    SetWindowText(frame, "viewer");
    EXPECT_EQ(Title(frame), "viewer - [beta2]") << "the frame renamed";
    SendMessage(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Title(frame), "viewer - [alpha]") << "maximized mode went over to alpha";

    // The Restore item, as the menu bar sends it, and Ctrl+F5 both restore.
    SendMessage(frame, WM_COMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(Title(frame), "viewer");
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), items) << "the Restore item is gone";
    SendMessage(client, WM_MDIMAXIMIZE, (WPARAM)a, 0);
    zqh::KeyDown(VK_F5, false, true);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!TranslateMDISysAccel(client, &m)) DispatchMessage(&m);
    EXPECT_FALSE(IsZoomed(a)) << "Ctrl+F5";
    EXPECT_EQ(Title(frame), "viewer");
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), items);
}

TEST_F(MdiTest, OnlyTheActiveDocumentOfTheActiveFrameHasAnActiveCaption) {
    HWND a = Doc("a"), b = Doc("b");
    // The captions are judged by their pixels, so the first painting has to be finished.
    zqh::RunUntilIdle();
    int f = GetSystemMetrics(SM_CXFRAME);
    auto caption = [&](HWND doc) {
        // A window DC covers the whole window with 0, 0 at its outer corner, so the caption starts
        // below the frame's width f.
        HDC dc = GetWindowDC(doc);
        // Past the system menu's box at the caption's left.
        COLORREF c = GetPixel(dc, f + GetSystemMetrics(SM_CXSIZE) + 4, f + 2);
        ReleaseDC(doc, dc);
        return c == GetSysColor(COLOR_ACTIVECAPTION)     ? "active"
               : c == GetSysColor(COLOR_INACTIVECAPTION) ? "inactive"
                                                         : "other";
    };
    ASSERT_EQ(GetActiveWindow(), frame);
    EXPECT_STREQ(caption(b), "active");
    EXPECT_STREQ(caption(a), "inactive");
    // From here on the captions are read without RunUntilIdle, so a change of activation has to
    // show in the pixels at once.
    SendMessage(client, WM_MDIACTIVATE, (WPARAM)a, 0);
    EXPECT_STREQ(caption(a), "active");
    EXPECT_STREQ(caption(b), "inactive");
    // Another top-level window takes the activation. The client still remembers a as its active
    // document, as its caption colour comes back with the frame.
    HWND other = Owner(100, 100);
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_STREQ(caption(a), "inactive") << "its frame is no longer active";
    SetActiveWindow(frame);
    EXPECT_STREQ(caption(a), "active");
}

} // namespace

namespace {

// Reads the window's surface directly instead of going through a device context. x and y index
// that surface and must lie inside it. The surface keeps red in the higher bits and COLORREF keeps
// it in the lowest: 0x00C08040 becomes RGB(0xC0, 0x80, 0x40). A window without a draw target gives
// CLR_INVALID.
COLORREF WindowPixelOf(HWND hwnd, int x, int y) {
    zqp::DrawTarget t;
    if (!zqp::GetWindowDrawTarget(hwnd, false, &t)) return CLR_INVALID;
    uint32_t p = t.surface->Row(y)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

TEST_F(MdiTest, ShrinkingTheFrameOverTiledDocumentsDrawsTheClientsBars) {
    ScrollingClient();
    Doc("a");
    Doc("b");
    // Tiled documents just fit the area, so no bar is needed until the frame gets smaller.
    SendMessage(client, WM_MDITILE, 0, 0);
    zqh::RunUntilIdle();
    ASSERT_EQ(Bars(), "none");
    // The client shrinks with the frame while the documents keep their size, so they now stick
    // out.
    MoveWindow(frame, 0, 0, 400, 300, TRUE);
    zqh::RunUntilIdle();
    ASSERT_NE(Bars(), "none") << "the documents reach past the smaller area";
    // The client rectangle leaves out the bars, so cr.right is the first column of the vertical
    // bar and cr.bottom the first row of the horizontal one.
    RECT cr;
    GetClientRect(client, &cr);
    const int sb = GetSystemMetrics(SM_CXVSCROLL);
    // The face of the vertical bar's first arrow and of the horizontal bar's.
    EXPECT_EQ(WindowPixelOf(client, cr.right + 2, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(WindowPixelOf(client, 2, cr.bottom + sb / 2), GetSysColor(COLOR_BTNFACE));
    // A document reaching under the bar is not what the mouse finds there: the bar is.
    POINT onBar{cr.right + sb / 2, cr.bottom / 2};
    ClientToScreen(client, &onBar);
    EXPECT_EQ(WindowFromPoint(onBar), client);
}

} // namespace
