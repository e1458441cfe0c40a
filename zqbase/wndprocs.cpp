// The four exported procedures: they find the object bound to a window, bind it on
// WM_CREATE or WM_INITDIALOG, hand it every message and, on WM_DESTROY, unbind it, let it
// handle the message and have its parent delete it.
#include "msg.h"

namespace {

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
LRESULT Deliver(C_OBJ* obj, UINT msg, WPARAM wParam, LPARAM lParam, Unbind unbind) {
    if (msg == WM_DESTROY) unbind();
    LRESULT result = obj->MessageHandler(msg, wParam, lParam);
    if (msg == WM_DESTROY && obj->parent) obj->parent->DeleteMe(obj);
    return result;
}

template <typename FindOnCreate>
LRESULT WindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, FindOnCreate find) {
    C_OBJ* obj = BoundWindowObject(hWnd);
    if (!obj) {
        if (msg == WM_CREATE) {
            obj = find(reinterpret_cast<tagCREATESTRUCT*>(lParam));
            if (obj) obj->hWnd = hWnd;
        }
        BindWindowObject(hWnd, obj);
    }
    if (!obj) return DefWindowProc(hWnd, msg, wParam, lParam);
    return Deliver(obj, msg, wParam, lParam, [hWnd] { BindWindowObject(hWnd, nullptr); });
}

template <typename FindOnInit>
LRESULT DialogProcedure(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam, FindOnInit find) {
    C_OBJ* obj = BoundDialogObject(hDlg);
    if (!obj) {
        if (msg == WM_INITDIALOG) {
            obj = find(lParam);
            if (obj) obj->hWnd = hDlg;
        }
        BindDialogObject(hDlg, obj);
    }
    if (!obj) return FALSE;
    return Deliver(obj, msg, wParam, lParam, [hDlg] { BindDialogObject(hDlg, nullptr); });
}

} // namespace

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
