// Registration of the predefined classes as global classes (instance 0), done on first use:
// the window manager's class table may be reset by a new screen, so presence is checked each
// time rather than remembered.
#include "user/dlg_internal.h"

namespace {

struct Predefined {
    const char* name;
    WNDPROC proc;
    UINT style;
    int extra;
};

LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void zqp::EnsureControlClasses() {
    static const Predefined kClasses[] = {
        {"BUTTON", zqd::ButtonProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {"EDIT", zqd::EditProc, CS_DBLCLKS, 0},
        {"STATIC", zqd::StaticProc, CS_PARENTDC, 0},
        {"LISTBOX", zqd::ListBoxProc, CS_DBLCLKS, 0},
        {"COMBOBOX", zqd::ComboBoxProc, CS_DBLCLKS, 0},
        {"MDICLIENT", zqd::MdiClientProc, 0, 0},
        {zqd::kDialogClass, DialogClassProc, 0, DLGWINDOWEXTRA},
        {zqd::kMenuPopupClass, zqd::MenuPopupProc, CS_SAVEBITS, 0},
    };
    for (const Predefined& p : kClasses) {
        WNDCLASS existing{};
        if (GetClassInfo(0, p.name, &existing)) continue;
        WNDCLASS wc{};
        wc.style = p.style;
        wc.lpfnWndProc = p.proc;
        wc.cbWndExtra = p.extra;
        wc.hInstance = 0;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = p.name;
        RegisterClass(&wc);
    }
}
