// Taking a dead task's start message out of the queue.
#include "task_start.h"

#include <vector>

void DropQueuedStart(HWND hWnd, C_OBJ* task) {
    std::vector<MSG> others;
    MSG m;
    while (PeekMessage(&m, hWnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
        if (reinterpret_cast<C_OBJ*>(m.lParam) != task) others.push_back(m);
    for (const MSG& o : others)
        PostMessage(o.hwnd, o.message, o.wParam, o.lParam);
}
