// Destroying a framework window that still has framework children, without closing it first
// (DestroyWindow, or the default WM_CLOSE after a Close that declined): every object of the
// tree is deleted exactly once, children before their parent, and nothing reads an object
// after its deletion (the ASan build turns such a read into a failure).
#include "win_fixture.h"

#include <cstdio>

namespace {

using namespace zqwt;

class Frame : public Deleting<C_WINFRAME> {
  public:
    Frame(C_OBJ* owner, bool declineClose)
        : Deleting<C_WINFRAME>(owner, kFrame, kClient, WS_POPUP | WS_VISIBLE, 0, 0, 400, 300),
          declineClose_(declineClose) {}
    ~Frame() override { Note("~frame"); }
    LRESULT Close() override {
        // Declining leaves WM_CLOSE to DefWindowProc, which destroys the window at once.
        return declineClose_ ? MSG_NOT_HANDLED : C_WINFRAME::Close();
    }

  private:
    bool declineClose_;
};

class Doc : public Deleting<C_CHMDI> {
  public:
    Doc(C_OBJ* owner, const char* name) : Deleting<C_CHMDI>(owner, kDoc, name, 0) {}
    ~Doc() override { Note(std::string("~") + title); }
};

class FramedDoc : public Deleting<C_CHFRAME> {
  public:
    FramedDoc(C_OBJ* owner) : Deleting<C_CHFRAME>(owner, kDoc, kClient, 0) {}
    ~FramedDoc() override { Note("~C_CHFRAME"); }
};

class DestroyDirect : public WindowTest {};

TEST_F(DestroyDirect, FramedWindowWithClientAndTwoBars) {
    for (bool declineClose : {false, true}) {
        SCOPED_TRACE(declineClose ? "default WM_CLOSE after a declined Close" : "DestroyWindow");
        Log().clear();
        Frame* frame = new Frame(desk, declineClose);
        frame->Go();
        (new Strip(frame, "top", 28, true))->Go();
        (new Strip(frame, "bottom", 20, false))->Go();
        DrainSawQuit();
        ASSERT_NE(frame->hWndClient, 0);
        HWND h = frame->hWnd;
        Log().clear();
        if (declineClose)
            SendMessage(h, WM_CLOSE, 0, 0);
        else
            DestroyWindow(h);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(desk->children, nullptr);
        for (const char* s : {"C_WINFRAME deletes C_WIN", "C_WINFRAME deletes top",
                              "C_WINFRAME deletes bottom", "desk deletes C_WINFRAME", "~frame"})
            EXPECT_EQ(Count(s), 1) << s;
        // The frame goes last, after every child.
        EXPECT_EQ(IndexOf("desk deletes C_WINFRAME"), int(Log().size()) - 2);
        EXPECT_TRUE(DrainSawQuit());
    }
}

// A child object with no window, and one whose window is an owned pop-up (not inside the
// frame's window, so not destroyed with it): both are still in the ring when the frame's
// window is gone, and both must go with the frame object, the pop-up's window included.
class Named : public Deleting<C_MSG> {
  public:
    Named(C_OBJ* owner, const char* name) : Deleting<C_MSG>(owner) {
        std::snprintf(title, sizeof title, "%s", name);
    }
    ~Named() override { Note(std::string("~") + title); }
};

class Popup : public C_WIN {
  public:
    explicit Popup(C_OBJ* owner) : C_WIN(owner, kStrip, "popup", WS_POPUP, 0, 0, 50, 50) {}
    ~Popup() override { Note("~popup"); }
    LRESULT Destroy() override { return 0; }
};

TEST_F(DestroyDirect, LeftoverChildrenGoWithTheFrame) {
    Frame* frame = new Frame(desk, false);
    frame->Go();
    new Named(frame, "windowless");
    Popup* popup = new Popup(frame);
    popup->Go();
    HWND popupWindow = popup->hWnd;
    ASSERT_TRUE(IsWindow(popupWindow));
    DrainSawQuit();
    Log().clear();
    DestroyWindow(frame->hWnd);
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_EQ(desk->children, nullptr);
    for (const char* s : {"C_WINFRAME deletes C_WIN", "C_WINFRAME deletes windowless",
                          "C_WINFRAME deletes popup", "~windowless", "~popup", "~frame"})
        EXPECT_EQ(Count(s), 1) << s;
    EXPECT_EQ(Log().back(), "~frame");
}

TEST_F(DestroyDirect, MdiFrameWithThreeDocuments) {
    NotedMdi* frame = new NotedMdi(desk);
    frame->Go();
    (new Strip(frame, "speed", 28, true))->Go();
    (new Doc(frame, "one"))->Go();
    (new FramedDoc(frame))->Go();
    (new Doc(frame, "three"))->Go();
    DrainSawQuit();
    HWND h = frame->hWnd;
    Log().clear();
    DestroyWindow(h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(desk->children, nullptr);
    for (const char* s : {"mdi deletes speed", "mdi deletes one", "C_CHFRAME deletes C_WIN",
                          "mdi deletes C_CHFRAME", "mdi deletes three", "desk deletes mdi", "~one",
                          "~C_CHFRAME", "~three", "~mdi"})
        EXPECT_EQ(Count(s), 1) << s;
    EXPECT_LT(IndexOf("C_CHFRAME deletes C_WIN"), IndexOf("mdi deletes C_CHFRAME"));
    EXPECT_EQ(IndexOf("desk deletes mdi"), int(Log().size()) - 2);
    EXPECT_TRUE(DrainSawQuit());
}

} // namespace
