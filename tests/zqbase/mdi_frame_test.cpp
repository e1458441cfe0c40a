// The MDI frame and its documents: where the layout puts the bars and the MDI client, when a
// layout runs and what DefFrameProc and DefMDIChildProc still see, the window menu, the
// close cascade with its WM_MDIDESTROY requests, a framed document's client and commands.
#include "win_fixture.h"

namespace {

using namespace zqwt;

class Mdi : public Deleting<C_MDI> {
  public:
    explicit Mdi(C_OBJ* owner, WORD classNumber = kMdiFrame)
        : Deleting<C_MDI>(owner, classNumber, "mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                          kWindowMenuPos, 0, 0, 640, 480) {}
    LRESULT OOPResize() override {
        // Counts the layouts but still runs the real one, so the positions stay testable.
        ++layouts;
        return C_MDI::OOPResize();
    }
    LRESULT Destroy() override {
        // The ring is looked at before the base class runs, so the line tells whether children
        // were left at the moment the frame's window went. The closing test searches for the
        // "empty" form.
        Note(std::string("destroy mdi, ring ") + (children ? "full" : "empty"));
        return C_MDI::Destroy();
    }
    int layouts = 0;
};

class Doc : public Deleting<C_CHMDI> {
  public:
    Doc(C_OBJ* owner, const char* name, bool refuse = false)
        : Deleting<C_CHMDI>(owner, kDoc, name, 0), refuse_(refuse) {}
    ~Doc() override { Note(std::string("~") + title); }
    LRESULT Close() override {
        // Logged first, because the base Close may delete this object and its title with it.
        Note(std::string("close ") + title);
        // 0 means the message was handled without closing, so the default procedure does not
        // destroy the window either.
        return refuse_ ? 0 : C_CHMDI::Close();
    }
    LRESULT MDIActivate(SHORT active, UINT activated, UINT deactivated) override {
        // Off by default, to keep activation lines out of the logs that other tests compare. A
        // line reads as the title, on or off, then whether the activated and the deactivated
        // window is this one: "one off other me" means that one loses the activation to another
        // window.
        if (logActivation)
            Note(std::string(title) + (active ? " on " : " off ") +
                 (activated == hWnd ? "me" : "other") + (deactivated == hWnd ? " me" : " other"));
        return C_CHMDI::MDIActivate(active, activated, deactivated);
    }
    bool logActivation = false;

  private:
    bool refuse_;
};

class FramedDoc : public Deleting<C_CHFRAME> {
  public:
    explicit FramedDoc(C_OBJ* owner) : Deleting<C_CHFRAME>(owner, kDoc, kClient, 0) {}
    LRESULT OOPResize() override {
        ++layouts;
        return C_CHFRAME::OOPResize();
    }
    int layouts = 0;
};

class MdiFrame : public WindowTest {
  protected:
    Mdi* Open(WORD classNumber = kMdiFrame) {
        // The desk owns the frame and deletes it when its window goes. Nothing here does so, and
        // after that the pointer is stale until the next Open.
        frame = new Mdi(desk, classNumber);
        frame->Go();
        return frame;
    }
    // The answer packs two values: the active document's handle in the low word and the maximized
    // flag in the high word, which ActiveIsMaximized reads.
    HWND Active() { return (HWND)LOWORD(SendMessage(frame->hWndClient, WM_MDIGETACTIVE, 0, 0)); }
    bool ActiveIsMaximized() {
        return HIWORD(SendMessage(frame->hWndClient, WM_MDIGETACTIVE, 0, 0)) != 0;
    }
    RECT ClientArea() {
        RECT r;
        GetClientRect(frame->hWnd, &r);
        return r;
    }
    Mdi* frame = nullptr;
};

TEST_F(MdiFrame, LayoutPutsTheMdiClientBetweenTheBars) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> strips;
        int top, bottomGap;
    };
    // Bars on the same side add up: 28 + 24 puts the client's top at 52. A bar at the bottom, 20
    // thick, leaves the top alone and raises the lower edge by 20.
    for (const Case& c :
         {Case{"no bars", {}, 0, 0}, Case{"speed and status", {{28, true}, {20, false}}, 28, 20},
          Case{"two speed bars", {{28, true}, {24, true}}, 52, 0}}) {
        SCOPED_TRACE(c.name);
        Open();
        (new Doc(frame, "doc"))->Go(); // a document in the ring leaves the rectangle alone
        int n = 0;
        for (auto [thickness, atTop] : c.strips)
            (new Strip(frame, ("s" + std::to_string(n++)).c_str(), thickness, atTop))->Go();
        DrainSawQuit();
        // WM_USER asks the frame for a layout. It is sent, not posted, so the rectangles are final
        // when the call returns.
        SendMessage(frame->hWnd, WM_USER, 0, 0);
        RECT area = ClientArea();
        RECT expected{0, c.top, area.right, area.bottom - c.bottomGap};
        EXPECT_EQ(Text(InParent(frame->hWndClient)), Text(expected));
        // True only for the case with two bars at the top; with one bar on each side there is no
        // stacking to check.
        if (c.strips.size() == 2 && c.strips[1].second) {
            C_OBJ* second = frame->children->prev; // the last strip created
            EXPECT_EQ(InParent(second->hWnd).top, 28) << "directly below the first";
        }
        // The bars and the document go with the frame. Draining afterwards also takes the quit
        // message out of the queue, so the next case starts clean.
        DestroyWindow(frame->hWnd);
        DrainSawQuit();
    }
}

TEST_F(MdiFrame, LayoutRecomputesEveryChildFrame) {
    Open();
    Strip* bar = new Strip(frame, "bar", 28, true);
    bar->Go();
    Doc* doc = new Doc(frame, "doc");
    doc->Go();
    DrainSawQuit();
    // Recording starts after the queue has been drained, so the messages of creation are not
    // counted, only those of the one layout below.
    Record(bar->hWnd, "bar", {WM_NCCALCSIZE});
    Record(doc->hWnd, "doc", {WM_NCCALCSIZE});
    Log().clear();
    SendMessage(frame->hWnd, WM_USER, 0, 0);
    int barCalcs = 0, docCalcs = 0;
    for (const std::string& s : Log()) {
        // 0x0083 is WM_NCCALCSIZE. rfind with position 0 tests for a prefix, and the resulting
        // bool adds 1 or 0.
        barCalcs += s.rfind("bar 0x0083", 0) == 0;
        docCalcs += s.rfind("doc 0x0083", 0) == 0;
    }
    EXPECT_EQ(barCalcs, 1);
    EXPECT_EQ(docCalcs, 1);
}

TEST_F(MdiFrame, SizeTypesAndWhatDefFrameProcSees) {
    Open();
    (new Strip(frame, "speed", 28, true))->Go();
    DrainSawQuit();
    RECT area = ClientArea();
    struct Case {
        WPARAM type;
        int layouts;
        bool stretchedByDefault; // DefFrameProc saw the WM_SIZE and filled the area
    };
    for (Case c : {Case{SIZE_RESTORED, 1, false}, Case{SIZE_MINIMIZED, 0, true},
                   Case{SIZE_MAXIMIZED, 1, false}}) {
        SendMessage(frame->hWnd, WM_USER, 0, 0); // start from a laid-out frame
        // The layout requested on the line before was counted too, so the counter is reset after
        // it.
        frame->layouts = 0;
        SendMessage(frame->hWnd, WM_SIZE, c.type, MAKELPARAM(area.right, area.bottom));
        // DefFrameProc answers WM_SIZE by stretching the MDI client over the whole client area,
        // which puts its top at 0. A top of 28 shows that the frame kept the message to itself and
        // the bar's space was respected.
        EXPECT_EQ(InParent(frame->hWndClient).top, c.stretchedByDefault ? 0 : 28)
            << "type " << c.type;
        DrainSawQuit();
        // Read after the drain, so that a layout requested through the queue is counted as well.
        EXPECT_EQ(frame->layouts, c.layouts) << "type " << c.type;
    }
}

TEST_F(MdiFrame, FramedDocumentLaysOutAndPassesEverySizeOn) {
    Open();
    FramedDoc* doc = new FramedDoc(frame);
    doc->Go();
    Strip* bar = new Strip(doc, "docbar", 20, true);
    bar->Go();
    DrainSawQuit();
    char text[32];
    GetWindowText(doc->hWnd, text, sizeof text);
    EXPECT_STREQ(text, "C_CHFRAME");
    ASSERT_NE(doc->client, nullptr);
    EXPECT_EQ(doc->hWndClient, doc->client->hWnd);
    SendMessage(doc->hWnd, WM_USER, 0, 0);
    RECT area;
    GetClientRect(doc->hWnd, &area);
    // The document lays out its own client below its own bar, 20 thick, just as the frame does
    // with its bars.
    EXPECT_EQ(Text(InParent(doc->hWndClient)), Text(RECT{0, 20, area.right, area.bottom}));

    struct Case {
        WPARAM type;
        int layouts;
    };
    for (Case c : {Case{SIZE_RESTORED, 1}, Case{SIZE_MINIMIZED, 0}, Case{SIZE_MAXIMIZED, 1},
                   Case{SIZE_MAXSHOW, 0}}) {
        doc->layouts = 0;
        // Called directly to see the raw answer. It is MSG_NOT_HANDLED for each type, so
        // DefMDIChildProc still gets the message, even for the types that also cause a layout; the
        // MDI frame withholds those from its default procedure.
        EXPECT_EQ(doc->SizeWindow(c.type, 100, 100), MSG_NOT_HANDLED) << "type " << c.type;
        DrainSawQuit();
        EXPECT_EQ(doc->layouts, c.layouts) << "type " << c.type;
    }
    // DefMDIChildProc keeps the MDI client's maximized state from the documents' WM_SIZE.
    ASSERT_EQ(Active(), doc->hWnd);
    // Only the message is sent and the window is not really maximized, so the flag can have
    // changed only through DefMDIChildProc seeing it.
    SendMessage(doc->hWnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(100, 100));
    EXPECT_TRUE(ActiveIsMaximized());
    SendMessage(doc->hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 100));
    EXPECT_FALSE(ActiveIsMaximized());
}

TEST_F(MdiFrame, CommandToAFramedDocumentIsPostedToItsClientUnchanged) {
    Open();
    FramedDoc* doc = new FramedDoc(frame);
    doc->Go();
    DrainSawQuit();
    Record(doc->hWndClient, "client", {WM_COMMAND});
    Log().clear();
    // The two halves differ, so a swapped or truncated parameter would show. The value is
    // 0x00051234, which is 332340 in the expected log line.
    const LPARAM lp = MAKELPARAM(0x1234, 0x0005);
    EXPECT_EQ(SendMessage(doc->hWnd, WM_COMMAND, 4321, lp), 0);
    EXPECT_TRUE(Log().empty()) << "posted, not sent";
    DrainSawQuit();
    // The comparison is with the whole log, so a second delivery would fail as well.
    EXPECT_EQ(Log(), std::vector<std::string>{"client 0x0111 4321 " + std::to_string(long(lp))});
}

TEST_F(MdiFrame, WindowMenuListsDocumentsFromIdentifierOne) {
    Open();
    HMENU windowMenu = GetSubMenu(GetMenu(frame->hWnd), kWindowMenuPos);
    ASSERT_NE(windowMenu, 0);
    Doc* one = new Doc(frame, "one");
    one->Go();
    Doc* two = new Doc(frame, "two");
    two->Go();
    // The document's child identifier doubles as its menu command, which is why choosing entry 1
    // below can find the window "one".
    EXPECT_EQ(GetDlgCtrlID(one->hWnd), 1);
    EXPECT_EQ(GetDlgCtrlID(two->hWnd), 2);
    // The two entries of the menu resource keep positions 0 and 1, so the documents start at
    // position 2.
    ASSERT_EQ(GetMenuItemCount(windowMenu), 4); // "&Cascade", separator, two documents
    char text[32];
    GetMenuString(windowMenu, 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&1 one");
    EXPECT_EQ(GetMenuItemID(windowMenu, 2), 1u);
    EXPECT_EQ(GetMenuItemID(windowMenu, 3), 2u);
    // Choosing the first entry reaches DefFrameProc, which activates that document.
    ASSERT_EQ(Active(), two->hWnd);
    SendMessage(frame->hWnd, WM_COMMAND, 1, 0);
    EXPECT_EQ(Active(), one->hWnd);
    // The File pop-up is left alone.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(frame->hWnd), 0)), 1);
}

TEST_F(MdiFrame, FrameWithoutMenuRunsWithoutWindowList) {
    Open(kMdiBare);
    // The MDI client must be created even though there is no Window pop-up to hand to it.
    ASSERT_NE(frame->hWndClient, 0);
    Doc* doc = new Doc(frame, "doc");
    doc->Go();
    EXPECT_TRUE(IsWindow(doc->hWnd));
    EXPECT_EQ(Active(), doc->hWnd);
}

TEST_F(MdiFrame, ActivationArgumentsReachMdiActivate) {
    Open();
    Doc* one = new Doc(frame, "one");
    one->Go();
    // Switched on only after Go, so the activation at its own creation is not logged. For "two" it
    // is set before Go, because that activation is the one under test.
    one->logActivation = true;
    Doc* two = new Doc(frame, "two");
    two->logActivation = true;
    Log().clear();
    two->Go();
    // The order counts: the old document is told that it loses the activation before the new one
    // gains it. Both calls name the same pair of windows.
    const std::vector<std::string> expected = {"one off other me", "two on me other"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(MdiFrame, NewDocumentKeepsTheMaximizedState) {
    Open();
    Doc* one = new Doc(frame, "one");
    one->Go();
    SendMessage(frame->hWndClient, WM_MDIMAXIMIZE, one->hWnd, 0);
    ASSERT_TRUE(IsZoomed(one->hWnd));
    Doc* two = new Doc(frame, "two");
    two->Go();
    EXPECT_EQ(Active(), two->hWnd);
    // The new document was not asked to be maximized; it takes that state over from the active
    // one.
    EXPECT_TRUE(IsZoomed(two->hWnd));
    EXPECT_TRUE(ActiveIsMaximized());
}

TEST_F(MdiFrame, ClosingSendsOneMdiDestroyPerDocumentThenDestroysTheFrame) {
    Open();
    (new Strip(frame, "speed", 28, true))->Go();
    for (const char* name : {"one", "two", "three"})
        (new Doc(frame, name))->Go();
    DrainSawQuit();
    // Set up after the documents are open, so that the client's requests during the close can be
    // counted as they arrive.
    Record(frame->hWndClient, "mdiclient", {WM_MDIDESTROY});
    HWND h = frame->hWnd;
    Log().clear();
    EXPECT_EQ(SendMessage(h, WM_CLOSE, 0, 0), 0);
    int destroys = 0, frameAt = IndexOf("destroy mdi, ring empty");
    // 0x0221 is WM_MDIDESTROY. Each such line must come before the frame's own Destroy, or a
    // document would have outlived its frame's window.
    for (int i = 0; i < int(Log().size()); ++i)
        if (Log()[i].rfind("mdiclient 0x0221", 0) == 0) {
            ++destroys;
            EXPECT_LT(i, frameAt);
        }
    EXPECT_EQ(destroys, 3);
    ASSERT_GE(frameAt, 0) << "the frame's ring was not empty when its window went";
    for (const char* s : {"~one", "~two", "~three", "mdi deletes speed", "desk deletes mdi"})
        EXPECT_EQ(Count(s), 1) << s;
    // The frame is the last object deleted, after its bar and all three documents.
    EXPECT_EQ(Log().back(), "desk deletes mdi");
    EXPECT_TRUE(DrainSawQuit());
}

TEST_F(MdiFrame, CascadeEndsWhenADocumentRefuses) {
    Open();
    (new Doc(frame, "willing"))->Go();
    (new Doc(frame, "stubborn", true))->Go();
    // It sits in the frame's ring without a window, so a cascade that waited for the ring to
    // become empty would never end.
    new Doc(frame, "windowless"); // never created: WM_MDIDESTROY cannot take it away
    DrainSawQuit();
    HWND h = frame->hWnd;
    Log().clear();
    SendMessage(h, WM_CLOSE, 0, 0);
    // Each document is asked to close once and deleted once. A refusal therefore neither makes the
    // cascade ask again nor leaves the object behind.
    for (const char* s : {"close willing", "~willing", "close stubborn", "~stubborn",
                          "close windowless", "~windowless"})
        EXPECT_EQ(Count(s), 1) << s;
    // The refusal does not keep the frame open: its window goes, and the remaining documents go
    // with it.
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(desk->children, nullptr);
    EXPECT_TRUE(DrainSawQuit());
}

} // namespace
