// The desk's idle-task table: rotation, removal by object and by id, the full table, and the
// base task body that ends itself.
#include "desk_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zqbt::Stepper;

class DeskTasks : public ::testing::Test {
  protected:
    void SetUp() override { desk = new C_DESK(2, zqh::AppInstance(), 0, 1); }
    void TearDown() override { delete desk; }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            desk->ExecuteAThread();
    }
    std::vector<C_OBJ*> Table() const {
        std::vector<C_OBJ*> t;
        for (const TASK_ENTRY& e : desk->tasks)
            if (e.obj) t.push_back(e.obj);
        return t;
    }
    C_DESK* desk = nullptr;
    std::vector<std::string> log;
};

TEST_F(DeskTasks, StepsRunInRotation) {
    Stepper a(&log, "A"), b(&log, "B"), c(&log, "C");
    desk->BeginThread(&a, 1);
    desk->BeginThread(&b, 2);
    desk->BeginThread(&c, 3);
    Steps(7);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B2", "C3", "A1", "B2", "C3", "A1"}));
}

TEST_F(DeskTasks, EndingATaskBehindTheIndexKeepsTheIndex) {
    Stepper a(&log, "A"), b(&log, "B"), c(&log, "C");
    desk->BeginThread(&a, 1);
    desk->BeginThread(&b, 2);
    desk->BeginThread(&c, 3);
    Steps(2); // A, B: the next entry is 2
    desk->EndThread(&b, 2);
    ASSERT_EQ(Table(), (std::vector<C_OBJ*>{&a, &c}));
    EXPECT_EQ(desk->tasks[1].taskId, 3);
    // Entry 2 is free now, so the rotation starts again at entry 0 and C waits a round.
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B2", "A1", "C3", "A1"}));
}

TEST_F(DeskTasks, EndThreadByObjectAndById) {
    Stepper a(&log, "A"), b(&log, "B");
    desk->BeginThread(&a, 1);
    desk->BeginThread(&b, 5);
    desk->BeginThread(&a, 2);
    desk->BeginThread(&a, 1); // duplicates are allowed
    desk->EndThread(&a, 1);   // removes both (A, 1)
    EXPECT_EQ(Table(), (std::vector<C_OBJ*>{&b, &a}));
    EXPECT_EQ(desk->tasks[1].taskId, 2);
    desk->EndThread(&a, 0); // every task of A
    ASSERT_EQ(Table(), (std::vector<C_OBJ*>{&b}));
    EXPECT_EQ(desk->tasks[0].taskId, 5);
    desk->EndThread(&a, 0); // nothing left to remove: no change
    EXPECT_EQ(Table(), (std::vector<C_OBJ*>{&b}));
    // Freed entries are cleared, not left holding old ids.
    for (int i = 1; i < DESK_MAX_TASKS; ++i) {
        EXPECT_EQ(desk->tasks[i].obj, nullptr) << i;
        EXPECT_EQ(desk->tasks[i].taskId, 0) << i;
    }
}

TEST_F(DeskTasks, SixteenthTaskStaysOutOfTheTable) {
    std::vector<Stepper*> s;
    for (int i = 0; i < 16; ++i) {
        s.push_back(new Stepper(&log, "T"));
        desk->BeginThread(s.back(), WORD(i + 1));
    }
    EXPECT_EQ(desk->tasks[14].obj, s[14]);
    Steps(16);
    EXPECT_EQ(s[15]->steps, 0);
    EXPECT_EQ(s[0]->steps, 2); // 15 tasks, so the 16th step is the first task's second
    for (Stepper* p : s)
        delete p;
}

TEST_F(DeskTasks, StartRequestsBeyondTheTableWaitInOrder) {
    std::vector<std::unique_ptr<Stepper>> s;
    for (int i = 0; i < 18; ++i) {
        s.push_back(std::make_unique<Stepper>(&log, "T"));
        desk->BeginThread(s.back().get(), WORD(i + 1));
    }
    auto full = [&] {
        std::vector<C_OBJ*> t;
        for (int i = 0; i < DESK_MAX_TASKS; ++i)
            t.push_back(s[size_t(i)].get());
        return t;
    };
    ASSERT_EQ(Table(), full());
    desk->EndThread(s[17].get(), 0); // a waiting request goes with its object
    desk->EndThread(s[3].get(), 4);  // the first waiting request takes the freed entry
    EXPECT_EQ(desk->tasks[14].obj, s[15].get());
    EXPECT_EQ(desk->tasks[14].taskId, 16);
    desk->EndThread(s[0].get(), 0);
    EXPECT_EQ(desk->tasks[14].obj, s[16].get());
    desk->EndThread(s[1].get(), 0); // nothing waits any more: the last entry stays free
    EXPECT_EQ(Table().size(), size_t(DESK_MAX_TASKS - 1));
    Steps(DESK_MAX_TASKS - 1);
    EXPECT_EQ(s[15]->steps, 1);
    EXPECT_EQ(s[16]->steps, 1);
    EXPECT_EQ(s[17]->steps, 0);
}

// A step that shows a message box runs a modal loop whose idle time runs further steps.
TEST_F(DeskTasks, StepInAModalLoopHandsIdleTimeToTheNextTask) {
    Stepper a(&log, "A"), b(&log, "B"), c(&log, "C");
    a.onStep = [&](WORD) {
        if (a.steps == 1) desk->ExecuteAThread(); // as WM_ENTERIDLE does
    };
    desk->BeginThread(&a, 1);
    desk->BeginThread(&b, 2);
    desk->BeginThread(&c, 3);
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B2", "C3", "A1"}));
}

TEST_F(DeskTasks, BaseTaskBodyEndsItselfAtItsFirstStep) {
    C_OBJ plain;
    plain.parent = desk; // reaches the desk without joining its ring
    Stepper other(&log, "O");
    desk->BeginThread(&plain, 4);
    desk->BeginThread(&other, 1);
    Steps(1);
    EXPECT_EQ(Table(), (std::vector<C_OBJ*>{&other}));
}

TEST_F(DeskTasks, StepMayEndItsOwnTask) {
    Stepper a(&log, "A"), b(&log, "B");
    a.onStep = [&](WORD id) { desk->EndThread(&a, id); };
    desk->BeginThread(&a, 1);
    desk->BeginThread(&b, 2);
    Steps(3);
    // A's removal moved B to entry 0 while the index pointed past it: B runs on the next
    // pass through entry 0.
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B2", "B2"}));
}

TEST_F(DeskTasks, GetLibraryFindsTheFirstMatchingRange) {
    desk->libraries[0] = LIBRARY_ENTRY{41, 100, 199};
    desk->libraries[1] = LIBRARY_ENTRY{42, 150, 250};
    desk->libCount = 2;
    struct Case {
        WORD id;
        HMODULE expected;
    };
    for (Case c :
         {Case{160, 41}, Case{220, 42}, Case{100, 41}, Case{250, 42}, Case{99, 0}, Case{251, 0}}) {
        EXPECT_EQ(desk->GetLibrary(c.id), c.expected) << "id " << c.id;
    }
    desk->libCount = 0; // nothing of these was loaded: the destructor must not free them
}

} // namespace
