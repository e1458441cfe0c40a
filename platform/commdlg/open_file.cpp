// GetOpenFileName: the open-file dialog as a modal dialog of ours. The hook procedure, when
// enabled, sees WM_INITDIALOG with the caller's record and then every message first.
#include "commdlg/commdlg.h"
#include "commdlg/file_listing.h"
#include "gdi/gdi.h"
#include "user/dialogs.h"
#include "user/user.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace zqc {

namespace {

// The size of the record as the 16-bit callers fill it in, and ours.
constexpr DWORD kStructSize16 = 72;

// Shared by the whole process and cleared at the start of each GetOpenFileName. A cancelled dialog
// leaves it 0, which is how a caller tells Cancel from a failure.
DWORD g_lastError = 0;

// One pair from lpstrFilter. Its position in OpenState::filters equals its row in the combo box,
// and nFilterIndex is that position plus one.
struct Filter {
    std::string description;
    std::string patterns;
};

// State of one open dialog. It lives on the stack of GetOpenFileName, which outlasts the modal
// dialog, and OpenProc finds it again through Running.
struct OpenState {
    OPENFILENAME* ofn = nullptr;
    HWND dialog = 0;
    // The folder being listed, against which typed names are resolved. Browsing changes only this,
    // not the process's current directory.
    std::string folder;
    std::vector<std::string> patterns;
    std::vector<Filter> filters;
    // Set only when Deliver has filled the caller's record; it decides what GetOpenFileName
    // returns.
    bool chosen = false;
    bool hooked = false; // the hook has had its WM_INITDIALOG and sees what follows
};

// Keyed by dialog window, so a second dialog opened from a hook keeps its own state.
std::unordered_map<HWND, OpenState*>& Running() {
    static std::unordered_map<HWND, OpenState*> table;
    return table;
}

// The directory list has no LBS_SORT, unlike the file list: Refresh adds "[..]" first and it has
// to stay on top.
const ZqDialogItem kItems[] = {
    {"STATIC", "File &Name:", stc3, SS_LEFT | WS_VISIBLE, 6, 6, 90, 9},
    {"EDIT", "", edt1, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_VISIBLE, 6, 16, 90, 12},
    {"LISTBOX", "", lst1, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
     6, 32, 90, 68},
    {"STATIC", "&Directories:", stc4, SS_LEFT | WS_VISIBLE, 110, 6, 92, 9},
    {"STATIC", "", stc1, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 110, 18, 92, 9},
    {"LISTBOX", "", lst2, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 110, 32,
     92, 68},
    {"STATIC", "List Files of &Type:", stc2, SS_LEFT | WS_VISIBLE, 6, 104, 90, 9},
    {"COMBOBOX", "", cmb1, CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 6,
     114, 90, 40},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 208, 6, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 208, 24, 50,
     14},
    {"BUTTON", "&Read Only", chx1, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 208, 68,
     50, 12},
};

const ZqDialogTemplate kTemplate = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                    36,
                                    24,
                                    264,
                                    134,
                                    "Open",
                                    nullptr,
                                    0,
                                    kItems,
                                    sizeof kItems / sizeof kItems[0]};

// Splits "Text\0*.txt\0All\0*.*\0\0" into two filters. A null list gives none, and the guard stops
// after 256 pairs if the closing empty string is absent.
std::vector<Filter> ParseFilters(LPCSTR list) {
    std::vector<Filter> out;
    if (!list) return out;
    // Pairs of strings ended by an empty one; a missing pattern ends the list too.
    for (int guard = 0; *list && guard < 256; ++guard) {
        Filter f;
        f.description = list;
        list += f.description.size() + 1;
        if (!*list) break;
        f.patterns = list;
        list += f.patterns.size() + 1;
        out.push_back(f);
    }
    return out;
}

// Text longer than 1023 characters is cut to fit the buffer.
std::string DialogText(HWND dlg, int id) {
    char buffer[1024];
    GetDlgItemText(dlg, id, buffer, sizeof buffer);
    return buffer;
}

// Joins the patterns back into the form SplitPatterns reads: {"*.txt", "*.doc"} becomes
// "*.txt;*.doc".
std::string PatternText(const OpenState* st) {
    std::string s;
    for (const std::string& p : st->patterns)
        s += (s.empty() ? "" : ";") + p;
    return s;
}

// Rebuilds both lists and the folder line from st->folder and st->patterns, so callers set those
// first. The name field is left alone.
void Refresh(OpenState* st) {
    HWND dlg = st->dialog;
    Listing listing = ListFolder(st->folder, st->patterns);
    // Redrawing is off while the list fills, so it does not repaint for each entry.
    SendDlgItemMessage(dlg, lst1, WM_SETREDRAW, FALSE, 0);
    SendDlgItemMessage(dlg, lst1, LB_RESETCONTENT, 0, 0);
    for (const std::string& f : listing.files)
        SendDlgItemMessage(dlg, lst1, LB_ADDSTRING, 0, (LPARAM)f.c_str());
    SendDlgItemMessage(dlg, lst1, WM_SETREDRAW, TRUE, 0);
    SendDlgItemMessage(dlg, lst2, WM_SETREDRAW, FALSE, 0);
    SendDlgItemMessage(dlg, lst2, LB_RESETCONTENT, 0, 0);
    // The root has no parent to go up to.
    if (st->folder != "/") SendDlgItemMessage(dlg, lst2, LB_ADDSTRING, 0, (LPARAM) "[..]");
    for (const std::string& d : listing.folders) {
        std::string entry = "[" + d + "]";
        SendDlgItemMessage(dlg, lst2, LB_ADDSTRING, 0, (LPARAM)entry.c_str());
    }
    SendDlgItemMessage(dlg, lst2, WM_SETREDRAW, TRUE, 0);
    SetDlgItemText(dlg, stc1, st->folder.c_str());
}

// The name field after the dialog changed it: selected, so what the user types replaces it.
void SetName(OpenState* st, const std::string& text) {
    SetDlgItemText(st->dialog, edt1, text.c_str());
    SendDlgItemMessage(st->dialog, edt1, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

// Keeps st->patterns from ever being empty, so a blank filter lists everything.
void SetPatterns(OpenState* st, const std::string& list) {
    st->patterns = SplitPatterns(list);
    if (st->patterns.empty()) st->patterns.push_back("*.*");
}

// Applied to the paths in the caller's record only; Ok takes typed text without it.
std::string Slashes(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Fills the dialog from the caller's record. Each step may override the one before: current
// directory, initial folder, filter, then the file field. Refresh comes last so that the folder is
// listed once, with the final values.
void Init(OpenState* st) {
    OPENFILENAME* ofn = st->ofn;
    HWND dlg = st->dialog;
    SetWindowText(dlg, ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : "Open");

    char cwd[4096];
    st->folder = Normalize(getcwd(cwd, sizeof cwd) ? cwd : "/");
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
        std::string dir = Join(st->folder, Slashes(ofn->lpstrInitialDir));
        if (IsFolder(dir)) st->folder = dir;
    }
    st->filters = ParseFilters(ofn->lpstrFilter);
    for (const Filter& f : st->filters)
        SendDlgItemMessage(dlg, cmb1, CB_ADDSTRING, 0, (LPARAM)f.description.c_str());
    DWORD index = ofn->nFilterIndex;
    // nFilterIndex counts from 1. With two filters, both 0 and 3 select the first one.
    if (index == 0 || index > st->filters.size()) index = 1;
    if (!st->filters.empty()) {
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, (WPARAM)(index - 1), 0);
        SetPatterns(st, st->filters[index - 1].patterns);
    } else {
        SetPatterns(st, "*.*");
    }

    // The file field may name a folder, a pattern or a file, with or without a folder part.
    std::string file = Slashes(
        ofn->lpstrFile ? std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)) : "");
    size_t slash = file.rfind('/');
    if (slash != std::string::npos) {
        std::string dir = Join(st->folder, file.substr(0, slash + 1));
        if (IsFolder(dir)) {
            st->folder = dir;
            file = file.substr(slash + 1);
        }
    }
    // Comes after the filter is applied, because a pattern from the caller takes precedence over
    // it.
    if (HasWildcards(file)) SetPatterns(st, file);
    SetName(st, file.empty() ? PatternText(st) : file);
    // Leaves room for the terminator: nMaxFile 128 allows 127 characters. This limits only what is
    // typed; the full path can still be longer, so Deliver checks again.
    SendDlgItemMessage(dlg, edt1, EM_LIMITTEXT,
                       (WPARAM)std::min<DWORD>(ofn->nMaxFile ? ofn->nMaxFile - 1 : 0, 0xFFFF), 0);
    // A hidden box still holds its state, and Deliver reads it, so OFN_READONLY comes back as the
    // caller set it.
    if (ofn->Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(dlg, chx1), SW_HIDE);
    CheckDlgButton(dlg, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    Refresh(st);
}

void Complain(OpenState* st, const std::string& text) {
    MessageBox(st->dialog, text.c_str(), st->ofn->lpstrTitle ? st->ofn->lpstrTitle : "Open",
               MB_OK | MB_ICONEXCLAMATION);
}

// Fills the caller's record with the chosen path. False when it does not fit.
bool Deliver(OpenState* st, const std::string& path) {
    OPENFILENAME* ofn = st->ofn;
    // Tested before anything is written, so on failure the caller's record is untouched by this
    // function.
    if (path.size() + 1 > ofn->nMaxFile) {
        g_lastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    // For "/a/b.txt" the name starts at 3 and the extension at 5. The dot must come after the
    // name's first character: "/a.b/c" and "/a/.rc" have no extension, and nFileExtension then
    // points at the terminator.
    size_t nameAt = path.rfind('/') + 1;
    size_t dot = path.rfind('.');
    ofn->nFileOffset = (UINT)nameAt;
    ofn->nFileExtension = (UINT)(dot != std::string::npos && dot > nameAt ? dot + 1 : path.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string name = path.substr(nameAt);
        // Unlike the path, a title that is too long is cut instead of failing the call.
        size_t n = std::min<size_t>(name.size(), ofn->nMaxFileTitle - 1);
        memcpy(ofn->lpstrFileTitle, name.data(), n);
        ofn->lpstrFileTitle[n] = 0;
    }
    if (IsDlgButtonChecked(st->dialog, chx1))
        ofn->Flags |= OFN_READONLY;
    else
        ofn->Flags &= ~(DWORD)OFN_READONLY;
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt) {
        // A path without an extension gives an empty text here, which counts as different from the
        // default.
        std::string ext = path.substr(std::min<size_t>(ofn->nFileExtension, path.size()));
        if (strcasecmp(ext.c_str(), ofn->lpstrDefExt) != 0)
            ofn->Flags |= OFN_EXTENSIONDIFFERENT;
        else
            ofn->Flags &= ~(DWORD)OFN_EXTENSIONDIFFERENT;
    }
    return true;
}

// The name field goes back to the patterns, since a file name from the old folder no longer
// applies.
void ChangeFolder(OpenState* st, const std::string& folder) {
    st->folder = folder;
    SetName(st, PatternText(st));
    Refresh(st);
}

// Acts on the name field, for the OK button and for a double click on a file. A pattern or a
// folder only changes the listing, a bad name complains, and both keep the dialog open; any other
// name is delivered and ends it.
void Ok(OpenState* st) {
    HWND dlg = st->dialog;
    OPENFILENAME* ofn = st->ofn;
    // What the user types is a host name as it stands: "a\\b" is a file of that name.
    std::string text = DialogText(dlg, edt1);
    // Drops blanks at both ends: for "  a.txt " a is 2 and b is 6, so five characters remain.
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    text = a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
    if (text.empty()) {
        MessageBeep(0);
        return;
    }
    if (HasWildcards(text)) {
        size_t slash = text.rfind('/');
        if (slash != std::string::npos) {
            std::string dir = Join(st->folder, text.substr(0, slash + 1));
            // Checked before st changes, so a wrong path leaves the current listing as it is.
            if (!IsFolder(dir)) {
                Complain(st, "Path does not exist.\nPlease verify the correct path was given.");
                return;
            }
            st->folder = dir;
            text = text.substr(slash + 1);
        }
        SetPatterns(st, text);
        SetName(st, PatternText(st));
        Refresh(st);
        return;
    }
    std::string path = Join(st->folder, text);
    if (IsFolder(path)) {
        ChangeFolder(st, path);
        return;
    }
    // Only the last part is searched for a dot, so a dotted folder does not count. With default
    // extension "txt", "report" becomes "report.txt" unless a file named just "report" exists.
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.find('.') == std::string::npos && ofn->lpstrDefExt && *ofn->lpstrDefExt &&
        !IsFile(path))
        path += std::string(".") + ofn->lpstrDefExt;
    // OFN_FILEMUSTEXIST implies this test too; a missing folder is reported before a missing file.
    if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(ParentOf(path))) {
        Complain(st, "Path does not exist.\nPlease verify the correct path was given.");
        return;
    }
    // Tests the path with the default extension already added, which is the one that would be
    // delivered.
    if ((ofn->Flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
        Complain(st, path.substr(path.rfind('/') + 1) +
                         "\nFile not found.\nPlease verify the correct filename was given.");
        return;
    }
    st->chosen = Deliver(st, path);
    if (st->chosen && !(ofn->Flags & OFN_NOCHANGEDIR)) {
        if (chdir(st->folder.c_str()) != 0) {
            // The folder was readable a moment ago; the path delivered is absolute anyway.
        }
    }
    // Also reached when the path did not fit: the dialog then closes with 0 and g_lastError holds
    // the reason.
    EndDialog(dlg, st->chosen ? 1 : 0);
}

// The entry of the folder list, "[name]", as a folder path.
void OpenListedFolder(OpenState* st) {
    LRESULT i = SendDlgItemMessage(st->dialog, lst2, LB_GETCURSEL, 0, 0);
    // Negative when no entry is selected.
    if (i < 0) return;
    LRESULT len = SendDlgItemMessage(st->dialog, lst2, LB_GETTEXTLEN, (WPARAM)i, 0);
    // Guards the size() - 2 below, which would wrap for an entry shorter than its two brackets.
    if (len < 2) return;
    // One extra byte takes the terminator that LB_GETTEXT writes; the resize then drops it.
    std::string entry((size_t)len + 1, '\0');
    SendDlgItemMessage(st->dialog, lst2, LB_GETTEXT, (WPARAM)i, (LPARAM)entry.data());
    entry.resize((size_t)len);
    // Strips the brackets Refresh added: "[SUB]" gives "SUB".
    std::string name = entry.substr(1, entry.size() - 2);
    std::string folder = name == ".." ? ParentOf(st->folder) : Join(st->folder, name);
    // The folder may have been removed since it was listed; the dialog then stays where it is.
    if (IsFolder(folder)) ChangeFolder(st, folder);
}

// The id is the whole wParam and the notification code the high word of lParam, as in 16-bit
// WM_COMMAND. TRUE means handled, even for codes that cause no action.
BOOL Command(OpenState* st, WPARAM id, WORD code) {
    HWND dlg = st->dialog;
    switch (id) {
    case IDOK:
        Ok(st);
        return TRUE;
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    case lst1:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            LRESULT i = SendDlgItemMessage(dlg, lst1, LB_GETCURSEL, 0, 0);
            if (i >= 0) {
                LRESULT len = SendDlgItemMessage(dlg, lst1, LB_GETTEXTLEN, (WPARAM)i, 0);
                // A negative length means an error; it is taken as 0 so that the buffer size stays
                // valid.
                std::string name((size_t)std::max<LRESULT>(len, 0) + 1, '\0');
                SendDlgItemMessage(dlg, lst1, LB_GETTEXT, (WPARAM)i, (LPARAM)name.data());
                SetName(st, name.c_str());
                // SetName has already put the name in the field, which is where Ok reads it, so a
                // double click passes the same checks as typed text.
                if (code == LBN_DBLCLK) Ok(st);
            }
        }
        return TRUE;
    case lst2:
        if (code == LBN_DBLCLK) OpenListedFolder(st);
        return TRUE;
    case cmb1:
        if (code == CBN_SELCHANGE) {
            LRESULT i = SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0);
            if (i >= 0 && (size_t)i < st->filters.size()) {
                // Written to the caller's record at once, so the new index remains there even if
                // the user then cancels.
                st->ofn->nFilterIndex = (DWORD)i + 1;
                SetPatterns(st, st->filters[(size_t)i].patterns);
                SetName(st, PatternText(st));
                Refresh(st);
            }
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// Messages that arrive before WM_INITDIALOG find no entry in Running and get default handling.
BOOL OpenProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* st = (OpenState*)lParam;
        // The handle and the table entry are set before Init, which needs the handle and whose
        // calls can send messages back to this procedure.
        st->dialog = dlg;
        Running()[dlg] = st;
        Init(st);
        BOOL focus = TRUE;
        // Set only after Init, so messages caused by filling the controls do not reach the hook
        // ahead of its WM_INITDIALOG. The hook finds the controls filled and may change them.
        st->hooked = (st->ofn->Flags & OFN_ENABLEHOOK) && st->ofn->lpfnHook;
        if (st->hooked) focus = (BOOL)(st->ofn->lpfnHook(dlg, msg, wParam, (LPARAM)st->ofn) != 0);
        return focus;
    }
    auto it = Running().find(dlg);
    if (it == Running().end()) return FALSE;
    OpenState* st = it->second;
    // Only the table entry goes; st itself belongs to GetOpenFileName and is still valid for the
    // hook call below.
    if (msg == WM_NCDESTROY) Running().erase(it);
    if (st->hooked) {
        UINT r = st->ofn->lpfnHook(dlg, msg, wParam, lParam);
        // A nonzero result from the hook ends the handling here, except for the two messages of
        // destruction.
        if (r && msg != WM_DESTROY && msg != WM_NCDESTROY) return (BOOL)r;
    }
    // Looked up again because the hook may have destroyed the dialog, which erases its entry.
    if (msg == WM_COMMAND && Running().count(dlg)) return Command(st, wParam, HIWORD(lParam));
    return FALSE;
}

} // namespace

} // namespace zqc

using namespace zqc;

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    g_lastError = 0;
    if (!ofn) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    if (ofn->lStructSize != kStructSize16 && ofn->lStructSize != sizeof(OPENFILENAME)) {
        g_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    // Init and Deliver count on this: Deliver copies into lpstrFile without a null test.
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        g_lastError = FNERR_INVALIDFILENAME;
        return FALSE;
    }
    const ZqDialogTemplate* t = &kTemplate;
    // A custom template replaces ours entirely, but the code still addresses controls by the
    // identifiers in commdlg.h.
    if (ofn->Flags & OFN_ENABLETEMPLATE) {
        t = ZqFindDialog(ofn->hInstance, ofn->lpTemplateName);
        if (!t) {
            g_lastError = CDERR_FINDRESFAILURE;
            return FALSE;
        }
    }
    OpenState st;
    st.ofn = ofn;
    // Returns only once the dialog has ended, which is what allows st to be a local variable.
    int r = DialogBoxIndirectParam(ofn->hInstance, t, ofn->hwndOwner, OpenProc, (LPARAM)&st);
    // Makes sure no pointer to st outlives this call; erasing an entry that WM_NCDESTROY already
    // removed does nothing.
    if (st.dialog) Running().erase(st.dialog);
    if (r == -1) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    // Uses chosen and not r, because a hook can end the dialog with a value of its own without a
    // path having been delivered.
    return st.chosen ? TRUE : FALSE;
}

DWORD CommDlgExtendedError() {
    return g_lastError;
}
