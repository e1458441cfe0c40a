// The Options dialog.
#include "dialogs.h"
#include "message.h"
#include "modal.h"

#include "document.h"
#include "resources/resources.h"
#include "window/char_column.h"
#include "zqtools.h"

#include <cctype>
#include <cstdlib>

namespace {

// Parses a decimal number with optional spaces around it, so " 42 " gives 42, while an empty or
// blank entry, a sign, or a space between digits fails. `*out` is written only on success, so a
// caller's value survives a refusal.
bool Whole(const std::string& text, unsigned long long limit, unsigned long long* out) {
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a == std::string::npos) return false;
    std::string t = text.substr(a, b - a + 1);
    // Twelve digits reach at most 999,999,999,999, so the sum below cannot overflow before it is
    // held against `limit`. Leading zeros count towards the twelve.
    if (t.size() > 12) return false;
    unsigned long long v = 0;
    for (char c : t) {
        // The cast matters: a negative char, as in a byte above 0x7F, is not a valid argument to
        // isdigit.
        if (!std::isdigit((unsigned char)c)) return false;
        v = v * 10 + unsigned(c - '0');
    }
    if (v > limit) return false;
    *out = v;
    return true;
}

// The largest record length for a mode. No result exceeds 0xFFFF, so CheckOptions can narrow an
// accepted number to WORD without loss. Fixed takes the default branch.
WORD MaxRecord(Mode mode) {
    switch (mode) {
    case Mode::Hex:
        return C_HEX::maxHexRecord;
    case Mode::Dump:
        return C_DUMP::maxDumpRecord;
    case Mode::Binary:
        return C_BINARY::maxBinaryRecord;
    default:
        return 0xFFFF;
    }
}

// An entry longer than the buffer is cut to 63 characters.
std::string ItemText(HWND dlg, int id) {
    char text[64] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

} // namespace

// Checks the fields in order and stops at the first bad one with its reason in `error`; `v` may
// then be partly filled, so use it only after true. Only record, header and fontSize are set here,
// and record not at all in Text, User and Bitmap mode.
bool CheckOptions(Mode mode, DWORD fileSize, const std::string& record, const std::string& header,
                  const std::string& fontSize, OptionValues* v, std::string* error) {
    unsigned long long n = 0;
    const WORD most = MaxRecord(mode);
    const bool fixed = mode == Mode::Fixed;
    if (mode != Mode::Text && mode != Mode::User && mode != Mode::Bitmap) {
        // Zero means "as many bytes as fit" except in Fixed mode, where a record needs a length:
        // "0" passes in Hex and is refused in Fixed.
        if (!Whole(record, most, &n) || (fixed && n == 0)) {
            *error =
                fixed ? "The record length must be a number from 1 to " + std::to_string(most) + "."
                      : "The record length must be a number from 0 (as many bytes as fit) to " +
                            std::to_string(most) + ".";
            return false;
        }
        v->record = WORD(n);
    }
    // The 32-bit limit comes first so that the later cast to DWORD keeps the value.
    if (!Whole(header, 0xFFFFFFFFull, &n)) {
        *error = "The header length must be a number of bytes.";
        return false;
    }
    // A header as long as the whole file is accepted; for an empty file only 0 is.
    if (n > fileSize) {
        *error =
            "The header length must not exceed the file's " + std::to_string(fileSize) + " bytes.";
        return false;
    }
    v->header = DWORD(n);
    if (!Whole(fontSize, kMaxFontSize, &n) || n < kMinFontSize) {
        *error = "The font size must be a number from " + std::to_string(kMinFontSize) + " to " +
                 std::to_string(kMaxFontSize) + ".";
        return false;
    }
    v->fontSize = WORD(n);
    return true;
}

namespace {

// The Characters list, in the order it shows them.
const WORD kCharsetOrder[] = {CHARSET_UTF8, CHARSET_LATIN1, CHARSET_UTF16LE, CHARSET_UTF16BE,
                              CHARSET_OEM};

} // namespace

OptionsDialog::OptionsDialog(C_OBJ* parent, DocClient* doc, const LayoutSet& set)
    : C_MODAL(parent, IDD_OPTIONS), document(doc), layouts(set) {}

LRESULT OptionsDialog::InitDialog(WORD, LONG) {
    const DISPLAY_SETTINGS& s = document->Settings();
    const Mode mode = document->CurrentMode();
    std::string caption = "Options: " + ModeName(mode);
    SetWindowText(hWnd, caption.c_str());
    SetDlgItemLong(hWnd, IDC_OPT_RECORD, document->RequestedRecord(), 0);
    SetDlgItemLong(hWnd, IDC_OPT_HEADER, s.headerLength, 0);
    CheckRadioButton(hWnd, IDC_OPT_HEX, IDC_OPT_DECIMAL,
                     s.offsetRadix == 16 ? IDC_OPT_HEX : IDC_OPT_DECIMAL);
    CheckDlgButton(hWnd, IDC_OPT_MASK, s.maskMode ? 1 : 0);
    SetDlgItemLong(hWnd, IDC_OPT_FONT, document->FontSize(), 0);
    const char* note = mode == Mode::Fixed    ? "bytes per record"
                       : mode == Mode::Text   ? "(lines: not used)"
                       : mode == Mode::User   ? "(from the layout)"
                       : mode == Mode::Bitmap ? "(not used)"
                                              : "bytes a line, 0 = fit";
    SetDlgItemText(hWnd, IDC_OPT_RECORD_NOTE, note);
    // The same three modes are left out in CheckOptions and in Command; a mode added to one place
    // must be added to the others.
    const bool records = mode != Mode::Text && mode != Mode::User && mode != Mode::Bitmap;
    EnableWindow(GetDlgItem(hWnd, IDC_OPT_RECORD), records);
    HWND combo = GetDlgItem(hWnd, IDC_OPT_LAYOUT);
    // The first layout stays selected when no name matches the document's.
    int selected = 0;
    for (size_t i = 0; i < layouts.layouts.size(); ++i) {
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)layouts.layouts[i].name.c_str());
        if (layouts.layouts[i].name == document->LayoutName()) selected = int(i);
    }
    SendMessage(combo, CB_SETCURSEL, WPARAM(selected), 0);
    EnableWindow(combo, mode == Mode::User && !layouts.layouts.empty());
    HWND charsets = GetDlgItem(hWnd, IDC_OPT_CHARSET);
    const TEXT_LAYOUT_OPTIONS& text = document->TextOptions();
    // List positions are indexes into kCharsetOrder, and Command maps them back that way, so the
    // list must keep this order. A charset missing from the array leaves nothing selected, and
    // Command then keeps the document's own.
    for (size_t i = 0; i < std::size(kCharsetOrder); ++i) {
        SendMessage(charsets, CB_ADDSTRING, 0, (LPARAM)CharsetName(kCharsetOrder[i]));
        if (kCharsetOrder[i] == text.charset) SendMessage(charsets, CB_SETCURSEL, WPARAM(i), 0);
    }
    SetDlgItemLong(hWnd, IDC_OPT_TAB, text.tabWidth, 0);
    CheckDlgButton(hWnd, IDC_OPT_LINE_ENDS, text.showLineEnds ? 1 : 0);
    HWND columns = GetDlgItem(hWnd, IDC_OPT_CHAR_COLUMN);
    // Here the list position is itself the column value, with no table between.
    for (WORD c = 0; c < kCharColumnCount; ++c)
        SendMessage(columns, CB_ADDSTRING, 0, (LPARAM)CharColumnName(c));
    SendMessage(columns, CB_SETCURSEL, WPARAM(document->CharColumn()), 0);
    ::SetFocus(GetDlgItem(hWnd, records ? IDC_OPT_RECORD : IDC_OPT_HEADER));
    // Zero tells Windows that the focus has been set already, so the dialog's default is not
    // applied over it.
    return 0;
}

// Every entry is checked before the first Apply call, so a refused one changes nothing in the
// document and leaves the dialog open for correction.
LRESULT OptionsDialog::Command(UINT id, UINT, UINT, LONG) {
    if (id == IDCANCEL) {
        EndDialog(hWnd, IDCANCEL);
        return 1;
    }
    if (id != IDOK) return 0;
    OptionValues v;
    std::string error;
    if (!CheckOptions(document->CurrentMode(), document->Settings().fileSize,
                      ItemText(hWnd, IDC_OPT_RECORD), ItemText(hWnd, IDC_OPT_HEADER),
                      ItemText(hWnd, IDC_OPT_FONT), &v, &error)) {
        ShowMessage(hWnd, error, "Options");
        return 1;
    }
    // CheckOptions left record unset in these modes, so the document's present value is passed
    // back unchanged.
    if (document->CurrentMode() == Mode::Text || document->CurrentMode() == Mode::User ||
        document->CurrentMode() == Mode::Bitmap)
        v.record = document->RequestedRecord();
    v.radix = IsDlgButtonChecked(hWnd, IDC_OPT_DECIMAL) ? 10 : 16;
    v.mask = IsDlgButtonChecked(hWnd, IDC_OPT_MASK) ? 1 : 0;
    v.layout = document->LayoutName();
    LRESULT at = SendMessage(GetDlgItem(hWnd, IDC_OPT_LAYOUT), CB_GETCURSEL, 0, 0);
    if (at >= 0 && size_t(at) < layouts.layouts.size()) v.layout = layouts.layouts[size_t(at)].name;
    // Starts from a copy of the current options, so whatever the dialog does not offer keeps its
    // value.
    TEXT_LAYOUT_OPTIONS text = document->TextOptions();
    unsigned long long tab = 0;
    if (!Whole(ItemText(hWnd, IDC_OPT_TAB), kMaxTabWidth, &tab)) {
        ShowMessage(hWnd,
                    "The tab width must be a number from 0 to " + std::to_string(kMaxTabWidth) +
                        " (0: a tab is one cell)",
                    "Options");
        return 1;
    }
    text.tabWidth = WORD(tab);
    const LRESULT set = SendMessage(GetDlgItem(hWnd, IDC_OPT_CHARSET), CB_GETCURSEL, 0, 0);
    if (set >= 0 && size_t(set) < std::size(kCharsetOrder)) text.charset = kCharsetOrder[set];
    text.showLineEnds = IsDlgButtonChecked(hWnd, IDC_OPT_LINE_ENDS) != 0;
    document->ApplyTextOptions(text);
    const LRESULT column = SendMessage(GetDlgItem(hWnd, IDC_OPT_CHAR_COLUMN), CB_GETCURSEL, 0, 0);
    if (column >= 0 && column < kCharColumnCount) document->SetCharColumn(WORD(column));
    document->ApplyOptions(v.record, v.header, v.radix, v.mask, v.fontSize, v.layout);
    EndDialog(hWnd, IDOK);
    return 1;
}

// No result is needed here: OK applies its values in Command before the dialog ends, and Cancel
// applies none.
void RunOptionsDialog(DocClient* document, const LayoutSet& layouts) {
    // The dialog belongs to the document, and goes with it when it closes.
    RunModal(new OptionsDialog(document, document, layouts));
}
