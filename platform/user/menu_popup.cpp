// Pop-up menus: the pop-up window that shows a menu's items, the modal loop that tracks
// keyboard and mouse until an item is chosen or the menu is cancelled, and TrackPopupMenu.
#include "user/dlg_internal.h"
#include "user/ui_text.h"

#include <algorithm>
#include <cctype>

namespace zqd {

namespace {

// Each open pop-up is a window with its own record in a table keyed by window handle. RunPopup
// creates both and pumps messages into Handle, which moves the highlight or fills in the outcome
// and sets a done flag that the loop checks. A submenu is a nested RunPopup call made from Choose,
// and its outcome decides whether the parent closes too. Messages sent to the owner can run any
// code, so menus and records are looked up again by handle after such calls.
constexpr int kCheckMargin = 16;
constexpr int kSeparatorHeight = 8;

// The menu is kept as a handle and looked up on use, since the owner can change or destroy it
// while the pop-up is open.
struct PopupState {
    HMENU menu = 0;
    HWND owner = 0;
    PopupOpening how;
    // Index of the highlighted item, or -1 when none is.
    int hot = -1;
    PopupOutcome outcome;
    // Ends the loop in RunPopup. Set with the outcome left untouched, it means the menu closed
    // without a choice.
    bool done = false;
    bool altDown = false; // Alt went down in this pop-up with no key since: its release closes
};

StateTable<PopupState>& States() {
    static StateTable<PopupState> table;
    return table;
}

HFONT PopupFont() {
    return (HFONT)GetStockObject(SYSTEM_FONT);
}
int ItemHeight() {
    return FontHeight(PopupFont()) + 4;
}

int HeightOf(const MenuItem& item) {
    return (item.flags & MF_SEPARATOR) ? kSeparatorHeight : ItemHeight();
}

// The item's label and the accelerator text after a tab.
void SplitText(const std::string& text, std::string* label, std::string* keys) {
    // Without a tab, find gives npos, so substr takes the whole text as the label and the keys
    // stay empty.
    size_t tab = text.find('\t');
    *label = text.substr(0, tab);
    *keys = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The width is check margin, widest label, an optional key column and a right margin. With a label
// of 80 and keys of 40 that is 16 + 80 + (40 + 32) + 16 = 184; without any keys it is 112. An
// empty menu still gets a height of 2. The border is not included, so callers add 2.
SIZE MeasurePopup(const MenuData& m) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, PopupFont());
    int labelW = 0, keysW = 0, h = 0;
    for (const MenuItem& item : m.items) {
        h += HeightOf(item);
        std::string label, keys;
        SplitText(item.text, &label, &keys);
        labelW = std::max(labelW, UiTextWidth(dc, StripPrefix(label)));
        if (!keys.empty()) keysW = std::max(keysW, UiTextWidth(dc, keys));
    }
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    SIZE size{kCheckMargin + labelW + (keysW ? keysW + 2 * kCheckMargin : 0) + kCheckMargin,
              std::max(h, 2)};
    return size;
}

int ItemAt(const MenuData& m, int y) {
    int top = 0;
    for (size_t i = 0; i < m.items.size(); ++i) {
        int h = HeightOf(m.items[i]);
        if (y >= top && y < top + h) return (int)i;
        top += h;
    }
    return -1;
}

int ItemTop(const MenuData& m, int index) {
    int top = 0;
    for (int i = 0; i < index && i < (int)m.items.size(); ++i)
        top += HeightOf(m.items[(size_t)i]);
    return top;
}

// Grayed and disabled items can be highlighted but not chosen: the highlight tests this, while
// Choose tests Usable.
bool Selectable(const MenuItem& item) {
    return !(item.flags & MF_SEPARATOR);
}
bool Usable(const MenuItem& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

void SetHot(HWND popup, PopupState* st, int index) {
    // Mouse moves within one item end here, so the owner is not sent the same WM_MENUSELECT again
    // and again.
    if (st->hot == index) return;
    st->hot = index;
    InvalidateRect(popup, nullptr, TRUE);
    MenuData* m = FindMenu(st->menu);
    if (!m) return;
    if (index >= 0 && index < (int)m->items.size()) {
        const MenuItem& item = m->items[(size_t)index];
        // An item that opens a submenu has no command to report, so the owner gets the submenu's
        // handle instead.
        WPARAM id = (item.flags & MF_POPUP) ? (WPARAM)item.popup : (WPARAM)item.id;
        SendMessage(st->owner, WM_MENUSELECT, id, MAKELPARAM(item.flags & 0xFF, st->menu));
    }
}

void Paint(HWND popup, PopupState* st) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(popup, &ps);
    if (!hdc) return;
    RECT rc;
    GetClientRect(popup, &rc);
    // Covers the whole client area, which is why WM_ERASEBKGND can skip erasing.
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_MENU));
    MenuData* m = FindMenu(st->menu);
    if (m) {
        HGDIOBJ old = SelectObject(hdc, PopupFont());
        SetBkMode(hdc, TRANSPARENT);
        int y = 0;
        for (size_t i = 0; i < m->items.size(); ++i) {
            const MenuItem& item = m->items[i];
            int h = HeightOf(item);
            if (item.flags & MF_SEPARATOR) {
                RECT line{2, y + h / 2, rc.right - 2, y + h / 2 + 1};
                FillRect(hdc, &line, GetSysColorBrush(COLOR_MENUTEXT));
            } else {
                SetTextColor(hdc, GetSysColor(Usable(item) ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
                std::string label, keys;
                SplitText(item.text, &label, &keys);
                RECT r{kCheckMargin, y, rc.right - kCheckMargin, y + h};
                DrawText(hdc, label.c_str(), (int)label.size(), &r,
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE);
                if (!keys.empty())
                    DrawText(hdc, keys.c_str(), (int)keys.size(), &r,
                             DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                if (item.flags & MF_CHECKED) {
                    // A 6 by 6 square inside the check margin: for an item 20 high at y = 0 it
                    // spans 5..11 across and 7..13 down.
                    RECT mark{5, y + h / 2 - 3, 11, y + h / 2 + 3};
                    FillRect(hdc, &mark, GetSysColorBrush(COLOR_MENUTEXT));
                }
                // Inverts what is already drawn, so it has to come after the text and the check
                // mark.
                if ((int)i == st->hot) PatBlt(hdc, 0, y, rc.right, h, DSTINVERT);
            }
            y += h;
        }
        SelectObject(hdc, old);
    }
    EndPaint(popup, &ps);
}

// Walks at most one full round, wrapping at both ends and skipping separators. Returns -1 for an
// empty menu or one with separators only.
int NextSelectable(const MenuData& m, int from, int step) {
    int n = (int)m.items.size();
    if (n == 0) return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        // The second modulo keeps the index positive: from 0 with step -1 and n = 5, -1 + 5 gives
        // 4.
        i = ((i + step) % n + n) % n;
        // With nothing highlighted, Up should land on the last item; the wrap alone would turn -1
        // into n - 2.
        if (from < 0 && step < 0 && k == 0) i = n - 1;
        if (Selectable(m.items[(size_t)i])) return i;
    }
    return -1;
}

// keyboard: the choice came from a key, so a submenu opens with its first item highlighted.
void Choose(HWND popup, PopupState* st, int index, bool keyboard) {
    MenuData* m = FindMenu(st->menu);
    if (!m || index < 0 || index >= (int)m->items.size()) return;
    const MenuItem& item = m->items[(size_t)index];
    if (!Usable(item)) return;
    if (item.flags & MF_POPUP) {
        RECT wr;
        GetWindowRect(popup, &wr);
        HWND owner = st->owner;
        HMENU sub = item.popup;
        PopupOpening how;
        how.inBar = st->how.inBar;
        how.selectFirst = keyboard;
        // Runs the submenu's whole loop before returning, overlapping this pop-up by 4 pixels and
        // level with the item. This window may be gone afterwards, so its state is fetched again
        // below.
        PopupOutcome out = RunPopup(owner, sub, wr.right - 4, wr.top + ItemTop(*m, index), how);
        // Left in the submenu only closed it; anything else ends this pop-up as well.
        if ((st = States().Get(popup)) && (out.command || out.step || out.closeAll)) {
            st->outcome = out;
            st->done = true;
        }
        return;
    }
    // An id of 0 reads as no choice, because callers test the command for nonzero.
    st->outcome.command = item.id;
    st->done = true;
}

// Compares without regard to case, and the first item with a matching mnemonic wins. A match on an
// unusable item still returns true, though Choose does nothing with it.
bool Mnemonic(HWND popup, PopupState* st, char ch) {
    MenuData* m = FindMenu(st->menu);
    if (!m) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        char key = 0;
        std::string label, keys;
        SplitText(m->items[i].text, &label, &keys);
        StripPrefix(label, &key);
        if (key && toupper((unsigned char)key) == toupper((unsigned char)ch)) {
            SetHot(popup, st, (int)i);
            Choose(popup, st, (int)i, true);
            return true;
        }
    }
    return false;
}

bool IsMouseButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
           m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN;
}

// One message of the menu loop. Input is the menu's; everything else is dispatched.
void Handle(HWND popup, const MSG& msg) {
    PopupState* st = States().Get(popup);
    MenuData* m = st ? FindMenu(st->menu) : nullptr;
    if (!st || !m) return;
    // Any key pressed while Alt is down clears the flag, so letting go of Alt after Alt+letter
    // does not close the menu.
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam != VK_MENU)
        st->altDown = false;
    switch (msg.message) {
    case WM_KEYDOWN:
        switch (msg.wParam) {
        case VK_UP:
            SetHot(popup, st, NextSelectable(*m, st->hot, -1));
            break;
        case VK_DOWN:
            SetHot(popup, st, NextSelectable(*m, st->hot, 1));
            break;
        case VK_RETURN:
            Choose(popup, st, st->hot, true);
            break;
        case VK_ESCAPE:
            st->done = true;
            break;
        case VK_LEFT:
            // In a submenu Left goes back to the pop-up it hangs from; a bar pop-up gives way
            // to the bar's previous item.
            if (st->how.barIndex >= 0) st->outcome.step = -1;
            st->done = true;
            break;
        case VK_RIGHT:
            if (st->hot >= 0 && (m->items[(size_t)st->hot].flags & MF_POPUP)) {
                Choose(popup, st, st->hot, true);
                break;
            }
            // The step tells the menu bar to go on to its next item. Submenus inherit inBar, so
            // Right works from any depth.
            if (st->how.inBar) st->outcome.step = 1;
            st->done = true;
            break;
        default:
            // Letters become characters, the mnemonics of the items.
            TranslateMessage(&msg);
            break;
        }
        return;
    case WM_SYSKEYDOWN:
        // Alt closes the menu when it is let go, so that its release does not open it again;
        // a key held down repeats and counts once.
        if (msg.lParam & (1L << 30)) return;
        if (msg.wParam == VK_MENU) {
            st->altDown = true;
        } else if (msg.wParam == VK_F10) {
            st->outcome.closeAll = true;
            st->done = true;
        } else {
            TranslateMessage(&msg);
        }
        return;
    case WM_SYSKEYUP:
        // An Alt that was already down when the pop-up opened never set the flag, so its release
        // is ignored.
        if (msg.wParam == VK_MENU && st->altDown) {
            st->outcome.closeAll = true;
            st->done = true;
        }
        return;
    case WM_CHAR:
    case WM_SYSCHAR:
        Mnemonic(popup, st, (char)msg.wParam);
        return;
    case WM_KEYUP:
        return;
    default:
        break;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        if (msg.hwnd == popup) {
            // With the capture, clicks anywhere come here: outside the items they cancel.
            RECT rc;
            GetClientRect(popup, &rc);
            // The signed casts matter under capture: a point left of or above the window arrives
            // as a large word, and 0xFFFB has to become -5.
            POINT pt{(int16_t)LOWORD(msg.lParam), (int16_t)HIWORD(msg.lParam)};
            if (!PtInRect(&rc, pt)) {
                if (IsMouseButtonDown(msg.message)) st->done = true;
                return;
            }
            int i = ItemAt(*m, pt.y);
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONDOWN) {
                if (i >= 0 && Selectable(m->items[(size_t)i])) SetHot(popup, st, i);
            } else if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) {
                // Either button's release chooses the item under the mouse. On a separator or
                // grayed item Choose returns early and the menu stays open.
                if (i >= 0) Choose(popup, st, i, false);
            }
            return;
        }
        if (IsMouseButtonDown(msg.message)) st->done = true; // a click elsewhere cancels
        return;
    }
    // Non-client clicks lie outside the WM_MOUSEFIRST to WM_MOUSELAST range, so they are caught
    // here and cancel as well.
    if (IsMouseButtonDown(msg.message)) {
        st->done = true;
        return;
    }
    DispatchMessage(&msg);
}

} // namespace

LRESULT MenuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        // A paint can arrive while no state exists for the window; validating then stops Windows
        // from sending WM_PAINT over and over.
        if (PopupState* st = States().Get(hwnd))
            Paint(hwnd, st);
        else
            ValidateRect(hwnd, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // Keeps the owner active when the pop-up is clicked.
        return MA_NOACTIVATE;
    case WM_NCDESTROY:
        // Dropping the record here is how the loop, and any callers up the stack, learn that the
        // window is gone.
        States().Erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

PopupOutcome RunPopup(HWND owner, HMENU popup, int screenX, int screenY, const PopupOpening& how) {
    zqp::EnsureControlClasses();
    if (!FindMenu(popup) || !IsWindow(owner)) return {};
    SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)popup,
                MAKELPARAM(how.barIndex >= 0 ? how.barIndex : 0, FALSE));
    // The owner may have edited or destroyed the menu while handling WM_INITMENUPOPUP, so it is
    // looked up again and measured only now.
    MenuData* m = FindMenu(popup);
    if (!m || !IsWindow(owner)) return {};
    SIZE size = MeasurePopup(*m);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int x = screenX, y = screenY;
    // Shifts the pop-up back onto the screen: at x = 600 with content 100 wide on a 640 screen, x
    // becomes 538. It never goes below 0.
    if (sw > 0 && x + size.cx + 2 > sw) x = std::max(0, sw - size.cx - 2);
    if (sh > 0 && y + size.cy + 2 > sh) y = std::max(0, sh - size.cy - 2);
    HWND window = CreateWindowEx(WS_EX_TOPMOST, kMenuPopupClass, "", WS_POPUP | WS_BORDER, x, y,
                                 size.cx + 2, size.cy + 2, owner, 0, 0, nullptr);
    if (!window) return {};
    PopupState* st = States().Create(window);
    st->menu = popup;
    st->owner = owner;
    st->how = how;
    if (how.selectFirst) SetHot(window, st, NextSelectable(*m, -1, 1));
    // WM_MENUSELECT's handler may have done anything, even to this window.
    st = States().Get(window);
    if (!st) return {};
    // The border was given as extra size: make the client area exactly the items.
    RECT cr;
    GetClientRect(window, &cr);
    // Adds whatever the frame took beyond the 2 pixels allowed. If the client came out 2 too
    // narrow, the window grows by 2.
    SetWindowPos(window, HWND_TOP, 0, 0, size.cx + 2 + (size.cx - cr.right),
                 size.cy + 2 + (size.cy - cr.bottom), SWP_NOMOVE | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    // For a submenu this is normally the parent pop-up, which needs the capture back to go on
    // tracking the mouse.
    HWND oldCapture = GetCapture();
    SetCapture(window);
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        st = States().Get(window);
        if (!st || st->done || !IsWindow(owner)) break;
        MSG msg;
        // With the queue empty, the owner hears that the menu is idle before GetMessage blocks.
        // Its handler may close the pop-up, hence the second check.
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE))
            SendMessage(owner, WM_ENTERIDLE, MSGF_MENU, (LPARAM)window);
        st = States().Get(window);
        if (!st || st->done) break;
        if (!GetMessage(&msg, 0, 0, 0)) {
            quit = true;
            quitCode = (int)msg.wParam;
            break;
        }
        Handle(window, msg);
    }
    PopupOutcome result;
    // Must be read before DestroyWindow, which erases the record through WM_NCDESTROY.
    if ((st = States().Get(window))) result = st->outcome;
    if (GetCapture() == window) {
        ReleaseCapture();
        if (oldCapture && IsWindow(oldCapture)) SetCapture(oldCapture);
    }
    if (IsWindow(window)) DestroyWindow(window);
    // GetMessage has consumed WM_QUIT, so it is posted again for the loop outside this one, be it
    // a parent pop-up's or the program's.
    if (quit) PostQuitMessage(quitCode);
    return result;
}

} // namespace zqd

using namespace zqd;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect) {
    (void)reserved;
    (void)rect;
    if (!FindMenu(menu) || !IsWindow(owner)) return FALSE;
    SendMessage(owner, WM_INITMENU, (WPARAM)menu, 0);
    if (flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN)) {
        MenuData* m = FindMenu(menu);
        if (!m) return FALSE;
        // The 2 is the border. For a total width of 102, right alignment moves x left by 102 and
        // centring by 51; right wins if both flags are set.
        int w = MeasurePopup(*m).cx + 2;
        x -= (flags & TPM_RIGHTALIGN) ? w : w / 2;
    }
    UINT command = RunPopup(owner, menu, x, y, PopupOpening{}).command;
    if (!IsWindow(owner)) return TRUE;
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
    SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    // Posted rather than sent, so the command is handled after this function has returned. The
    // return value is TRUE whether or not an item was chosen.
    if (command) PostMessage(owner, WM_COMMAND, (WPARAM)command, 0);
    return TRUE;
}
