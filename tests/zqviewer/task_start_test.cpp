// A task that goes away takes its start out of the queue, and only its own: the starts of
// other tasks stay, in their order, or those tasks would never run.
#include "navigator_fixture.h"
#include "task_start.h"

namespace zqft {
namespace {

TEST_F(NavigatorTest, DropQueuedStartTakesOutOnlyThatTasksStarts) {
    C_OBJ a, b, c;
    HWND h = window->hwnd;
    for (C_OBJ* task : {&a, &b, &a, &c})
        ASSERT_TRUE(PostMessage(h, MSG_BEGIN_THREAD, 0, reinterpret_cast<LPARAM>(task)));
    DropQueuedStart(h, &a);
    std::vector<C_OBJ*> left;
    MSG m;
    while (PeekMessage(&m, h, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
        left.push_back(reinterpret_cast<C_OBJ*>(m.lParam));
    EXPECT_EQ(left, (std::vector<C_OBJ*>{&b, &c}));
}

TEST_F(NavigatorTest, TaskRegisteredIsWhetherTheDeskRunsIt) {
    C_OBJ orphan;
    EXPECT_FALSE(TaskRegistered(&orphan)) << "no desk";
    C_OBJ task;
    task.parent = desk;
    EXPECT_FALSE(TaskRegistered(&task));
    desk->BeginThread(&task, 0);
    EXPECT_TRUE(TaskRegistered(&task));
    desk->EndThread(&task, 0);
    EXPECT_FALSE(TaskRegistered(&task));
}

} // namespace
} // namespace zqft
