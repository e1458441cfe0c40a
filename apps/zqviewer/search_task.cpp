// The search's idle task on the desk.
#include "search_task.h"

#include "task_start.h"

C_SEARCHTASK::C_SEARCHTASK(C_OBJ* owner, HWND hWindow) {
    parent = owner;
    hWnd = hWindow;
}

C_SEARCHTASK::~C_SEARCHTASK() {
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
    if (!posted_) return;
    DropQueuedStart(hWnd, this);
}

bool C_SEARCHTASK::Start(const char* path, const FIND_REQUEST& request, DWORD rangeStart,
                         DWORD from) {
    C_DESK* desk = Desk();
    if (!search.Begin(path, request, rangeStart, from)) return false;
    if (!desk) {
        search.Abandon("No desk to run the search");
        return false;
    }
    // A start still in the queue may be one the desk has already taken and a Cancel undone;
    // a second entry in the table would only be ended with the first.
    if (TaskRegistered(this)) return true;
    // A full table would ignore the start, and the search would wait for ever.
    if (desk->tasks[DESK_MAX_TASKS - 1].obj) {
        search.Abandon("Too many tasks running: try again when a window has finished reading");
        return false;
    }
    if (!PostMessage(hWnd, MSG_BEGIN_THREAD, 0, reinterpret_cast<LPARAM>(this))) {
        search.Abandon("The search could not be started");
        return false;
    }
    posted_ = true;
    return true;
}

void C_SEARCHTASK::Cancel() {
    search.Cancel();
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
}

void C_SEARCHTASK::ProcessingFunction(WORD) {
    posted_ = false;
    if (!search.Running()) {
        Desk()->EndThread(this, 0);
        return;
    }
    if (search.Step() == FIND_STATE::Running) {
        if (onStep) onStep();
        return;
    }
    Desk()->EndThread(this, 0);
    if (onDone) onDone();
}
