// The menu bar strip of a window: its layout (rows of items that wrap at the window's
// width), its painting into the window's non-client area, and tracking a click on it.
#include "internal/menus.h"
#include "user/dlg_internal.h"

#include <algorithm>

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
    std::string shown = StripPrefix(text);
    SIZE size{};
    GetTextExtentPoint(hdc, shown.c_str(), (int)shown.size(), &size);
    return size.cx;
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
    const BarSlot* hit = nullptr;
    for (const BarSlot& s : slots)
        if (s.rect.top == 0 && x >= s.rect.left && x < s.rect.right) hit = &s;
    if (!hit) return;
    int index = hit->index;
    RECT slot = hit->rect;
    SendMessage(hwnd, WM_INITMENU, (WPARAM)menu, 0);
    // The handler may have changed the menu: look the item up again.
    MenuItem* item = LocateItem(menu, (UINT)index, MF_BYPOSITION);
    if (!item || !IsWindow(hwnd)) return;
    UINT command = 0;
    if (item->flags & MF_POPUP) {
        HMENU popup = item->popup;
        SendMessage(hwnd, WM_MENUSELECT, (WPARAM)popup,
                    MAKELPARAM((item->flags & 0xFF) | MF_POPUP | MF_MOUSESELECT, menu));
        if ((item = LocateItem(menu, (UINT)index, MF_BYPOSITION))) item->flags |= MF_HILITE;
        DrawMenuBar(hwnd);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        int border = origin.x - wr.left;
        bool usable = item && !(item->flags & (MF_GRAYED | MF_DISABLED));
        if (usable) command = RunPopup(hwnd, popup, wr.left + border + slot.left, origin.y, index);
        if (IsMenu(menu) && (item = LocateItem(menu, (UINT)index, MF_BYPOSITION)))
            item->flags &= ~(UINT)MF_HILITE;
        if (IsWindow(hwnd)) DrawMenuBar(hwnd);
    } else if (!(item->flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) {
        SendMessage(hwnd, WM_MENUSELECT, (WPARAM)item->id,
                    MAKELPARAM((item->flags & 0xFF) | MF_MOUSESELECT, menu));
        command = item->id;
    }
    if (!IsWindow(hwnd)) return;
    SendMessage(hwnd, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (command) PostMessage(hwnd, WM_COMMAND, (WPARAM)command, 0);
}
