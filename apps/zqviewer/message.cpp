// The message dialog: an exclamation's text, wrapped, and OK.
#include "message.h"

namespace {

const ZqDialogItem kMessageItems[] = {
    {"STATIC", "", IDC_MESSAGE_TEXT, SS_LEFT | WS_VISIBLE, 8, 8, 232, 32},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 99, 46, 50, 14},
};

struct MessageState {
    HINSTANCE instance = 0;
    bool dialog = false;
};
MessageState& State() {
    static MessageState state;
    return state;
}

BOOL MessageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemText(dlg, IDC_MESSAGE_TEXT, reinterpret_cast<const char*>(lParam));
        ::SetFocus(GetDlgItem(dlg, IDOK));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void InitMessages(HINSTANCE hInstance, bool dialog) {
    State().instance = hInstance;
    State().dialog = dialog;
}

void ShowMessage(HWND owner, const std::string& text, const char* caption) {
    if (State().dialog) {
        const ZqDialogTemplate message = {
            WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
            60,
            40,
            248,
            66,
            caption,
            "MS Sans Serif",
            8,
            kMessageItems,
            sizeof kMessageItems / sizeof kMessageItems[0],
        };
        if (DialogBoxIndirectParam(State().instance, &message, owner, MessageProc,
                                   reinterpret_cast<LPARAM>(text.c_str())) != -1)
            return;
    }
    MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}
