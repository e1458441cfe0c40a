// The four exported procedures: they find the object bound to a window, bind it on
// WM_CREATE or WM_INITDIALOG, hand it every message and, on WM_DESTROY, unbind it, let it
// handle the message and have its parent delete it. An idle-task request that a modal loop
// dispatches to a window starts its task here instead of being lost.
#include "desk.h"
#include "msg.h"
#include "win_internal.h"
#include "wndprocs_internal.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// ---- idle-task requests that reach a window
// The desk's loop takes MSG_BEGIN_THREAD out of the queue itself; a modal loop (dialog box,
// message box, menu) dispatches it to the window like any other message. The window
// procedure then starts the task, and the message goes nowhere else. A modal loop runs the
// tasks only while it waits (WM_ENTERIDLE), so when it ran inside a handler, the request is
// handed back to the desk's loop once that handler has returned: the desk then runs the task
// to its end as if the request had reached it in the first place.

int& Depth() { // procedure calls in progress
    static int depth = 0;
    return depth;
}

struct HandBack {
    C_DESK* desk;
    HWND hWnd;
    C_OBJ* obj;
    WORD taskId;
};

std::vector<HandBack>& HandBacks() {
    static std::vector<HandBack> list;
    return list;
}

bool HasTask(const C_DESK* desk, const C_OBJ* obj, WORD taskId) {
    for (const TASK_ENTRY& t : desk->tasks) {
        if (!t.obj) break;
        if (t.obj == obj && t.taskId == taskId) return true;
    }
    return false;
}

// Back in the loop that dispatched the outermost message: tasks that are still unfinished
// are ended and asked for again, which the desk's loop takes out and runs.
void HandBackTasks() {
    std::vector<HandBack> list;
    list.swap(HandBacks());
    for (const HandBack& h : list) {
        if (!HasTask(h.desk, h.obj, h.taskId) || !IsWindow(h.hWnd)) continue;
        if (PostMessage(h.hWnd, MSG_BEGIN_THREAD, h.taskId, reinterpret_cast<LPARAM>(h.obj)))
            h.desk->EndThread(h.obj, h.taskId);
    }
}

// Counts the procedure calls in progress; the outermost one hands the tasks back on return.
class Nesting {
  public:
    Nesting() { ++Depth(); }
    ~Nesting() {
        if (--Depth() == 0 && !HandBacks().empty()) HandBackTasks();
    }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

// Starts the task that a request names; false when the message is no such request.
bool StartTask(HWND hWnd, C_OBJ* bound, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != MSG_BEGIN_THREAD || lParam == 0) return false;
    C_DESK* desk = bound->Desk();
    if (!desk) return false;
    auto* obj = reinterpret_cast<C_OBJ*>(lParam);
    desk->BeginThread(obj, (WORD)wParam);
    // Depth 1 is this call: deeper means a handler's modal loop dispatched the request.
    if (Depth() > 1) HandBacks().push_back(HandBack{desk, hWnd, obj, (WORD)wParam});
    return true;
}

// Objects unbound on WM_DESTROY whose deletion waits for their window's WM_NCDESTROY.
struct Deferred {
    HWND hWnd;
    C_OBJ* obj;
};

std::vector<Deferred>& DeferredList() {
    static std::vector<Deferred> list;
    return list;
}

// Objects with a handler running, one entry for each message the procedures are delivering
// to them, and those inside their own WM_DESTROY. An object is never deleted while a handler
// of its own is running: a deletion asked for then (a handler that closed its window or its
// parent) waits until the outermost one has returned.
std::vector<const C_OBJ*>& Handling() {
    static std::vector<const C_OBJ*> list;
    return list;
}
std::vector<const C_OBJ*>& InDestroy() {
    static std::vector<const C_OBJ*> list;
    return list;
}
std::vector<C_OBJ*>& Doomed() {
    static std::vector<C_OBJ*> list;
    return list;
}

// Objects whose window is gone and whose only children left are busy in a handler: each is
// deleted once its last such child has been.
std::vector<C_OBJ*>& Waiting() {
    static std::vector<C_OBJ*> list;
    return list;
}

template <typename T> bool Has(const std::vector<T>& list, const C_OBJ* obj) {
    return std::find(list.begin(), list.end(), obj) != list.end();
}

template <typename T> void Drop(std::vector<T>& list, const C_OBJ* obj) {
    auto it = std::find(list.begin(), list.end(), obj);
    if (it != list.end()) list.erase(it);
}

bool HasBusyChild(C_OBJ* obj) {
    C_OBJ* c = obj->children;
    if (!c) return false;
    do {
        if (zqdispatch::Busy(c)) return true;
        c = c->next;
    } while (c != obj->children);
    return false;
}

void Finish(HWND hWnd, C_OBJ* obj);

// An object's parent deletes it, now or, while a handler of the object runs, once the last
// one has returned; a parent that waited for it may then go too.
void DeleteFromParent(C_OBJ* obj) {
    if (zqdispatch::Busy(obj)) {
        if (!Has(Doomed(), obj)) Doomed().push_back(obj);
        return;
    }
    C_OBJ* parent = obj->parent;
    if (!parent) return;
    parent->DeleteMe(obj);
    auto& waiting = Waiting();
    if (Has(waiting, parent) && !HasBusyChild(parent)) {
        Drop(waiting, parent);
        Finish(0, parent);
    }
}

// The object's window is gone: what is left of its ring has a window elsewhere (an owned
// pop-up) or none, and is destroyed or deleted here, then the object itself. A child whose
// handler is running is left to finish, and the object waits for it.
void Finish(HWND hWnd, C_OBJ* obj) {
    for (;;) {
        C_OBJ* child = obj->children;
        if (!child) break;
        if (HasBusyChild(obj)) {
            if (!Has(Waiting(), obj)) Waiting().push_back(obj);
            return;
        }
        HWND h = child->hWnd;
        if (h && h != hWnd && IsWindow(h)) DestroyWindow(h);
        if (!zqwin::InRing(obj, child)) continue;
        if (HasBusyChild(obj)) continue; // its window's end left it to its own handler
        obj->DeleteMe(child);
        if (zqwin::InRing(obj, child)) break; // a DeleteMe that keeps it must not loop forever
    }
    DeleteFromParent(obj);
}

// After WM_DESTROY: an object whose ring is empty is deleted at once. One that still has
// children waits: the platform sends WM_DESTROY parents first, so the children's own
// WM_DESTROY, which reaches their parent and walks up to the desk, is still to come.
void Release(HWND hWnd, C_OBJ* obj) {
    if (obj->children) {
        DeferredList().push_back(Deferred{hWnd, obj});
        return;
    }
    DeleteFromParent(obj);
}

// WM_NCDESTROY comes children first, so by now every child whose window lay inside this one
// is gone (or, inside its own WM_DESTROY, about to go).
void FinishDeferred(HWND hWnd) {
    auto& list = DeferredList();
    auto it = std::find_if(list.begin(), list.end(),
                           [hWnd](const Deferred& d) { return d.hWnd == hWnd; });
    if (it == list.end()) return;
    C_OBJ* obj = it->obj;
    list.erase(it);
    Finish(hWnd, obj);
}

// Window procedures keep the object at offset 0 of the window's extra bytes.
C_OBJ* BoundWindowObject(HWND hWnd) {
    return reinterpret_cast<C_OBJ*>(GetWindowLongPtr(hWnd, 0));
}

void BindWindowObject(HWND hWnd, C_OBJ* obj) {
    SetWindowLongPtr(hWnd, 0, reinterpret_cast<LPARAM>(obj));
}

C_OBJ* BoundDialogObject(HWND hDlg) {
    return reinterpret_cast<C_OBJ*>(GetWindowLongPtr(hDlg, DWLP_USER));
}

void BindDialogObject(HWND hDlg, C_OBJ* obj) {
    SetWindowLongPtr(hDlg, DWLP_USER, reinterpret_cast<LPARAM>(obj));
}

// The common tail of every procedure once the object is known: the WM_DESTROY order is
// unbind, handle, delete, so no message can reach the object while it is being deleted.
template <typename Unbind>
LRESULT Deliver(HWND hWnd, C_OBJ* obj, UINT msg, WPARAM wParam, LPARAM lParam, Unbind unbind) {
    const bool destroy = msg == WM_DESTROY;
    if (destroy) {
        unbind();
        InDestroy().push_back(obj);
    }
    Handling().push_back(obj);
    LRESULT result = obj->MessageHandler(msg, wParam, lParam);
    Handling().erase(std::find(Handling().rbegin(), Handling().rend(), obj).base() - 1);
    if (destroy) {
        Drop(InDestroy(), obj);
        Release(hWnd, obj);
    } else if (Has(Doomed(), obj) && !zqdispatch::Busy(obj)) {
        Drop(Doomed(), obj);
        DeleteFromParent(obj);
    }
    return result;
}

template <typename FindOnCreate>
LRESULT WindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, FindOnCreate find) {
    Nesting nesting;
    if (msg == WM_NCDESTROY) FinishDeferred(hWnd);
    C_OBJ* obj = BoundWindowObject(hWnd);
    if (!obj) {
        if (msg == WM_CREATE) {
            obj = find(reinterpret_cast<tagCREATESTRUCT*>(lParam));
            if (obj) obj->hWnd = hWnd;
        }
        BindWindowObject(hWnd, obj);
    }
    if (!obj) return DefWindowProc(hWnd, msg, wParam, lParam);
    if (msg == MSG_BEGIN_THREAD) {
        StartTask(hWnd, obj, msg, wParam, lParam);
        return 0;
    }
    return Deliver(hWnd, obj, msg, wParam, lParam, [hWnd] { BindWindowObject(hWnd, nullptr); });
}

template <typename FindOnInit>
LRESULT DialogProcedure(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam, FindOnInit find) {
    Nesting nesting;
    if (msg == WM_NCDESTROY) FinishDeferred(hDlg);
    C_OBJ* obj = BoundDialogObject(hDlg);
    if (!obj) {
        if (msg == WM_INITDIALOG) {
            obj = find(lParam);
            if (obj) obj->hWnd = hDlg;
        }
        BindDialogObject(hDlg, obj);
    }
    if (!obj) return FALSE;
    // To a dialog the number is also DM_SETDEFID, which carries no object and goes on as usual.
    if (StartTask(hDlg, obj, msg, wParam, lParam)) return TRUE;
    return Deliver(hDlg, obj, msg, wParam, lParam, [hDlg] { BindDialogObject(hDlg, nullptr); });
}

} // namespace

void zqdispatch::ForgetDeferredDeletion(C_OBJ* obj) {
    auto& list = DeferredList();
    list.erase(
        std::remove_if(list.begin(), list.end(), [obj](const Deferred& d) { return d.obj == obj; }),
        list.end());
    Drop(Waiting(), obj);
    Drop(Doomed(), obj);
}

namespace {
// Never destroyed: objects an application keeps in static storage die after it.
std::unordered_set<const C_OBJ*>& Living() {
    static auto* set = new std::unordered_set<const C_OBJ*>;
    return *set;
}
} // namespace

void zqdispatch::Born(const C_OBJ* obj) {
    Living().insert(obj);
}

void zqdispatch::Died(const C_OBJ* obj) {
    Living().erase(obj);
}

bool zqdispatch::Alive(const C_OBJ* obj) {
    return Living().count(obj) != 0;
}

bool zqdispatch::Busy(const C_OBJ* obj) {
    return Has(Handling(), obj);
}

bool zqdispatch::Going(const C_OBJ* obj) {
    return Has(InDestroy(), obj) || Has(Doomed(), obj);
}

bool zqdispatch::DeleteWhenIdle(C_OBJ* obj) {
    if (!Busy(obj)) return false;
    if (!Has(Doomed(), obj)) Doomed().push_back(obj);
    return true;
}

LRESULT GLOBALMSGHANDLER(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return WindowProcedure(hWnd, msg, wParam, lParam, [](tagCREATESTRUCT* cs) -> C_OBJ* {
        return cs ? static_cast<C_OBJ*>(cs->lpCreateParams) : nullptr;
    });
}

LRESULT MDIGLOBALMSGHANDLER(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return WindowProcedure(hWnd, msg, wParam, lParam, [](tagCREATESTRUCT* cs) -> C_OBJ* {
        if (!cs || !cs->lpCreateParams) return nullptr;
        auto* mdi = static_cast<tagMDICREATESTRUCT*>(cs->lpCreateParams);
        return reinterpret_cast<C_OBJ*>(mdi->lParam);
    });
}

BOOL DLGGLOBALMSGHANDLER(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT r = DialogProcedure(hDlg, msg, wParam, lParam,
                                [](LPARAM lp) { return reinterpret_cast<C_OBJ*>(lp); });
    return (BOOL)(WORD)r;
}

UINT OFNGLOBALMSGHANDLER(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT r = DialogProcedure(hDlg, msg, wParam, lParam, [](LPARAM lp) -> C_OBJ* {
        auto* ofn = reinterpret_cast<tagOPENFILENAME*>(lp);
        return ofn ? reinterpret_cast<C_OBJ*>(ofn->lCustData) : nullptr;
    });
    return (UINT)(WORD)r;
}
