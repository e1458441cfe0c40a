// Bad input to the window classes: class numbers outside the registry end the program with
// the desk's message; windows that cannot be created leave hWnd 0 and everything else keeps
// working; texts longer than their buffers are cut; a frame whose client cannot be allocated
// opens without one.
#include "desk_test_support.h"
#include "win_fixture.h"

#include <cstring>
#include <functional>
#include <new>

namespace {

// Set while a test wants the next client object's allocation to fail.
bool g_failClientAllocation = false;

} // namespace

// The framework allocates its client objects with the non-throwing form; this one fails it on
// demand (only for an object of the client's size, so nothing else is affected).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failClientAllocation && size == sizeof(C_CLIENT)) {
        g_failClientAllocation = false;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using namespace zqwt;

constexpr WORD kOutside = 40; // the fixture's desk has 6 slots
constexpr WORD kLongNamed = 5;

struct FatalCase {
    const char* name;
    std::function<void(C_DESK*)> action;
};

void PrintTo(const FatalCase& c, std::ostream* os) {
    *os << c.name;
}

class ClassNumberOutside : public WindowTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(ClassNumberOutside, EndsWithTheDesksMessage) {
    EXPECT_EXIT(
        {
            zqh::ClearMessageBoxes();
            zqbt::PrintBoxesAtExit();
            GetParam().action(desk);
            std::exit(0); // not reached
        },
        ::testing::ExitedWithCode(1),
        "BOX owner=0 style=0x30 caption=\\[\\] null=0 text=\\[Requested class number is too "
        "large\\]");
}

C_MDI* OpenMdi(C_DESK* desk) {
    C_MDI* frame =
        new C_MDI(desk, kMdiFrame, "mdi", WS_OVERLAPPEDWINDOW, kWindowMenuPos, 0, 0, 640, 480);
    frame->Go();
    return frame;
}

INSTANTIATE_TEST_SUITE_P(
    EveryClass, ClassNumberOutside,
    ::testing::Values(
        FatalCase{"Window", [](C_DESK* d) { new C_WIN(d, kOutside, "w", WS_POPUP, 0, 0, 9, 9); }},
        FatalCase{"Frame",
                  [](C_DESK* d) { new C_WINFRAME(d, kOutside, kClient, WS_POPUP, 0, 0, 9, 9); }},
        FatalCase{
            "FramesClient",
            [](C_DESK* d) { (new C_WINFRAME(d, kFrame, kOutside, WS_POPUP, 0, 0, 9, 9))->Go(); }},
        FatalCase{
            "MdiFrame",
            [](C_DESK* d) { new C_MDI(d, kOutside, "m", WS_OVERLAPPEDWINDOW, 0, 0, 0, 9, 9); }},
        FatalCase{"Document", [](C_DESK* d) { new C_CHMDI(OpenMdi(d), kOutside, "doc", 0); }},
        FatalCase{"FramedDocumentsClient",
                  [](C_DESK* d) { (new C_CHFRAME(OpenMdi(d), kDoc, kOutside, 0))->Go(); }}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return info.param.name; });

class WinFailure : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The registry takes 32 characters; the creation block keeps 31 of them.
        delete desk;
        desk = new TestDesk(7, zqh::AppInstance(), 0, 1);
        RegisterClasses();
        desk->Register(kLongNamed, kLongName, GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0,
                       IDC_ARROW, WHITE_BRUSH);
    }
    static constexpr const char* kLongName = "ZqWtAClassNameOfThirtyTwoChars.."; // 32
};

TEST_F(WinFailure, LongTextsAreCutToTheirBuffers) {
    ASSERT_EQ(std::strlen(kLongName), 32u);
    const std::string longTitle(200, 't');
    C_WIN* win = new C_WIN(desk, kFrame, longTitle.c_str(), WS_POPUP, 0, 0, 50, 50);
    EXPECT_EQ(std::strlen(win->title), 127u);
    win->Go();
    char text[256];
    GetWindowText(win->hWnd, text, sizeof text);
    EXPECT_EQ(std::string(text), longTitle.substr(0, 127));
    DestroyWindow(win->hWnd);
    DrainSawQuit();

    C_MDI* mdi = new C_MDI(desk, kLongNamed, longTitle.c_str(), 0, 0, 0, 0, 9, 9);
    EXPECT_EQ(std::string(mdi->className), std::string(kLongName).substr(0, 31));
    EXPECT_EQ(std::strlen(mdi->title), 127u);
    desk->DeleteMe(mdi);
    C_MDI* frame = OpenMdi(desk);
    C_CHMDI* doc = new C_CHMDI(frame, kDoc, longTitle.c_str(), 0);
    EXPECT_EQ(std::strlen(doc->title), 127u);
    doc->Go();
    GetWindowText(doc->hWnd, text, sizeof text);
    EXPECT_EQ(std::string(text), longTitle.substr(0, 127));
    EXPECT_EQ(std::string(doc->className), "ZqWtDoc");
}

TEST_F(WinFailure, WindowsThatCannotBeCreatedLeaveHandleZero) {
    struct Case {
        const char* name;
        std::function<C_OBJ*()> make;
    };
    const Case cases[] = {
        {"window", [&] { return new C_WIN(desk, kLongNamed, "w", WS_POPUP, 0, 0, 9, 9); }},
        {"frame", [&] { return new C_WINFRAME(desk, kLongNamed, kClient, WS_POPUP, 0, 0, 9, 9); }},
        {"mdi frame", [&] { return new C_MDI(desk, kLongNamed, "m", 0, 0, 0, 0, 9, 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C_OBJ* obj = c.make();
        EXPECT_EQ(obj->Go(), 0);
        EXPECT_EQ(obj->hWnd, 0);
        EXPECT_EQ(obj->hWndClient, 0);
        // Its close still ends: no window to destroy, no child to wait for.
        obj->MessageHandler(WM_CLOSE, 0, 0);
        ASSERT_EQ(desk->children, obj);
        desk->DeleteMe(obj);
    }
    // A document of a frame that has no MDI client, and one of an unknown class.
    C_MDI* idle = new C_MDI(desk, kMdiFrame, "never shown", 0, 0, 0, 0, 9, 9);
    C_CHMDI* orphan = new C_CHMDI(idle, kDoc, "doc", 0);
    EXPECT_EQ(orphan->Go(), 0);
    EXPECT_EQ(orphan->hWnd, 0);
    desk->DeleteMe(idle); // its document goes with the desk's teardown of the ring below
    C_MDI* frame = OpenMdi(desk);
    C_CHMDI* odd = new C_CHMDI(frame, kLongNamed, "doc", 0);
    odd->Go();
    EXPECT_EQ(odd->hWnd, 0);
    SendMessage(frame->hWnd, WM_CLOSE, 0, 0); // the cascade deletes the windowless document
    EXPECT_EQ(desk->children, nullptr);
    EXPECT_TRUE(DrainSawQuit());
    delete orphan;
}

TEST_F(WinFailure, FrameWhoseClientFailsStillLaysOutItsBars) {
    for (bool allocationFails : {false, true}) {
        SCOPED_TRACE(allocationFails ? "no memory for the client" : "client window not created");
        C_WINFRAME* frame =
            new C_WINFRAME(desk, kFrame, allocationFails ? WORD(kClient) : kLongNamed,
                           WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
        g_failClientAllocation = allocationFails;
        frame->Go();
        g_failClientAllocation = false;
        ASSERT_TRUE(IsWindow(frame->hWnd));
        EXPECT_EQ(frame->hWndClient, 0);
        EXPECT_EQ(frame->client == nullptr, allocationFails);
        Strip* bar = new Strip(frame, "bar", 28, true);
        bar->Go();
        SendMessage(frame->hWnd, WM_USER, 0, 0);
        SendMessage(frame->hWnd, WM_KEYDOWN, 'A', 1);
        SendMessage(frame->hWnd, WM_SETFOCUS, 0, 0);
        EXPECT_EQ(Text(InParent(bar->hWnd)), "0,0,400,28");
        SendMessage(frame->hWnd, WM_CLOSE, 0, 0);
        EXPECT_EQ(desk->children, nullptr);
        EXPECT_TRUE(DrainSawQuit());
    }
}

TEST_F(WinFailure, FramedDocumentWithoutClientStillWorks) {
    C_MDI* frame = OpenMdi(desk);
    C_CHFRAME* doc = new C_CHFRAME(frame, kDoc, kClient, 0);
    g_failClientAllocation = true;
    doc->Go();
    g_failClientAllocation = false;
    ASSERT_TRUE(IsWindow(doc->hWnd));
    EXPECT_EQ(doc->client, nullptr);
    EXPECT_EQ(doc->hWndClient, 0);
    SendMessage(doc->hWnd, WM_USER, 0, 0);
    EXPECT_EQ(SendMessage(doc->hWnd, WM_COMMAND, 7, 0), 0);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    SendMessage(frame->hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(desk->children, nullptr);
    EXPECT_TRUE(DrainSawQuit());
}

} // namespace
