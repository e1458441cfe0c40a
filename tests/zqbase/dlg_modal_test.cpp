// Modal and modeless dialogs as framework objects: how each ends, what their WM_INITDIALOG
// answers, the result Go gives, templates that cannot be found, and idle tasks that keep
// running while a modal dialog holds the thread.
#include "desk_test_support.h"
#include "dlg_fixture.h"

namespace {

using zqdt::Alive;
using zqdt::Counted;
using zqdt::InRing;

// Template numbers are separate per use: 500 is registered by SetUp, 501 by the default button
// test, while 998 and 999 stay unregistered so that lookup fails.
constexpr WORD kTemplate = 500;
constexpr WORD kEdit = 10, kSeven = 50;

class Dialogs : public zqdt::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Order and styles matter here: the edit comes first, so it is the first tab stop, and OK
        // carries BS_DEFPUSHBUTTON, so Enter means IDOK unless a test changes the default.
        Template(
            kTemplate,
            {{"EDIT", "", kEdit, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 10, 80, 12},
             {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 50, 40, 14},
             {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 60, 50, 40, 14},
             {"BUTTON", "Seven", kSeven, WS_VISIBLE | WS_TABSTOP, 110, 50, 40, 14}});
    }
    // Clicks the middle of a dialog item.
    static void ClickItem(HWND dlg, int id) {
        HWND item = GetDlgItem(dlg, id);
        RECT r{};
        GetClientRect(item, &r);
        // A client rectangle starts at 0,0, so half of right and half of bottom is the middle in
        // the item's own coordinates.
        zqh::Click(item, r.right / 2, r.bottom / 2);
    }
};

// Ends with 7 through its own button; fills its edit control on WM_INITDIALOG.
class Seven : public C_MODAL {
  public:
    explicit Seven(C_OBJ* owner, WORD templateId = kTemplate) : C_MODAL(owner, templateId) {}
    LRESULT InitDialog(WORD, LONG) override {
        SetDlgItemText(hWnd, kEdit, "filled");
        return 1;
    }
    // Only id 50 is taken here. Everything else, OK and Cancel included, goes on to
    // C_MODAL::Command, which ends the dialog with 0.
    LRESULT Command(UINT id, UINT control, UINT code, LONG lp) override {
        if (id == kSeven) {
            EndDialog(hWnd, 7);
            return 1;
        }
        return C_MODAL::Command(id, control, code, lp);
    }
};

// One way for the user to end a dialog. The keyboard cases ignore the handle, since a key press
// names no window.
struct EndCase {
    const char* name;
    std::function<void(HWND)> end;
};

TEST_F(Dialogs, ModalEndsWithZeroOnOkAndCancelAndIsDeletedBeforeGoReturns) {
    const EndCase cases[] = {
        {"Enter", [](HWND) { zqh::KeyDown(VK_RETURN); }},
        {"Escape", [](HWND) { zqh::KeyDown(VK_ESCAPE); }},
        {"click OK", [](HWND d) { ClickItem(d, IDOK); }},
        {"click Cancel", [](HWND d) { ClickItem(d, IDCANCEL); }},
        {"close box", [](HWND d) { PostMessage(d, WM_CLOSE, 0, 0); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing here deletes the object, because it goes with its window inside Go. After Go
        // returns dlg dangles, so the later checks use only main, hwnd and the saved handle.
        auto* dlg = new Counted<C_MODAL>(main, kTemplate);
        EXPECT_TRUE(InRing(main, dlg));
        EXPECT_EQ(dlg->showCmd, SW_SHOW);
        // The template number travels in the pointer itself, so the pointer read as an integer
        // gives 500 and must never be dereferenced as text.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(dlg->templateName), kTemplate);
        HWND seen = 0;
        // The step has to be arranged before Go, which holds the thread until the dialog ends. The
        // locals captured by reference are still alive when it runs.
        Then([&](HWND active) {
            seen = active;
            EXPECT_EQ(dlg->hWnd, active) << "bound on WM_INITDIALOG";
            EXPECT_FALSE(IsWindowEnabled(hwnd)) << "the owner waits";
            c.end(active);
        });
        EXPECT_EQ(dlg->Go(), 0);
        EXPECT_EQ(Alive(), 0);
        EXPECT_EQ(main->children, nullptr);
        EXPECT_FALSE(IsWindow(seen));
        EXPECT_TRUE(IsWindowEnabled(hwnd));
    }
}

TEST_F(Dialogs, ModalGoGivesTheDialogsOwnResult) {
    auto* dlg = new Seven(main);
    Then([](HWND d) {
        EXPECT_EQ(zqdt::ItemText(d, kEdit), "filled");
        ClickItem(d, kSeven);
    });
    // The click sends WM_COMMAND with id 50, Command passes 7 to EndDialog, and Go returns it. OK
    // or Cancel would have given 0.
    EXPECT_EQ(dlg->Go(), 7);
    EXPECT_EQ(main->children, nullptr);
}

// Enter in the edit control gives the dialog's default button: the template's default push
// button, or the one DM_SETDEFID named; never IDOK regardless.
TEST_F(Dialogs, EnterInAnEditGivesTheDefaultButton) {
    constexpr WORD kSevenDefault = 501;
    // OK is an ordinary button here and Seven is the default, so an Enter wrongly turned into IDOK
    // would show as a result of 0 instead of 7.
    Template(
        kSevenDefault,
        {{"EDIT", "", kEdit, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 10, 80, 12},
         {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP, 10, 50, 40, 14},
         {"BUTTON", "Seven", kSeven, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 110, 50, 40, 14}});
    for (bool setDefault : {false, true}) {
        SCOPED_TRACE(setDefault ? "DM_SETDEFID" : "the template's default");
        // The DM_SETDEFID round starts from the template whose default is OK, so a result of 7
        // proves that the message moved the default.
        auto* dlg = new Seven(main, setDefault ? kTemplate : kSevenDefault);
        Then([&](HWND d) {
            if (setDefault) SendMessage(d, DM_SETDEFID, kSeven, 0);
            // The answer packs two values: the high word says that a default exists, the low word
            // holds its id.
            EXPECT_EQ(HIWORD(SendMessage(d, DM_GETDEFID, 0, 0)), DC_HASDEFID);
            EXPECT_EQ(LOWORD(SendMessage(d, DM_GETDEFID, 0, 0)), kSeven);
            ::SetFocus(GetDlgItem(d, kEdit));
            zqh::KeyDown(VK_RETURN);
        });
        EXPECT_EQ(dlg->Go(), 7);
    }
}

TEST_F(Dialogs, ProcedureAnswersOfModalAndModeless) {
    // What the dialog procedure hands back to the dialog manager (FALSE = its default runs).
    struct Case {
        UINT msg;
        LRESULT modal, modeless;
    } const cases[] = {
        {WM_INITDIALOG, 0, 1},      // modal: no initial focus asked for; modeless: TRUE
        {WM_QUERYENDSESSION, 1, 0}, // the modeless dialog leaves these to the dialog manager
        {WM_QUERYOPEN, 1, 0},
        {WM_TIMER, 0, 0}, // unhandled: FALSE, never DefWindowProc's answer
    };
    // Both objects can live on the stack because Go is never called: no window is bound to them,
    // and MessageHandler is asked directly.
    C_MODAL modal(nullptr, kTemplate);
    C_MODLESS modeless(nullptr, kTemplate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        EXPECT_EQ(modal.MessageHandler(c.msg, 0, 0), c.modal);
        EXPECT_EQ(modeless.MessageHandler(c.msg, 0, 0), c.modeless);
    }

    auto* dlg = new C_MODLESS(main, kTemplate);
    // Unlike the modal Go, this one returns while the dialog is still open, and its result is the
    // window handle.
    HWND h = (HWND)dlg->Go();
    ASSERT_NE(h, 0);
    EXPECT_EQ(h, dlg->hWnd);
    EXPECT_EQ(GetFocus(), GetDlgItem(h, kEdit)) << "the first tab stop has the focus";
    EXPECT_TRUE(IsWindowVisible(h)) << "shown with SW_SHOW";
    DestroyWindow(h);
}

TEST_F(Dialogs, ModelessEndsOnOkCancelAndCloseAndLeavesItsParentsRing) {
    const EndCase cases[] = {
        {"click OK", [](HWND d) { ClickItem(d, IDOK); }},
        {"click Cancel", [](HWND d) { ClickItem(d, IDCANCEL); }},
        {"WM_CLOSE", [](HWND d) { PostMessage(d, WM_CLOSE, 0, 0); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs a new object, since ending the dialog deletes the previous one.
        auto* dlg = new Counted<C_MODLESS>(main, kTemplate);
        HWND h = (HWND)dlg->Go();
        ASSERT_TRUE(IsWindow(h));
        zqh::RunUntilIdle();
        EXPECT_TRUE(IsWindowEnabled(hwnd)) << "a modeless dialog leaves its owner usable";
        c.end(h);
        // WM_CLOSE is only posted, so the queue has to run before the window and the object can be
        // gone.
        zqh::RunUntilIdle();
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(Alive(), 0);
        EXPECT_EQ(main->children, nullptr);
    }
    // Other commands leave it open.
    auto* dlg = new C_MODLESS(main, kTemplate);
    HWND h = (HWND)dlg->Go();
    EXPECT_EQ(SendMessage(h, WM_COMMAND, kSeven, 0), 0);
    EXPECT_TRUE(IsWindow(h));
    DestroyWindow(h);
    EXPECT_EQ(main->children, nullptr);
}

TEST_F(Dialogs, MissingTemplateLeavesTheObjectUnboundInItsRing) {
    auto* modal = new Counted<C_MODAL>(main, 999);
    // The two kinds report failure differently: -1 for a modal dialog, whose 0 is an ordinary
    // result, and 0 for a modeless one, meaning no window handle.
    EXPECT_EQ(modal->Go(), -1);
    EXPECT_TRUE(InRing(main, modal)) << "never bound, so no window procedure deletes it";
    auto* modeless = new Counted<C_MODLESS>(main, 998);
    EXPECT_EQ(modeless->Go(), 0);
    EXPECT_EQ(modeless->hWnd, 0);
    // With no window to take the objects along, the caller must remove them through their owner.
    main->DeleteMe(modal);
    main->DeleteMe(modeless);
    EXPECT_EQ(Alive(), 0);
}

// Destroys its own window while it is being created.
class Refusing : public Counted<C_MODLESS> {
  public:
    using Counted::Counted;
    // Runs while Go is still creating the window. The object goes with that window, so after
    // DestroyWindow the method returns a constant and touches no member.
    LRESULT InitDialog(WORD, LONG) override {
        DestroyWindow(hWnd);
        return 1;
    }
};

TEST_F(Dialogs, ModelessThatDiesDuringCreationIsNotTouchedAfterwards) {
    auto* dlg = new Refusing(main, kTemplate);
    EXPECT_EQ(dlg->Go(), 0) << "no window to show";
    EXPECT_EQ(Alive(), 0) << "deleted with its window, and Go wrote nothing into it after";
    EXPECT_EQ(main->children, nullptr);
}

TEST_F(Dialogs, IdleTasksRunWhileAModalDialogWaits) {
    std::vector<std::string> log;
    zqbt::Stepper task(&log, "T");
    task.onStep = [&](WORD id) {
        // Ending the task at step 25 fixes the count, so the later check is exact however long the
        // dialog stays open.
        if (task.steps == 25) desk->EndThread(&task, id);
    };
    desk->BeginThread(&task, 3);
    auto* dlg = new C_MODAL(main, kTemplate);
    // Starting at -1 tells a step that never ran from a task that made no steps.
    int stepsWhenUserActs = -1;
    Then([&](HWND) {
        stepsWhenUserActs = task.steps;
        zqh::KeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(dlg->Go(), 0);
    EXPECT_EQ(stepsWhenUserActs, 25) << "WM_ENTERIDLE ran the task to its end behind the dialog";
    // EndThread has emptied the task's slot, so the desk keeps no pointer to the local Stepper.
    EXPECT_EQ(desk->tasks[0].obj, nullptr);
}

} // namespace
