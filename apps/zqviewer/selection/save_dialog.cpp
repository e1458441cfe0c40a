// The Save selection as... dialog and its template.
#include "selection/save_dialog.h"

#include "message.h"
#include "modal.h"
#include "selection/save_job.h"

#include <vector>

namespace {

// Asks for the name of a file to save to and keeps the dialog open until the name is acceptable or
// the user cancels. The template is registered under the same id that SAVEDIALOG passes to
// C_MODAL, so registration belongs before the first run. InitDialog shows the caller's proposed
// name; Command completes it, has CheckSaveTarget judge it and confirms a replacement before it
// stores the result.
const DWORD kDialog = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
const ZqDialogItem kSaveItems[] = {
    {"STATIC", "", IDC_SAVE_WHAT, SS_LEFT | WS_VISIBLE, 6, 6, 228, 8},
    {"STATIC", "&File:", 0xFFFF, SS_LEFT | WS_VISIBLE, 6, 21, 24, 8},
    {"EDIT", "", IDC_SAVE_PATH, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 32, 19, 202,
     12},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 128, 38, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 184, 38, 50, 14},
};
const ZqDialogTemplate kSave = {
    kDialog,
    40,
    30,
    240,
    58,
    "Save selection as",
    "MS Sans Serif",
    8,
    kSaveItems,
    sizeof kSaveItems / sizeof kSaveItems[0],
};
const char kCaption[] = "Save selection as";

// Keeps the slash for a file in the root: "/a" gives "/", "/data/a" gives "/data", and a bare "a"
// gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
}

} // namespace

void RegisterSaveDialog(HINSTANCE h) {
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_SAVE_SELECTION), &kSave);
}

// target is held by reference, so the caller's string must outlive the dialog; the other two
// strings are copied.
SAVEDIALOG::SAVEDIALOG(C_OBJ* parent, const std::string& viewed, const std::string& what,
                       std::string& target)
    : C_MODAL(parent, IDD_SAVE_SELECTION), viewed_(viewed), what_(what), target_(target) {}

LRESULT SAVEDIALOG::InitDialog(WORD, LONG) {
    SetDlgItemText(hWnd, IDC_SAVE_WHAT, what_.c_str());
    SetDlgItemText(hWnd, IDC_SAVE_PATH, target_.c_str());
    SelectField(hWnd, IDC_SAVE_PATH);
    return 0;
}

LRESULT SAVEDIALOG::Command(UINT id, UINT, UINT, LONG) {
    if (id == IDCANCEL) {
        EndDialog(hWnd, IDCANCEL);
        return 1;
    }
    if (id != IDOK) return 0;
    HWND edit = GetDlgItem(hWnd, IDC_SAVE_PATH);
    // One more than the text length, for the terminating zero that GetWindowText also writes.
    std::vector<char> text(size_t(GetWindowTextLength(edit)) + 1);
    GetWindowText(edit, text.data(), int(text.size()));
    std::string name = text.data();
    // With "/data/image" viewed, "part" becomes "/data/part". An empty name stays empty, so that
    // CheckSaveTarget asks for one.
    if (!name.empty() && name[0] != '/') name = FolderOf(viewed_) + "/" + name;
    bool exists = false;
    std::string error;
    // Returns 1, so the command counts as handled while the dialog stays open with the name
    // selected for retyping. An empty reason shows no message, which suits a user who has just
    // answered No.
    auto refuse = [&](const std::string& why) {
        if (!why.empty()) ShowMessage(hWnd, why, kCaption);
        SelectField(hWnd, IDC_SAVE_PATH);
        return 1;
    };
    if (!CheckSaveTarget(name, viewed_, &exists, &error)) return refuse(error);
    if (exists && MessageBox(hWnd, (name + " already exists.\nDo you want to replace it?").c_str(),
                             kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return refuse("");
    // Stored after the last check, so a cancelled dialog leaves the caller's string as it was.
    target_ = name;
    EndDialog(hWnd, IDOK);
    return 1;
}

bool RunSaveDialog(C_OBJ* parent, const std::string& viewed, const std::string& what,
                   std::string& target) {
    return RunModal(new SAVEDIALOG(parent, viewed, what, target));
}
