// Registration of the predefined classes as global classes (instance 0): when the library
// loads, so that "MDICLIENT" or "EDIT" windows can be created directly, and again on each use
// of the dialog calls, which re-registers a class that has been taken away meanwhile.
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

} // namespace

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
        // No class cursor: this also runs while the library loads, before the drawing
        // layer's tables exist; the parent's cursor shows instead.
        wc.lpszClassName = p.name;
        RegisterClass(&wc);
    }
}

namespace {
[[maybe_unused]] const bool g_registeredAtLoad = (zqp::EnsureControlClasses(), true);
} // namespace
