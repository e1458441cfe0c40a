// The Filter dialog: its template, its rows, and the check of every pattern before OK.
#include "navigate/filter_dialog.h"

#include "message.h"
#include "modal.h"

#include <vector>

namespace {

// Lets the user edit a FILTER_SETUP in a modal dialog and takes it over on OK once each typed
// pattern has compiled. RegisterFilterDialog has to run before RunFilterDialog, because the dialog
// names its template by IDD_FILTER alone. InitDialog fills the controls from the caller's setup;
// Command reads them back into a setup of its own and copies that over the caller's. The outcome
// travels through a FILTER_CHOICE held by the caller.
constexpr int kRows = int(kFilterPatterns);

// Each row takes three consecutive ids from IDC_FILTER_FIRST: row 2 has 1816, 1817 and 1818.
// InitDialog and Command work out the same ids, so the three must change together. Six rows fit; a
// seventh would run into IDC_FILTER_ANY at 1830.
std::vector<ZqDialogItem> Items() {
    std::vector<ZqDialogItem> items;
    const DWORD visible = WS_VISIBLE | WS_TABSTOP;
    items.push_back(
        {"STATIC", "Show only the lines that contain", 0xFFFF, SS_LEFT | WS_VISIBLE, 6, 4, 180, 8});
    for (int row = 0; row < kRows; ++row) {
        const SHORT y = SHORT(16 + row * 16);
        const WORD id = WORD(IDC_FILTER_FIRST + 3 * row);
        items.push_back({"EDIT", "", id, ES_AUTOHSCROLL | WS_BORDER | visible, 6, y, 150, 12});
        items.push_back({"BUTTON", "Regular expression", WORD(id + 1), BS_AUTOCHECKBOX | visible,
                         162, SHORT(y + 1), 76, 10});
        items.push_back({"BUTTON", "Match case", WORD(id + 2), BS_AUTOCHECKBOX | visible, 242,
                         SHORT(y + 1), 50, 10});
    }
    // With four rows y is 84 here, 97 for Invert and 114 for the buttons, which end at 128 in a
    // dialog 134 high. RegisterFilterDialog derives that height from kRows too, so a change to
    // these steps needs one there.
    SHORT y = SHORT(20 + kRows * 16);
    items.push_back({"BUTTON", "Any of the patterns (else all of them)", IDC_FILTER_ANY,
                     BS_AUTOCHECKBOX | visible, 6, y, 180, 10});
    y = SHORT(y + 13);
    items.push_back({"BUTTON", "Invert: the lines that do not match", IDC_FILTER_INVERT,
                     BS_AUTOCHECKBOX | visible, 6, y, 180, 10});
    y = SHORT(y + 17);
    items.push_back({"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | visible, 130, y, 50, 14});
    items.push_back(
        {"BUTTON", "Filter off", IDC_FILTER_OFF, BS_PUSHBUTTON | visible, 186, y, 50, 14});
    items.push_back({"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | visible, 242, y, 50, 14});
    return items;
}

class FILTERDIALOG : public C_MODAL {
  public:
    // The answer goes to *choice: Off is no OK, and the dialog is gone once it has run.
    FILTERDIALOG(C_OBJ* parent, FILTER_SETUP* setup, bool on, FILTER_CHOICE* choice)
        : C_MODAL(parent, IDD_FILTER), setup_(setup), on_(on), choice_(choice) {}

    LRESULT InitDialog(WORD, LONG) override {
        for (int row = 0; row < kRows; ++row) {
            const int id = IDC_FILTER_FIRST + 3 * row;
            if (size_t(row) >= setup_->patterns.size()) continue;
            const FILTER_PATTERN& p = setup_->patterns[size_t(row)];
            SetDlgItemText(hWnd, id, p.text.c_str());
            CheckDlgButton(hWnd, id + 1, p.regex);
            // The box says "Match case" but the pattern stores ignoreCase, so the value is turned
            // round here and again in Command.
            CheckDlgButton(hWnd, id + 2, !p.ignoreCase);
        }
        CheckDlgButton(hWnd, IDC_FILTER_ANY, setup_->any);
        CheckDlgButton(hWnd, IDC_FILTER_INVERT, setup_->invert);
        EnableWindow(GetDlgItem(hWnd, IDC_FILTER_OFF), on_);
        return 1;
    }

    LRESULT Command(UINT id, UINT, UINT, LONG) override {
        if (id == IDCANCEL || id == IDC_FILTER_OFF) {
            if (id == IDC_FILTER_OFF) *choice_ = FILTER_CHOICE::Off;
            // Off and Cancel end the dialog with the same result; *choice_ alone tells them apart.
            // Neither changes *setup_.
            EndDialog(hWnd, IDCANCEL);
            return 1;
        }
        if (id != IDOK) return 0;
        // Collected apart from *setup_, so a refused pattern or a later Cancel leaves the caller's
        // setup as it was.
        FILTER_SETUP chosen;
        for (int row = 0; row < kRows; ++row) {
            const int base = IDC_FILTER_FIRST + 3 * row;
            char text[FIND_MAX_PATTERN + 1] = "";
            GetDlgItemText(hWnd, base, text, sizeof text);
            // Empty rows are dropped and the rest close up: patterns typed in rows 1 and 3 come
            // back in rows 1 and 2 the next time.
            if (!text[0]) continue;
            FILTER_PATTERN p{text, IsDlgButtonChecked(hWnd, base + 1) != 0,
                             IsDlgButtonChecked(hWnd, base + 2) == 0};
            const LINE_PATTERN check(p);
            if (!check.Ok()) {
                // The number is the row on the screen, not the place in chosen.patterns, which
                // differs after an empty row. Returning without EndDialog keeps the dialog open
                // for a correction.
                ShowMessage(hWnd, "Pattern " + std::to_string(row + 1) + ": " + check.error,
                            "Filter");
                SelectField(hWnd, base);
                return 1;
            }
            chosen.patterns.push_back(p);
        }
        if (chosen.patterns.empty()) {
            ShowMessage(hWnd, "Type a pattern", "Filter");
            SelectField(hWnd, IDC_FILTER_FIRST);
            return 1;
        }
        chosen.any = IsDlgButtonChecked(hWnd, IDC_FILTER_ANY) != 0;
        chosen.invert = IsDlgButtonChecked(hWnd, IDC_FILTER_INVERT) != 0;
        *setup_ = chosen;
        *choice_ = FILTER_CHOICE::Set;
        EndDialog(hWnd, IDOK);
        return 1;
    }

  private:
    // Both the source of the first values and the place for the result; the caller owns it and
    // must keep it until the dialog has ended.
    FILTER_SETUP* setup_;
    bool on_;
    FILTER_CHOICE* choice_;
};

} // namespace

void RegisterFilterDialog(HINSTANCE h) {
    // Static, because the template below keeps a pointer into this vector after the function
    // returns.
    static const std::vector<ZqDialogItem> items = Items();
    static const ZqDialogTemplate dialog = {
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
        40,
        20,
        298,
        SHORT(70 + kRows * 16),
        "Filter",
        "MS Sans Serif",
        8,
        items.data(),
        items.size(),
    };
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_FILTER), &dialog);
}

FILTER_CHOICE RunFilterDialog(C_OBJ* parent, FILTER_SETUP* setup, bool filterOn) {
    // Stays Cancel when the dialog cannot be made, so RunModal's answer is not needed.
    FILTER_CHOICE choice = FILTER_CHOICE::Cancel;
    RunModal(new FILTERDIALOG(parent, setup, filterOn, &choice));
    return choice;
}
