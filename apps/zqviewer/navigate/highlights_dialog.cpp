/*
 * Shows the highlight rules as rows of controls and, on OK, turns the rows back into rules, puts
 * them in force and saves them. The control ids tie the parts together: the template, the filling
 * of the controls and their reading each compute a row's ids from the same base and offsets. The
 * template has to be registered before the dialog is run.
 */
#include "navigate/highlights_dialog.h"

#include "message.h"
#include "modal.h"
#include "navigate/highlights.h"
#include "navigate/line_filter.h"

#include <vector>

namespace {

std::vector<ZqDialogItem> Items() {
    std::vector<ZqDialogItem> items;
    const DWORD visible = WS_VISIBLE | WS_TABSTOP;
    items.push_back(
        {"STATIC", "Pattern (case ignored)", 0xFFFF, SS_LEFT | WS_VISIBLE, 6, 4, 120, 8});
    items.push_back({"STATIC", "Colour", 0xFFFF, SS_LEFT | WS_VISIBLE, 232, 4, 40, 8});
    for (int row = 0; row < kHighlightCount; ++row) {
        const SHORT y = SHORT(16 + row * 16);
        // Each row takes four ids in a row: pattern, Regex, Line, colour. Row 2 has
        // IDC_HIGHLIGHT_FIRST + 8 to + 11, and InitDialog and Command count the same way.
        const WORD id = WORD(IDC_HIGHLIGHT_FIRST + 4 * row);
        items.push_back({"EDIT", "", id, ES_AUTOHSCROLL | WS_BORDER | visible, 6, y, 130, 12});
        items.push_back({"BUTTON", "Regex", WORD(id + 1), BS_AUTOCHECKBOX | visible, 140,
                         SHORT(y + 1), 36, 10});
        items.push_back(
            {"BUTTON", "Line", WORD(id + 2), BS_AUTOCHECKBOX | visible, 180, SHORT(y + 1), 40, 10});
        // The height of 90 is that of the box with its list dropped down, not of the closed box.
        items.push_back({"COMBOBOX", "", WORD(id + 3), CBS_DROPDOWNLIST | WS_VSCROLL | visible, 232,
                         y, 60, 90});
    }
    // With eight rows the buttons start at 148 and end at 162, inside the dialog's height of 168,
    // which grows with the row count in the same way.
    const SHORT y = SHORT(20 + kHighlightCount * 16);
    items.push_back({"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | visible, 186, y, 50, 14});
    items.push_back({"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | visible, 242, y, 50, 14});
    return items;
}

class HIGHLIGHTSDIALOG : public C_MODAL {
  public:
    HIGHLIGHTSDIALOG(C_OBJ* parent, HINSTANCE h) : C_MODAL(parent, IDD_HIGHLIGHTS), h_(h) {}

    LRESULT InitDialog(WORD, LONG) override {
        const std::vector<HIGHLIGHT_RULE>& rules = Highlights();
        for (int row = 0; row < kHighlightCount; ++row) {
            const int id = IDC_HIGHLIGHT_FIRST + 4 * row;
            const HIGHLIGHT_RULE& r = rules[size_t(row)];
            SetDlgItemText(hWnd, id, r.pattern.c_str());
            CheckDlgButton(hWnd, id + 1, r.regex);
            CheckDlgButton(hWnd, id + 2, r.wholeLine);
            // The names go in by palette index and the box does not sort them, so a selection's
            // position is the colour number itself.
            for (int c = 0; c < kHighlightColours; ++c)
                SendDlgItemMessage(hWnd, id + 3, CB_ADDSTRING, 0, LPARAM(HighlightColourName(c)));
            // A new rule takes the next colour of the palette.
            const int colour = r.pattern.empty() ? row % kHighlightColours : r.colour;
            SendDlgItemMessage(hWnd, id + 3, CB_SETCURSEL, WPARAM(colour), 0);
        }
        return 1;
    }

    LRESULT Command(UINT id, UINT, UINT, LONG) override {
        if (id == IDCANCEL) {
            EndDialog(hWnd, IDCANCEL);
            return 1;
        }
        if (id != IDOK) return 0;
        // The rows are read into a list of their own, so an expression refused in a later row
        // leaves the rules in force untouched.
        std::vector<HIGHLIGHT_RULE> rules(kHighlightCount);
        for (int row = 0; row < kHighlightCount; ++row) {
            const int base = IDC_HIGHLIGHT_FIRST + 4 * row;
            char text[128] = "";
            GetDlgItemText(hWnd, base, text, sizeof text);
            HIGHLIGHT_RULE& r = rules[size_t(row)];
            r.pattern = text;
            r.regex = IsDlgButtonChecked(hWnd, base + 1) != 0;
            r.wholeLine = IsDlgButtonChecked(hWnd, base + 2) != 0;
            const LRESULT c = SendDlgItemMessage(hWnd, base + 3, CB_GETCURSEL, 0, 0);
            // With nothing selected the box answers CB_ERR, which is negative, and the rule takes
            // colour 0.
            r.colour = c >= 0 && c < kHighlightColours ? int(c) : 0;
            // Only expressions can fail to compile here. A row with Regex ticked but no pattern is
            // just an unused rule and must not block OK.
            if (r.regex && !r.pattern.empty()) {
                const LINE_PATTERN p(FILTER_PATTERN{r.pattern, true, true});
                if (!p.Ok()) {
                    ShowMessage(hWnd,
                                "Rule " + std::to_string(row + 1) +
                                    " is not a regular expression: " + p.error,
                                "Highlights");
                    ::SetFocus(GetDlgItem(hWnd, base));
                    // The dialog stays open with the focus on the refused pattern, and nothing has
                    // been stored.
                    return 1;
                }
            }
        }
        // The rules are replaced first because SaveHighlights writes whatever Highlights() holds.
        Highlights() = rules;
        SaveHighlights(h_);
        EndDialog(hWnd, IDOK);
        return 1;
    }

  private:
    HINSTANCE h_;
};

} // namespace

void RegisterHighlightsDialog(HINSTANCE h) {
    // The template keeps a bare pointer into this vector, so the vector has to be static too,
    // built before the template and never resized afterwards.
    static const std::vector<ZqDialogItem> items = Items();
    static const ZqDialogTemplate dialog = {
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
        40,
        20,
        298,
        SHORT(40 + kHighlightCount * 16),
        "Highlights",
        "MS Sans Serif",
        8,
        items.data(),
        items.size(),
    };
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_HIGHLIGHTS), &dialog);
}

bool RunHighlightsDialog(C_OBJ* parent, HINSTANCE h) {
    return RunModal(new HIGHLIGHTSDIALOG(parent, h));
}
