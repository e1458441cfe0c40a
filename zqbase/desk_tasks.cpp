// The desk's idle-task table: up to 15 (object, id) pairs packed at the front, run one step
// at a time in rotation whenever no message waits; start requests beyond 15 wait their turn.
#include "desk.h"

void C_DESK::BeginThread(C_OBJ* obj, WORD taskId) {
    waitingTasks.push_back(TASK_ENTRY{obj, taskId});
    AdmitWaitingTasks();
}

void C_DESK::AdmitWaitingTasks() {
    for (TASK_ENTRY& t : tasks) {
        if (waitingTasks.empty()) return;
        if (!t.obj) {
            t = waitingTasks.front();
            waitingTasks.pop_front();
        }
    }
}

void C_DESK::EndThread(C_OBJ* obj, WORD taskId) {
    auto matches = [&](const TASK_ENTRY& t) {
        return t.obj == obj && (taskId == 0 || t.taskId == taskId);
    };
    int i = 0;
    while (i < DESK_MAX_TASKS && tasks[i].obj) {
        if (matches(tasks[i])) {
            for (int j = i; j + 1 < DESK_MAX_TASKS; ++j)
                tasks[j] = tasks[j + 1];
            tasks[DESK_MAX_TASKS - 1] = TASK_ENTRY{nullptr, 0};
        } else {
            ++i;
        }
    }
    // A waiting request of an object that is going away must never start.
    std::erase_if(waitingTasks, matches);
    AdmitWaitingTasks();
}

void C_DESK::ExecuteAThread() {
    if (nextTask < 0 || nextTask >= DESK_MAX_TASKS || !tasks[nextTask].obj) nextTask = 0;
    // Copy the entry first: the step may end its own task and shift the table. The index
    // moves on before the call, so a step that runs a modal loop (whose idle time runs
    // further steps) hands those steps to the next task instead of re-entering itself.
    TASK_ENTRY t = tasks[nextTask];
    ++nextTask;
    if (t.obj) t.obj->ProcessingFunction(t.taskId);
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
