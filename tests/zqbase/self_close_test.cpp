// Handlers that take their own window down: a document whose Destroy closes the frame (the
// last document of a viewer), a child window whose Destroy closes its owner frame, and
// handlers that close their window and then answer "not handled" or return from Paint. Every
// object is deleted exactly once and nothing reads one after its deletion (the ASan build
// turns such a read into a failure).
#include "win_fixture.h"

#include <cstdio>

namespace {

using namespace zqwt;

// Closes its parent from its own WM_DESTROY.
template <class Base> class ClosesParent : public Deleting<Base> {
  public:
    using Deleting<Base>::Deleting;
    ~ClosesParent() override { Note(std::string("~") + this->title); }
    LRESULT Destroy() override {
        if (this->parent && this->parent->hWnd) SendMessage(this->parent->hWnd, WM_CLOSE, 0, 0);
        return 0;
    }
};

class Frame : public Deleting<C_WINFRAME> {
  public:
    explicit Frame(C_OBJ* owner)
        : Deleting<C_WINFRAME>(owner, kFrame, kClient, WS_POPUP | WS_VISIBLE, 0, 0, 400, 300) {}
    ~Frame() override { Note("~frame"); }
};

class SelfClose : public WindowTest {};

TEST_F(SelfClose, TheLastDocumentsDestroyClosesTheFrame) {
    // Closed by the user (WM_CLOSE to the document), and by the frame's own cascade, which
    // then meets the document inside its WM_DESTROY.
    for (bool fromFrame : {false, true}) {
        SCOPED_TRACE(fromFrame ? "the frame closes" : "the document closes");
        NotedMdi* frame = new NotedMdi(desk);
        frame->Go();
        auto* doc = new ClosesParent<C_CHMDI>(frame, kDoc, "doc", 0);
        doc->Go();
        DrainSawQuit();
        HWND f = frame->hWnd, d = doc->hWnd;
        Log().clear();
        SendMessage(fromFrame ? f : d, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(d));
        EXPECT_FALSE(IsWindow(f));
        EXPECT_EQ(desk->children, nullptr);
        for (const char* s : {"mdi deletes doc", "~doc", "desk deletes mdi", "~mdi"})
            EXPECT_EQ(Count(s), 1) << s;
        EXPECT_LT(IndexOf("~doc"), IndexOf("~mdi"));
        EXPECT_TRUE(DrainSawQuit());
    }
}

TEST_F(SelfClose, AChildWindowsDestroyClosesItsFrame) {
    Frame* frame = new Frame(desk);
    frame->Go();
    auto* popup =
        new ClosesParent<C_WIN>(frame, kStrip, "popup", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    popup->Go();
    DrainSawQuit();
    HWND f = frame->hWnd, p = popup->hWnd;
    Log().clear();
    DestroyWindow(p);
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(f));
    EXPECT_EQ(desk->children, nullptr);
    for (const char* s :
         {"C_WINFRAME deletes popup", "~popup", "desk deletes C_WINFRAME", "~frame"})
        EXPECT_EQ(Count(s), 1) << s;
}

// A modeless dialog whose Destroy closes its owner frame: closed by itself, and by the
// frame's cascade.
TEST_F(SelfClose, AModelessDialogsDestroyClosesItsFrame) {
    constexpr WORD kTemplate = 610;
    ZqDialogItem items[] = {{"BUTTON", "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 4, 4, 40, 14}};
    ZqDialogTemplate t{
        WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 80, 40, "Tool", nullptr, 0, items, 1};
    ZqRegisterDialog(zqh::AppInstance(), MAKEINTRESOURCE(kTemplate), &t);
    for (bool fromFrame : {false, true}) {
        SCOPED_TRACE(fromFrame ? "the frame closes" : "the dialog closes");
        Log().clear();
        Frame* frame = new Frame(desk);
        frame->Go();
        auto* tool = new ClosesParent<C_MODLESS>(frame, kTemplate);
        std::snprintf(tool->title, sizeof tool->title, "tool");
        ASSERT_NE(tool->Go(), 0);
        DrainSawQuit();
        HWND f = frame->hWnd, d = tool->hWnd;
        Log().clear();
        SendMessage(fromFrame ? f : d, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(d));
        EXPECT_FALSE(IsWindow(f));
        EXPECT_EQ(desk->children, nullptr);
        for (const char* s :
             {"C_WINFRAME deletes tool", "~tool", "desk deletes C_WINFRAME", "~frame"})
            EXPECT_EQ(Count(s), 1) << s;
        DrainSawQuit();
    }
}

// Once armed, destroys its own window from a handler, then leaves the message to the default
// procedure (a timer) or returns from Paint.
bool armed = false;

template <class Base> class Unhandled : public Deleting<Base> {
  public:
    using Deleting<Base>::Deleting;
    ~Unhandled() override { Note("~gone"); }
    LRESULT Timer(UINT, TIMERPROC) override {
        if (armed) DestroyWindow(this->hWnd);
        return MSG_NOT_HANDLED;
    }
    LRESULT Paint(tagPAINTSTRUCT*) override {
        if (armed) DestroyWindow(this->hWnd);
        return 0;
    }
    LRESULT Destroy() override { return 0; }
};

TEST_F(SelfClose, HandlersThatDestroyTheirWindow) {
    // The desk takes one window at a time: a plain window, a document of a frame, a frame.
    for (UINT msg : {UINT(WM_TIMER), UINT(WM_PAINT)}) {
        SCOPED_TRACE(msg);
        Log().clear();
        auto* win = new Unhandled<C_WIN>(desk, kStrip, "win", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
        win->Go();
        HWND w = win->hWnd;
        InvalidateRect(w, nullptr, TRUE);
        armed = true;
        SendMessage(w, msg, 0, 0);
        armed = false;
        EXPECT_FALSE(IsWindow(w));
        EXPECT_EQ(Count("~gone"), 1);
        DrainSawQuit();

        NotedMdi* frame = new NotedMdi(desk);
        frame->Go();
        auto* doc = new Unhandled<C_CHMDI>(frame, kDoc, "doc", 0);
        doc->Go();
        DrainSawQuit();
        HWND d = doc->hWnd;
        InvalidateRect(d, nullptr, TRUE);
        armed = true;
        SendMessage(d, msg, 0, 0);
        armed = false;
        EXPECT_FALSE(IsWindow(d));
        EXPECT_EQ(Count("~gone"), 2);
        DestroyWindow(frame->hWnd);
        DrainSawQuit();

        auto* lone = new Unhandled<C_MDI>(desk, kMdiFrame, "frame", WS_OVERLAPPEDWINDOW,
                                          kWindowMenuPos, 0, 0, 300, 200);
        lone->Go();
        HWND u = lone->hWnd;
        InvalidateRect(u, nullptr, TRUE);
        armed = true;
        SendMessage(u, msg, 0, 0);
        armed = false;
        EXPECT_FALSE(IsWindow(u));
        EXPECT_EQ(Count("~gone"), 3);
        DrainSawQuit();
        EXPECT_EQ(desk->children, nullptr);
    }
}

} // namespace
