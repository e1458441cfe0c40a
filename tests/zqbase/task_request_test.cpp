// An idle-task request (MSG_BEGIN_THREAD) that reaches a framework window or dialog instead of
// the desk's loop: the task starts, and the object's handlers never see the message; to a
// dialog, the same number without an object is still DM_SETDEFID.
#include "desk_test_support.h"
#include "dlg_fixture.h"

#include <algorithm>

namespace {

constexpr WORD kTemplate = 620;
constexpr WORD kSecond = 21;

template <typename Base> class Recording : public Base {
  public:
    using Base::Base;
    LRESULT MessageFunction(UINT msg, WPARAM wp, LPARAM lp) override {
        seen.push_back(msg);
        return Base::MessageFunction(msg, wp, lp);
    }
    bool Saw(UINT msg) const { return std::find(seen.begin(), seen.end(), msg) != seen.end(); }
    std::vector<UINT> seen;
};

class TaskRequest : public zqdt::DialogTest {};

TEST_F(TaskRequest, ReachingAWindowOrADialogStartsTheTaskAndNothingElse) {
    Template(kTemplate,
             {{"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 50, 40, 14},
              {"BUTTON", "Second", kSecond, WS_VISIBLE | WS_TABSTOP, 60, 50, 40, 14}});
    auto* window = new Recording<C_MSG>(main);
    CreateWindow("ZqDlgMain", "child", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, hwnd, 0,
                 zqh::AppInstance(), window);
    auto* dialog = new Recording<C_MODLESS>(main, kTemplate);
    dialog->Go();
    ASSERT_NE(dialog->hWnd, 0);
    std::vector<std::string> log;
    zqbt::Stepper a(&log, "A"), b(&log, "B");

    SendMessage(window->hWnd, MSG_BEGIN_THREAD, 4, reinterpret_cast<LPARAM>(&a));
    SendMessage(dialog->hWnd, MSG_BEGIN_THREAD, 5, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(desk->tasks[0].obj, &a);
    EXPECT_EQ(desk->tasks[0].taskId, 4);
    EXPECT_EQ(desk->tasks[1].obj, &b);
    EXPECT_EQ(desk->tasks[1].taskId, 5);
    EXPECT_FALSE(window->Saw(MSG_BEGIN_THREAD));
    EXPECT_FALSE(dialog->Saw(MSG_BEGIN_THREAD));
    // DM_GETDEFID is the framework's layout message, so the buttons' styles tell.
    auto isDefault = [&](int id) {
        return (GetWindowLong(GetDlgItem(dialog->hWnd, id), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
    };
    EXPECT_TRUE(isDefault(IDOK)) << "the request did not become DM_SETDEFID(5)";

    SendMessage(dialog->hWnd, DM_SETDEFID, kSecond, 0);
    EXPECT_TRUE(isDefault(kSecond));
    EXPECT_FALSE(isDefault(IDOK));
    EXPECT_EQ(desk->tasks[2].obj, nullptr) << "no object: no task";
    desk->EndThread(&a, 0);
    desk->EndThread(&b, 0);
    DestroyWindow(dialog->hWnd);
}

} // namespace
