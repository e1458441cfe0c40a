// The COMBOBOX control: an edit (simple and drop-down styles) or a selection field (drop-down
// list) over a list box, which is a child for the simple style and a pop-up that drops down
// otherwise. The list's items are the combo box's: CB_* messages map onto LB_* ones.
#include "user/dlg_internal.h"
#include "user/ui_text.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace zqd {

namespace {

// The children's control ids. The pop-up list is created without one, so ChildCommand tells the
// sender by its window handle rather than by id.
constexpr WORD kListId = 1000;
constexpr WORD kEditId = 1001;

// One per window, made at the first message and erased at WM_NCDESTROY. A notification runs the
// parent's code, which may destroy the combo box, so code that still needs the state after one
// looks it up again in States().
struct ComboState {
    // Stays 0 for a drop-down list. Once the window is created, this rather than the style tells
    // which kind of field there is.
    HWND edit = 0;
    // Owned by the combo box. For the pop-up it goes back to 0 in WM_DESTROY, after which ToList
    // answers CB_ERR.
    HWND list = 0;
    HFONT font = 0;
    int dropHeight = 0; // the template's height: the field and the dropped list together
    // Stays false for the simple style, whose list is always in view.
    bool dropped = false;
    // Set only when there is no edit; otherwise the edit holds the focus and tracks it itself.
    bool focus = false;
    bool quiet = false; // the combo box itself is changing the edit's text
};

StateTable<ComboState>& States() {
    static StateTable<ComboState> table;
    return table;
}

// The low two bits are a number, not flags: CBS_DROPDOWNLIST (3) contains the bits of both
// CBS_SIMPLE (1) and CBS_DROPDOWN (2), so compare the result with == and don't test single bits.
DWORD Kind(HWND hwnd) {
    return StyleOf(hwnd) & 0x03;
}
bool HasEdit(HWND hwnd) {
    return Kind(hwnd) != CBS_DROPDOWNLIST;
}
int ButtonWidth() {
    return std::max(12, GetSystemMetrics(SM_CXVSCROLL));
}
// Leaves three pixels above and below the text: a 13-pixel font makes a field of 19, and Paint
// then puts the text at (19 - 13) / 2 = 3.
int FieldHeight(const ComboState* st) {
    return FontHeight(st->font) + 6;
}

// The list's results can be handed back unchanged because LB_ERR and CB_ERR are both -1. Without a
// list the count is negative too, so loops over the items don't run.
LRESULT ToList(ComboState* st, UINT msg, WPARAM wParam, LPARAM lParam) {
    return st->list ? SendMessage(st->list, msg, wParam, lParam) : CB_ERR;
}

// Asks for the length first, reads into a buffer one byte longer for the terminator, then trims
// that byte off. A bad index gives an empty string.
std::string ItemText(ComboState* st, int i) {
    LRESULT len = ToList(st, LB_GETTEXTLEN, (WPARAM)i, 0);
    if (len < 0) return {};
    std::string s((size_t)len + 1, '\0');
    ToList(st, LB_GETTEXT, (WPARAM)i, (LPARAM)s.data());
    s.resize((size_t)len);
    return s;
}

// The field shows the selected item.
void ShowSelection(HWND hwnd, ComboState* st) {
    // Negative when nothing is selected, which empties the edit.
    int sel = (int)ToList(st, LB_GETCURSEL, 0, 0);
    if (st->edit) {
        // SetWindowText makes the edit send EN_UPDATE and EN_CHANGE before it returns. With this
        // flag up ChildCommand drops them, so the parent doesn't take the change for typing.
        st->quiet = true;
        SetWindowText(st->edit, sel >= 0 ? ItemText(st, sel).c_str() : "");
        if ((st = States().Get(hwnd)) && st->edit) {
            st->quiet = false;
            // Start 0 in the low word and end -1 in the high word select the whole text.
            SendMessage(st->edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        }
    } else {
        // Without an edit there is no text to keep in step: Paint reads the selected item from the
        // list.
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// Places the children inside the window. With a client height of 100 and a field of 19, a simple
// combo box's list starts at 19 and is 81 high. A pop-up list isn't touched here, since DropDown
// positions it each time it opens.
void Layout(HWND hwnd, ComboState* st) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int field = FieldHeight(st);
    if (Kind(hwnd) == CBS_SIMPLE) {
        if (st->edit) MoveWindow(st->edit, 0, 0, rc.right, field, TRUE);
        if (st->list)
            MoveWindow(st->list, 0, field, rc.right, std::max(0, rc.bottom - field), TRUE);
        return;
    }
    if (st->edit)
        MoveWindow(st->edit, 0, 0, std::max(0, rc.right - ButtonWidth()), rc.bottom, TRUE);
}

void CloseUp(HWND hwnd, ComboState* st) {
    // Makes a call on a closed list harmless, so callers needn't check first and CBN_CLOSEUP goes
    // out once per drop.
    if (!st->dropped) return;
    // Cleared before the calls below, so that a nested CloseUp returns at once.
    st->dropped = false;
    ShowWindow(st->list, SW_HIDE);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Comes last because the parent may destroy the combo box here; callers must look the state up
    // again before using it.
    NotifyParent(hwnd, CBN_CLOSEUP);
}

void DropDown(HWND hwnd, ComboState* st) {
    if (st->dropped || Kind(hwnd) == CBS_SIMPLE || !st->list) return;
    // Sent before anything is measured, so a parent may fill the list at this point.
    NotifyParent(hwnd, CBN_DROPDOWN);
    if (!(st = States().Get(hwnd))) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int itemH = (int)SendMessage(st->list, LB_GETITEMHEIGHT, 0, 0);
    // dropHeight includes the field, so that is taken off: a template height of 100 with a
    // 19-pixel window leaves 81. However small the template, one item and two pixels for the
    // border remain.
    int height = std::max(st->dropHeight - (wr.bottom - wr.top), itemH + 2);
    // A pop-up is placed in screen coordinates, directly below the field. SWP_NOACTIVATE leaves
    // the focus where it is; losing it would close the list again.
    SetWindowPos(st->list, HWND_TOP, wr.left, wr.bottom, wr.right - wr.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    st->dropped = true;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A selection made in the list (keyboard or mouse): show it and tell the parent.
void SelectionChanged(HWND hwnd, ComboState* st) {
    ShowSelection(hwnd, st);
    // CB_SETCURSEL calls ShowSelection directly and so sends no CBN_SELCHANGE; the notification is
    // for the user's changes.
    if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_SELCHANGE);
}

void MoveSelection(HWND hwnd, ComboState* st, int delta) {
    int n = (int)ToList(st, LB_GETCOUNT, 0, 0);
    if (n <= 0) return;
    int sel = (int)ToList(st, LB_GETCURSEL, 0, 0);
    // With no selection either arrow picks the first item. Otherwise the move stops at the ends:
    // with 5 items, item 4 and delta 1 the clamp gives 4 again, and the return below keeps the
    // parent from hearing of a change.
    int next = sel < 0 ? 0 : std::clamp(sel + delta, 0, n - 1);
    if (next == sel) return;
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the change is reported by hand on the next line.
    ToList(st, LB_SETCURSEL, (WPARAM)next, 0);
    SelectionChanged(hwnd, st);
}

// Keys of the field (the combo box itself or its edit). True when used.
bool FieldKey(HWND hwnd, ComboState* st, WPARAM vk, bool system) {
    // F4, or Alt with an up or down arrow, toggles the list; `system` says that the key came with
    // Alt.
    if (vk == VK_F4 || (system && (vk == VK_DOWN || vk == VK_UP))) {
        if (st->dropped)
            CloseUp(hwnd, st);
        else
            DropDown(hwnd, st);
        return true;
    }
    if (vk == VK_RETURN || vk == VK_ESCAPE) {
        // With the list closed, Enter and Esc aren't ours and go back to the caller.
        if (!st->dropped) return false;
        CloseUp(hwnd, st);
        if ((st = States().Get(hwnd)))
            NotifyParent(hwnd, vk == VK_RETURN ? CBN_SELENDOK : CBN_SELENDCANCEL);
        return true;
    }
    if (vk == VK_UP || vk == VK_DOWN) {
        if (Kind(hwnd) == CBS_SIMPLE) return false;
        MoveSelection(hwnd, st, vk == VK_UP ? -1 : 1);
        return true;
    }
    return false;
}

void Paint(HWND hwnd, ComboState* st) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The simple style has nothing of its own to draw, but BeginPaint and EndPaint are still
    // needed to validate the window.
    if (Kind(hwnd) != CBS_SIMPLE) {
        int bw = ButtonWidth();
        RECT button{rc.right - bw, 0, rc.right, rc.bottom};
        FillRect(hdc, &button, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(hdc, &button, GetSysColorBrush(COLOR_WINDOWFRAME));
        // A small downward triangle.
        int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
        // The rows shrink by a pixel at both ends: 7, 5, 3 and 1 pixels wide.
        for (int i = 0; i < 4; ++i) {
            RECT line{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNTEXT));
        }
        if (!st->edit) {
            // The button's left edge is the field's right one, so the two share a line.
            RECT field{0, 0, rc.right - bw + 1, rc.bottom};
            HBRUSH back = ControlBrush(hwnd, hdc, CTLCOLOR_EDIT);
            FillRect(hdc, &field, back);
            // Framed like an edit field, so that it shows even empty on its parent's colour.
            FrameRect(hdc, &field, GetSysColorBrush(COLOR_WINDOWFRAME));
            // Takes the shared line off again, so that the highlight stays clear of it. With a
            // width of 100 and a button of 16 the field now ends at 84, and the highlight covers 1
            // to 82.
            field.right -= 1;
            int sel = (int)ToList(st, LB_GETCURSEL, 0, 0);
            if (sel >= 0) {
                std::string text = ItemText(st, sel);
                HGDIOBJ old = SelectObject(hdc, ControlFont(st->font));
                SetBkMode(hdc, TRANSPARENT);
                if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
                int h = FontHeight(st->font);
                int top = std::max(0, (field.bottom - h) / 2);
                UiTextOut(hdc, 2, top, text);
                SelectObject(hdc, old);
                // Inverts the finished text as the focus mark. While the list is down it shows the
                // selection itself.
                if (st->focus && !st->dropped) PatBlt(hdc, 1, top, field.right - 2, h, DSTINVERT);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

// Builds the list, then the edit if the style has one, and shrinks the window to its field. A
// result of -1 makes the window's creation fail.
LRESULT Create(HWND hwnd, ComboState* st, const CREATESTRUCT* cs) {
    DWORD style = StyleOf(hwnd);
    HINSTANCE inst = cs ? cs->hInstance : 0;
    // Must be kept before the SetWindowPos below, which cuts the window down to the field and
    // would lose the template's height.
    st->dropHeight = cs ? cs->cy : 0;
    // Sorting, string storage and owner drawing are the list's work, so those style bits are
    // passed on to their LBS_* counterparts.
    DWORD listStyle = WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    if (style & CBS_SORT) listStyle |= LBS_SORT;
    if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
    if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (Kind(hwnd) == CBS_SIMPLE)
        st->list = CreateWindow("LISTBOX", "", listStyle | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                (HMENU)kListId, inst, nullptr);
    else
        st->list =
            CreateWindow("LISTBOX", "", listStyle | WS_POPUP, 0, 0, 0, 0, hwnd, 0, inst, nullptr);
    if (!st->list) return -1;
    // Names the window that the list reports to. WM_CHAR sets it to 0 for a moment to silence the
    // list.
    SendMessage(st->list, kLbSetNotify, (WPARAM)hwnd, 0);
    if (HasEdit(hwnd)) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | (Kind(hwnd) == CBS_SIMPLE ? WS_BORDER : 0);
        if (style & CBS_AUTOHSCROLL) editStyle |= ES_AUTOHSCROLL;
        st->edit = CreateWindow("EDIT", cs && cs->lpszName ? cs->lpszName : "", editStyle, 0, 0, 0,
                                0, hwnd, (HMENU)kEditId, inst, nullptr);
        if (!st->edit) return -1;
    }
    if (Kind(hwnd) != CBS_SIMPLE)
        SetWindowPos(hwnd, 0, 0, 0, cs ? cs->cx : 0, FieldHeight(st),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Needed even after the SetWindowPos above: the simple style skips that call, and its children
    // still have size 0.
    Layout(hwnd, st);
    return 0;
}

// Turns the children's EN_* and LBN_* codes into the CBN_* ones that the parent expects. Codes
// without a counterpart here are dropped.
void ChildCommand(HWND hwnd, ComboState* st, HWND from, WORD code) {
    if (from == st->edit) {
        if (st->quiet) return;
        switch (code) {
        case EN_CHANGE:
            NotifyParent(hwnd, CBN_EDITCHANGE);
            break;
        case EN_UPDATE:
            NotifyParent(hwnd, CBN_EDITUPDATE);
            break;
        case EN_SETFOCUS:
            NotifyParent(hwnd, CBN_SETFOCUS);
            break;
        case EN_KILLFOCUS:
            // Leaving the edit closes the list first, so CBN_CLOSEUP reaches the parent before
            // CBN_KILLFOCUS.
            CloseUp(hwnd, st);
            if (States().Get(hwnd)) NotifyParent(hwnd, CBN_KILLFOCUS);
            break;
        case EN_ERRSPACE:
            // CBN_ERRSPACE is negative, and a notification code is a WORD.
            NotifyParent(hwnd, (WORD)CBN_ERRSPACE);
            break;
        default:
            break;
        }
        return;
    }
    if (from != st->list) return;
    switch (code) {
    case LBN_SELCHANGE:
        // The field follows the list while it is still down; closing it is left to the click's end
        // or a key.
        SelectionChanged(hwnd, st);
        break;
    case LBN_DBLCLK:
        NotifyParent(hwnd, CBN_DBLCLK);
        break;
    case kLbnClickUp:
        // In a simple combo box there is nothing to close, so a click there ends without
        // CBN_SELENDOK.
        if (st->dropped) {
            CloseUp(hwnd, st);
            if (States().Get(hwnd)) NotifyParent(hwnd, CBN_SELENDOK);
        }
        break;
    default:
        break;
    }
}

} // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComboState* st = States().Get(hwnd);
    // WM_NCDESTROY is left out because that case erases the state, so making one just for it would
    // be pointless. The other cases rely on having one.
    if (!st && msg != WM_NCDESTROY) st = States().Create(hwnd);
    switch (msg) {
    case WM_NCCREATE:
        // The scroll-bar styles are meant for the list; the field itself has no bars.
        SetWindowLong(hwnd, GWL_STYLE, (LONG)(StyleOf(hwnd) & ~(DWORD)(WS_HSCROLL | WS_VSCROLL)));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
        return Create(hwnd, st, (const CREATESTRUCT*)lParam);
    case CB_ADDSTRING:
        return ToList(st, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return ToList(st, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
        return ToList(st, LB_DELETESTRING, wParam, lParam);
    case CB_GETCOUNT:
        return ToList(st, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return ToList(st, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT:
        return ToList(st, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(st, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
        return ToList(st, LB_FINDSTRING, wParam, lParam);
    case CB_GETITEMDATA:
        return ToList(st, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return ToList(st, LB_SETITEMDATA, wParam, lParam);
    case CB_RESETCONTENT:
        ToList(st, LB_RESETCONTENT, 0, 0);
        // The selection went with the items, so this empties the field.
        ShowSelection(hwnd, st);
        return CB_OKAY;
    case CB_SETCURSEL: {
        LRESULT r = ToList(st, LB_SETCURSEL, wParam, lParam);
        // Runs after a failure or an index of -1 too: the field follows whatever the list now has
        // selected.
        ShowSelection(hwnd, st);
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT r = ToList(st, LB_SELECTSTRING, wParam, lParam);
        // A search that finds nothing leaves the field as it is.
        if (r != CB_ERR) ShowSelection(hwnd, st);
        return r;
    }
    case CB_LIMITTEXT:
        if (!st->edit) return CB_ERR;
        SendMessage(st->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return st->edit ? SendMessage(st->edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
        if (!st->edit) return CB_ERR;
        SendMessage(st->edit, EM_SETSEL, 0, lParam);
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(hwnd, st);
        else
            CloseUp(hwnd, st);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return st->dropped;
    case CB_DIR:
        return CB_ERR;
    // Sent by the edit in EditProc with the key in wParam and a non-zero lParam for Alt. A true
    // result tells the edit to leave the key alone.
    case kCbEditKey:
        return FieldKey(hwnd, st, wParam, lParam != 0);
    case WM_COMMAND:
        // lParam packs the sender's handle in the low word and the notification code in the high
        // word.
        ChildCommand(hwnd, st, (HWND)LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETTEXT: {
        if (st->edit) {
            // Text the program sets is no edit by the user: no CBN_EDITCHANGE.
            st->quiet = true;
            SetWindowText(st->edit, lParam ? (const char*)lParam : "");
            if ((st = States().Get(hwnd))) st->quiet = false;
            return TRUE;
        }
        // A drop-down list shows only its items: the text must name one.
        const char* text = lParam ? (const char*)lParam : "";
        int n = (int)ToList(st, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            // Ignores case and takes the first match. If none is found, the selection stays and
            // the caller gets CB_ERR.
            if (strcasecmp(ItemText(st, i).c_str(), text) == 0) {
                ToList(st, LB_SETCURSEL, (WPARAM)i, 0);
                ShowSelection(hwnd, st);
                return TRUE;
            }
        }
        return CB_ERR;
    }
    case WM_GETTEXT: {
        if (st->edit) return SendMessage(st->edit, WM_GETTEXT, wParam, lParam);
        char* buffer = (char*)lParam;
        if (!buffer || !wParam) return 0;
        int sel = (int)ToList(st, LB_GETCURSEL, 0, 0);
        std::string text = sel >= 0 ? ItemText(st, sel) : std::string();
        // wParam counts the terminator: "Green" with a size of 4 copies "Gre" and returns 3.
        size_t n = std::min(text.size(), (size_t)wParam - 1);
        memcpy(buffer, text.data(), n);
        buffer[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH: {
        if (st->edit) return SendMessage(st->edit, WM_GETTEXTLENGTH, 0, 0);
        int sel = (int)ToList(st, LB_GETCURSEL, 0, 0);
        return sel >= 0 ? (LRESULT)ItemText(st, sel).size() : 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (FieldKey(hwnd, st, wParam, msg == WM_SYSKEYDOWN)) return 0;
        // Keys that FieldKey leaves over go to the open list; a selection they change comes back
        // through ChildCommand.
        if (st->dropped && st->list) SendMessage(st->list, WM_KEYDOWN, wParam, lParam);
        return msg == WM_SYSKEYDOWN ? DefWindowProc(hwnd, msg, wParam, lParam) : 0;
    case WM_CHAR:
        if (!st->edit && st->list) {
            // The list searches by the typed character. Its own report is turned off and the
            // selection compared before and after, so the parent hears of a change once, and not
            // when the same item stays selected.
            int before = (int)ToList(st, LB_GETCURSEL, 0, 0);
            SendMessage(st->list, kLbSetNotify, 0, 0); // quiet: report the change ourselves
            SendMessage(st->list, WM_CHAR, wParam, lParam);
            if (!(st = States().Get(hwnd))) return 0;
            SendMessage(st->list, kLbSetNotify, (WPARAM)hwnd, 0);
            if ((int)ToList(st, LB_GETCURSEL, 0, 0) != before) SelectionChanged(hwnd, st);
        }
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        // While the list is down, Enter and Esc must come here to close it and not press the
        // dialog's buttons.
        if (st->dropped) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (st->edit && Kind(hwnd) == CBS_SIMPLE) return 0;
        // The focus isn't pulled out of the edit if it is already there. SetFocus runs other
        // windows' handlers, hence the new look-up of the state.
        if (GetFocus() != hwnd && GetFocus() != st->edit) SetFocus(hwnd);
        if (!(st = States().Get(hwnd))) return 0;
        if (st->dropped)
            CloseUp(hwnd, st);
        else
            DropDown(hwnd, st);
        return 0;
    case WM_SETFOCUS:
        if (st->edit) {
            // As the dialog manager does for an edit: the focus selects the whole text.
            SendMessage(st->edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
            SetFocus(st->edit);
            // CBN_SETFOCUS isn't sent here: the edit's EN_SETFOCUS brings it about through
            // ChildCommand.
            return 0;
        }
        st->focus = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // This also arrives when WM_SETFOCUS hands the focus on to the edit, and must not count as
        // leaving the combo box.
        if (st->edit) return 0;
        st->focus = false;
        CloseUp(hwnd, st);
        InvalidateRect(hwnd, nullptr, TRUE);
        if (States().Get(hwnd)) NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_SETFONT:
        st->font = (HFONT)wParam;
        if (st->edit) SendMessage(st->edit, WM_SETFONT, wParam, lParam);
        if (st->list) SendMessage(st->list, WM_SETFONT, wParam, lParam);
        // The field's height follows the font, while the width stays.
        if (Kind(hwnd) != CBS_SIMPLE) {
            RECT wr;
            GetWindowRect(hwnd, &wr);
            SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, FieldHeight(st),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Layout(hwnd, st);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return st->font;
    case WM_SIZE:
        Layout(hwnd, st);
        return 0;
    case WM_ENABLE:
        if (st->edit) EnableWindow(st->edit, wParam != 0);
        if (st->list) EnableWindow(st->list, wParam != 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Reported as erased, since Paint and the child windows cover the field and erasing first
        // would flicker.
        return 1;
    case WM_PAINT:
        Paint(hwnd, st);
        return 0;
    case WM_DESTROY:
        // The dropped list is a pop-up, not a child: it goes with us explicitly.
        if (Kind(hwnd) != CBS_SIMPLE && st->list && IsWindow(st->list)) {
            HWND list = st->list;
            // Cleared before DestroyWindow, so messages that arrive during the call find no list
            // to use.
            st->list = 0;
            DestroyWindow(list);
        }
        return 0;
    case WM_NCDESTROY:
        States().Erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace zqd
