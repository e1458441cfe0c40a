// The Keys dialog.
#include "keys_window.h"

#include "key_help.h"

#include <algorithm>

namespace {

const ZqDialogItem kKeysItems[] = {
    {"LISTBOX", "", IDC_KEYS_LIST,
     LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 4, 4, 312, 180},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 135, 188, 50, 14},
};
const ZqDialogTemplate kKeys = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
    20,
    10,
    320,
    206,
    "Keys",
    "MS Sans Serif",
    8,
    kKeysItems,
    sizeof kKeysItems / sizeof kKeysItems[0],
};

} // namespace

void RegisterKeysDialog(HINSTANCE h) {
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_KEYS), &kKeys);
}

KeysDialog::KeysDialog(C_OBJ* owner) : C_MODLESS(owner, IDD_KEYS) {}

LRESULT KeysDialog::InitDialog(WORD, LONG) {
    HWND list = GetDlgItem(hWnd, IDC_KEYS_LIST);
    font = CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                      "DejaVu Sans Mono");
    SendMessage(list, WM_SETFONT, WPARAM(font), 0);
    const std::vector<std::string> lines = KeyHelpLines();
    size_t widest = 0;
    for (const std::string& line : lines) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        widest = std::max(widest, line.size());
    }
    // Wide enough for the longest row, as tall as the screen allows.
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    RECT outer{}, client{}, box{}, button{};
    GetWindowRect(hWnd, &outer);
    GetClientRect(hWnd, &client);
    GetWindowRect(list, &box);
    GetWindowRect(GetDlgItem(hWnd, IDOK), &button);
    const int margin = 8, bar = GetSystemMetrics(SM_CXVSCROLL);
    const int frameW = (outer.right - outer.left) - client.right;
    const int frameH = (outer.bottom - outer.top) - client.bottom;
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const int listW = std::min(int(widest) * std::max<int>(1, tm.tmAveCharWidth) + bar + 6,
                               screenW - frameW - 2 * margin);
    // The list's own row height, which may be more than the font's.
    const int rowH =
        std::max<int>({1, int(tm.tmHeight), int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0))});
    const int buttonW = button.right - button.left, buttonH = button.bottom - button.top;
    // As many rows as the screen holds beside the window's frame, its button and margins.
    const int room = screenH - frameH - buttonH - 3 * margin - 4;
    const int rows = std::min<int>(int(lines.size()), std::max(4, room / rowH));
    const int listH = rows * rowH + 4;
    const int clientW = listW + 2 * margin, clientH = listH + buttonH + 3 * margin;
    MoveWindow(list, margin, margin, listW, listH, FALSE);
    MoveWindow(GetDlgItem(hWnd, IDOK), (clientW - buttonW) / 2, listH + 2 * margin, buttonW,
               buttonH, FALSE);
    // In the middle of the screen, where it fits whole.
    const int w = clientW + frameW, h = clientH + frameH;
    MoveWindow(hWnd, std::max(0, (screenW - w) / 2), std::max(0, (screenH - h) / 2), w, h, TRUE);
    ::SetFocus(list);
    return 0;
}

LRESULT KeysDialog::Destroy() {
    if (font) DeleteObject(font);
    font = 0;
    return C_MODLESS::Destroy();
}

void ShowKeysWindow(C_OBJ* frame, KeysDialog** open) {
    if (*open && (*open)->hWnd && IsWindow((*open)->hWnd)) {
        SetActiveWindow((*open)->hWnd);
        ::SetFocus(GetDlgItem((*open)->hWnd, IDC_KEYS_LIST));
        return;
    }
    auto* window = new KeysDialog(frame);
    // A window that could not be made has taken its object with it, or was never bound.
    if (window->Go() == 0) {
        *open = nullptr;
        return;
    }
    *open = window;
}
