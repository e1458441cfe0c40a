// The status bar and the speed bar. Both ask their parent for a layout pass (a posted
// WM_USER) instead of moving themselves, so they are placed after the change that caused it;
// the parent's pass then calls their PositionWindow with what is left of its client area.
#include "bars.h"
#include "desk.h"
#include "wndprocs_internal.h"
#include "zqtools.h"

#include <algorithm>

namespace {

void RequestLayout(C_OBJ* owner) {
    if (owner) PostMessage(owner->hWnd, WM_USER, 0, 0);
}

int WindowHeight(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r.bottom - r.top;
}

} // namespace

// ---------------------------------------------------------------- C_STATUS

C_STATUS::C_STATUS(C_OBJ* owner, WORD templateId, WORD text)
    : C_MODLESS(owner, templateId), textItem(text), shown(1) {
    id = STATUS_ID;
    showCmd = SW_HIDE;
    RequestLayout(parent);
}

C_STATUS::~C_STATUS() {}

LRESULT C_STATUS::Command(UINT cmd, UINT low, UINT, LONG) {
    if (cmd == CMD_STATUS_TEXT && textItem != 0) {
        char text[80] = "";
        if (low != 0) LoadString(Instance(), low, text, 79);
        SetDlgItemText(hWnd, textItem, text);
    }
    // Every command is taken, so Enter and Escape never close the bar.
    return 1;
}

LRESULT C_STATUS::Paint(tagPAINTSTRUCT* ps) {
    RECT r{};
    GetClientRect(hWnd, &r);
    if (r.bottom - r.top > 0) FrameRect(ps->hdc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    return 1;
}

void C_STATUS::PositionWindow(tagRECT* area) {
    if (shown) {
        int h = WindowHeight(hWnd);
        MoveWindow(hWnd, area->left, area->bottom - h, area->right - area->left, h, TRUE);
        area->bottom -= h;
        // A template without the named control simply has no text to stretch.
        HWND text = textItem ? GetDlgItem(hWnd, textItem) : 0;
        if (text) {
            RECT r{};
            GetWindowRect(text, &r);
            ConvertToClient(hWnd, &r);
            RECT client{};
            GetClientRect(hWnd, &client);
            int width = std::max(client.right - 8, 0);
            MoveWindow(text, r.left, r.top, width, r.bottom - r.top, TRUE);
        }
    }
    ShowWindow(hWnd, SW_SHOW);
}

// ---------------------------------------------------------------- C_SPDBAR

C_SPDBAR::C_SPDBAR(C_OBJ* owner, WORD templateId, HMENU menu, C_OBJ* hints)
    : C_STATUS(owner, templateId, 0), hMenu(menu), statusBar(hints) {
    id = SPDBAR_ID;
}

C_SPDBAR::~C_SPDBAR() {}

LRESULT C_SPDBAR::MessageFunction(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == MSG_SPDBAR_SHOW) {
        shown = (SHORT)wp;
        RequestLayout(parent);
        return 1;
    }
    return C_MODLESS::MessageFunction(msg, wp, lp);
}

LRESULT C_SPDBAR::Command(UINT cmd, UINT, UINT, LONG) {
    // The same message a menu choice gives; an unavailable button's click goes nowhere.
    if (MenuIsSelectable(hMenu, cmd) && parent) PostMessage(parent->hWnd, WM_COMMAND, cmd, 0);
    return 0;
}

LRESULT C_SPDBAR::DrawItem(UINT, tagDRAWITEMSTRUCT* item) {
    if (!item || item->CtlType != ODT_BUTTON) return 1;
    // Only a change of selection shows the button down: a full redraw or a focus change
    // always draws it released.
    bool pressed = (item->itemAction & ODA_SELECT) && (item->itemState & ODS_SELECTED);
    bool available = MenuIsSelectable(hMenu, item->CtlID) != 0;
    WORD bitmapId = (WORD)(available ? (pressed ? item->CtlID + SPDBAR_PRESSED_BITMAP : item->CtlID)
                                     : item->CtlID + SPDBAR_UNAVAILABLE_BITMAP);

    // Any status bar object that is still there and has its window, in this tree or not.
    if (statusBar && (item->itemState & ODS_FOCUS) && available && zqdispatch::Alive(statusBar) &&
        IsWindow(statusBar->hWnd))
        PostMessage(statusBar->hWnd, WM_COMMAND, CMD_STATUS_TEXT, pressed ? item->CtlID : 0);

    HBITMAP bitmap = LoadBitmap(Instance(), MAKEINTRESOURCE(bitmapId));
    if (!bitmap) return 1;
    HDC memory = CreateCompatibleDC(item->hDC);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The bitmap is the button's whole face: no border, focus mark or text of its own.
    StretchBlt(item->hDC, 0, 0, item->rcItem.right, item->rcItem.bottom, memory, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return 1;
}

LRESULT C_SPDBAR::Paint(tagPAINTSTRUCT* ps) {
    RECT r{};
    GetClientRect(hWnd, &r);
    if (r.bottom - r.top <= 0) return 1;
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(ps->hdc, &r, face);
    DeleteObject(face);
    FrameRect(ps->hdc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    return 1;
}

void C_SPDBAR::PositionWindow(tagRECT* area) {
    int h = WindowHeight(hWnd);
    if (shown) {
        MoveWindow(hWnd, area->left, area->top, area->right - area->left, h, TRUE);
        area->top += h;
    } else {
        // Hidden means no width: the bar keeps its height and its window.
        MoveWindow(hWnd, area->left, area->top, 0, h, TRUE);
    }
    ShowWindow(hWnd, SW_SHOWNORMAL);
}
