// Timers on the fake clock: due times, GetMessage jumping to the next timer, timer procedures.
#include "user_recorder.h"

#include <gmock/gmock.h>

using namespace zqtest;
using ::testing::ElementsAre;

namespace {

// Tests timers to the millisecond by moving the clock by hand. Each test first runs the queue
// empty, so window creation leaves nothing behind, then sets its timers and lets time pass. The
// outcome is read from the messages recorded for the window, from what GetMessage returns, or from
// the times the timer procedure stores.
class UserTimer : public RecorderTest {};

// Global because a timer procedure gets no pointer to the test. It outlives a test, so clear it
// before counting.
std::vector<DWORD> g_procTimes;
void TimerProc(HWND, UINT msg, UINT, DWORD time) {
    if (msg == WM_TIMER) g_procTimes.push_back(time);
}

TEST_F(UserTimer, TimerFiresWhenDueAndOncePerDueTime) {
    HWND w = Top();
    zqh::RunUntilIdle();
    ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7);
    Clear();
    zqh::AdvanceTime(99);
    zqh::RunUntilIdle();
    EXPECT_TRUE(Of(WM_TIMER, w).empty());
    zqh::AdvanceTime(1);
    zqh::RunUntilIdle();
    ASSERT_EQ(Of(WM_TIMER, w).size(), 1u);
    EXPECT_EQ(Of(WM_TIMER, w)[0].wParam, 7);
    // Late by many periods: still one message, not a burst.
    zqh::AdvanceTime(1000);
    zqh::RunUntilIdle();
    EXPECT_EQ(Of(WM_TIMER, w).size(), 2u);
    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_FALSE(KillTimer(w, 7));
    zqh::AdvanceTime(1000);
    zqh::RunUntilIdle();
    EXPECT_EQ(Of(WM_TIMER, w).size(), 2u);
}

TEST_F(UserTimer, GetMessageWaitsForTheNextTimerByMovingTheClock) {
    HWND w = Top();
    zqh::RunUntilIdle();
    DWORD start = GetTickCount();
    EXPECT_EQ(GetCurrentTime(), start);
    // Timer 2 repeats at 100 and 200 before timer 1 is first due at 250, which gives the order
    // below.
    SetTimer(w, 1, 250, nullptr);
    SetTimer(w, 2, 100, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_TIMER);
    EXPECT_EQ(m.wParam, 2);
    EXPECT_EQ(GetTickCount() - start, 100u);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.wParam, 2);
    EXPECT_EQ(GetTickCount() - start, 200u);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.wParam, 1);
    EXPECT_EQ(GetTickCount() - start, 250u);
    // PeekMessage never moves the clock.
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetTickCount() - start, 250u);
    KillTimer(w, 1);
    KillTimer(w, 2);
}

TEST_F(UserTimer, TimerProcedureIsCalledByDispatchAndTimersDieWithTheirWindow) {
    g_procTimes.clear();
    HWND w = Top();
    zqh::RunUntilIdle();
    SetTimer(w, 3, 10, TimerProc);
    // Without a window, the returned id is the one KillTimer needs, not the 0 passed in.
    UINT free = SetTimer(0, 0, 20, TimerProc);
    EXPECT_NE(free, 0);
    Clear();
    zqh::AdvanceTime(20);
    zqh::RunUntilIdle();
    // After 20 ms the 10 ms timer has passed two periods but calls once; the windowless one also
    // calls once.
    EXPECT_EQ(g_procTimes.size(), 2u);
    EXPECT_TRUE(Of(WM_TIMER, w).empty()); // the procedure took it, not the window
    EXPECT_TRUE(KillTimer(0, free));
    DestroyWindow(w);
    g_procTimes.clear();
    zqh::AdvanceTime(100);
    zqh::RunUntilIdle();
    EXPECT_TRUE(g_procTimes.empty());
    EXPECT_FALSE(KillTimer(w, 3));
}

} // namespace
