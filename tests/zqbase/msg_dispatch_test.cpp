// Dispatch through real windows: binding on WM_CREATE, the messages before it, the WM_DESTROY
// order, how key, scroll and mouse-activate parameters are split, and the default paths.
#include "desk_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Puts a space before each value, so the result can be appended straight to a handler name:
// Args({65, 1}) gives " 65 1", and an empty list gives an empty string.
std::string Args(std::initializer_list<long> values) {
    std::string s;
    for (long v : values)
        s += " " + std::to_string(v);
    return s;
}

// Logs the handlers that the dispatcher calls, with their arguments.
class Probe : public C_MSG {
  public:
    // The log and the flag are borrowed, so both must outlive the probe. The flag is optional and
    // stays untouched when null.
    Probe(C_OBJ* owner, std::vector<std::string>* log, bool* deleted = nullptr)
        : C_MSG(owner), log_(log), deleted_(deleted) {}
    // Setting the flag in the destructor lets a test tell a real delete from a mere removal from
    // the parent's ring.
    ~Probe() override {
        if (deleted_) *deleted_ = true;
    }
    // Logs and answers in one expression. Handlers that pass a nonzero result let a test check
    // that the dispatcher hands that result back to the sender.
    LRESULT Note(const std::string& s, LRESULT r = 0) {
        log_->push_back(s);
        return r;
    }
// The log entry starts with the stringized handler name, so an expected string names the handler
// itself. The UINT arguments are cast because a braced list rejects narrowing where long has 32
// bits; the SHORT ones widen by themselves.
#define KEY_HANDLER(NAME)                                                                          \
    LRESULT NAME(UINT k, UINT r, UINT sc, SHORT e, SHORT b27, SHORT b28, SHORT c) override {       \
        return Note(#NAME + Args({long(k), long(r), long(sc), e, b27, b28, c}));                   \
    }
    KEY_HANDLER(CharDown)
    KEY_HANDLER(CharUp)
    KEY_HANDLER(Char)
    KEY_HANDLER(SysCharDown)
    KEY_HANDLER(SysCharUp)
    KEY_HANDLER(SysChar)
#undef KEY_HANDLER
#define BAR1(NAME)                                                                                 \
    LRESULT NAME(UINT ctl) override {                                                              \
        return Note(#NAME + Args({long(ctl)}));                                                    \
    }
#define BAR2(NAME)                                                                                 \
    LRESULT NAME(UINT ctl, UINT pos) override {                                                    \
        return Note(#NAME + Args({long(ctl), long(pos)}));                                         \
    }
    BAR1(HScrollBarHomeKey)
    BAR1(HScrollBarEndKey)
    BAR1(HEndScrolling)
    BAR1(HScrollLineRight)
    BAR1(HScrollLineLeft)
    BAR1(HScrollPgRight)
    BAR1(HScrollPgLeft)
    BAR2(HScrollNewThumbPos)
    BAR2(HScrollBarTracking)
    BAR1(VScrollBarHomeKey)
    BAR1(VScrollBarEndKey)
    BAR1(VEndScrolling)
    BAR1(VScrollLineDn)
    BAR1(VScrollLineUp)
    BAR1(VScrollPgDn)
    BAR1(VScrollPgUp)
    BAR2(VScrollNewThumbPos)
    BAR2(VScrollBarTracking)
#undef BAR1
#undef BAR2
    LRESULT Create(tagCREATESTRUCT*) override {
        return Note("Create");
    }
    LRESULT NCCreate(tagCREATESTRUCT*) override {
        // Answers 1 because a zero reply to WM_NCCREATE makes window creation fail.
        return Note("NCCreate", 1);
    }
    LRESULT NCCalcSize(SHORT, tagNCCALCSIZE_PARAMS*) override {
        return Note("NCCalcSize");
    }
    LRESULT SetWindowMinMax(tagMINMAXINFO*) override {
        return Note("SetWindowMinMax");
    }
    LRESULT MouseActivate(UINT w, UINT m, BYTE lo, BYTE hi) override {
        return Note("MouseActivate" + Args({long(w), long(m), lo, hi}), 1);
    }
    LRESULT ActivateApp(UINT task) override {
        // 77 here and 78 in DeactivateApp differ, so the result of the send also shows which of
        // the two handlers answered.
        return Note("ActivateApp" + Args({long(task)}), 77);
    }
    LRESULT DeactivateApp(UINT task) override {
        return Note("DeactivateApp" + Args({long(task)}), 78);
    }
    LRESULT ActivateWin(UINT m) override {
        return Note("ActivateWin" + Args({long(m)}));
    }
    LRESULT DeactivateWin(UINT m) override {
        return Note("DeactivateWin" + Args({long(m)}));
    }
    LRESULT Command(UINT id, UINT ctl, UINT code, LONG lp) override {
        // SendMessage to the same window runs the nested dispatch to its end before this handler
        // logs and returns. Id 99 is the trigger; other ids send nothing.
        if (id == 99) SendMessage(hWnd, WM_USER + 9, 0, 0); // a nested message
        return Note("Command" + Args({long(id), long(ctl), long(code), long(lp)}));
    }
    LRESULT MenuSelect(UINT menu, UINT item, UINT flags) override {
        return Note("MenuSelect" + Args({long(menu), long(item), long(flags)}));
    }
    LRESULT MenuChar(UINT menu, UINT flags, UINT ch) override {
        return Note("MenuChar" + Args({long(menu), long(flags), long(ch)}));
    }
    LRESULT MovedWindow(SHORT x, SHORT y) override {
        return Note("MovedWindow" + Args({x, y}));
    }
    LRESULT SetCtlColor(UINT ctl, UINT dc, UINT type) override {
        return Note("SetCtlColor" + Args({long(ctl), long(dc), long(type)}), 5);
    }
    LRESULT Paint(tagPAINTSTRUCT* ps) override {
        // Records whether the handler was given a paint structure with a device context. Returning
        // MSG_NOT_HANDLED afterwards sends the dispatcher down its path for unhandled messages,
        // although the call has been logged.
        Note(std::string("Paint") + (ps && ps->hdc ? " dc" : " nodc"));
        return MSG_NOT_HANDLED;
    }
    LRESULT Destroy() override {
        // Runs the hook before logging, so a test can look at the desk, the slot and the ring
        // while WM_DESTROY is still being handled. The check is needed because calling an empty
        // std::function throws.
        if (onDestroy) onDestroy();
        return Note("Destroy");
    }
    std::function<void()> onDestroy;

  private:
    std::vector<std::string>* log_;
    bool* deleted_;
};

class Dispatch : public ::testing::Test {
  protected:
    void SetUp() override {
        desk = new C_DESK(4, zqh::AppInstance(), 0, 1);
        // The two classes are registered with different window procedures, so a test chooses the
        // plain or the MDI path by the class name it passes to Make.
        desk->Register(0, "ZqProbeWindow", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0, IDC_ARROW,
                       WHITE_BRUSH);
        desk->Register(1, "ZqProbeMdiWindow", MDIGLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0,
                       IDC_ARROW, WHITE_BRUSH);
        holder = new C_MSG(desk); // the desk's one child; the probes join its ring
    }
    // The log is a fixture member and is destroyed only after TearDown, so a probe deleted along
    // with the desk can still write to it.
    void TearDown() override { delete desk; }

    // The parameter travels in the creation structure, where binding looks for the object.
    // CreateWindow sends its creation messages before it returns, so a caller can check the
    // binding at once.
    HWND Make(const char* cls, void* param) {
        return CreateWindow(cls, "probe", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, 0, 0,
                            zqh::AppInstance(), param);
    }
    // The log is cleared after creation, so a test sees only the messages it sends itself.
    // Destroying the window deletes the probe, so the returned pointer must not be used after
    // DestroyWindow.
    Probe* MakeBound(HWND* h) {
        Probe* p = new Probe(holder, &log);
        *h = Make("ZqProbeWindow", p);
        log.clear();
        return p;
    }

    C_DESK* desk = nullptr;
    C_MSG* holder = nullptr;
    std::vector<std::string> log;
};

TEST_F(Dispatch, BindingStartsAtCreate) {
    Probe* p = new Probe(holder, &log);
    HWND h = Make("ZqProbeWindow", p);
    ASSERT_NE(h, 0);
    EXPECT_EQ(p->hWnd, h);
    // The object pointer is kept in the window's extra bytes at offset 0, the same place the later
    // tests read to see whether a window is bound.
    EXPECT_EQ(GetWindowLongPtr(h, 0), reinterpret_cast<LONG_PTR>(p));
    // WM_GETMINMAXINFO, WM_NCCREATE and WM_NCCALCSIZE come before WM_CREATE: never seen.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Create");
    for (const std::string& s : log) {
        EXPECT_NE(s, "NCCreate");
        EXPECT_NE(s, "SetWindowMinMax");
    }
    DestroyWindow(h);
}

TEST_F(Dispatch, NullCreationParameterLeavesWindowUnbound) {
    HWND h = Make("ZqProbeWindow", nullptr);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GetWindowLongPtr(h, 0), 0);
    // With no object to ask, the window must answer as DefWindowProc does. The expected value is
    // taken from DefWindowProc itself rather than written as a constant.
    EXPECT_EQ(SendMessage(h, WM_QUERYENDSESSION, 0, 0), DefWindowProc(h, WM_QUERYENDSESSION, 0, 0));
    DestroyWindow(h);
    EXPECT_EQ(holder->children, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, DestroyEndsTasksThenDestroyThenParentDeletes) {
    bool deleted = false;
    Probe* p = new Probe(holder, &log, &deleted);
    HWND h = Make("ZqProbeWindow", p);
    zqbt::Stepper other(&log, "O");
    // The probe's two tasks surround the other object's task. Removing both must close the gap,
    // which leaves the other object in entry 0 and nothing in entry 1.
    desk->BeginThread(p, 1);
    desk->BeginThread(&other, 2);
    desk->BeginThread(p, 3);
    C_OBJ* firstTask = nullptr;
    C_OBJ* secondTask = nullptr;
    // Starts at a value the check below does not accept, so the test also fails if the hook never
    // runs. The false in inRing serves the same purpose.
    LONG_PTR slot = -1;
    bool inRing = false;
    p->onDestroy = [&] {
        firstTask = desk->tasks[0].obj;
        secondTask = desk->tasks[1].obj;
        slot = GetWindowLongPtr(h, 0);
        // The probe is the holder's only child, so being the head of the ring is enough to prove
        // that it is still linked.
        inRing = holder->children == p;
        EXPECT_FALSE(deleted);
    };
    DestroyWindow(h);
    EXPECT_EQ(firstTask, &other); // the object's tasks were gone before Destroy ran
    EXPECT_EQ(secondTask, nullptr);
    EXPECT_EQ(slot, 0);   // unbound before the object handled WM_DESTROY
    EXPECT_TRUE(inRing);  // still its parent's child while handling it
    // The probe is gone by now, so only the flag is read here and not the object.
    EXPECT_TRUE(deleted); // then deleted by the parent
    EXPECT_EQ(holder->children, nullptr);
}

TEST_F(Dispatch, KeyArgumentsAreSplit) {
    HWND h;
    MakeBound(&h);
    struct Case {
        UINT msg;
        WPARAM wp;
        DWORD lp;
        const char* expected; // key, repeat, six scan bits, bits 22, 27, 28, 29
    };
    // In the first case 0x20390001 has a low word of 1 for the repeat count, 0x39 = 57 in bits 16
    // to 21, and only bit 29 set above them, which gives "1 57 0 0 0 1" after the key.
    const Case cases[] = {
        {WM_KEYDOWN, 'A', 0x20390001, "CharDown 65 1 57 0 0 0 1"},
        {WM_KEYUP, 0x26, 0xC1FF0002, "CharUp 38 2 63 1 0 0 0"}, // bits 24, 30, 31 dropped
        {WM_CHAR, 'a', 0x18000003, "Char 97 3 0 0 1 1 0"},
        {WM_SYSKEYDOWN, 0x73, 0x203E0001, "SysCharDown 115 1 62 0 0 0 1"},
        {WM_SYSKEYUP, 0x12, 0x07C00001, "SysCharUp 18 1 0 1 0 0 0"}, // bits 22..26
        {WM_SYSCHAR, 'x', 0x3FFFFFFF, "SysChar 120 65535 63 1 1 1 1"},
    };
    for (const Case& c : cases) {
        log.clear();
        SendMessage(h, c.msg, c.wp, LPARAM(c.lp));
        // Stops the test unless exactly one handler ran, which also keeps log[0] from being read
        // on an empty log.
        ASSERT_EQ(log.size(), 1u) << std::hex << "message 0x" << c.msg << " lParam 0x" << c.lp;
        EXPECT_EQ(log[0], c.expected) << std::hex << "lParam 0x" << c.lp;
    }
    log.clear();
    // The dead-key messages belong to the keyboard messages too, but none of the six key handlers
    // may be called for them.
    SendMessage(h, WM_DEADCHAR, 'a', 1);
    SendMessage(h, WM_SYSDEADCHAR, 'a', 1);
    EXPECT_TRUE(log.empty());
    DestroyWindow(h);
}

TEST_F(Dispatch, ScrollCodesPickOneOfNineHandlers) {
    HWND h;
    MakeBound(&h);
    // The index is the scroll code: 0 and 1 are lines, 2 and 3 pages, 4 and 5 the thumb, 6 and 7
    // the two ends, and 8 the end of scrolling. The order of both tables must therefore follow the
    // codes.
    const char* horizontal[] = {
        "HScrollLineLeft 85",   "HScrollLineRight 85",        "HScrollPgLeft 85",
        "HScrollPgRight 85",    "HScrollNewThumbPos 85 1234", "HScrollBarTracking 85 1234",
        "HScrollBarHomeKey 85", "HScrollBarEndKey 85",        "HEndScrolling 85"};
    const char* vertical[] = {
        "VScrollLineUp 85",     "VScrollLineDn 85",           "VScrollPgUp 85",
        "VScrollPgDn 85",       "VScrollNewThumbPos 85 1234", "VScrollBarTracking 85 1234",
        "VScrollBarHomeKey 85", "VScrollBarEndKey 85",        "VEndScrolling 85"};
    for (WPARAM code = 0; code <= 9; ++code) {
        for (UINT msg : {UINT(WM_HSCROLL), UINT(WM_VSCROLL)}) {
            log.clear();
            // The position goes in the low word and the control in the high word. Only codes 4 and
            // 5 pass the position on, so 1234 must not show up in the other entries.
            SendMessage(h, msg, code, MAKELPARAM(1234, 85));
            // Code 9 lies past the end of both tables, so this check has to come before they are
            // indexed.
            if (code == 9) {
                EXPECT_TRUE(log.empty()) << "code 9";
                continue;
            }
            ASSERT_EQ(log.size(), 1u) << "code " << code;
            EXPECT_EQ(log[0], msg == WM_HSCROLL ? horizontal[code] : vertical[code])
                << "code " << code;
        }
    }
    DestroyWindow(h);
}

TEST_F(Dispatch, OtherArgumentOrders) {
    HWND h;
    MakeBound(&h);
    struct Case {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        const char* expected;
        LRESULT result;
    };
    // The expected text lists arguments in handler order, which is not the packing order. For
    // WM_MOVE, 0xFFF6 read as a signed 16-bit value is -10. For WM_COMMAND, the last number is the
    // whole lParam: 0x77 * 65536 + 0x66 = 7798886.
    const Case cases[] = {
        // wParam, high word, low byte and high byte of the low word
        {WM_MOUSEACTIVATE, 7, MAKELPARAM(0xFFFE, WM_LBUTTONDOWN), "MouseActivate 7 513 254 255", 1},
        {WM_ACTIVATEAPP, 1, MAKELPARAM(12, 0), "ActivateApp 12", 77},
        {WM_ACTIVATEAPP, 0, MAKELPARAM(13, 0), "DeactivateApp 13", 78},
        {WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, 1), "DeactivateWin 1", 0},
        {WM_ACTIVATE, WA_CLICKACTIVE, MAKELPARAM(0, 0), "ActivateWin 0", 0},
        {WM_MENUSELECT, 5, MAKELPARAM(0x90, 0x31), "MenuSelect 49 5 144", 0},
        {WM_MENUCHAR, 'q', MAKELPARAM(0x10, 0x32), "MenuChar 50 16 113", 0},
        {WM_MOVE, 0, MAKELPARAM(0xFFF6, 20), "MovedWindow -10 20", 0},
        {WM_CTLCOLOR, 0x44, MAKELPARAM(0x21, CTLCOLOR_EDIT), "SetCtlColor 33 68 1", 5},
        {WM_COMMAND, 7, MAKELPARAM(0x66, 0x77), "Command 7 102 119 7798886", 0},
    };
    for (const Case& c : cases) {
        log.clear();
        LRESULT r = SendMessage(h, c.msg, c.wp, c.lp);
        ASSERT_EQ(log.size(), 1u) << c.expected;
        EXPECT_EQ(log[0], c.expected);
        EXPECT_EQ(r, c.result) << c.expected;
    }
    log.clear();
    // The defined activation values are 0, 1 and 2, so 3 must select neither ActivateWin nor
    // DeactivateWin.
    SendMessage(h, WM_ACTIVATE, 3, 0); // no handler for other activation values
    EXPECT_TRUE(log.empty());
    DestroyWindow(h);
}

TEST_F(Dispatch, BaseResultsOfTheHandlersThatAnswer) {
    HWND h;
    Probe* p = MakeBound(&h);
    struct Case {
        UINT msg;
        LRESULT expected;
    };
    // OOPResize, EndSessionOK and OpenIconOK answer 1; WM_QUIT, WM_POWER and the base
    // IdleTime (with no task to run) answer 0.
    for (Case c : {Case{WM_USER, 1}, Case{WM_QUERYENDSESSION, 1}, Case{WM_QUERYOPEN, 1},
                   Case{WM_QUIT, 0}, Case{WM_POWER, 0}, Case{WM_ENTERIDLE, 0}}) {
        // Calls the object directly instead of sending, so the raw result is seen without the
        // window procedure in between. Probe overrides none of the handlers involved, so the base
        // class answers.
        EXPECT_EQ(p->MessageFunction(c.msg, 0, 0), c.expected) << std::hex << "0x" << c.msg;
    }
    // A message outside the table is not handled.
    EXPECT_EQ(p->MessageFunction(WM_USER + 40, 0, 0), MSG_NOT_HANDLED);
    // WM_CLOSE is left to default processing, which would destroy the window. This direct call
    // skips that step, so the window still exists for the DestroyWindow below.
    EXPECT_EQ(p->MessageFunction(WM_CLOSE, 0, 0), MSG_NOT_HANDLED);
    DestroyWindow(h);
}

TEST_F(Dispatch, StoredMessageIsTheLastOneThatEntered) {
    HWND h;
    Probe* p = MakeBound(&h);
    SendMessage(h, WM_COMMAND, 5, MAKELPARAM(0x66, 0x77));
    EXPECT_EQ(p->message, WM_COMMAND);
    EXPECT_EQ(p->wParam, 5);
    EXPECT_EQ(p->lParam, MAKELPARAM(0x66, 0x77));
    SendMessage(h, WM_COMMAND, 99, 0); // its handler sends WM_USER+9 to the same window
    // The nested message overwrites the stored one, and nothing puts the outer one back on return.
    // A handler that sends messages must therefore read message, wParam and lParam before it does
    // so.
    EXPECT_EQ(p->message, WM_USER + 9);
    DestroyWindow(h);
}

TEST_F(Dispatch, UnhandledPaintStillBeginsAndEndsThePaint) {
    HWND h;
    MakeBound(&h);
    // WM_PAINT needs an update region, so one is made first. UpdateWindow then sends the message
    // directly instead of leaving it to a message loop.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(log, (std::vector<std::string>{"Paint dc"}));
    RECT r{};
    // GetUpdateRect returns FALSE when nothing is left to paint. An area that stayed invalid would
    // keep producing WM_PAINT.
    EXPECT_FALSE(GetUpdateRect(h, &r, FALSE)); // EndPaint validated the area
    DestroyWindow(h);
}

TEST_F(Dispatch, MdiProcedureFindsTheObjectInTheMdiRecord) {
    Probe* p = new Probe(holder, &log);
    MDICREATESTRUCT mdi{};
    // Here the creation parameter is the address of this record and the object sits in its lParam,
    // one step further away than with the plain class.
    mdi.lParam = reinterpret_cast<LPARAM>(p);
    HWND h = Make("ZqProbeMdiWindow", &mdi);
    ASSERT_NE(h, 0);
    EXPECT_EQ(p->hWnd, h);
    EXPECT_EQ(GetWindowLongPtr(h, 0), reinterpret_cast<LONG_PTR>(p));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Create");
    DestroyWindow(h);
    EXPECT_EQ(holder->children, nullptr);

    HWND bare = Make("ZqProbeMdiWindow", nullptr); // no record: unbound
    EXPECT_EQ(GetWindowLongPtr(bare, 0), 0);
    DestroyWindow(bare);
}

// The dialog procedures run on a window with room for the dialog slots; the messages are
// given to them directly, as the dialog manager would.
class DialogProcedures : public Dispatch {
  protected:
    void SetUp() override {
        Dispatch::SetUp();
        // The flag outlives the fixture because a class name can be registered only once per
        // process; a second RegisterClass with the same name fails.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            // Messages the system sends to this window go to DefWindowProc, so the dialog
            // procedures see only what a test passes to them.
            wc.lpfnWndProc = DefWindowProc;
            // DWLP_USER is a byte offset, so the extra space must reach to the end of that slot.
            // With 8-byte pointers this is 16 + 8 = 24 bytes.
            wc.cbWndExtra = DWLP_USER + int(sizeof(LPARAM));
            wc.hInstance = zqh::AppInstance();
            wc.lpszClassName = "ZqProbeDialogSlots";
            registered = RegisterClass(&wc) != 0;
        }
        dlg = CreateWindow("ZqProbeDialogSlots", "", WS_POPUP, 0, 0, 50, 50, 0, 0,
                           zqh::AppInstance(), nullptr);
    }
    void TearDown() override {
        DestroyWindow(dlg);
        Dispatch::TearDown();
    }
    HWND dlg = 0;
};

// Answers 0x12345 to WM_USER+3 so that the 16-bit cut of the result shows.
class WideAnswer : public Probe {
  public:
    using Probe::Probe;
    LRESULT MessageFunction(UINT msg, WPARAM wp, LPARAM lp) override {
        // The value needs 17 bits; keeping the low 16 leaves 0x2345.
        if (msg == WM_USER + 3) return 0x12345;
        return Probe::MessageFunction(msg, wp, lp);
    }
};

TEST_F(DialogProcedures, DialogBindsOnInitDialogAndIsDeletedOnDestroy) {
    bool deleted = false;
    WideAnswer* p = new WideAnswer(holder, &log, &deleted);
    EXPECT_EQ(DLGGLOBALMSGHANDLER(dlg, WM_USER + 3, 0, 0), FALSE); // before WM_INITDIALOG
    EXPECT_EQ(GetWindowLongPtr(dlg, DWLP_USER), 0);
    DLGGLOBALMSGHANDLER(dlg, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(p));
    EXPECT_EQ(p->hWnd, dlg);
    EXPECT_EQ(GetWindowLongPtr(dlg, DWLP_USER), reinterpret_cast<LONG_PTR>(p));
    EXPECT_EQ(WORD(DLGGLOBALMSGHANDLER(dlg, WM_USER + 3, 0, 0)), 0x2345);
    // The message is only handed to the procedure, so the object is deleted while the window lives
    // on. That is why the slot can still be read below.
    DLGGLOBALMSGHANDLER(dlg, WM_DESTROY, 0, 0);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(GetWindowLongPtr(dlg, DWLP_USER), 0);
    EXPECT_EQ(DLGGLOBALMSGHANDLER(dlg, WM_USER + 3, 0, 0), FALSE); // released
}

TEST_F(Dispatch, RealDialogBindsOnInitDialogOnly) {
    bool deleted = false;
    WideAnswer* p = new WideAnswer(holder, &log, &deleted);
    const ZqDialogTemplate t{WS_POPUP, 0, 0, 80, 40, "", nullptr, 0, nullptr, 0};
    // The last argument reaches the dialog procedure as the lParam of WM_INITDIALOG, which is sent
    // before this call returns, so the binding can be checked immediately.
    HWND d = CreateDialogIndirectParam(zqh::AppInstance(), &t, 0, desk->GetDlgProc(),
                                       reinterpret_cast<LPARAM>(p));
    ASSERT_NE(d, 0);
    EXPECT_EQ(p->hWnd, d);
    EXPECT_EQ(GetWindowLongPtr(d, DWLP_USER), reinterpret_cast<LONG_PTR>(p));
    // WM_CREATE and the messages before it come before WM_INITDIALOG: never seen.
    for (const std::string& s : log) {
        EXPECT_NE(s, "Create");
        EXPECT_NE(s, "NCCreate");
    }
    // Unlike in the direct-call tests, destroying a real dialog delivers WM_DESTROY to its
    // procedure, and this is what deletes the object and empties the holder's ring.
    DestroyWindow(d);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(holder->children, nullptr);
}

TEST_F(DialogProcedures, OpenFileHookFindsTheObjectInTheCustomData) {
    bool deleted = false;
    WideAnswer* p = new WideAnswer(holder, &log, &deleted);
    OPENFILENAME ofn{};
    ofn.lCustData = reinterpret_cast<LPARAM>(p);
    // The null record comes first, while the slot is still empty, so the check below shows that it
    // bound nothing.
    EXPECT_EQ(OFNGLOBALMSGHANDLER(dlg, WM_INITDIALOG, 0, 0), 0u); // null record: unbound
    EXPECT_EQ(GetWindowLongPtr(dlg, DWLP_USER), 0);
    OFNGLOBALMSGHANDLER(dlg, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&ofn));
    EXPECT_EQ(p->hWnd, dlg);
    // The result is compared uncast, so the cut from 0x12345 to 16 bits must have been made by the
    // hook itself.
    EXPECT_EQ(OFNGLOBALMSGHANDLER(dlg, WM_USER + 3, 0, 0), 0x2345u);
    OFNGLOBALMSGHANDLER(dlg, WM_DESTROY, 0, 0);
    EXPECT_TRUE(deleted);
}

} // namespace
