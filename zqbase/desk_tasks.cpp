// The desk's idle-task table: up to 15 (object, id) pairs packed at the front, run one step
// at a time in rotation whenever no message waits.
#include "desk.h"

void C_DESK::BeginThread(C_OBJ* obj, WORD taskId) {
    for (TASK_ENTRY& t : tasks) {
        if (!t.obj) {
            t.obj = obj;
            t.taskId = taskId;
            return;
        }
    }
}

void C_DESK::EndThread(C_OBJ* obj, WORD taskId) {
    int i = 0;
    while (i < DESK_MAX_TASKS && tasks[i].obj) {
        if (tasks[i].obj == obj && (taskId == 0 || tasks[i].taskId == taskId)) {
            for (int j = i; j + 1 < DESK_MAX_TASKS; ++j)
                tasks[j] = tasks[j + 1];
            tasks[DESK_MAX_TASKS - 1] = TASK_ENTRY{nullptr, 0};
        } else {
            ++i;
        }
    }
}

void C_DESK::ExecuteAThread() {
    if (nextTask < 0 || nextTask >= DESK_MAX_TASKS || !tasks[nextTask].obj) nextTask = 0;
    // Copy the entry first: the step may end its own task and shift the table.
    TASK_ENTRY t = tasks[nextTask];
    if (t.obj) t.obj->ProcessingFunction(t.taskId);
    ++nextTask;
}

void C_DESK::ThreadHook() {}

void C_DESK::ThreadProcessing() {
    bool stop = false;
    MSG msg;
    while (!stop && tasks[0].obj) {
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Hand the quit on to Go: posted again with its exit code, it ends Go's
                // GetMessage loop as if it had arrived there.
                PostQuitMessage((int)msg.wParam);
                stop = true;
            } else if (msg.message == MSG_BEGIN_THREAD) {
                BeginThread(reinterpret_cast<C_OBJ*>(msg.lParam), msg.wParam);
            } else {
                FilterTranslateDispatch(msg);
            }
        } else {
            ExecuteAThread();
        }
    }
}
