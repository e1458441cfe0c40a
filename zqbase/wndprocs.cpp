// The four exported procedures: they find the object bound to a window, bind it on
// WM_CREATE or WM_INITDIALOG, hand it every message and, on WM_DESTROY, unbind it, let it
// handle the message and have its parent delete it.
#include "msg.h"
#include "win_internal.h"
#include "wndprocs_internal.h"

#include <algorithm>
#include <vector>

namespace {

// Objects unbound on WM_DESTROY whose deletion waits for their window's WM_NCDESTROY.
struct Deferred {
    HWND hWnd;
    C_OBJ* obj;
};

std::vector<Deferred>& DeferredList() {
    static std::vector<Deferred> list;
    return list;
}

// After WM_DESTROY: an object whose ring is empty is deleted at once. One that still has
// children waits: the platform sends WM_DESTROY parents first, so the children's own
// WM_DESTROY, which reaches their parent and walks up to the desk, is still to come.
void Release(HWND hWnd, C_OBJ* obj) {
    if (obj->children) {
        DeferredList().push_back(Deferred{hWnd, obj});
        return;
    }
    if (obj->parent) obj->parent->DeleteMe(obj);
}

// WM_NCDESTROY comes children first, so by now every child whose window lay inside this one
// is gone. What is left has a window elsewhere (an owned pop-up) or none: it is destroyed or
// deleted here, then the object itself.
void FinishDeferred(HWND hWnd) {
    auto& list = DeferredList();
    auto it = std::find_if(list.begin(), list.end(),
                           [hWnd](const Deferred& d) { return d.hWnd == hWnd; });
    if (it == list.end()) return;
    C_OBJ* obj = it->obj;
    list.erase(it);
    while (C_OBJ* child = obj->children) {
        HWND h = child->hWnd;
        if (h && h != hWnd && IsWindow(h)) DestroyWindow(h);
        if (!zqwin::InRing(obj, child)) continue;
        obj->DeleteMe(child);
        if (zqwin::InRing(obj, child)) break; // a DeleteMe that keeps it must not loop forever
    }
    if (obj->parent) obj->parent->DeleteMe(obj);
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
    if (msg == WM_DESTROY) unbind();
    LRESULT result = obj->MessageHandler(msg, wParam, lParam);
    if (msg == WM_DESTROY) Release(hWnd, obj);
    return result;
}

template <typename FindOnCreate>
LRESULT WindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, FindOnCreate find) {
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
    return Deliver(hWnd, obj, msg, wParam, lParam, [hWnd] { BindWindowObject(hWnd, nullptr); });
}

template <typename FindOnInit>
LRESULT DialogProcedure(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam, FindOnInit find) {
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
    return Deliver(hDlg, obj, msg, wParam, lParam, [hDlg] { BindDialogObject(hDlg, nullptr); });
}

} // namespace

void zqdispatch::ForgetDeferredDeletion(C_OBJ* obj) {
    auto& list = DeferredList();
    list.erase(
        std::remove_if(list.begin(), list.end(), [obj](const Deferred& d) { return d.obj == obj; }),
        list.end());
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
