// The message queue: posting and getting, peeking, quit, scripted actions, SendMessage
// re-entrance, TranslateMessage and the lParam layout of injected input.
#include "user_recorder.h"

#include <gmock/gmock.h>

using namespace zqtest;
using ::testing::ElementsAre;

namespace {

// Puts messages into the queue by posting, by a quit request or by simulated input, and takes them
// out with GetMessage, PeekMessage or the harness's idle loop. What a window procedure received is
// read from the recorder's events, and what the queue delivered from the MSG a test fetched
// itself. Tests that count messages run the queue until idle after creating their windows, so that
// creation and first paints do not mix with what they check. Two tests call DefWindowProc directly
// to see what it passes on.
class UserQueue : public RecorderTest {};

TEST_F(UserQueue, PostedMessagesComeInOrderWithTimeAndDispatch) {
    HWND w = Top();
    zqh::RunUntilIdle();
    // The clock moves before the posts, so the time checks below can tell the moment of posting
    // from the moment the window was made.
    zqh::AdvanceTime(5);
    PostMessage(w, WM_USER + 1, 1, 10);
    PostMessage(w, WM_USER + 2, 2, 20);
    MSG m;
    // PM_NOREMOVE leaves the message in place, which is why GetMessage then returns the same one.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    EXPECT_EQ(m.time, zqh::Now());
    EXPECT_EQ(GetMessageTime(), zqh::Now());
    // Fetching a message does not call the window procedure; the record is emptied here to show
    // that DispatchMessage does.
    Clear();
    DispatchMessage(&m);
    ASSERT_EQ(Of(WM_USER + 1, w).size(), 1u);
    EXPECT_EQ(Of(WM_USER + 1, w)[0].lParam, 10);
    // A message range filters; the other message waits.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2);
    // The range covers both messages, so finding nothing proves that each was removed once.
    EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER + 5, PM_REMOVE));
}

TEST_F(UserQueue, MessagesForAWindowThatDiedAreDropped) {
    HWND a = Top(), b = Top();
    zqh::RunUntilIdle();
    PostMessage(a, WM_USER, 0, 0);
    PostMessage(b, WM_USER, 0, 0);
    DestroyWindow(a);
    // Emptied after the destruction, so the messages DestroyWindow itself sent to a are not
    // counted.
    Clear();
    EXPECT_EQ(zqh::RunUntilIdle(), 1);
    // A handle of 0 covers every window, so this also shows that a received nothing.
    EXPECT_THAT(Messages(0), ElementsAre((UINT)WM_USER));
    EXPECT_EQ(events[0].hwnd, b);
}

TEST_F(UserQueue, QuitEndsGetMessageAfterThePostedMessages) {
    HWND w = Top();
    zqh::RunUntilIdle();
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m;
    EXPECT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_USER);
    // GetMessage returns FALSE for WM_QUIT, and the exit code given to PostQuitMessage arrives in
    // wParam.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, 3);
}

TEST_F(UserQueue, EmptyQueueRunsTheScriptThenAnswersQuit) {
    HWND w = Top();
    zqh::RunUntilIdle();
    std::vector<int> ran;
    // An action runs only when GetMessage finds the queue empty. It then looks again, so one call
    // may run several actions until one of them posts something.
    zqh::Script([&] {
        ran.push_back(1);
        PostMessage(w, WM_USER, 7, 0);
    });
    zqh::Script([&] { ran.push_back(2); }); // posts nothing: the loop looks again
    zqh::Script([&] {
        ran.push_back(3);
        PostMessage(w, WM_USER, 8, 0);
    });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.wParam, 7);
    // The first action posted a message, which ended the search, so the second has not run yet.
    EXPECT_THAT(ran, ElementsAre(1));
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.wParam, 8);
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
    // With the script used up, nothing could ever arrive, so GetMessage answers WM_QUIT where it
    // would otherwise wait.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    // PeekMessage never runs the script.
    zqh::Script([&] { ran.push_back(4); });
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(ran.size(), 3u);
    // The fourth action still waits and refers to locals of this test, so it must be dropped
    // before they go.
    zqh::ClearScript();
}

TEST_F(UserQueue, SendMessageIsADirectReentrantCall) {
    HWND w = Top();
    int depth = 0, maxDepth = 0;
    hook = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
        // TearDown destroys the window while this hook is still set, when depth and maxDepth no
        // longer exist. Returning early for other messages keeps them untouched.
        if (m != WM_USER) return false;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        *r = wp == 0 ? 100 : SendMessage(h, WM_USER, wp - 1, 0) + 1;
        --depth;
        return true;
    };
    // The calls nest with wParam 3, 2, 1 and 0. The innermost gives 100 and each of the other
    // three adds 1, hence 103 at a depth of 4.
    EXPECT_EQ(SendMessage(w, WM_USER, 3, 0), 103);
    EXPECT_EQ(maxDepth, 4);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, w, WM_USER, WM_USER, PM_NOREMOVE)); // nothing was queued
}

TEST_F(UserQueue, TranslateMessageMakesCharactersFromKeys) {
    HWND w = Top();
    // Keys go to the window with the focus; without it w would get none of them.
    SetFocus(w);
    zqh::RunUntilIdle();
    // Ctrl with a letter gives its control code, 'A' (65) less 64 being 1, while Ctrl with the
    // comma gives no character.
    struct Case {
        WORD vk;
        bool shift, ctrl;
        int ch; // -1: no WM_CHAR
    } cases[] = {{'A', false, false, 'a'},
                 {'A', true, false, 'A'},
                 {'A', false, true, 1},
                 {'1', true, false, '!'},
                 {VK_RETURN, false, false, '\r'},
                 {VK_SPACE, false, false, ' '},
                 {VK_DOWN, false, false, -1},
                 {VK_F1, false, false, -1},
                 // Punctuation and the keypad, on the US layout.
                 {VK_OEM_PERIOD, false, false, '.'},
                 {VK_OEM_2, true, false, '?'},
                 {VK_OEM_5, false, false, '\\'},
                 {VK_OEM_MINUS, true, false, '_'},
                 {VK_OEM_7, true, false, '"'},
                 {VK_OEM_COMMA, false, true, -1},
                 {VK_NUMPAD7, false, false, '7'},
                 {VK_DECIMAL, false, false, '.'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "vk " << c.vk << " shift " << c.shift << " ctrl " << c.ctrl);
        Clear();
        zqh::KeyDown(c.vk, c.shift, c.ctrl);
        zqh::KeyUp(c.vk);
        zqh::RunUntilIdle();
        auto chars = Of(WM_CHAR, w);
        if (c.ch < 0) {
            EXPECT_TRUE(chars.empty());
        } else {
            ASSERT_EQ(chars.size(), 1u);
            EXPECT_EQ(chars[0].wParam, c.ch);
        }
        // The character comes right after its key, before anything queued after it.
        if (c.ch >= 0) {
            size_t i = 0;
            // The key code is compared as well as the message, because Shift and Ctrl are keys
            // that can have a WM_KEYDOWN of their own.
            while (i < events.size() &&
                   !(events[i].message == WM_KEYDOWN && events[i].wParam == c.vk))
                ++i;
            ASSERT_LT(i + 1, events.size());
            EXPECT_EQ(events[i + 1].message, (UINT)WM_CHAR);
        }
    }
}

// The wheel goes to the window under the mouse; a child that leaves it to DefWindowProc
// passes it on to its parent, with the distance and the point unchanged.
TEST_F(UserQueue, WheelThatAChildLeavesGoesToItsParent) {
    HWND top = Top(300, 200);
    HWND child = Child(top, 1, 10, 10, 100, 50);
    zqh::RunUntilIdle();
    Clear();
    // Calling DefWindowProc directly bypasses the child's recording procedure, so the entry found
    // for top can only be the one passed on.
    LRESULT r =
        DefWindowProc(child, WM_MOUSEWHEEL, (WPARAM)(SHORT)-WHEEL_DELTA, MAKELPARAM(20, 30));
    EXPECT_EQ(r, 0);
    auto wheel = Of(WM_MOUSEWHEEL, top);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(wheel[0].lParam, MAKELPARAM(20, 30));
    // A top-level window has nobody to pass it to.
    Clear();
    EXPECT_EQ(DefWindowProc(top, WM_MOUSEWHEEL, WHEEL_DELTA, 0), 0);
    EXPECT_TRUE(events.empty());
}

// Alt+F4 in a control closes the top-level window around it, once the control's message is
// over.
TEST_F(UserQueue, AltF4InAChildClosesItsTopLevelWindow) {
    HWND top = Top(300, 200);
    HWND child = Child(top, 1, 10, 10, 100, 50);
    zqh::RunUntilIdle();
    // Bit 29 of lParam is the context code, set while Alt is held down.
    DefWindowProc(child, WM_SYSKEYDOWN, VK_F4, 1 << 29);
    // The window must outlive the call, since the control's procedure may still be running in it;
    // the closing happens when the queue is run.
    EXPECT_TRUE(IsWindow(top));
    zqh::RunUntilIdle();
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(UserQueue, KeyAndMouseParametersHaveTheApiLayout) {
    HWND w = Top(200, 100);
    SetFocus(w);
    zqh::RunUntilIdle();
    Clear();
    std::vector<bool> shiftSeen; // GetKeyState(VK_SHIFT) while each VK_DOWN is handled
    hook = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        // GetKeyState is negative while a key is down. It follows the message being handled: all
        // keys are injected before the queue runs, yet the first press sees Shift down and the
        // repeat does not.
        if (m == WM_KEYDOWN && wp == VK_DOWN) shiftSeen.push_back(GetKeyState(VK_SHIFT) < 0);
        return false;
    };
    zqh::KeyDown(VK_DOWN, true);
    zqh::KeyDown(VK_DOWN); // auto-repeat: the key was already down
    zqh::KeyUp(VK_DOWN);
    zqh::RunUntilIdle();
    std::vector<Event> keys;
    for (const Event& e : events)
        if ((e.message == WM_KEYDOWN || e.message == WM_KEYUP) && e.wParam == VK_DOWN)
            keys.push_back(e);
    ASSERT_EQ(keys.size(), 3u);
    DWORD first = (DWORD)keys[0].lParam, repeat = (DWORD)keys[1].lParam, up = (DWORD)keys[2].lParam;
    EXPECT_EQ(first & 0xFFFF, 1u);          // repeat count
    // The down arrow shares this scan code with 2 on the keypad, and the extended bit tells them
    // apart.
    EXPECT_EQ((first >> 16) & 0xFF, 0x50u); // scan code
    EXPECT_TRUE(first & (1u << 24));        // extended key
    EXPECT_FALSE(first & (1u << 30));
    EXPECT_TRUE(repeat & (1u << 30)); // previous state: down
    EXPECT_TRUE(up & (1u << 31));     // transition: release
    EXPECT_THAT(shiftSeen, ElementsAre(true, false));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    Clear();
    zqh::MouseDown(w, 30, -0 + 40);
    zqh::MouseMove(w, 31, 41);
    zqh::MouseUp(w, 32, 42);
    zqh::RunUntilIdle();
    auto down = Of(WM_LBUTTONDOWN, w), move = Of(WM_MOUSEMOVE, w), upm = Of(WM_LBUTTONUP, w);
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(move.size(), 1u);
    ASSERT_EQ(upm.size(), 1u);
    EXPECT_EQ(LOWORD(down[0].lParam), 30);
    EXPECT_EQ(HIWORD(down[0].lParam), 40);
    EXPECT_EQ(down[0].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(move[0].wParam & MK_LBUTTON, MK_LBUTTON);
    // The button flags give the state after the event, so the release no longer includes the left
    // button.
    EXPECT_EQ(upm[0].wParam & MK_LBUTTON, 0);
    EXPECT_EQ(HIWORD(upm[0].lParam), 42);
    // With the capture, a point left of the window arrives as a negative 16-bit coordinate.
    SetCapture(w);
    Clear();
    zqh::MouseMove(w, -5, 3);
    zqh::RunUntilIdle();
    ReleaseCapture();
    ASSERT_EQ(Of(WM_MOUSEMOVE, w).size(), 1u);
    // LOWORD is unsigned and gives 65531 for -5; the cast to SHORT brings the sign back.
    EXPECT_EQ((SHORT)LOWORD(Of(WM_MOUSEMOVE, w)[0].lParam), -5);
}

TEST_F(UserQueue, TypedTextArrivesAsCharacters) {
    HWND w = Top();
    SetFocus(w);
    zqh::RunUntilIdle();
    Clear();
    // The text mixes a plain letter, punctuation and a capital, which needs Shift.
    zqh::TypeText("a;Z");
    zqh::RunUntilIdle();
    std::string got;
    for (const Event& e : Of(WM_CHAR, w))
        got += (char)e.wParam;
    EXPECT_EQ(got, "a;Z");
}

} // namespace
