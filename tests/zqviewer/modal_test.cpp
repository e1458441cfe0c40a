// RunModal, which every modal dialog of the viewer goes through: what it answers for each way
// a dialog ends, and that the dialog object is gone afterwards, whether it ran or could not be
// made; and SelectField, which hands a field to the keyboard to be typed over.
#include "modal.h"
#include "../zqbase/dlg_fixture.h"

namespace {

using zqdt::Alive;
using zqdt::Counted;
using zqdt::InRing;

constexpr WORD kTemplate = 700, kMissing = 701, kSeven = 7, kEdit = 10, kOther = 11;

// Ends with 7 through a button of its own, as a dialog with a third answer would.
class Answering : public Counted<C_MODAL> {
  public:
    Answering(C_OBJ* owner, WORD templateId) : Counted(owner, templateId) {}
    LRESULT Command(UINT id, UINT control, UINT code, LONG lp) override {
        if (id == kSeven || id == IDOK || id == IDCANCEL) {
            EndDialog(hWnd, id);
            return 1;
        }
        return C_MODAL::Command(id, control, code, lp);
    }
};

class Modal : public zqdt::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        Template(
            kTemplate,
            {{"EDIT", "", kOther, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 10, 60, 12},
             {"EDIT", "", kEdit, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 80, 10, 60, 12},
             {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 50, 40, 14},
             {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 60, 50, 40, 14},
             {"BUTTON", "Seven", kSeven, WS_VISIBLE | WS_TABSTOP, 110, 50, 40, 14}});
    }
};

TEST_F(Modal, TrueOnlyForOkAndTheDialogIsGoneEitherWay) {
    struct Case {
        const char* name;
        std::function<void(HWND)> end;
        bool ok;
    };
    const Case cases[] = {
        {"Enter", [](HWND) { zqh::KeyDown(VK_RETURN); }, true},
        {"Escape", [](HWND) { zqh::KeyDown(VK_ESCAPE); }, false},
        {"another answer", [](HWND d) { SendMessage(d, WM_COMMAND, kSeven, 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        Then([&](HWND active) {
            shown = active != hwnd;
            c.end(active);
        });
        EXPECT_EQ(RunModal(new Answering(main, kTemplate)), c.ok);
        EXPECT_TRUE(shown);
        EXPECT_EQ(Alive(), 0);
        EXPECT_EQ(main->children, nullptr);
    }
}

TEST_F(Modal, ADialogThatCannotBeMadeIsDeletedAndAnswersFalse) {
    // A sibling in the ring, which must stay there.
    auto* other = new C_MSG(main);
    auto* dialog = new Answering(main, kMissing);
    ASSERT_TRUE(InRing(main, dialog));
    EXPECT_FALSE(RunModal(dialog));
    EXPECT_EQ(Alive(), 0);
    EXPECT_TRUE(zqh::MessageBoxes().empty()) << "a failure shows nothing";
    ASSERT_EQ(main->children, other);
    EXPECT_EQ(other->next, other);
    main->DeleteMe(other);
}

TEST_F(Modal, SelectFieldFocusesTheFieldWithAllItsTextSelected) {
    HWND edit = 0;
    DWORD selection = 0;
    Then([&](HWND dlg) {
        edit = GetDlgItem(dlg, kEdit);
        ASSERT_NE(edit, HWND(0));
        SetWindowText(edit, "typed before");
        SendMessage(edit, EM_SETSEL, 3, MAKELPARAM(3, 5));
        ::SetFocus(GetDlgItem(dlg, kOther));
        SelectField(dlg, kEdit);
        selection = DWORD(SendMessage(edit, EM_GETSEL, 0, 0));
        EXPECT_EQ(GetFocus(), edit);
        zqh::KeyDown(VK_ESCAPE);
    });
    EXPECT_FALSE(RunModal(new Answering(main, kTemplate)));
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 12) << "the whole of \"typed before\"";
}

} // namespace
