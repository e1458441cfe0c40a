// The LISTBOX control: strings (sorted or in order) with item data, single or multiple
// selection, keyboard and mouse selection, scrolling, owner-drawn items, the LB_* messages
// and LBN_* notifications.
#include "user/dlg_internal.h"
#include "user/ui_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace zqd {

namespace {

// In an owner-drawn list without LBS_HASSTRINGS, text stays empty and data holds the value the
// caller passed when adding the item.
struct Item {
    std::string text;
    DWORD data = 0;
    // Read only in multiple-selection lists; a single-selection list goes by ListState::cur alone.
    bool selected = false;
};

struct ListState {
    std::vector<Item> items;
    int cur = -1; // the selection (single) or the caret item (multiple)
    // Index of the first row drawn. It may go out of range for a moment; Refresh brings it back.
    int top = 0;
    int itemHeight = 16;
    HFONT font = 0;
    HWND notify = 0; // 0: the parent
    bool focus = false;
    bool redraw = true;
    // Made with WS_VSCROLL: the bar comes and goes with the items (an empty range hides it
    // and takes the style away, so the style alone cannot tell).
    bool wantsBar = false;
};

// One table serves every list box, keyed by window. Being a function-local static, it is built at
// the first call.
StateTable<ListState>& States() {
    static StateTable<ListState> table;
    return table;
}

bool Multi(HWND hwnd) {
    return (StyleOf(hwnd) & LBS_MULTIPLESEL) != 0;
}
bool OwnerDraw(HWND hwnd) {
    return (StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
// Owner-drawn lists without LBS_HASSTRINGS keep the caller's value instead of a string.
bool KeepsStrings(HWND hwnd) {
    return !OwnerDraw(hwnd) || (StyleOf(hwnd) & LBS_HASSTRINGS);
}

int Count(const ListState* st) {
    return (int)st->items.size();
}
bool Valid(const ListState* st, int i) {
    return i >= 0 && i < Count(st);
}

// Counts whole rows only: a client height of 100 with 16-pixel items gives 6. The inner max
// prevents a division by zero, and the outer one keeps paging and the top limit sensible in a
// window shorter than one row.
int Visible(HWND hwnd, const ListState* st) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(1, (rc.bottom - rc.top) / std::max(1, st->itemHeight));
}

void UpdateScroll(HWND hwnd, ListState* st) {
    if (!st->wantsBar) return;
    // The range is that of the top index, not of the items: 20 items with 6 visible give 0..14.
    // When all items fit, it is 0..0.
    int maxTop = std::max(0, Count(st) - Visible(hwnd, st));
    SetScrollRange(hwnd, SB_VERT, 0, maxTop, FALSE);
    SetScrollPos(hwnd, SB_VERT, st->top, st->redraw);
}

// The common last step after a change to items, selection or top. With redraw off it still
// corrects top and the scroll range but leaves out the repaint, which WM_SETREDRAW makes up for by
// calling it again.
void Refresh(HWND hwnd, ListState* st) {
    int maxTop = std::max(0, Count(st) - Visible(hwnd, st));
    // Must come before UpdateScroll, which publishes top as the bar's position. It also pulls the
    // view back when deletions leave top too far down.
    st->top = std::clamp(st->top, 0, maxTop);
    UpdateScroll(hwnd, st);
    if (st->redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void EnsureVisible(HWND hwnd, ListState* st, int i) {
    if (!Valid(st, i)) return;
    int vis = Visible(hwnd, st);
    if (i < st->top)
        st->top = i;
    else if (i >= st->top + vis)
        st->top = i - vis + 1;
}

void Notify(HWND hwnd, ListState* st, WORD code) {
    HWND target = st->notify ? st->notify : GetParent(hwnd);
    NotifyWindow(target, hwnd, code);
}

// A target set through kLbSetNotify is told even without LBS_NOTIFY; the style matters only when
// the parent is the receiver.
bool WantsNotify(HWND hwnd, const ListState* st) {
    return st->notify || (StyleOf(hwnd) & LBS_NOTIFY);
}

std::string TextOf(HWND hwnd, LPARAM lParam) {
    // Here lParam is the caller's own value and not a pointer, so it must not be read as a string.
    if (!KeepsStrings(hwnd)) return {};
    return lParam ? (const char*)lParam : "";
}

// Expects index in 0..Count, which both callers ensure; Count itself appends.
int Insert(HWND hwnd, ListState* st, int index, LPARAM lParam) {
    Item item;
    item.text = TextOf(hwnd, lParam);
    if (!KeepsStrings(hwnd)) item.data = (DWORD)lParam;
    st->items.insert(st->items.begin() + index, item);
    // Keeps cur on the same item: with cur 3, an insertion at 2 makes it 4. A cur of -1 is below
    // every index and so stays.
    if (st->cur >= index) ++st->cur;
    Refresh(hwnd, st);
    return index;
}

// Stops at the first item that sorts after text, ignoring case. The <= puts an equal string behind
// those already there: adding "pear" to "apple", "Pear" gives 2. The result is in order only if
// the list already is.
int SortedPosition(const ListState* st, const std::string& text) {
    int i = 0;
    while (i < Count(st) && strcasecmp(st->items[(size_t)i].text.c_str(), text.c_str()) <= 0)
        ++i;
    return i;
}

// Looks for a prefix, ignoring case, from the item after start, and wraps so that start itself is
// tried last. With 3 items and start 1 the order is 2, 0, 1. A start out of range, such as -1,
// begins at item 0.
int Find(const ListState* st, int start, const char* prefix) {
    int n = Count(st);
    if (n == 0 || !prefix) return LB_ERR;
    size_t len = strlen(prefix);
    int from = (start >= 0 && start < n) ? start + 1 : 0;
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        if (strncasecmp(st->items[(size_t)i].text.c_str(), prefix, len) == 0) return i;
    }
    return LB_ERR;
}

// Selects item i as the user does (single selection); true when it changed.
bool Select(HWND hwnd, ListState* st, int i) {
    if (!Valid(st, i)) return false;
    bool changed = st->cur != i;
    // In a multiple-selection list each call toggles the item, so it counts as a change even when
    // the caret stays put. In a single-selection list, picking the current item again returns
    // false and the callers send no LBN_SELCHANGE.
    if (Multi(hwnd)) {
        st->cur = i;
        st->items[(size_t)i].selected = !st->items[(size_t)i].selected;
        changed = true;
    } else {
        st->cur = i;
    }
    EnsureVisible(hwnd, st, i);
    Refresh(hwnd, st);
    return changed;
}

void DrawOwnerItem(HWND hwnd, ListState* st, HDC hdc, int i, const RECT& row) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = (UINT)GetDlgCtrlID(hwnd);
    dis.itemID = (UINT)i;
    dis.itemAction = ODA_DRAWENTIRE;
    bool sel = Multi(hwnd) ? st->items[(size_t)i].selected : st->cur == i;
    dis.itemState = (sel ? ODS_SELECTED : 0) | (st->focus && st->cur == i ? ODS_FOCUS : 0);
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = row;
    dis.itemData = st->items[(size_t)i].data;
    HWND parent = st->notify ? st->notify : GetParent(hwnd);
    // dis lives on this stack frame, so the receiver may use the pointer only while it handles the
    // message.
    SendMessage(parent, WM_DRAWITEM, (WPARAM)dis.CtlID, (LPARAM)&dis);
}

void Paint(HWND hwnd, ListState* st) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH back = ControlBrush(hwnd, hdc, CTLCOLOR_LISTBOX);
    // Fills the whole client area, since WM_ERASEBKGND reports the background as done without
    // drawing it.
    FillRect(hdc, &rc, back);
    HGDIOBJ old = SelectObject(hdc, ControlFont(st->font));
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    // Goes on until y passes the bottom, so a partly visible last row is drawn too: at height 100
    // with 16-pixel items, a seventh row starts at 96 although Visible counts 6.
    for (int i = st->top, y = 0; i < Count(st) && y < rc.bottom; ++i, y += st->itemHeight) {
        RECT row{0, y, rc.right, y + st->itemHeight};
        if (OwnerDraw(hwnd)) {
            DrawOwnerItem(hwnd, st, hdc, i, row);
            // The owner shows selection and focus itself from itemState, so the inversion below is
            // skipped.
            continue;
        }
        const std::string& text = st->items[(size_t)i].text;
        UiTextOut(hdc, 2, y, text);
        bool sel = Multi(hwnd) ? st->items[(size_t)i].selected : st->cur == i;
        // Inverts the finished row, so it has to follow the text output.
        if (sel) PatBlt(hdc, 0, y, rc.right, st->itemHeight, DSTINVERT);
    }
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

// Sets a single height for all rows, starting from the font's. For an owner-drawn list the parent
// is asked once and may overwrite it; an answer of 0 keeps the font height.
void MeasureItems(HWND hwnd, ListState* st) {
    st->itemHeight = FontHeight(st->font);
    if (!OwnerDraw(hwnd)) return;
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = (UINT)GetDlgCtrlID(hwnd);
    mis.itemHeight = (UINT)st->itemHeight;
    RECT rc;
    GetClientRect(hwnd, &rc);
    mis.itemWidth = (UINT)rc.right;
    HWND parent = GetParent(hwnd);
    if (parent) SendMessage(parent, WM_MEASUREITEM, (WPARAM)mis.CtlID, (LPARAM)&mis);
    if (mis.itemHeight > 0) st->itemHeight = (int)mis.itemHeight;
}

void KeyDown(HWND hwnd, ListState* st, WPARAM vk) {
    int n = Count(st);
    if (n == 0) return;
    // One row less than a full page, so a row of the old view stays visible: 6 visible rows move
    // by 5.
    int page = std::max(1, Visible(hwnd, st) - 1);
    int cur = st->cur < 0 ? -1 : st->cur;
    int next = cur;
    switch (vk) {
    case VK_UP:
        next = cur <= 0 ? 0 : cur - 1;
        break;
    case VK_DOWN:
        next = cur < 0 ? 0 : std::min(n - 1, cur + 1);
        break;
    case VK_PRIOR:
        next = std::max(0, cur - page);
        break;
    case VK_NEXT:
        // With no current item (-1) the move counts from item 0, so the first Page Down lands on
        // item page, or on the last item of a shorter list.
        next = std::min(n - 1, std::max(0, cur) + page);
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = n - 1;
        break;
    case VK_SPACE:
        if (Multi(hwnd) && Valid(st, cur)) {
            Select(hwnd, st, cur);
            if (WantsNotify(hwnd, st)) Notify(hwnd, st, LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
    // Navigation keys move only the caret here; the selected flags stay as they are and no
    // LBN_SELCHANGE goes out. Space does the toggling.
    if (Multi(hwnd)) {
        st->cur = next;
        EnsureVisible(hwnd, st, next);
        Refresh(hwnd, st);
        return;
    }
    if (Select(hwnd, st, next) && WantsNotify(hwnd, st)) Notify(hwnd, st, LBN_SELCHANGE);
}

// A null lParam copies nothing and still returns the length, which leaves out the terminating
// zero.
LRESULT GetText(const ListState* st, int i, LPARAM lParam, bool keepsStrings) {
    if (!Valid(st, i)) return LB_ERR;
    if (!keepsStrings) {
        if (lParam) memcpy((void*)lParam, &st->items[(size_t)i].data, sizeof(DWORD));
        return sizeof(DWORD);
    }
    const std::string& t = st->items[(size_t)i].text;
    if (lParam) memcpy((char*)lParam, t.c_str(), t.size() + 1);
    return (LRESULT)t.size();
}

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ListState* st = States().Get(hwnd);
    // Messages can arrive before WM_CREATE, so whichever comes first makes the state. WM_NCDESTROY
    // is left out so that none is made just to be erased; st may be null in that case alone.
    if (!st && msg != WM_NCDESTROY) st = States().Create(hwnd);
    // The low word is read as signed, so 0xFFFF becomes -1, which the cases below take as "at the
    // end" or "no selection".
    int index = (int16_t)wParam;
    switch (msg) {
    case WM_CREATE:
        st->wantsBar = (StyleOf(hwnd) & WS_VSCROLL) != 0;
        // Has to precede UpdateScroll, whose range depends on the item height.
        MeasureItems(hwnd, st);
        UpdateScroll(hwnd, st);
        return 0;
    case LB_ADDSTRING: {
        int at = Count(st);
        if ((StyleOf(hwnd) & LBS_SORT) && KeepsStrings(hwnd))
            at = SortedPosition(st, TextOf(hwnd, lParam));
        return Insert(hwnd, st, at, lParam);
    }
    case LB_INSERTSTRING:
        // LBS_SORT is not consulted here: the caller's position stands, and -1 appends.
        if (index == -1) index = Count(st);
        if (index < 0 || index > Count(st)) return LB_ERR;
        return Insert(hwnd, st, index, lParam);
    case LB_DELETESTRING:
        if (!Valid(st, index)) return LB_ERR;
        st->items.erase(st->items.begin() + index);
        // Deleting the selected item of a single-selection list leaves no selection. In a
        // multiple-selection list the caret goes to the item that moved into the gap, or to the
        // new last one; an emptied list gives min(0, -1) = -1.
        if (st->cur == index)
            st->cur = Multi(hwnd) ? std::min(index, Count(st) - 1) : -1;
        else if (st->cur > index)
            --st->cur;
        Refresh(hwnd, st);
        return Count(st);
    case LB_RESETCONTENT:
        st->items.clear();
        st->cur = -1;
        st->top = 0;
        Refresh(hwnd, st);
        return 0;
    case LB_GETCOUNT:
        return Count(st);
    case LB_GETTEXT:
        return GetText(st, index, lParam, KeepsStrings(hwnd));
    case LB_GETTEXTLEN:
        if (!Valid(st, index)) return LB_ERR;
        return KeepsStrings(hwnd) ? (LRESULT)st->items[(size_t)index].text.size()
                                  : (LRESULT)sizeof(DWORD);
    case LB_SETCURSEL:
        if (Multi(hwnd)) return LB_ERR;
        // Clearing the selection answers LB_ERR even though it worked, so the result does not tell
        // it apart from a bad index.
        if (index == -1) {
            st->cur = -1;
            Refresh(hwnd, st);
            return LB_ERR;
        }
        if (!Valid(st, index)) return LB_ERR;
        st->cur = index;
        EnsureVisible(hwnd, st, index);
        Refresh(hwnd, st);
        return index;
    case LB_GETCURSEL:
        return Valid(st, st->cur) ? st->cur : LB_ERR;
    case LB_FINDSTRING:
        return Find(st, index, (const char*)lParam);
    case LB_SELECTSTRING: {
        if (Multi(hwnd)) return LB_ERR;
        int i = Find(st, index, (const char*)lParam);
        if (i == LB_ERR) return LB_ERR;
        st->cur = i;
        EnsureVisible(hwnd, st, i);
        Refresh(hwnd, st);
        return i;
    }
    case LB_GETTOPINDEX:
        return st->top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list as well. Refresh may still lower the value: asking
        // for 18 with 20 items and 6 visible gives 14.
        if (!Valid(st, index) && !(index == 0 && Count(st) == 0)) return LB_ERR;
        st->top = index;
        Refresh(hwnd, st);
        return 0;
    case LB_GETITEMDATA:
        return Valid(st, index) ? (LRESULT)st->items[(size_t)index].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(st, index)) return LB_ERR;
        st->items[(size_t)index].data = (DWORD)lParam;
        return 0;
    case LB_SETSEL: {
        if (!Multi(hwnd)) return LB_ERR;
        // This message carries the item in lParam and the new state in wParam, so index is not
        // used; -1 sets every item.
        int i = (int16_t)LOWORD(lParam);
        if (i == -1) {
            for (Item& it : st->items)
                it.selected = wParam != 0;
        } else {
            if (!Valid(st, i)) return LB_ERR;
            st->items[(size_t)i].selected = wParam != 0;
        }
        Refresh(hwnd, st);
        return 0;
    }
    case LB_GETSEL:
        if (!Valid(st, index)) return LB_ERR;
        return Multi(hwnd) ? st->items[(size_t)index].selected : st->cur == index;
    case LB_GETSELCOUNT: {
        if (!Multi(hwnd)) return LB_ERR;
        int n = 0;
        for (const Item& it : st->items)
            n += it.selected ? 1 : 0;
        return n;
    }
    case LB_GETITEMHEIGHT:
        return st->itemHeight;
    case LB_DIR:
        return LB_ERR;
    case kLbSetNotify:
        st->notify = (HWND)wParam;
        return 0;
    case WM_SETREDRAW:
        st->redraw = wParam != 0;
        if (st->redraw) Refresh(hwnd, st);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // With a separate notify target the focus stays where it is while the list is clicked.
        if (GetFocus() != hwnd && !st->notify) SetFocus(hwnd);
        // SetFocus runs other window code, which may destroy this window, so the state is looked
        // up again before use.
        if (!(st = States().Get(hwnd))) return 0;
        // With top 4 and 16-pixel rows, a click at y 40 picks item 4 + 2 = 6. A click below the
        // last item fails Valid and changes nothing.
        int i = st->top + (int16_t)HIWORD(lParam) / std::max(1, st->itemHeight);
        if (!Valid(st, i)) return 0;
        bool changed = Select(hwnd, st, i);
        if (changed && WantsNotify(hwnd, st)) Notify(hwnd, st, LBN_SELCHANGE);
        // The handler of LBN_SELCHANGE may have destroyed the list, hence another lookup before
        // the double-click notice.
        if (msg == WM_LBUTTONDBLCLK && (st = States().Get(hwnd)) && WantsNotify(hwnd, st))
            Notify(hwnd, st, LBN_DBLCLK);
        return 0;
    }
    case WM_LBUTTONUP:
        if (st->notify) Notify(hwnd, st, kLbnClickUp);
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, st, wParam);
        return 0;
    case WM_CHAR: {
        if (wParam <= ' ') return 0;
        char prefix[2] = {(char)wParam, 0};
        // Starting after the current item lets a repeated key step through the matches: in "Ann",
        // "Bob", "Al" with "Ann" current, 'a' goes to "Al", then back to "Ann".
        int i = Find(st, st->cur, prefix);
        if (i != LB_ERR && !Multi(hwnd) && Select(hwnd, st, i) && WantsNotify(hwnd, st))
            Notify(hwnd, st, LBN_SELCHANGE);
        return 0;
    }
    case WM_VSCROLL: {
        int vis = Visible(hwnd, st);
        // The cases may push top past either end, as SB_BOTTOM does with Count; the Refresh below
        // clamps it.
        switch (wParam) {
        case SB_LINEUP:
            --st->top;
            break;
        case SB_LINEDOWN:
            ++st->top;
            break;
        case SB_PAGEUP:
            st->top -= vis;
            break;
        case SB_PAGEDOWN:
            st->top += vis;
            break;
        case SB_TOP:
            st->top = 0;
            break;
        case SB_BOTTOM:
            st->top = Count(st);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            // The message holds 16 bits; a list may have more items than they count. The
            // dragged box's whole position is taken when its low bits are the message's.
            const int whole = ZqGetScrollTrackPos(hwnd, SB_VERT);
            // For example, position 70000 arrives as 4464 in the message; the low 16 bits agree,
            // so 70000 is used.
            st->top = WORD(whole) == LOWORD(lParam) ? whole : (int16_t)LOWORD(lParam);
            break;
        }
        default:
            break;
        }
        Refresh(hwnd, st);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        st->focus = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, st, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        st->focus = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, st, LBN_KILLFOCUS);
        return 0;
    case WM_SIZE:
        Refresh(hwnd, st);
        return 0;
    case WM_SETFONT:
        st->font = (HFONT)wParam;
        // Owner-drawn rows keep the height settled in WM_CREATE.
        if (!OwnerDraw(hwnd)) st->itemHeight = FontHeight(st->font);
        if (lParam) Refresh(hwnd, st);
        return 0;
    case WM_GETFONT:
        return st->font;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, st);
        return 0;
    case WM_NCDESTROY:
        States().Erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace zqd
