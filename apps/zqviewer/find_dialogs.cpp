// The Find and Go to dialogs.
#include "find_dialogs.h"
#include "message.h"
#include "modal.h"
#include "navigate/line_filter.h"

namespace {

const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
const DWORD kLabel = SS_LEFT | WS_VISIBLE;
// WS_GROUP opens a group that runs to the next control with that style. Checking one automatic
// radio button clears the others in its group, so only the first of each set may carry it.
const DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE;
const DWORD kRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
const DWORD kDialog = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// The order of the items is the Tab order, and a label's mnemonic moves to the control after it,
// so "Find:" must stay directly before its edit field.
const ZqDialogItem kFindItems[] = {
    {"STATIC", "Fi&nd:", 0xFFFF, kLabel, 6, 8, 30, 8},
    {"EDIT", "", IDC_FIND_TEXT, kEdit, 40, 6, 234, 12},
    {"BUTTON", "&Text", IDC_FIND_AS_TEXT, kFirstRadio, 40, 22, 40, 10},
    {"BUTTON", "&Hex bytes (de ad be ef)", IDC_FIND_AS_HEX, kRadio, 84, 22, 106, 10},
    {"BUTTON", "Regular e&xpression", IDC_FIND_AS_REGEX, kRadio, 194, 22, 80, 10},
    {"BUTTON", "Match &case", IDC_FIND_CASE, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE,
     40, 35, 80, 10},
    {"STATIC", "Direction:", 0xFFFF, kLabel, 6, 50, 34, 8},
    {"BUTTON", "&Forward", IDC_FIND_FORWARD, kFirstRadio, 40, 49, 50, 10},
    {"BUTTON", "&Backward", IDC_FIND_BACKWARD, kRadio, 94, 49, 50, 10},
    {"STATIC", "From:", 0xFFFF, kLabel, 6, 63, 34, 8},
    {"BUTTON", "The c&ursor", IDC_FIND_FROM_CURSOR, kFirstRadio, 40, 62, 50, 10},
    {"BUTTON", "The &start (the end, backward)", IDC_FIND_FROM_START, kRadio, 94, 62, 120, 10},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 168, 80, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 224, 80, 50, 14},
};
const ZqDialogTemplate kFind = {
    kDialog,
    40,
    30,
    280,
    100,
    "Find",
    "MS Sans Serif",
    8,
    kFindItems,
    sizeof kFindItems / sizeof kFindItems[0],
};

// The three kinds form one radio group. Their ids must also stay a consecutive run from Offset to
// Percent, as InitDialog checks one of them by that range.
const ZqDialogItem kGotoItems[] = {
    {"STATIC", "&Go to:", 0xFFFF, kLabel, 6, 8, 30, 8},
    {"EDIT", "", IDC_GOTO_TEXT, kEdit, 40, 6, 134, 12},
    {"BUTTON", "&Offset", IDC_GOTO_OFFSET, kFirstRadio, 40, 22, 40, 10},
    {"BUTTON", "&Line", IDC_GOTO_LINE, kRadio, 84, 22, 36, 10},
    {"BUTTON", "&Percent", IDC_GOTO_PERCENT, kRadio, 124, 22, 44, 10},
    {"STATIC", "1234, 0x4D2 or 4D2h; 50%; +n or -n from the cursor", 0xFFFF, kLabel, 6, 36, 170,
     16},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 68, 58, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 124, 58, 50, 14},
};
const ZqDialogTemplate kGoto = {
    kDialog,
    40,
    30,
    180,
    78,
    "Go to",
    "MS Sans Serif",
    8,
    kGotoItems,
    sizeof kGotoItems / sizeof kGotoItems[0],
};

std::string ItemText(HWND dlg, int id) {
    char text[2 * FIND_MAX_PATTERN + 64] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// The dialog stays open on a refusal, the field's text selected for retyping.
void Refuse(HWND dlg, int field, const char* caption, const std::string& error) {
    ShowMessage(dlg, error, caption);
    SelectField(dlg, field);
}

} // namespace

// Ties each template to the id that the dialog's constructor passes on, so this has to run before
// either dialog is opened.
void RegisterFindDialogs(HINSTANCE h) {
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_FIND), &kFind);
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_GOTO), &kGoto);
}

bool CheckFindChoices(const FIND_CHOICES& c, FIND_REQUEST& request, FIND_ORIGIN& origin,
                      std::string& error) {
    // Starts from a fresh request so that no flag of an earlier search survives. After a false
    // result the request may be half filled and origin unset; neither should be used.
    request = FIND_REQUEST{};
    // Hex takes precedence: the regular expression and case choices are not looked at, and the
    // pattern becomes the parsed bytes.
    if (c.hex) {
        if (!ParseHexBytes(c.text, request.pattern, error)) return false;
    } else {
        if (!CheckTextPattern(c.text, error)) return false;
        request.pattern = c.text;
        request.ignoreCase = !c.matchCase;
        if (c.regex) {
            // Built only to learn whether the expression compiles, with the same case setting the
            // search will get. The request itself carries the text and a flag, so a bad expression
            // is refused while the dialog is still open.
            const LINE_PATTERN pattern(FILTER_PATTERN{c.text, true, request.ignoreCase});
            if (!pattern.Ok()) {
                error = "Not a regular expression: " + pattern.error;
                return false;
            }
            request.regex = true;
        }
    }
    request.backward = c.backward;
    // Ends stands for either end of the file; which one follows from the direction, as the
    // button's label says.
    origin = c.fromStart ? FIND_ORIGIN::Ends : FIND_ORIGIN::Cursor;
    return true;
}

FINDDIALOG::FINDDIALOG(C_OBJ* parent, FIND_CHOICES& values)
    : C_MODAL(parent, IDD_FIND), choices(values) {}

LRESULT FINDDIALOG::InitDialog(WORD, LONG) {
    SendDlgItemMessage(hWnd, IDC_FIND_TEXT, EM_LIMITTEXT, 3 * FIND_MAX_PATTERN, 0);
    SetDlgItemText(hWnd, IDC_FIND_TEXT, choices.text.c_str());
    // Covers only the two buttons with neighbouring ids. When a regular expression was chosen this
    // checks Text, and the next step corrects it.
    CheckRadioButton(hWnd, IDC_FIND_AS_TEXT, IDC_FIND_AS_HEX,
                     choices.hex ? IDC_FIND_AS_HEX : IDC_FIND_AS_TEXT);
    // The third of the group, numbered apart from the first two.
    if (choices.regex && !choices.hex) {
        // Setting a button from code does not clear the others of its group, so Text has to be
        // unchecked by hand.
        CheckDlgButton(hWnd, IDC_FIND_AS_TEXT, 0);
        CheckDlgButton(hWnd, IDC_FIND_AS_REGEX, 1);
    }
    CheckDlgButton(hWnd, IDC_FIND_CASE, choices.matchCase);
    // Sets the state for the restored choice; Command keeps it up to date as the buttons are
    // clicked.
    EnableWindow(GetDlgItem(hWnd, IDC_FIND_CASE), !choices.hex);
    CheckRadioButton(hWnd, IDC_FIND_FORWARD, IDC_FIND_BACKWARD,
                     choices.backward ? IDC_FIND_BACKWARD : IDC_FIND_FORWARD);
    CheckRadioButton(hWnd, IDC_FIND_FROM_CURSOR, IDC_FIND_FROM_START,
                     choices.fromStart ? IDC_FIND_FROM_START : IDC_FIND_FROM_CURSOR);
    SelectField(hWnd, IDC_FIND_TEXT);
    return 0;
}

// Returns 1 for a command handled here and 0 for the rest. Only OK gets past the switch to the
// reading of the controls.
LRESULT FINDDIALOG::Command(UINT id, UINT, UINT, LONG) {
    switch (id) {
    case IDC_FIND_AS_TEXT:
    case IDC_FIND_AS_HEX:
    case IDC_FIND_AS_REGEX:
        // Case is a matter of text only.
        EnableWindow(GetDlgItem(hWnd, IDC_FIND_CASE), id != IDC_FIND_AS_HEX);
        return 1;
    case IDCANCEL:
        EndDialog(hWnd, IDCANCEL);
        return 1;
    case IDOK:
        break;
    default:
        return 0;
    }
    // The controls are read into a separate value, so a refused entry does not touch the stored
    // choices.
    FIND_CHOICES c;
    c.text = ItemText(hWnd, IDC_FIND_TEXT);
    c.hex = IsDlgButtonChecked(hWnd, IDC_FIND_AS_HEX) != 0;
    c.regex = IsDlgButtonChecked(hWnd, IDC_FIND_AS_REGEX) != 0;
    c.matchCase = IsDlgButtonChecked(hWnd, IDC_FIND_CASE) != 0;
    c.backward = IsDlgButtonChecked(hWnd, IDC_FIND_BACKWARD) != 0;
    c.fromStart = IsDlgButtonChecked(hWnd, IDC_FIND_FROM_START) != 0;
    FIND_REQUEST request;
    FIND_ORIGIN origin;
    std::string error;
    // Returning without EndDialog keeps the dialog open for another try.
    if (!CheckFindChoices(c, request, origin, error)) {
        Refuse(hWnd, IDC_FIND_TEXT, "Find", error);
        return 1;
    }
    // Reached only when the choices form a valid request, so Cancel and refusals leave the earlier
    // ones in place for the next time.
    choices = c;
    EndDialog(hWnd, IDOK);
    return 1;
}

GOTODIALOG::GOTODIALOG(C_OBJ* parent, GOTO_KIND& kind, std::string& text,
                       const GOTO_CONTEXT& context, JUMP_TARGET& target)
    : C_MODAL(parent, IDD_GOTO), kind_(kind), text_(text), context_(context), target_(target) {}

LRESULT GOTODIALOG::InitDialog(WORD, LONG) {
    SetDlgItemText(hWnd, IDC_GOTO_TEXT, text_.c_str());
    // Offset is the fallback for any kind other than Line and Percent.
    const int radio = kind_ == GOTO_KIND::Line      ? IDC_GOTO_LINE
                      : kind_ == GOTO_KIND::Percent ? IDC_GOTO_PERCENT
                                                    : IDC_GOTO_OFFSET;
    CheckRadioButton(hWnd, IDC_GOTO_OFFSET, IDC_GOTO_PERCENT, radio);
    SelectField(hWnd, IDC_GOTO_TEXT);
    return 0;
}

LRESULT GOTODIALOG::Command(UINT id, UINT, UINT, LONG) {
    if (id == IDCANCEL) {
        EndDialog(hWnd, IDCANCEL);
        return 1;
    }
    if (id != IDOK) return 0;
    // Offset is not asked for directly: it is what remains when neither of the others is checked.
    const GOTO_KIND kind = IsDlgButtonChecked(hWnd, IDC_GOTO_LINE)      ? GOTO_KIND::Line
                           : IsDlgButtonChecked(hWnd, IDC_GOTO_PERCENT) ? GOTO_KIND::Percent
                                                                        : GOTO_KIND::Offset;
    std::string text = ItemText(hWnd, IDC_GOTO_TEXT);
    // With Percent chosen a bare number is a percentage.
    if (kind == GOTO_KIND::Percent && text.find('%') == std::string::npos) text += "%";
    GOTO_REQUEST request;
    std::string error;
    // Parsing reads the form of the entry and resolving sets it against the context given by the
    // caller; the second runs only if the first succeeds. Either one can refuse and give the
    // reason in error.
    if (!ParseGoto(text, kind, request, error) || !ResolveGoto(request, context_, target_, error)) {
        Refuse(hWnd, IDC_GOTO_TEXT, "Go to", error);
        return 1;
    }
    kind_ = kind;
    // Read from the field again, not taken from `text`, so that the next dialog shows what the
    // user typed without the added percent sign.
    text_ = ItemText(hWnd, IDC_GOTO_TEXT);
    EndDialog(hWnd, IDOK);
    return 1;
}

// The choices serve both ways: they fill the controls at the start and take the new values on OK.
bool RunFindDialog(C_OBJ* parent, FIND_CHOICES& choices) {
    return RunModal(new FINDDIALOG(parent, choices));
}

// On OK, kind and text keep the entry for the next time, and target has been set by ResolveGoto.
bool RunGotoDialog(C_OBJ* parent, GOTO_KIND& kind, std::string& text, const GOTO_CONTEXT& context,
                   JUMP_TARGET& target) {
    return RunModal(new GOTODIALOG(parent, kind, text, context, target));
}
