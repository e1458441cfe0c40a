// Windows: creation and destruction order, extra bytes, the tree, bad handles, geometry.
#include "user_recorder.h"

#include <gmock/gmock.h>

using namespace zqtest;
using ::testing::ElementsAre;

namespace {

// Exercises the window calls and checks both their results and the messages that windows receive.
// Tests build windows with Top and Child, act on them, and read the recorded events afterwards;
// Clear drops earlier events so that only the action under test is counted. A test can also set
// hook to step in while a message is being handled: returning false lets normal handling go on,
// while returning true makes *r the answer. That is how the creation tests refuse or destroy a
// window halfway through CreateWindow.
class UserWindow : public RecorderTest {};

// Keeps only the messages listed in keep, in the order they arrived and with repeats. An
// expectation can then name the few messages it cares about and ignore the others a window gets.
std::vector<std::string> Names(const std::vector<UINT>& ms, std::initializer_list<UINT> keep) {
    std::vector<std::string> out;
    for (UINT m : ms)
        for (UINT k : keep)
            if (m == k) out.push_back(Name(m));
    return out;
}

TEST_F(UserWindow, CreationMessagesComeInOrderAndCreateSeesItsWindow) {
    int param = 42;
    LONG_PTR seenParam = 0;
    BOOL validInCreate = FALSE;
    // Only observes: it returns false for every message, so creation runs its usual course. The
    // checks on the window must happen in here, because the handle has not yet been returned to
    // the caller.
    hook = [&](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT*) {
        if (m == WM_CREATE) {
            auto* cs = (CREATESTRUCT*)lp;
            seenParam = (LONG_PTR)cs->lpCreateParams;
            validInCreate = IsWindow(h);
            // Stored during WM_CREATE and read back after CreateWindow returns, which shows that
            // the extra bytes are already usable at this point and survive the rest of creation.
            SetWindowLongPtr(h, 0, (LONG_PTR)cs->lpCreateParams);
        }
        return false;
    };
    HWND w = Top(200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE, &param);
    ASSERT_TRUE(w);
    EXPECT_THAT(Names(Messages(w), {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                    WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
                ElementsAre("WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE",
                            "WM_SIZE", "WM_MOVE", "WM_SHOWWINDOW"));
    EXPECT_EQ(seenParam, (LONG_PTR)&param);
    EXPECT_TRUE(validInCreate);
    EXPECT_EQ(GetWindowLongPtr(w, 0), (LONG_PTR)&param);
    EXPECT_TRUE(IsWindowVisible(w));

    // WM_SIZE carries the client size that GetClientRect reports.
    RECT rc;
    GetClientRect(w, &rc);
    auto sizes = Of(WM_SIZE, w);
    ASSERT_EQ(sizes.size(), 1u);
    // The client rectangle starts at 0,0, so right and bottom are its width and height, the two
    // values packed into the low and high words.
    EXPECT_EQ(LOWORD(sizes[0].lParam), rc.right);
    EXPECT_EQ(HIWORD(sizes[0].lParam), rc.bottom);
}

TEST_F(UserWindow, CreateReturningMinusOneDestroysTheWindow) {
    HWND seen = 0;
    // Keeps the handle, since the caller gets only 0 and could not otherwise check that the window
    // really went away.
    hook = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE) return false;
        seen = h;
        *r = -1;
        return true;
    };
    EXPECT_EQ(Top(), 0);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(Of(WM_NCDESTROY, seen).size(), 1u);
}

TEST_F(UserWindow, WindowDestroyedDuringAnyCreationMessageIsNotReturned) {
    // One round for each message sent during creation. The window must end up destroyed exactly
    // once and CreateWindow must return 0, whichever message the destruction happens in.
    for (UINT when : {(UINT)WM_GETMINMAXINFO, (UINT)WM_NCCREATE, (UINT)WM_NCCALCSIZE,
                      (UINT)WM_CREATE, (UINT)WM_SIZE, (UINT)WM_MOVE, (UINT)WM_SHOWWINDOW}) {
        SCOPED_TRACE(Name(when));
        HWND seen = 0;
        hook = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            // The test on seen makes the hook act once per round, so a repeat of the message, or
            // one sent by the destruction itself, does not call DestroyWindow again.
            if (m != when || seen) return false;
            seen = h;
            DestroyWindow(h);
            *r = m == WM_NCCREATE ? TRUE : 0;
            return true;
        };
        EXPECT_EQ(Top(200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE), 0);
        ASSERT_TRUE(seen);
        EXPECT_FALSE(IsWindow(seen));
        EXPECT_EQ(Of(WM_NCDESTROY, seen).size(), 1u);
        // The hook refers to this round's seen, which goes out of scope here; a message arriving
        // later must not reach it.
        hook = nullptr;
        Clear();
    }
}

TEST_F(UserWindow, DestroyOrderIsDestroyTopDownThenNcDestroyBottomUp) {
    HWND top = Top();
    HWND a = Child(top, 1, 0, 0, 10, 10);
    HWND b = Child(a, 2, 0, 0, 5, 5);
    Clear();
    // The procedure may let its object go during WM_DESTROY; the handle stays usable until
    // WM_NCDESTROY.
    bool valid = false;
    // Runs while the topmost window handles WM_DESTROY, and checks that the grandchild still
    // exists and is still linked to its parent.
    hook = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_DESTROY && h == top) valid = IsWindow(b) && GetParent(b) == a;
        return false;
    };
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    // Events of all windows share one list, so the order between windows can be checked, not just
    // the order within each.
    for (const Event& e : events)
        if (e.message == WM_DESTROY || e.message == WM_NCDESTROY)
            order.push_back({e.hwnd, e.message});
    EXPECT_THAT(order,
                ElementsAre(std::pair{top, (UINT)WM_DESTROY}, std::pair{a, (UINT)WM_DESTROY},
                            std::pair{b, (UINT)WM_DESTROY}, std::pair{b, (UINT)WM_NCDESTROY},
                            std::pair{a, (UINT)WM_NCDESTROY}, std::pair{top, (UINT)WM_NCDESTROY}));
    EXPECT_TRUE(valid);
    for (HWND h : {top, a, b})
        EXPECT_FALSE(IsWindow(h));
    Clear();
    // Sending to a destroyed window gives 0 and posting gives FALSE. The empty record afterwards
    // shows that neither message reached a window procedure.
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(b, WM_USER, 0, 0));
    EXPECT_TRUE(events.empty());
}

TEST_F(UserWindow, BadHandlesGiveErrorResults) {
    HWND dead = Top();
    DestroyWindow(dead);
    // Three kinds of bad handle: null, a made-up number, and one that was valid until its window
    // was destroyed.
    for (HWND bad : {(HWND)0, (HWND)0xFFFF, dead}) {
        SCOPED_TRACE(bad);
        // Filled with nonzero values, as is the text buffer below, so that the zeros read
        // afterwards must have been written by the calls.
        RECT r{1, 2, 3, 4};
        GetClientRect(bad, &r);
        EXPECT_EQ(r.right, 0);
        char buf[8] = "x";
        EXPECT_EQ(GetWindowText(bad, buf, sizeof buf), 0);
        EXPECT_EQ(buf[0], 0);
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_EQ(GetWindowLongPtr(bad, 0), 0);
        EXPECT_EQ(SetWindowLongPtr(bad, 0, 5), 0);
        EXPECT_EQ(GetParent(bad), 0);
        EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
        EXPECT_EQ(SetFocus(bad), 0);
        EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0);
        // A null window is legal for GetDC and means the screen, so the null case is swapped for
        // the made-up handle.
        EXPECT_EQ(GetDC(bad == 0 ? (HWND)0xFFFF : bad), 0);
        EXPECT_EQ(BeginPaint(bad, nullptr), 0);
        InvalidateRect(bad, nullptr, TRUE);
        ScrollWindow(bad, 0, 10, nullptr, nullptr);
        EXPECT_EQ(SetScrollPos(bad, SB_VERT, 5, TRUE), 0);
        EXPECT_FALSE(MoveWindow(bad, 0, 0, 10, 10, TRUE));
    }
    // Out-of-range extra-byte offsets read as 0 and write nothing.
    HWND w = Top();
    EXPECT_EQ(SetWindowLongPtr(w, kExtra, 7), 0);
    EXPECT_EQ(GetWindowLongPtr(w, kExtra), 0);
    EXPECT_EQ(GetWindowLong(w, -100), 0);
    // Two ways for creation to fail: a class nobody registered, and a child style without a parent
    // window.
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow(kClass, "", WS_CHILD, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
}

TEST_F(UserWindow, BadArgumentsAreRefusedOrClamped) {
    HWND w = Top(100, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    // The oversized width is cut to at most 8192 and the negative height becomes 0, hence bottom
    // equal to top. The call still succeeds.
    EXPECT_TRUE(MoveWindow(w, INT32_MAX, INT32_MIN, INT32_MAX, -5, TRUE));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_LE(r.right - r.left, 8192); // no surface of absurd size
    EXPECT_EQ(r.bottom, r.top);
    MoveWindow(w, 0, 0, 100, 100, TRUE);
    ScrollWindow(w, INT32_MIN, INT32_MAX, nullptr, nullptr);
    RECT inverted{50, 50, 10, 10};
    ScrollWindow(w, 0, 5, &inverted, &inverted);
    SetScrollRange(w, SB_VERT, 100, 0, TRUE); // reversed range: the position stays inside
    // With the range given as 100 to 0, position 500 is beyond the larger end and settles at 100.
    SetScrollPos(w, SB_VERT, 500, TRUE);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 100);
    // These calls have no result to check; the test is that they return when given a null pointer.
    GetClientRect(w, nullptr);
    GetWindowRect(w, nullptr);
    ScreenToClient(w, nullptr);
    SetWindowText(w, nullptr);
    char buf[4] = "abc";
    // A buffer size of 0 leaves no room even for the terminator, so the old contents must stay
    // untouched.
    EXPECT_EQ(GetWindowText(w, buf, 0), 0);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(BeginPaint(w, nullptr), 0);
    EndPaint(w, nullptr);
    EXPECT_EQ(DispatchMessage(nullptr), 0);
    EXPECT_FALSE(TranslateMessage(nullptr));
    EXPECT_EQ(CallWindowProc(nullptr, w, WM_USER, 0, 0), 0);
    EXPECT_EQ(RegisterClass(nullptr), 0);
    EXPECT_FALSE(GetClassInfo(0, nullptr, nullptr));
    // A WM_TIMER whose lParam is not a timer procedure is not called through.
    MSG m{w, WM_TIMER, 1, (LPARAM)0x1234, 0, {0, 0}};
    EXPECT_EQ(DispatchMessage(&m), 0);
}

TEST_F(UserWindow, ExtraBytesHoldPointerSlotsAndWords) {
    HWND w = Top();
    int x;
    SetWindowLongPtr(w, 0, (LONG_PTR)&x);
    // The second slot begins one pointer size further on. A negative value shows that the sign
    // survives and that the neighbouring slot is not disturbed.
    SetWindowLongPtr(w, sizeof(LONG_PTR), -5);
    EXPECT_EQ(GetWindowLongPtr(w, 0), (LONG_PTR)&x);
    EXPECT_EQ(GetWindowLongPtr(w, sizeof(LONG_PTR)), -5);
    EXPECT_EQ(GetWindowLong(w, 0), (LONG)(LONG_PTR)&x); // the low 32 bits
    // Overwrites the low two bytes of the pointer kept at offset 0, so that slot no longer holds
    // the address of x from here on.
    SetWindowWord(w, 0, 0xBEEF);
    EXPECT_EQ(GetWindowWord(w, 0), 0xBEEF);
    EXPECT_EQ(GetWindowLongPtr(w, GWL_STYLE) & WS_POPUP, (LONG_PTR)WS_POPUP);
    HWND c = Child(w, 77, 0, 0, 5, 5);
    // The id given at creation must read the same by all three routes, and GetDlgItem must lead
    // from the id back to the window.
    EXPECT_EQ(GetWindowWord(c, GWW_ID), 77);
    EXPECT_EQ(GetDlgCtrlID(c), 77);
    EXPECT_EQ(GetDlgItem(w, 77), c);
}

TEST_F(UserWindow, ClassWithFourExtraBytesStillHoldsAPointer) {
    // The framework's classes reserve 4 bytes for the object pointer.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "ZqFourBytes";
    // Registration fails if the name is already taken; finding the existing class is then good
    // enough.
    ASSERT_TRUE(RegisterClass(&wc) || GetClassInfo(0, "ZqFourBytes", &wc));
    HWND w = CreateWindow("ZqFourBytes", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    made.push_back(w);
    int object;
    SetWindowLongPtr(w, 0, (LONG_PTR)&object);
    // On a 64-bit build the pointer needs 8 bytes while the class asked for 4, yet it must come
    // back whole and not cut to its low half.
    EXPECT_EQ(GetWindowLongPtr(w, 0), (LONG_PTR)&object);
    EXPECT_EQ(GetWindowLongPtr(w, 4), 0); // beyond the class's bytes
    // The window has to go first, because a class with a live window cannot be unregistered.
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("ZqFourBytes", 0));
}

TEST_F(UserWindow, ClassesAreFoundPerModuleAndGlobally) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZqScoped";
    wc.hInstance = 0x1234;
    ASSERT_TRUE(RegisterClass(&wc));
    EXPECT_FALSE(RegisterClass(&wc)); // the name is taken in that module
    // A global class (instance 0) serves every module's CreateWindow.
    HWND w = CreateWindow(kClass, "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0x4321, nullptr);
    made.push_back(w);
    EXPECT_TRUE(w);
    char name[32];
    EXPECT_EQ(GetClassName(w, name, sizeof name), (int)strlen(kClass));
    EXPECT_STREQ(name, kClass);
    // Written in lower case on purpose: class names match without regard to case. The instance
    // must be the one the class was registered with.
    HWND s = CreateWindow("zqscoped", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0x1234, nullptr);
    ASSERT_TRUE(s);
    EXPECT_FALSE(UnregisterClass("ZqScoped", 0x1234)); // still in use
    DestroyWindow(s);
    EXPECT_TRUE(UnregisterClass("ZqScoped", 0x1234));
    EXPECT_FALSE(UnregisterClass("ZqScoped", 0x1234));
}

TEST_F(UserWindow, ChildrenEnumerateInCreationOrder) {
    HWND top = Top();
    HWND a = Child(top, 1, 0, 0, 1, 1), b = Child(top, 2, 0, 0, 1, 1),
         c = Child(top, 3, 0, 0, 1, 1);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetParent(b), top);
    EXPECT_TRUE(IsChild(top, c));
    // Siblings are not descendants of each other, even though both belong to the same parent.
    EXPECT_FALSE(IsChild(a, b));
    std::vector<HWND> seen;
    // The lambda captures nothing, so it can serve as a plain callback; the vector travels through
    // the LPARAM instead. Returning TRUE keeps the enumeration going.
    EnumChildWindows(
        top,
        [](HWND h, LPARAM lp) -> BOOL {
            ((std::vector<HWND>*)lp)->push_back(h);
            return TRUE;
        },
        (LPARAM)&seen);
    EXPECT_THAT(seen, ElementsAre(a, b, c));
    // The main window's parent argument is the desktop: it is top-level and has no parent.
    HWND main =
        CreateWindow(kClass, "", WS_OVERLAPPED, 0, 0, 50, 50, GetDesktopWindow(), 0, 0, nullptr);
    made.push_back(main);
    EXPECT_EQ(GetParent(main), 0);
    // The newest top-level window comes first, ahead of the one created at the start of this test.
    EXPECT_EQ(GetTopWindow(0), main);
}

TEST_F(UserWindow, ClientAreaIsWindowLessNonClientParts) {
    int cap = GetSystemMetrics(SM_CYCAPTION), frame = GetSystemMetrics(SM_CXFRAME);
    int border = GetSystemMetrics(SM_CXBORDER), vs = GetSystemMetrics(SM_CXVSCROLL);
    int hs = GetSystemMetrics(SM_CYHSCROLL);
    // The expected values are built from the system metrics, so they hold if those sizes change.
    // Scroll bars take space at the right and bottom only, which is why the origin stays at 0,0 in
    // the last case.
    struct Case {
        DWORD style;
        int left, top, width, height; // expected client area of a 300 x 200 window
    } cases[] = {
        {WS_POPUP, 0, 0, 300, 200},
        {WS_POPUP | WS_BORDER, border, border, 300 - 2 * border, 200 - 2 * border},
        {WS_OVERLAPPED | WS_CAPTION, border, border + cap, 300 - 2 * border,
         200 - 2 * border - cap},
        {WS_OVERLAPPEDWINDOW, frame, frame + cap, 300 - 2 * frame, 200 - 2 * frame - cap},
        {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 300 - vs, 200 - hs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style);
        HWND w = Top(300, 200, c.style);
        RECT rc, wr;
        GetClientRect(w, &rc);
        GetWindowRect(w, &wr);
        EXPECT_EQ(rc.right, c.width);
        EXPECT_EQ(rc.bottom, c.height);
        EXPECT_EQ(wr.right - wr.left, 300);
        // GetClientRect starts at 0,0 and cannot show the inset. Mapping the client origin to the
        // screen and subtracting the window corner does.
        POINT p{0, 0};
        ClientToScreen(w, &p);
        EXPECT_EQ(p.x - wr.left, c.left);
        EXPECT_EQ(p.y - wr.top, c.top);
        ScreenToClient(w, &p);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
    }
}

// The first call shifts x from 0 to 10 at the same size and gives only WM_MOVE; the second widens
// 50 to 60 in place and gives only WM_SIZE.
TEST_F(UserWindow, MoveWindowSendsSizeAndMoveOnlyForChanges) {
    HWND top = Top(200, 100);
    HWND c = Child(top, 1, 0, 0, 50, 50);
    Clear();
    MoveWindow(c, 10, 0, 50, 50, TRUE);
    EXPECT_THAT(Names(Messages(c), {WM_SIZE, WM_MOVE}), ElementsAre("WM_MOVE"));
    Clear();
    MoveWindow(c, 10, 0, 60, 50, TRUE);
    EXPECT_THAT(Names(Messages(c), {WM_SIZE, WM_MOVE}), ElementsAre("WM_SIZE"));
    RECT r;
    GetWindowRect(c, &r);
    // GetWindowRect answers in screen coordinates, so the parent's client origin is subtracted to
    // get back the 10 passed to MoveWindow.
    POINT o{0, 0};
    ClientToScreen(top, &o);
    EXPECT_EQ(r.left - o.x, 10);
    EXPECT_EQ(r.right - r.left, 60);
}

TEST_F(UserWindow, MaximizeFillsTheScreenAndRestoreGoesBack) {
    HWND w = Top(200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT before, r;
    GetWindowRect(w, &before);
    // Drops the WM_SIZE sent during creation, leaving exactly the two from maximizing and
    // restoring for the check at the end.
    Clear();
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN)); // the frame lies off the screen
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, before.left);
    EXPECT_EQ(r.right, before.right);
    std::vector<WPARAM> types;
    for (const Event& e : Of(WM_SIZE, w))
        types.push_back(e.wParam);
    EXPECT_THAT(types, ElementsAre(SIZE_MAXIMIZED, SIZE_RESTORED));
}

TEST_F(UserWindow, WindowTextRoundTripsAndRespectsTheBuffer) {
    HWND w = Top();
    SetWindowText(w, "Hello world");
    EXPECT_EQ(GetWindowTextLength(w), 11);
    char small[6];
    // Six bytes hold five characters and the terminator, so the text is cut to "Hello" and the
    // count returned leaves out the terminator.
    EXPECT_EQ(GetWindowText(w, small, sizeof small), 5);
    EXPECT_STREQ(small, "Hello");
    SetWindowText(w, nullptr);
    EXPECT_EQ(GetWindowTextLength(w), 0);
    // An icon static's title is an integer resource, not a pointer to read.
    SetWindowText(w, MAKEINTRESOURCE(100));
    char id[8];
    GetWindowText(w, id, sizeof id);
    EXPECT_STREQ(id, "#100");
}

TEST_F(UserWindow, HidingOrDestroyingTheFocusMovesItToTheParent) {
    HWND top = Top();
    HWND c = Child(top, 1, 0, 0, 10, 10);
    SetFocus(c);
    ASSERT_EQ(GetFocus(), c);
    // Focus passes to the parent when the child goes. The top-level window has no parent to pass
    // it to, so destroying that leaves no focus at all.
    DestroyWindow(c);
    EXPECT_EQ(GetFocus(), top);
    DestroyWindow(top);
    EXPECT_EQ(GetFocus(), 0);
}

} // namespace
