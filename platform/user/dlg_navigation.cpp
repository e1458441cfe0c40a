// Keyboard navigation of dialogs: IsDialogMessage (Tab, arrows, Enter, Esc, mnemonics) and the
// tab and group order of the controls.
#include "user/dlg_internal.h"

#include <cctype>
#include <vector>

namespace zqd {

namespace {

// Sibling order is what Tab, groups and the pairing of a label with its control follow. The list
// is a copy, so callers can send messages while walking it without following links that a handler
// may have changed.
std::vector<HWND> ChildrenOf(HWND hDlg) {
    std::vector<HWND> out;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        out.push_back(h);
    return out;
}

// The control's own visibility: during WM_INITDIALOG the dialog itself is not shown yet.
bool Usable(HWND h) {
    return (StyleOf(h) & WS_VISIBLE) && IsWindowEnabled(h);
}

int IndexOf(const std::vector<HWND>& list, HWND h) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == h) return (int)i;
    return -1;
}

LRESULT DlgCode(HWND control, const MSG* msg) {
    // Passing the message lets a control claim one particular key and leave the others to the
    // dialog.
    return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, (LPARAM)msg);
}

// The id Enter stands for: a focused push button, else the dialog's default button.
WORD EnterCommand(HWND hDlg, HWND focus, LRESULT code) {
    if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return (WORD)GetDlgCtrlID(focus);
    LRESULT def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
    // Without DC_HASDEFID, as when defId is 0, Enter stands for IDOK.
    return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : (WORD)IDOK;
}

void SendButtonCommand(HWND hDlg, WORD id) {
    HWND button = GetDlgItem(hDlg, id);
    // A disabled button beeps and sends nothing. A missing one still sends the command, which is
    // how Esc reaches a dialog that has no Cancel button.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(hDlg, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

bool IsAutoRadio(HWND h) {
    // The low four bits hold one button type as a number, not as flags, so they are compared
    // whole.
    return (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
           (StyleOf(h) & 0x0F) == BS_AUTORADIOBUTTON;
}

// Alt+letter, or a plain letter when the focus does not take characters.
bool DoMnemonic(HWND hDlg, char ch) {
    char wanted = (char)toupper((unsigned char)ch);
    std::vector<HWND> children = ChildrenOf(hDlg);
    for (size_t i = 0; i < children.size(); ++i) {
        HWND h = children[i];
        if (!Usable(h)) continue;
        LRESULT code = SendMessage(h, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_STATIC |
                      DLGC_RADIOBUTTON)))
            continue;
        // Such a label shows '&' literally and has no mnemonic. The bit is tested for statics
        // alone because it means something else among button styles.
        if ((code & DLGC_STATIC) && (StyleOf(h) & SS_NOPREFIX)) continue;
        char m = 0;
        StripPrefix(WindowTextOf(h), &m);
        if (!m || toupper((unsigned char)m) != wanted) continue;
        if (code & DLGC_STATIC) {
            // A label hands the focus to the control after it.
            for (size_t j = i + 1; j < children.size(); ++j) {
                if (!Usable(children[j]) ||
                    (SendMessage(children[j], WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
                    continue;
                SetDialogFocus(hDlg, children[j]);
                return true;
            }
            // A label with no control after it still uses up the key.
            return true;
        }
        // A push button is clicked without taking the focus; other buttons, such as check boxes,
        // take it before the click.
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) SetDialogFocus(hDlg, h);
        SendMessage(h, kBmClick, 0, 0);
        return true;
    }
    return false;
}

} // namespace

HWND DirectChildOf(HWND hDlg, HWND hwnd) {
    // Climbs until the parent is hDlg, so the edit inside a combo box yields the combo box. hDlg
    // itself, or a window outside it, yields 0.
    while (hwnd && GetParent(hwnd) != hDlg) {
        HWND up = GetParent(hwnd);
        if (!up || up == hwnd) return 0;
        hwnd = up;
    }
    return hwnd;
}

} // namespace zqd

using namespace zqd;

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL previous) {
    if (!IsWindow(hDlg)) return 0;
    std::vector<HWND> all = ChildrenOf(hDlg);
    std::vector<HWND> stops;
    for (HWND h : all)
        if ((StyleOf(h) & WS_TABSTOP) && Usable(h)) stops.push_back(h);
    // With no tab stops the search has nowhere to go, so the starting control is returned, or 0 if
    // there is none.
    if (stops.empty()) return hCtl && IsChild(hDlg, hCtl) ? DirectChildOf(hDlg, hCtl) : 0;
    HWND from = hCtl ? DirectChildOf(hDlg, hCtl) : 0;
    int pos = from ? IndexOf(all, from) : -1;
    if (pos < 0) return previous ? stops.back() : stops.front();
    int n = (int)all.size();
    // The walk covers every child, not just the stops, because the starting control need not be a
    // tab stop. Running up to n steps comes back to the start, so a sole tab stop returns itself.
    for (int step = 1; step <= n; ++step) {
        // The double remainder keeps the index from going negative: with 5 children, pos 0 and
        // previous set, step 1 gives (-1 % 5 + 5) % 5 = 4, the last child.
        HWND h = all[(size_t)(((pos + (previous ? -step : step)) % n + n) % n)];
        if ((StyleOf(h) & WS_TABSTOP) && Usable(h)) return h;
    }
    return from;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL previous) {
    if (!IsWindow(hDlg)) return 0;
    std::vector<HWND> all = ChildrenOf(hDlg);
    HWND from = hCtl ? DirectChildOf(hDlg, hCtl) : 0;
    int pos = from ? IndexOf(all, from) : -1;
    if (pos < 0) return all.empty() ? 0 : all.front();
    // The group: from the WS_GROUP item at or before pos up to the next WS_GROUP item.
    int first = pos;
    while (first > 0 && !(StyleOf(all[(size_t)first]) & WS_GROUP))
        --first;
    int last = pos + 1;
    while (last < (int)all.size() && !(StyleOf(all[(size_t)last]) & WS_GROUP))
        ++last;
    int n = last - first;
    for (int step = 1; step < n; ++step) {
        // Wraps inside the group. With WS_GROUP on children 0, 2 and 5, starting at 4 gives first
        // 2, last 5 and n 3; one step forward is 2 + (2 + 1) % 3 = 2. The start is not retried, so
        // it is returned when no other member is usable.
        int i = first + (((pos - first) + (previous ? -step : step)) % n + n) % n;
        if (Usable(all[(size_t)i])) return all[(size_t)i];
    }
    return from;
}

BOOL IsDialogMessage(HWND hDlg, LPMSG msg) {
    if (!msg || !IsWindow(hDlg)) return FALSE;
    // FALSE leaves the message to the caller's loop. TRUE means it has been handled or dispatched
    // here, and the caller must not dispatch it again.
    if (msg->hwnd != hDlg && !IsChild(hDlg, msg->hwnd)) return FALSE;
    HWND target = msg->hwnd;
    switch (msg->message) {
    case WM_KEYDOWN: {
        LRESULT code = DlgCode(target, msg);
        if (code & DLGC_WANTALLKEYS) break;
        switch (msg->wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) break;
            bool back = GetKeyState(VK_SHIFT) < 0;
            HWND next = GetNextDlgTabItem(hDlg, target == hDlg ? 0 : target, back);
            // Sent to the dialog instead of setting the focus directly, so the dialog procedure
            // can step in. TRUE marks wParam as a window.
            if (next) SendMessage(hDlg, WM_NEXTDLGCTL, (WPARAM)next, TRUE);
            return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(hDlg, target, back);
            // Compared with the direct child because target may lie deeper, as a combo box's edit
            // does. Equal means the group has no other usable member, so nothing moves.
            if (next && next != DirectChildOf(hDlg, target)) {
                SendMessage(hDlg, WM_NEXTDLGCTL, (WPARAM)next, TRUE);
                // Arrows select as they move for automatic radio buttons; other controls just get
                // the focus.
                if (IsAutoRadio(next)) SendMessage(next, kBmClick, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN:
            SendButtonCommand(hDlg, EnterCommand(hDlg, target == hDlg ? 0 : target, code));
            return TRUE;
        case VK_ESCAPE:
            SendButtonCommand(hDlg, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        LRESULT code = DlgCode(target, msg);
        if (code & DLGC_WANTALLKEYS) break;
        WPARAM ch = msg->wParam;
        // The key-down already did the work of these.
        if (ch == '\t' && !(code & DLGC_WANTTAB)) return TRUE;
        if (ch == '\r' || ch == 0x1B) return TRUE;
        if (!(code & DLGC_WANTCHARS) && ch > ' ' && DoMnemonic(hDlg, (char)ch)) return TRUE;
        break;
    }
    // Alt+letter skips the dialog-code test, so mnemonics work even while an edit control has the
    // focus.
    case WM_SYSCHAR:
        if (DoMnemonic(hDlg, (char)msg->wParam)) return TRUE;
        break;
    default:
        break;
    }
    // Keys the dialog does not use must be translated here, or the WM_CHAR that plain mnemonics
    // depend on would not be posted.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
