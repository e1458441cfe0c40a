// The dialog class's window procedure: the dialog procedure first, then the dialog manager's
// defaults (close as Cancel, default button, focus memory, the dialog's background).
#include "user/dlg_internal.h"

namespace zqd {

namespace {

// For these messages the procedure's return value is itself the answer (a brush, an item index, a
// comparison), so DefDlgProc takes it from the return value and not from DWLP_MSGRESULT.
bool ReturnsValueDirectly(UINT msg) {
    switch (msg) {
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

// The remembered control is checked again because it may have been destroyed, moved elsewhere or
// disabled since WM_ACTIVATE stored it. If it no longer qualifies, the first tab stop gets the
// focus, and a dialog without a usable one leaves the focus alone.
void FocusFirstOrRemembered(HWND hDlg) {
    DialogState* st = FindDialogState(hDlg);
    HWND target = st ? st->lastFocus : 0;
    if (!target || !IsWindow(target) || !IsChild(hDlg, target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(hDlg, 0, FALSE);
    if (target) SetDialogFocus(hDlg, target);
}

void SetDefaultButton(HWND hDlg, WORD id) {
    DialogState* st = FindDialogState(hDlg);
    if (!st) return;
    HWND old = GetDlgItem(hDlg, st->defId);
    // Asking WM_GETDLGCODE first keeps BM_SETSTYLE away from a control that is not a push button,
    // or one already in the wanted state.
    if (old && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, (WPARAM)BS_PUSHBUTTON, TRUE);
    st->defId = id;
    HWND now = GetDlgItem(hDlg, id);
    if (now && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(now, BM_SETSTYLE, (WPARAM)BS_DEFPUSHBUTTON, TRUE);
}

LRESULT DefaultProcessing(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* st = FindDialogState(hDlg);
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC hdc = (HDC)wParam;
        // Goes through the dialog's own window so the dialog procedure can pick the brush. If it
        // declines, the WM_CTLCOLOR case below gives 0 and COLOR_WINDOW is used.
        HBRUSH brush =
            (HBRUSH)SendMessage(hDlg, WM_CTLCOLOR, wParam, MAKELPARAM(hDlg, CTLCOLOR_DLG));
        if (!brush || GetObjectType(brush) != OBJ_BRUSH) brush = GetSysColorBrush(COLOR_WINDOW);
        RECT rc;
        GetClientRect(hDlg, &rc);
        FillRect(hdc, &rc, brush);
        return 1;
    }
    case WM_CTLCOLOR:
        return 0;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        // A disabled Cancel button blocks closing. With no such button the command is still sent,
        // with a null window; nothing is destroyed here, so ending the dialog is up to its
        // procedure.
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        SendMessage(hDlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case DM_GETDEFID:
        return st && st->defId ? MAKELRESULT(st->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        SetDefaultButton(hDlg, (WORD)wParam);
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target;
        // With a nonzero low word, wParam is the control to focus; with zero it is a direction,
        // nonzero meaning backwards from the current focus.
        if (LOWORD(lParam)) {
            target = (HWND)wParam;
        } else {
            HWND focus = GetFocus();
            target = GetNextDlgTabItem(hDlg, IsChild(hDlg, focus) ? focus : 0, wParam != 0);
        }
        if (target && IsChild(hDlg, target)) SetDialogFocus(hDlg, target);
        return 0;
    }
    case WM_SETFOCUS:
        FocusFirstOrRemembered(hDlg);
        return 0;
    case WM_ACTIVATE:
        // Leaving saves the focused child, and keeps the earlier one if no child has the focus.
        // Coming back restores it unless a child already holds the focus.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (st && focus && IsChild(hDlg, focus)) st->lastFocus = focus;
        } else {
            HWND focus = GetFocus();
            if (!(focus && IsChild(hDlg, focus))) FocusFirstOrRemembered(hDlg);
        }
        return 0;
    case WM_GETFONT:
        return st ? st->font : 0;
    case WM_SETFONT:
        return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        // -1 tells the list box to handle the key in its usual way.
        return -1;
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProc(hDlg, msg, wParam, lParam);
    }
}

} // namespace

} // namespace zqd

using namespace zqd;

LRESULT DefDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Must come before DWLP_DLGPROC is read, since this call takes the pending procedure.
    if (msg == WM_NCCREATE) DialogNcCreate(hDlg);
    DLGPROC proc = (DLGPROC)GetWindowLongPtr(hDlg, DWLP_DLGPROC);
    LRESULT result = 0;
    bool handled = false;
    if (proc) {
        // Cleared so that a procedure returning TRUE without a result answers 0, not a leftover. A
        // message sent to the same dialog from inside the procedure clears it too, so a result has
        // to be set last, just before returning.
        SetWindowLongPtr(hDlg, DWLP_MSGRESULT, 0);
        BOOL r = proc(hDlg, msg, wParam, lParam);
        if (r) {
            handled = true;
            result = ReturnsValueDirectly(msg) ? (LRESULT)(WORD)r
                                               : (LRESULT)GetWindowLongPtr(hDlg, DWLP_MSGRESULT);
        }
    }
    // The state is freed after the procedure has seen the message, because the procedure may still
    // use the dialog's font or state.
    if (msg == WM_NCDESTROY) {
        DialogNcDestroy(hDlg);
        return DefWindowProc(hDlg, msg, wParam, lParam);
    }
    if (handled) {
        // WM_NCCREATE must still create the window's non-client data.
        if (msg == WM_NCCREATE) return DefWindowProc(hDlg, msg, wParam, lParam);
        return result;
    }
    return DefaultProcessing(hDlg, msg, wParam, lParam);
}
