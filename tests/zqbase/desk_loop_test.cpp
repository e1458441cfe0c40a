// The desk's message loop with idle tasks: tasks started through the queue, one message or one
// step per pass, the quit that arrives while tasks run, the message filter, and the class
// registry's choices of icon, cursor and extra bytes and its clean-up.
#include "desk_test_support.h"

#include <gtest/gtest.h>

namespace {

using zqbt::Stepper;

// The main window's object: logs the application messages it receives.
class Main : public C_MSG {
  public:
    // The log belongs to the test or fixture and must outlive this object.
    Main(C_OBJ* owner, std::vector<std::string>* log) : C_MSG(owner), log_(log) {}
    LRESULT MessageFunction(UINT msg, WPARAM wp, LPARAM lp) override {
        // The range is half open: WM_USER+5 to WM_USER+19 are logged as M5 to M19 and end here,
        // and the rest goes to the base class.
        if (msg >= WM_USER + 5 && msg < WM_USER + 20) {
            log_->push_back("M" + std::to_string(msg - WM_USER));
            return 0;
        }
        return C_MSG::MessageFunction(msg, wp, lp);
    }
    LRESULT Command(UINT id, UINT, UINT, LONG) override {
        log_->push_back("Command " + std::to_string(id));
        return 0;
    }
    LRESULT CharDown(UINT key, UINT, UINT, SHORT, SHORT, SHORT, SHORT) override {
        log_->push_back("Key " + std::to_string(key));
        return 0;
    }

  private:
    std::vector<std::string>* log_;
};

// Drops WM_USER+6 and counts what it saw.
class DropSix : public C_OBJ {
  public:
    // Returning 0 drops the message and 1 lets it through. The message is recorded before that
    // choice, so dropped ones are in the list too.
    SHORT FilterMessage(tagMSG& msg) override {
        seen.push_back(msg.message);
        return msg.message == WM_USER + 6 ? 0 : 1;
    }
    std::vector<UINT> seen;
};

class DeskLoop : public ::testing::Test {
  protected:
    // The main object is passed as the window's creation parameter, because the tests rely on it
    // receiving the messages of hwnd. The script is cleared first so that RunUntilIdle cannot run
    // steps left by an earlier test.
    void SetUp() override {
        zqh::ClearScript();
        desk = new C_DESK(3, zqh::AppInstance(), 0, 1);
        desk->Register(0, "ZqLoopMain", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0, IDC_ARROW,
                       WHITE_BRUSH);
        main = new Main(desk, &log);
        hwnd = CreateWindow("ZqLoopMain", "main", WS_POPUP, 0, 0, 100, 50, 0, 0, zqh::AppInstance(),
                            main);
        // Nothing of the window's own start-up may stay queued for the loop.
        zqh::RunUntilIdle();
    }
    // The window goes before the desk, whose object serves it. The final loop empties the thread's
    // queue, a WM_QUIT included, since a leftover would reach the next test's loop.
    void TearDown() override {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        delete desk;
        zqh::ClearScript();
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }
    // The id travels in wParam and the bare object pointer in lParam, so the object must live
    // until the loop has handled the message.
    void PostTask(C_OBJ* obj, WORD id) {
        PostMessage(hwnd, MSG_BEGIN_THREAD, id, reinterpret_cast<LPARAM>(obj));
    }
    C_DESK* desk = nullptr;
    Main* main = nullptr;
    HWND hwnd = 0;
    std::vector<std::string> log;
};

// The message posted in step 1 is handled before step 2, giving A7, M5, A7, A7. Step 3 ends the
// task, and only then is the queue idle enough for the script to post M7.
TEST_F(DeskLoop, TaskFromTheQueueRunsUntilItEndsThenTheLoopGoesOn) {
    Stepper a(&log, "A");
    a.onStep = [&](WORD id) {
        if (a.steps == 1) PostMessage(hwnd, WM_USER + 5, 0, 0); // handled before the next step
        if (a.steps == 3) desk->EndThread(&a, id);
    };
    PostTask(&a, 7);
    // Runs only when the loop is back in GetMessage with nothing to do.
    zqh::Script([&] { PostMessage(hwnd, WM_USER + 7, 0, 0); });
    desk->Go();
    EXPECT_EQ(log, (std::vector<std::string>{"A7", "M5", "A7", "A7", "M7"}));
    EXPECT_EQ(desk->tasks[0].obj, nullptr);
}

// A's first step posts B's start request, which the loop handles before A's second step. From
// there the two alternate: B ends at its second step, A at its third.
TEST_F(DeskLoop, TaskMessageArrivingDuringTasksJoinsTheRotation) {
    Stepper a(&log, "A"), b(&log, "B");
    a.onStep = [&](WORD id) {
        if (a.steps == 1) PostTask(&b, 2);
        if (a.steps == 3) desk->EndThread(&a, id);
    };
    b.onStep = [&](WORD id) {
        if (b.steps == 2) desk->EndThread(&b, id);
    };
    PostTask(&a, 1);
    desk->Go();
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B2", "A1", "B2", "A1"}));
}

// The task never ends itself, so the quit alone has to stop the loop. A step count of 2 shows that
// no further step ran after it was posted.
TEST_F(DeskLoop, QuitDuringTasksStillEndsGo) {
    Stepper a(&log, "A");
    a.onStep = [&](WORD) {
        if (a.steps == 2) PostQuitMessage(3);
    };
    PostTask(&a, 1);
    bool scriptRan = false;
    zqh::Script([&] { scriptRan = true; });
    desk->Go();
    EXPECT_EQ(a.steps, 2);
    EXPECT_FALSE(scriptRan); // Go ended on the quit, not on an idle queue
    EXPECT_EQ(desk->tasks[0].obj, &a);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE)); // the quit was used up
    // Id 0 removes every task of this object. The desk outlives the local Stepper, so no entry may
    // keep pointing at it.
    desk->EndThread(&a, 0);
}

// Both routes are covered: WM_USER+6 is posted once before the task starts and once from inside
// its step. Each is dropped, while M5 and M8 pass.
TEST_F(DeskLoop, FilterDropsMessagesButNeverSeesTaskMessages) {
    DropSix filter;
    desk->msgFilter = &filter;
    Stepper a(&log, "A");
    a.onStep = [&](WORD id) {
        PostMessage(hwnd, WM_USER + 6, 0, 0);
        PostMessage(hwnd, WM_USER + 8, 0, 0);
        desk->EndThread(&a, id);
    };
    PostMessage(hwnd, WM_USER + 5, 0, 0);
    PostMessage(hwnd, WM_USER + 6, 0, 0);
    PostTask(&a, 1);
    desk->Go();
    EXPECT_EQ(log, (std::vector<std::string>{"M5", "A1", "M8"}));
    for (UINT m : filter.seen)
        EXPECT_NE(m, UINT(MSG_BEGIN_THREAD));
    // The filter is a local object and the desk lives on until TearDown, so the pointer has to be
    // cleared here.
    desk->msgFilter = nullptr;
}

TEST_F(DeskLoop, IdleTimeRunsStepsUntilAMessageWaits) {
    Stepper a(&log, "A");
    a.onStep = [&](WORD) {
        if (a.steps == 4) PostMessage(hwnd, WM_USER + 5, 0, 0);
    };
    // The task is started directly and Go is not used. The sent WM_ENTERIDLE runs all the steps
    // inside the SendMessage call, which returns once step 4 has put a message in the queue;
    // TearDown removes that message.
    desk->BeginThread(&a, 1);
    EXPECT_EQ(SendMessage(hwnd, WM_ENTERIDLE, 0, 0), 0);
    EXPECT_EQ(a.steps, 4);
    desk->EndThread(&a, 0);
}

// DialogBoxIndirectParam returns only after the dialog has ended, so the task step gets the handle
// it needs for EndDialog from here.
HWND g_modal = 0;

// TRUE for WM_INITDIALOG lets the dialog manager set the initial focus; FALSE for the others
// leaves them to its default handling.
BOOL ModalProc(HWND hDlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) g_modal = hDlg;
    return msg == WM_INITDIALOG;
}

// Only the task's third step closes the dialog, so without idle steps the call would not return.
// The 7 given to EndDialog comes back as its result.
TEST_F(DeskLoop, ModalDialogKeepsIdleTasksRunning) {
    Stepper a(&log, "A");
    a.onStep = [&](WORD id) {
        if (a.steps == 3) {
            EndDialog(g_modal, 7);
            desk->EndThread(&a, id);
        }
    };
    desk->BeginThread(&a, 1);
    const ZqDialogTemplate t{WS_POPUP, 0, 0, 80, 40, "", nullptr, 0, nullptr, 0};
    // The dialog's own loop sends WM_ENTERIDLE to the owner, whose IdleTime runs the steps.
    EXPECT_EQ(DialogBoxIndirectParam(zqh::AppInstance(), &t, hwnd, ModalProc, 0), 7);
    EXPECT_EQ(a.steps, 3);
}

TEST_F(DeskLoop, AcceleratorKeyBecomesACommandInsteadOfAKey) {
    static const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'O', 501}};
    ASSERT_TRUE(ZqRegisterAccelerators(zqh::AppInstance(), "ZqLoopKeys", keys, 1));
    desk->SetAccelerator("ZqLoopKeys");
    ASSERT_NE(desk->hAccel, 0);
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(hwnd);
    zqh::RunUntilIdle();
    // Showing and focusing the window may log entries of their own; only the scripted keys should
    // count.
    log.clear();
    // The last argument holds Ctrl down, which arrives as a key of its own before each letter.
    // Ctrl+O then turns into command 501 and no key is logged for it, while Ctrl+P arrives as key
    // 80, the code of 'P'.
    zqh::Script([] { zqh::KeyDown('O', false, true); });
    zqh::Script([] { zqh::KeyDown('P', false, true); }); // no accelerator: a plain key
    desk->Go();
    EXPECT_EQ(log, (std::vector<std::string>{"Key " + std::to_string(VK_CONTROL), "Command 501",
                                             "Key " + std::to_string(VK_CONTROL), "Key 80"}));
}

TEST_F(DeskLoop, MessageTranslatedWithoutAcceleratorsIsZero) {
    MSG m{hwnd, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
    // Zero means the message was not consumed and still has to be dispatched as usual.
    EXPECT_EQ(desk->MessageTranslated(m), 0);
}

// Slots 0 and 2 are filled and slot 1 is left free on purpose. The first class takes a system
// icon, the second one names an icon of the application, and the two differ in cursor, style and
// brush.
TEST(DeskRegistry, IconCursorAndExtraBytes) {
    C_DESK* desk = new C_DESK(3, zqh::AppInstance(), 0, 1);
    desk->Register(0, "ZqRegSystemIcon", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0, IDC_CROSS,
                   WHITE_BRUSH);
    desk->Register(2, "ZqRegNoCursor", GLOBALMSGHANDLER, "MAINMENU", "NoSuchIcon", CS_DBLCLKS,
                   nullptr, BLACK_BRUSH);
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(zqh::AppInstance(), "ZqRegSystemIcon", &wc));
    EXPECT_EQ(wc.hIcon, LoadIcon(0, IDI_APPLICATION));
    // IDC_CROSS was asked for, yet the class gets the arrow; below, a null cursor name gives no
    // cursor at all.
    EXPECT_EQ(wc.hCursor, LoadCursor(0, IDC_ARROW)); // whatever cursor was named
    EXPECT_GE(wc.cbWndExtra, int(sizeof(void*)));    // room for the object pointer
    EXPECT_EQ(wc.lpfnWndProc, &GLOBALMSGHANDLER);
    EXPECT_EQ(wc.hbrBackground, HBRUSH(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(GetClassInfo(zqh::AppInstance(), "ZqRegNoCursor", &wc));
    EXPECT_EQ(wc.hCursor, 0);
    EXPECT_EQ(wc.hIcon, LoadIcon(zqh::AppInstance(), "NoSuchIcon"));
    EXPECT_EQ(wc.style, CS_DBLCLKS);
    EXPECT_STREQ(desk->GetClassByNum(2), "ZqRegNoCursor");
    EXPECT_STREQ(desk->GetClassByNum(1), ""); // a free slot reads as empty text

    // A class of the same module that the desk did not register must outlive the desk.
    WNDCLASS own{};
    own.lpfnWndProc = DefWindowProc;
    own.hInstance = zqh::AppInstance();
    own.lpszClassName = "ZqRegNotTheDesks";
    ASSERT_NE(RegisterClass(&own), 0);
    // Deleting the desk unregisters its two classes, which the lookups below check by name.
    delete desk;
    EXPECT_FALSE(GetClassInfo(zqh::AppInstance(), "ZqRegSystemIcon", &wc));
    EXPECT_FALSE(GetClassInfo(zqh::AppInstance(), "ZqRegNoCursor", &wc));
    EXPECT_TRUE(GetClassInfo(zqh::AppInstance(), "ZqRegNotTheDesks", &wc));
    // The desk leaves this class alone, so the test removes it to keep the name free in this
    // process.
    UnregisterClass("ZqRegNotTheDesks", zqh::AppInstance());
}

TEST(DeskRegistry, ThirtyTwoCharacterNameIsAccepted) {
    C_DESK* desk = new C_DESK(1, zqh::AppInstance(), 0, 1);
    // This is the longest name allowed; the fatal cases show that 33 characters end the
    // application.
    const std::string name(32, 'N');
    desk->Register(0, name.c_str(), GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0, nullptr,
                   WHITE_BRUSH);
    EXPECT_EQ(desk->GetClassByNum(0), name);
    delete desk;
}

// The children form a ring, so a single child is its own next and previous. Desk() on the child
// gives the desk, and the desk answers with itself.
TEST(DeskRegistry, DeskAnswersForTheTree) {
    C_DESK* desk = new C_DESK(1, zqh::AppInstance(), 0, 1);
    EXPECT_EQ(desk->Desk(), desk);
    EXPECT_EQ(desk->Instance(), zqh::AppInstance());
    EXPECT_EQ(desk->hWnd, GetDesktopWindow());
    EXPECT_NE(desk->GetDlgProc(), nullptr);
    C_MSG* child = new C_MSG(desk);
    EXPECT_EQ(desk->children, child);
    EXPECT_EQ(child->next, child);
    EXPECT_EQ(child->prev, child);
    EXPECT_EQ(child->Desk(), desk);
    delete desk; // deletes the remaining child
}

} // namespace

namespace {

// A modeless dialog as the main window: what the dialog manager leaves unhandled is FALSE.
class DialogMain : public C_MSG {
  public:
    DialogMain(C_OBJ* owner, std::vector<std::string>* log) : C_MSG(owner), log_(log) {}
    // MSG_NOT_HANDLED must not reach the dialog manager as it is: a nonzero result would count as
    // handled and suppress the default processing.
    LRESULT MessageHandler(UINT msg, WPARAM wp, LPARAM lp) override {
        message = msg;
        LRESULT r = MessageFunction(msg, wp, lp);
        return r == MSG_NOT_HANDLED ? 0 : r;
    }
    LRESULT Command(UINT id, UINT, UINT, LONG) override {
        if (id != 10) log_->push_back("Command " + std::to_string(id)); // not the edit's notes
        return 0;
    }

  private:
    std::vector<std::string>* log_;
};

// The same dialog and key run under both desks. With C_DLGDESK, Enter presses the default button
// and its IDOK arrives as "Command 1"; with C_DESK the log stays empty.
TEST(DialogDesk, EnterInTheMainDialogPressesItsDefaultButton) {
    static const ZqDialogItem items[] = {
        {"EDIT", "", 10, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 60, 12},
        {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 20, 40, 14},
    };
    const ZqDialogTemplate t{WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, "", nullptr, 0, items, 2};
    // Only the dialog desk routes the key through the dialog manager; the plain desk hands
    // it to the edit control, which has no use for it.
    for (bool dialogDesk : {true, false}) {
        SCOPED_TRACE(dialogDesk ? "C_DLGDESK" : "C_DESK");
        zqh::ClearScript();
        std::vector<std::string> log;
        C_DESK* desk = dialogDesk ? new C_DLGDESK(1, zqh::AppInstance(), 0, 1)
                                  : new C_DESK(1, zqh::AppInstance(), 0, 1);
        DialogMain* main = new DialogMain(desk, &log);
        HWND dlg = CreateDialogIndirectParam(zqh::AppInstance(), &t, 0, desk->GetDlgProc(),
                                             reinterpret_cast<LPARAM>(main));
        ASSERT_NE(dlg, 0);
        // The edit control has the focus, so Enter is addressed to it and not to the button.
        SetFocus(GetDlgItem(dlg, 10));
        zqh::RunUntilIdle();
        zqh::Script([] { zqh::KeyDown(VK_RETURN); });
        desk->Go();
        EXPECT_EQ(log,
                  dialogDesk ? std::vector<std::string>{"Command 1"} : std::vector<std::string>{});
        DestroyWindow(dlg);
        // Destroying the dialog has already taken its object out of the desk, so nothing is left
        // there for the destructor to delete.
        EXPECT_EQ(desk->children, nullptr);
        delete desk;
    }
}

// KidProc is a plain function and cannot reach the test's local log except through this pointer;
// it is null outside the test.
std::vector<std::string>* g_kidLog = nullptr;

LRESULT KidProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SYSCOMMAND && g_kidLog) g_kidLog->push_back("SysCommand " + std::to_string(wp));
    if (msg == WM_KEYDOWN && g_kidLog) g_kidLog->push_back("KeyDown " + std::to_string(wp));
    if (msg == WM_SYSCOMMAND) return 0; // nothing is closed or cycled here
    return DefMDIChildProc(h, msg, wp, lp);
}

TEST(MdiDesk, SystemKeysOfTheMdiClientAreTranslatedWithoutAccelerators) {
    std::vector<std::string> log;
    g_kidLog = &log;
    zqh::ClearScript();
    C_MDIDSK* desk = new C_MDIDSK(1, zqh::AppInstance(), 0, 1);
    desk->Register(0, "ZqMdiFrame", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0, IDC_ARROW,
                   WHITE_BRUSH);
    WNDCLASS kid{};
    kid.lpfnWndProc = KidProc;
    kid.hInstance = zqh::AppInstance();
    kid.lpszClassName = "ZqMdiKid";
    ASSERT_NE(RegisterClass(&kid), 0);
    Main* frame = new Main(desk, &log);
    HWND hFrame = CreateWindow("ZqMdiFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                               zqh::AppInstance(), frame);
    CLIENTCREATESTRUCT ccs{0, 100};
    // Main creates no MDI client itself, so the test makes one and stores its handle in the frame
    // object.
    frame->hWndClient = CreateWindow("MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, hFrame,
                                     0, zqh::AppInstance(), &ccs);
    MDICREATESTRUCT mc{"ZqMdiKid", "kid", zqh::AppInstance(), 0, 0, 100, 80, 0, 0};
    HWND hKid =
        HWND(SendMessage(frame->hWndClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
    ASSERT_NE(hKid, 0);
    SetFocus(hKid);
    zqh::RunUntilIdle();
    log.clear();
    MSG plain{hKid, WM_KEYDOWN, VK_F6, 1, 0, {0, 0}};
    EXPECT_EQ(desk->MessageTranslated(plain), 0); // no Ctrl: not a system key
    zqh::Script([] { zqh::KeyDown(VK_F6, false, true); });
    desk->Go();
    // The Ctrl key reaches the child; Ctrl+F6 goes to it as SC_NEXTWINDOW, never as a key.
    EXPECT_EQ(log, (std::vector<std::string>{"KeyDown " + std::to_string(VK_CONTROL),
                                             "SysCommand " + std::to_string(SC_NEXTWINDOW)}));
    // Destroying the frame also destroys the client and the child, so no window of ZqMdiKid is
    // left when its class is unregistered. The log pointer is reset last, since KidProc can still
    // be called during the destruction.
    DestroyWindow(hFrame);
    delete desk;
    UnregisterClass("ZqMdiKid", zqh::AppInstance());
    g_kidLog = nullptr;
}

} // namespace
