// Taking a dead task's start message out of the queue.
#include "task_start.h"

#include <vector>

bool TaskRegistered(C_OBJ* task) {
    C_DESK* desk = task->Desk();
    if (!desk) return false;
    for (const TASK_ENTRY& t : desk->tasks)
        if (t.obj == task) return true;
    return false;
}

void DropQueuedStart(HWND hWnd, C_OBJ* task) {
    std::vector<MSG> others;
    MSG m;
    // The other messages are only collected here and posted once the queue is drained: posted back
    // inside this loop, they would match the same filter again and it would never end.
    while (PeekMessage(&m, hWnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
        if (reinterpret_cast<C_OBJ*>(m.lParam) != task) others.push_back(m);
    for (const MSG& o : others)
        PostMessage(o.hwnd, o.message, o.wParam, o.lParam);
}
