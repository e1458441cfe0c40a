/*
 * Lets the user pick two documents from a list of names and type a byte shift.
 * RegisterCompareDialog ties the template to IDD_COMPARE, and the dialog object names the same id,
 * so registration has to come before the first run. The caller's two indexes and its shift serve
 * both ways: the indexes preselect the lists, and all three are written only when OK passes every
 * check. ParseShift does the checking of the typed text and can be used without the dialog.
 */
#include "compare/compare_dialog.h"

#include "message.h"
#include "modal.h"

#include <cctype>
#include <cstdlib>

namespace {

const DWORD kLabel = SS_LEFT | WS_VISIBLE;
const DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
// Each label stands directly before its control, since Windows moves the focus from a label's
// mnemonic to the next control that can take it.
const ZqDialogItem kItems[] = {
    {"STATIC", "&Compare:", 0xFFFF, kLabel, 6, 8, 40, 8},
    {"COMBOBOX", "", IDC_COMPARE_FIRST, kList, 50, 6, 170, 80},
    {"STATIC", "&With:", 0xFFFF, kLabel, 6, 24, 40, 8},
    {"COMBOBOX", "", IDC_COMPARE_SECOND, kList, 50, 22, 170, 80},
    {"STATIC", "&Shift:", 0xFFFF, kLabel, 6, 40, 40, 8},
    {"EDIT", "0", IDC_COMPARE_SHIFT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 50, 38,
     60, 12},
    {"STATIC", "byte n + shift of the second against byte n", 0xFFFF, kLabel, 114, 40, 110, 16},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 114, 60, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 170, 60, 50, 14},
};
const ZqDialogTemplate kTemplate = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    40,
    30,
    226,
    80,
    "Compare",
    "MS Sans Serif",
    8,
    kItems,
    sizeof kItems / sizeof kItems[0],
};

// Holds references and pointers to the caller's variables, so these must outlive the dialog.
class COMPAREDIALOG : public C_MODAL {
  public:
    COMPAREDIALOG(C_OBJ* parent, const std::vector<std::string>& names, int* first, int* second,
                  int64_t* shift)
        : C_MODAL(parent, IDD_COMPARE), names_(names), first_(first), second_(second),
          shift_(shift) {}

    LRESULT InitDialog(WORD, LONG) override {
        for (int id : {IDC_COMPARE_FIRST, IDC_COMPARE_SECOND}) {
            for (const std::string& n : names_)
                SendDlgItemMessage(hWnd, id, CB_ADDSTRING, 0, LPARAM(n.c_str()));
        }
        // The indexes count in the order of names_, which holds as long as the lists are not
        // sorted by style.
        SendDlgItemMessage(hWnd, IDC_COMPARE_FIRST, CB_SETCURSEL, WPARAM(*first_), 0);
        SendDlgItemMessage(hWnd, IDC_COMPARE_SECOND, CB_SETCURSEL, WPARAM(*second_), 0);
        return 1;
    }

    LRESULT Command(UINT id, UINT, UINT, LONG) override {
        if (id == IDCANCEL) {
            EndDialog(hWnd, IDCANCEL);
            return 1;
        }
        if (id != IDOK) return 0;
        // CB_GETCURSEL gives -1 when nothing is chosen, which the test for negative values below
        // catches.
        const int a = int(SendDlgItemMessage(hWnd, IDC_COMPARE_FIRST, CB_GETCURSEL, 0, 0));
        const int b = int(SendDlgItemMessage(hWnd, IDC_COMPARE_SECOND, CB_GETCURSEL, 0, 0));
        char text[64] = "";
        GetDlgItemText(hWnd, IDC_COMPARE_SHIFT, text, sizeof text);
        int64_t shift = 0;
        std::string error;
        if (a < 0 || b < 0 || a == b)
            error = "Choose two different documents";
        else if (!ParseShift(text, &shift))
            error = "The shift is a number of bytes, as in 16, -16 or 0x200";
        // The dialog stays open after the message, with the caller's values untouched.
        if (!error.empty()) {
            ShowMessage(hWnd, error, "Compare");
            return 1;
        }
        *first_ = a;
        *second_ = b;
        *shift_ = shift;
        EndDialog(hWnd, IDOK);
        return 1;
    }

  private:
    const std::vector<std::string>& names_;
    int* first_;
    int* second_;
    int64_t* shift_;
};

} // namespace

void RegisterCompareDialog(HINSTANCE h) {
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_COMPARE), &kTemplate);
}

// Takes the sign off first, then an optional 0x, and leaves *shift alone when it returns false.
// "-0x200" becomes -512.
bool ParseShift(const std::string& text, int64_t* shift) {
    std::string t;
    // Spaces are dropped wherever they stand, so "1 000" reads as 1000.
    for (char c : text)
        if (c != ' ') t += c;
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    int base = 10;
    // At least one digit must follow the prefix. A bare "0x" stays decimal and is refused for its
    // x.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.erase(0, 2);
    }
    // Ten digits are enough for 4294967295 and too few to overflow the 64-bit conversion below.
    if (t.empty() || t.size() > 10) return false;
    // Needed because strtoull accepts a sign of its own: without this, "+-5" would get through.
    for (char c : t)
        if (!(base == 16 ? std::isxdigit((unsigned char)c) : std::isdigit((unsigned char)c)))
            return false;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(t.c_str(), &end, base);
    // 4294967295 is the largest size accepted, and 4294967296 is refused although it too has ten
    // digits.
    if (!end || *end || v > 0xFFFFFFFFull) return false;
    *shift = negative ? -(int64_t)v : (int64_t)v;
    return true;
}

bool RunCompareDialog(C_OBJ* parent, const std::vector<std::string>& names, int* first, int* second,
                      int64_t* shift) {
    return RunModal(new COMPAREDIALOG(parent, names, first, second, shift));
}
