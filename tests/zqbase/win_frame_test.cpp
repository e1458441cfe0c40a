// Plain and framed windows: the layout pass and when it runs, bars stacked in creation order
// around the client, the close cascade (a child that refuses included), the client's place in
// its parent, and the keys and focus changes the frame hands on to its client.
#include "win_fixture.h"

namespace {

using namespace zqwt;

// A 400x300 client area (a pop-up has no border), counting its layout passes.
class Frame : public Deleting<C_WINFRAME> {
  public:
    // Visible, so its creation already brings a WM_SIZE; the pop-up starts at 0,0 and its client
    // area is the full 400x300 that the expected rectangles are worked out from.
    explicit Frame(C_OBJ* owner, WORD clientClassNumber = kClient)
        : Deleting<C_WINFRAME>(owner, kFrame, clientClassNumber, WS_POPUP | WS_VISIBLE, 0, 0, 400,
                               300) {}
    // Counts first, then runs the real pass. Tests that compare counts set `layouts` back to 0
    // after the pass caused by creation.
    LRESULT OOPResize() override {
        ++layouts;
        return C_WINFRAME::OOPResize();
    }
    // Noted before the base handler runs, so in the log this entry stands ahead of the desk's
    // deletion of the frame.
    LRESULT Destroy() override {
        Note("destroy frame");
        return C_WINFRAME::Destroy();
    }
    int layouts = 0;
};

class WinFrame : public WindowTest {};

TEST_F(WinFrame, BarsTakeTheirStripsAndTheClientGetsTheRest) {
    struct Case {
        const char* name;
        bool stripsBeforeClient; // the strips join the ring before the frame makes its client
        std::vector<std::pair<int, bool>> strips; // thickness, at the top
        // One "left,top,right,bottom" per strip, in the frame's client coordinates and at the same
        // index as in `strips`.
        std::vector<std::string> stripRects;
        std::string client;
    };
    // Each strip shrinks the area left for those after it. With 28 at the top and 20 at the bottom
    // of 300, the bottom bar starts at 300 - 20 = 280 and the client gets 28 to 280; two top bars
    // of 28 and 24 leave the client 52 to 300.
    const Case cases[] = {
        {"no bars", false, {}, {}, "0,0,400,300"},
        {"speed and status",
         false,
         {{28, true}, {20, false}},
         {"0,0,400,28", "0,280,400,300"},
         "0,28,400,280"},
        {"client after the bars in the ring",
         true,
         {{28, true}, {20, false}},
         {"0,0,400,28", "0,280,400,300"},
         "0,28,400,280"},
        {"two top bars stack",
         false,
         {{28, true}, {24, true}},
         {"0,0,400,28", "0,28,400,52"},
         "0,52,400,300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame* frame = new Frame(desk);
        std::vector<Strip*> strips;
        auto makeStrips = [&] {
            for (size_t i = 0; i < c.strips.size(); ++i)
                strips.push_back(new Strip(frame, ("s" + std::to_string(i)).c_str(),
                                           c.strips[i].first, c.strips[i].second));
        };
        // Only the place in the ring differs here. The third case expects the same rectangles as
        // the second, so the client must get what remains even when it is not laid out in ring
        // order.
        if (c.stripsBeforeClient) makeStrips();
        frame->Go();
        if (!c.stripsBeforeClient) makeStrips();
        // The strips are child windows, so they are created only after the frame has its own
        // window.
        for (Strip* s : strips)
            s->Go();
        // Sent rather than posted: the layout pass is over when the call returns, and the
        // rectangles can be read without draining the queue.
        SendMessage(frame->hWnd, WM_USER, 0, 0);
        for (size_t i = 0; i < strips.size(); ++i)
            EXPECT_EQ(Text(InParent(strips[i]->hWnd)), c.stripRects[i]) << "strip " << i;
        ASSERT_NE(frame->hWndClient, 0);
        EXPECT_EQ(Text(InParent(frame->hWndClient)), c.client);
        // Draining also takes out the quit and any layout request still queued, so the next case
        // starts with an empty queue.
        DestroyWindow(frame->hWnd);
        DrainSawQuit();
    }
}

TEST_F(WinFrame, OneLayoutPassPerRestoreOrMaximizeNoneOtherwise) {
    Frame* frame = new Frame(desk);
    frame->Go();
    DrainSawQuit();
    EXPECT_EQ(frame->layouts, 1); // the WM_SIZE of its creation
    struct Case {
        WPARAM type;
        int layouts;
    };
    for (Case c : {Case{SIZE_RESTORED, 1}, Case{SIZE_MINIMIZED, 0}, Case{SIZE_MAXIMIZED, 1},
                   Case{SIZE_MAXSHOW, 0}, Case{SIZE_MAXHIDE, 0}}) {
        frame->layouts = 0;
        // The size sent equals the real one, so only the type in wParam can decide whether a pass
        // follows.
        SendMessage(frame->hWnd, WM_SIZE, c.type, MAKELPARAM(400, 300));
        EXPECT_EQ(frame->layouts, 0) << "the pass waits for the queue, type " << c.type;
        DrainSawQuit();
        EXPECT_EQ(frame->layouts, c.layouts) << "type " << c.type;
    }
    // Requests are not merged: three size changes, three passes.
    frame->layouts = 0;
    for (int i = 0; i < 3; ++i)
        SendMessage(frame->hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    DrainSawQuit();
    EXPECT_EQ(frame->layouts, 3);
}

TEST_F(WinFrame, ClientIsIdentifiedAndTitled) {
    Frame* frame = new Frame(desk);
    frame->Go();
    ASSERT_NE(frame->client, nullptr);
    EXPECT_EQ(frame->hWndClient, frame->client->hWnd);
    // The frame finds its client by this number: FindID(3) has to give the client's handle.
    EXPECT_EQ(frame->client->id, 3);
    EXPECT_EQ(frame->FindID(3), frame->hWndClient);
    EXPECT_EQ(GetParent(frame->hWndClient), frame->hWnd);
    char text[64];
    GetWindowText(frame->hWndClient, text, sizeof text);
    EXPECT_STREQ(text, "C_WIN");
    GetWindowText(frame->hWnd, text, sizeof text);
    EXPECT_STREQ(text, "C_WINFRAME");
    // Masked, so other style bits may vary. WS_CLIPSIBLINGS keeps the client from drawing over the
    // bars, which are its siblings.
    EXPECT_EQ(GetWindowLong(frame->hWndClient, GWL_STYLE) & (WS_CHILD | WS_CLIPSIBLINGS),
              WS_CHILD | WS_CLIPSIBLINGS);
}

TEST_F(WinFrame, ClosingClosesEveryChildInRingOrderThenTheFrame) {
    Frame* frame = new Frame(desk);
    frame->Go();
    (new Strip(frame, "top", 28, true))->Go();
    (new Strip(frame, "bottom", 20, false))->Go();
    // Runs the pending layout before the log is cleared; otherwise the strips' "position" notes
    // would mix with the closing sequence.
    DrainSawQuit();
    // Kept in a local because the close deletes the frame object, after which frame->hWnd may not
    // be read.
    HWND h = frame->hWnd;
    Log().clear();
    EXPECT_EQ(SendMessage(h, WM_CLOSE, 0, 0), 0);
    // The client comes first because Go() made it before the strips joined. It is a plain C_WIN
    // that logs nothing itself, so only its deletion shows, while each strip shows close, destroy
    // and then deletion by its owner.
    const std::vector<std::string> expected = {
        "C_WINFRAME deletes C_WIN",  "close top",     "destroy top",
        "C_WINFRAME deletes top",    "close bottom",  "destroy bottom",
        "C_WINFRAME deletes bottom", "destroy frame", "desk deletes C_WINFRAME"};
    EXPECT_EQ(Log(), expected);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_TRUE(DrainSawQuit());
}

TEST_F(WinFrame, ClosingTheClientAloneDoesNotEndTheApplication) {
    Frame* frame = new Frame(desk);
    frame->Go();
    DrainSawQuit();
    // Saved first, since closing deletes the client object and the handle is still needed for the
    // IsWindow check.
    HWND client = frame->hWndClient;
    SendMessage(client, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(client));
    EXPECT_EQ(frame->children, nullptr);
    EXPECT_TRUE(IsWindow(frame->hWnd));
    EXPECT_FALSE(DrainSawQuit());
}

// Answers WM_CLOSE and stays: the cascade must end anyway.
class Stubborn : public C_WIN {
  public:
    Stubborn(C_OBJ* owner, const char* name, bool makeWindow)
        : C_WIN(owner, kStrip, name, WS_CHILD, 0, 0, 10, 10), makeWindow_(makeWindow) {}
    // Shows that the object itself was freed, apart from the owner's "deletes" note.
    ~Stubborn() override { Note(std::string("~") + title); }
    // Without a window it still stays in the frame's ring, so the cascade has to deal with a child
    // that has nothing to destroy.
    LONG Go() override { return makeWindow_ ? C_WIN::Go() : 0; }
    // C_WIN::Close is not called, so the child does nothing towards its own removal and the frame
    // must delete it.
    LRESULT Close() override {
        Note(std::string("refuse ") + title);
        return 0;
    }
    LRESULT Destroy() override { return 0; }

  private:
    bool makeWindow_;
};

TEST_F(WinFrame, CascadeEndsWithChildrenThatRefuseOrHaveNoWindow) {
    Frame* frame = new Frame(desk);
    frame->Go();
    (new Stubborn(frame, "windowed", true))->Go();
    (new Stubborn(frame, "windowless", false))->Go();
    DrainSawQuit();
    HWND h = frame->hWnd;
    Log().clear();
    SendMessage(h, WM_CLOSE, 0, 0);
    // Exactly once each: a second "refuse" would mean the cascade asked again, a second "~" a
    // double deletion.
    for (const char* s : {"refuse windowed", "~windowed", "refuse windowless", "~windowless",
                          "C_WINFRAME deletes windowed", "C_WINFRAME deletes windowless"})
        EXPECT_EQ(Count(s), 1) << s;
    // IndexOf gives -1 for a missing entry, so this also fails when "destroy frame" was never
    // logged.
    EXPECT_LT(IndexOf("~windowless"), IndexOf("destroy frame"));
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(desk->children, nullptr);
    EXPECT_TRUE(DrainSawQuit());
}

TEST_F(WinFrame, KeysArePostedAndFocusChangesSentToTheClient) {
    Frame* frame = new Frame(desk);
    frame->Go();
    DrainSawQuit();
    // Hooked in after the drain, so messages from creation are not recorded.
    Record(frame->hWndClient, "client",
           {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SETFOCUS, WM_KILLFOCUS});
    Log().clear();
    // Repeat count 1 and scan code 0x1E; the key-up value below also sets bits 30 and 31, as for a
    // released key.
    const LPARAM keyData = 0x001E0001;
    EXPECT_EQ(SendMessage(frame->hWnd, WM_KEYDOWN, 'A', keyData), 0);
    EXPECT_EQ(SendMessage(frame->hWnd, WM_KEYUP, 'A', LPARAM(0xC01E0001)), 0);
    EXPECT_TRUE(Log().empty()) << "keys are posted, not sent";
    // 77 and 78 are just distinct values that show wParam being passed on unchanged.
    SendMessage(frame->hWnd, WM_SETFOCUS, 77, 0);
    SendMessage(frame->hWnd, WM_KILLFOCUS, 78, 0);
    SendMessage(frame->hWnd, WM_CHAR, 'a', keyData);       // not forwarded
    SendMessage(frame->hWnd, WM_SYSKEYDOWN, 'A', keyData); // not forwarded
    const std::vector<std::string> sent = {"client 0x0007 77 0", "client 0x0008 78 0"};
    EXPECT_EQ(Log(), sent);
    Log().clear();
    // The posted key messages arrive unchanged (the loop then makes a WM_CHAR of the first).
    MSG m;
    std::vector<std::string> queued;
    // There is no TranslateMessage here, unlike in DrainSawQuit, so the expected queue holds the
    // two key messages and no WM_CHAR. A forwarded WM_CHAR or WM_SYSKEYDOWN that had been posted
    // would show up as an extra entry.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.hwnd == frame->hWndClient)
            queued.push_back(std::to_string(m.message) + " " + std::to_string(m.wParam) + " " +
                             std::to_string(long(m.lParam)));
        DispatchMessage(&m);
    }
    const std::vector<std::string> expectedQueue = {
        std::to_string(WM_KEYDOWN) + " 65 " + std::to_string(keyData),
        std::to_string(WM_KEYUP) + " 65 " + std::to_string(long(LPARAM(0xC01E0001)))};
    EXPECT_EQ(queued, expectedQueue);
}

} // namespace
