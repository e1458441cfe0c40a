// The save's idle task on the desk.
#include "selection/save_task.h"

#include "task_start.h"

// Drives a save job from the desk's task rotation. Start begins the job and posts a message
// carrying this object, unless the task is already registered; ProcessingFunction then runs one
// step per call and reports through onStep or onDone. The task is ended before onDone is called.
C_SAVETASK::C_SAVETASK(C_OBJ* owner, HWND hWindow) {
    parent = owner;
    hWnd = hWindow;
}

C_SAVETASK::~C_SAVETASK() {
    job.Cancel();
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
    // The queued message holds a bare pointer to this object, so it must not outlive it.
    if (posted_) DropQueuedStart(hWnd, this);
}

bool C_SAVETASK::Start(const std::string& source, unsigned long long start,
                       unsigned long long length, const std::string& target) {
    Cancel();
    C_DESK* desk = Desk();
    if (!job.Begin(source, start, length, target)) return false;
    if (TaskRegistered(this)) return true;
    if (!desk || desk->tasks[DESK_MAX_TASKS - 1].obj ||
        !PostMessage(hWnd, MSG_BEGIN_THREAD, 0, reinterpret_cast<LPARAM>(this))) {
        job.Cancel();
        return false;
    }
    posted_ = true;
    return true;
}

void C_SAVETASK::Cancel() {
    job.Cancel();
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
}

void C_SAVETASK::ProcessingFunction(WORD) {
    posted_ = false;
    if (!job.Running()) {
        Desk()->EndThread(this, 0);
        return;
    }
    if (job.Step() == SAVE_STATE::Running) {
        if (onStep) onStep();
        return;
    }
    Desk()->EndThread(this, 0);
    if (onDone) onDone();
}
