// The menu bar strip of a window: its layout (rows of items that wrap at the window's
// width), its painting into the window's non-client area, and tracking it from a click or
// from the keyboard (Alt+mnemonic, F10, Alt alone; Left and Right walk along it).
#include "internal/menus.h"
#include "user/dlg_internal.h"
#include "user/ui_text.h"

#include <algorithm>
#include <cctype>

namespace zqd {

namespace {

constexpr int kPad = 8;

struct BarSlot {
    int index;
    RECT rect; // relative to the bar's top-left
};

HFONT BarFont() {
    return (HFONT)GetStockObject(SYSTEM_FONT);
}

int RowHeight() {
    return std::max(GetSystemMetrics(SM_CYMENU), FontHeight(BarFont()) + 4);
}

int TextWidth(HDC hdc, const std::string& text) {
    return UiTextWidth(hdc, StripPrefix(text));
}

// Places every item of the bar; returns the number of rows.
int Layout(const MenuData& menu, int width, std::vector<BarSlot>* slots) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, BarFont());
    int rowH = RowHeight();
    int x = 0, row = 0;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (item.flags & MF_SEPARATOR) continue;
        int w = TextWidth(dc, item.text) + 2 * kPad;
        bool breakHere = (item.flags & (MF_MENUBARBREAK | MF_MENUBREAK)) != 0;
        if (x > 0 && (breakHere || x + w > width)) {
            ++row;
            x = 0;
        }
        RECT r{x, row * rowH, x + w, (row + 1) * rowH};
        // A help item sits at the right end of its row.
        if ((item.flags & MF_HELP) && width > w && r.right < width)
            OffsetRect(&r, width - r.right, 0);
        slots->push_back({(int)i, r});
        x = r.right;
    }
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return row + 1;
}

int WindowWidth(HWND hwnd) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    return wr.right - wr.left;
}

bool Grayed(const MenuItem& item) {
    return (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) != 0;
}

// The bar item that Left (step -1) or Right (+1) leads to from `from`, round the ends: the next
// one with a pop-up that can open. A command on the bar has no pop-up to show and is passed
// over. -1 when there is none.
int NextBarPopup(const MenuData& m, int from, int step) {
    int n = (int)m.items.size();
    for (int k = 1; k <= n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        const MenuItem& item = m.items[(size_t)i];
        if ((item.flags & MF_POPUP) && !Grayed(item)) return i;
    }
    return -1;
}

// Where the pop-up of bar item `index` opens on the screen: under its slot, at the top of the
// client area.
POINT PopupOrigin(HWND hwnd, const MenuData& m, int index) {
    std::vector<BarSlot> slots;
    Layout(m, WindowWidth(hwnd), &slots);
    int left = 0;
    for (const BarSlot& s : slots)
        if (s.index == index) left = s.rect.left;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    int border = origin.x - wr.left;
    return POINT{wr.left + border + left, origin.y};
}

// Opens bar item `index` as a click on it does and follows Left and Right from pop-up to
// pop-up until a command is chosen or the menu closes. keyboard: a key opened it, so the
// pop-up shows its first item highlighted and WM_MENUSELECT does not say "mouse".
void Track(HWND hwnd, HMENU menu, int index, bool keyboard) {
    SendMessage(hwnd, WM_INITMENU, (WPARAM)menu, 0);
    UINT command = 0;
    for (;;) {
        // Every handler may have changed the menu: look the item up again each time.
        MenuItem* item = LocateItem(menu, (UINT)index, MF_BYPOSITION);
        if (!IsWindow(hwnd)) return;
        if (!item) break;
        UINT source = keyboard ? 0 : MF_MOUSESELECT;
        if (!(item->flags & MF_POPUP)) {
            if (!Grayed(*item)) {
                SendMessage(hwnd, WM_MENUSELECT, (WPARAM)item->id,
                            MAKELPARAM((item->flags & 0xFF) | source, menu));
                command = item->id;
            }
            break;
        }
        HMENU popup = item->popup;
        SendMessage(hwnd, WM_MENUSELECT, (WPARAM)popup,
                    MAKELPARAM((item->flags & 0xFF) | MF_POPUP | source, menu));
        if ((item = LocateItem(menu, (UINT)index, MF_BYPOSITION))) item->flags |= MF_HILITE;
        DrawMenuBar(hwnd);
        PopupOutcome out;
        MenuData* m = FindMenu(menu);
        if (item && m && !Grayed(*item)) {
            POINT at = PopupOrigin(hwnd, *m, index);
            PopupOpening how;
            how.barIndex = index;
            how.inBar = true;
            how.selectFirst = keyboard;
            out = RunPopup(hwnd, popup, at.x, at.y, how);
        }
        if (IsMenu(menu) && (item = LocateItem(menu, (UINT)index, MF_BYPOSITION)))
            item->flags &= ~(UINT)MF_HILITE;
        if (!IsWindow(hwnd)) return;
        DrawMenuBar(hwnd);
        command = out.command;
        m = FindMenu(menu);
        int next = out.step && m ? NextBarPopup(*m, index, out.step) : -1;
        if (next < 0) break;
        index = next;
        keyboard = true; // the arrow keys brought the next one
    }
    SendMessage(hwnd, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (command) PostMessage(hwnd, WM_COMMAND, (WPARAM)command, 0);
}

} // namespace

} // namespace zqd

using namespace zqd;

int zqp::MenuBarHeight(HMENU menu, int width) {
    MenuData* m = FindMenu(menu);
    if (!m) return 0;
    std::vector<BarSlot> slots;
    return Layout(*m, std::max(width, 1), &slots) * RowHeight();
}

void zqp::PaintMenuBar(HMENU menu, HDC windowDC, const RECT& bar) {
    MenuData* m = FindMenu(menu);
    if (!m || !windowDC) return;
    FillRect(windowDC, &bar, GetSysColorBrush(COLOR_MENU));
    std::vector<BarSlot> slots;
    Layout(*m, bar.right - bar.left, &slots);
    HGDIOBJ old = SelectObject(windowDC, BarFont());
    SetBkMode(windowDC, TRANSPARENT);
    for (const BarSlot& s : slots) {
        const MenuItem& item = m->items[(size_t)s.index];
        RECT r = s.rect;
        OffsetRect(&r, bar.left, bar.top);
        if (r.top >= bar.bottom) break;
        SetTextColor(windowDC,
                     GetSysColor((item.flags & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT
                                                                          : COLOR_MENUTEXT));
        DrawText(windowDC, item.text.c_str(), (int)item.text.size(), &r,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (item.flags & MF_HILITE)
            PatBlt(windowDC, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
    }
    SelectObject(windowDC, old);
}

void zqp::TrackMenuBar(HWND hwnd, HMENU menu, int x) {
    MenuData* m = FindMenu(menu);
    if (!m || !IsWindow(hwnd)) return;
    std::vector<BarSlot> slots;
    Layout(*m, WindowWidth(hwnd), &slots);
    for (const BarSlot& s : slots) {
        if (s.rect.top == 0 && x >= s.rect.left && x < s.rect.right) {
            Track(hwnd, menu, s.index, false);
            return;
        }
    }
}

bool zqp::TrackMenuBarKey(HWND hwnd, HMENU menu, char key) {
    MenuData* m = FindMenu(menu);
    if (!m || !IsWindow(hwnd)) return false;
    int index = -1;
    if (!key) {
        // F10 or Alt alone: the first pop-up that can open stands for the bar itself.
        index = NextBarPopup(*m, -1, 1);
    } else {
        for (size_t i = 0; i < m->items.size() && index < 0; ++i) {
            char mnemonic = 0;
            if (!(m->items[i].flags & MF_SEPARATOR)) StripPrefix(m->items[i].text, &mnemonic);
            if (mnemonic && toupper((unsigned char)mnemonic) == toupper((unsigned char)key))
                index = (int)i;
        }
    }
    if (index < 0) return false;
    Track(hwnd, menu, index, true);
    return true;
}
