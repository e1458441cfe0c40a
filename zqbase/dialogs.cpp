// Modal and modeless dialogs and the open-file dialog. Their messages come through the desk's
// instance of DLGGLOBALMSGHANDLER (or the open-file hook), which binds the object on
// WM_INITDIALOG and has the parent delete it when the dialog's window goes.
#include "dialogs.h"
#include "desk.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Every dialog starts from an empty creation block: only the template and the show command
// mean anything to it.
void StartCreationBlock(C_OBJ* obj, WORD templateId) {
    std::memset(obj->className, 0, sizeof obj->className);
    std::memset(obj->title, 0, sizeof obj->title);
    obj->templateName = MAKEINTRESOURCE(templateId);
    obj->style = 0;
    obj->x = obj->y = 0;
    obj->width = obj->height = 0;
    obj->showCmd = SW_SHOW;
    obj->createValue = 0;
}

HWND OwnerWindow(C_OBJ* obj) {
    return obj->parent ? obj->parent->hWnd : 0;
}

// Whether `obj` is still a child of `owner`. Compares addresses only, so it is safe to ask
// about an object that may already have been deleted.
bool InRing(C_OBJ* owner, C_OBJ* obj) {
    if (!owner || !owner->children) return false;
    C_OBJ* c = owner->children;
    do {
        if (c == obj) return true;
        c = c->next;
    } while (c && c != owner->children);
    return false;
}

// Keeps a text the caller handed over inside its buffer, whatever it wrote there.
void Terminate(char* text, size_t size) {
    text[size - 1] = 0;
}

// A filter list ends with an empty string: one that does not within its `size` bytes gets
// its last two bytes made zero, so the dialog never reads past the record. A list that ends
// inside is left as the application wrote it.
void TerminateList(char* list, size_t size) {
    for (size_t at = 0; at + 1 < size;) {
        if (list[at] == 0) return; // the empty string that ends the list
        const void* end = std::memchr(list + at, 0, size - at);
        if (!end) break;
        at = size_t(static_cast<const char*>(end) - list) + 1;
    }
    list[size - 2] = 0;
    list[size - 1] = 0;
}

} // namespace

// ---------------------------------------------------------------- C_MODAL

C_MODAL::C_MODAL(C_OBJ* owner, WORD templateId) : C_MSG(owner) {
    StartCreationBlock(this, templateId);
}

C_MODAL::~C_MODAL() {}

LRESULT C_MODAL::MessageHandler(UINT msg, WPARAM wp, LPARAM lp) {
    message = msg;
    wParam = wp;
    lParam = lp;
    LRESULT r = MessageFunction(msg, wp, lp);
    // A dialog procedure's FALSE is what hands a message to the dialog manager.
    return r == MSG_NOT_HANDLED ? 0 : r;
}

LRESULT C_MODAL::MessageFunction(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) return InitDialog(wp, (LONG)lp);
    // To a dialog WM_USER is DM_GETDEFID, which the dialog manager answers; the layout
    // request it stands for elsewhere belongs to the framework's own windows.
    if (msg == DM_GETDEFID) return MSG_NOT_HANDLED;
    return C_MSG::MessageFunction(msg, wp, lp);
}

LRESULT C_MODAL::InitDialog(WORD, LONG) {
    return MSG_NOT_HANDLED;
}

LRESULT C_MODAL::Command(UINT id, UINT, UINT, LONG) {
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(hWnd, 0);
        return 1;
    }
    return 0;
}

LONG C_MODAL::Go() {
    C_DESK* desk = Desk();
    if (!desk) return -1; // no chain to a desk: no dialog procedure to run it with
    // Nothing of this object may be touched once DialogBoxParam returns: it has been deleted.
    return (SHORT)DialogBoxParam(Instance(), templateName, OwnerWindow(this), desk->GetDlgProc(),
                                 reinterpret_cast<LPARAM>(this));
}

// ---------------------------------------------------------------- C_MODLESS

C_MODLESS::C_MODLESS(C_OBJ* owner, WORD templateId) : C_MSG(owner) {
    StartCreationBlock(this, templateId);
}

C_MODLESS::~C_MODLESS() {}

LRESULT C_MODLESS::MessageHandler(UINT msg, WPARAM wp, LPARAM lp) {
    message = msg;
    wParam = wp;
    lParam = lp;
    LRESULT r = MessageFunction(msg, wp, lp);
    return r == MSG_NOT_HANDLED ? 0 : r;
}

LRESULT C_MODLESS::MessageFunction(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) return InitDialog(wp, (LONG)lp);
    if (msg == DM_GETDEFID) return MSG_NOT_HANDLED; // as in C_MODAL
    return C_MSG::MessageFunction(msg, wp, lp);
}

LRESULT C_MODLESS::InitDialog(WORD, LONG) {
    return 1;
}

LRESULT C_MODLESS::Close() {
    DestroyWindow(hWnd);
    return 0;
}

LRESULT C_MODLESS::Command(UINT id, UINT, UINT, LONG) {
    if (id == IDOK || id == IDCANCEL) {
        DestroyWindow(hWnd);
        return 1;
    }
    return 0;
}

LRESULT C_MODLESS::EndSessionOK() {
    return MSG_NOT_HANDLED;
}

LRESULT C_MODLESS::OpenIconOK() {
    return MSG_NOT_HANDLED;
}

LONG C_MODLESS::Go() {
    C_DESK* desk = Desk();
    if (!desk) return 0;
    C_OBJ* owner = parent;
    HWND h = CreateDialogParam(Instance(), templateName, OwnerWindow(this), desk->GetDlgProc(),
                               reinterpret_cast<LPARAM>(this));
    // A dialog that destroyed itself while it was being created has had this object deleted
    // with it; then there is nothing left to show.
    if (!h && owner && !InRing(owner, this)) return 0;
    hWnd = h;
    ShowWindow(hWnd, showCmd);
    return hWnd;
}

// ---------------------------------------------------------------- OPENFILE

OPENFILE::OPENFILE(C_OBJ* owner, WORD templateId, OPENFILE_STRUCT& settings, tagOFN& record,
                   DWORD flags)
    : OPENFILE(owner, templateId, settings, record, flags, sizeof settings) {}

OPENFILE::OPENFILE(C_OBJ* owner, WORD templateId, OPENFILE_STRUCT& settings, tagOFN& record,
                   DWORD flags, size_t recordSize)
    : C_MODAL(owner, templateId), ofn(&record), openStruct(&settings) {
    std::memset(ofn, 0, sizeof *ofn);

    OPENFILE_STRUCT& s = *openStruct;
    // The dialog reads these as zero-terminated texts and lists: an unterminated one would
    // make it read past the record.
    Terminate(s.file, sizeof s.file);
    Terminate(s.initialDir, sizeof s.initialDir);
    Terminate(s.caption, sizeof s.caption);
    const size_t filterAt = offsetof(OPENFILE_STRUCT, filter);
    TerminateList(s.filter, std::max(recordSize, sizeof s) - filterAt);
    if (s.file[0] == 0) std::strcpy(s.file, "*.*");
    if (s.caption[0] == 0) std::strcpy(s.caption, "Open");
    s.status &= (BYTE)~1;

    // The record keeps the natural layout of this platform, so its size is that of the type.
    ofn->lStructSize = sizeof(tagOFN);
    ofn->hwndOwner = OwnerWindow(this);
    ofn->hInstance = Instance();
    ofn->lpstrFilter = s.filter;
    ofn->nFilterIndex = 1;
    ofn->lpstrFile = s.file;
    ofn->nMaxFile = sizeof s.file;
    ofn->lpstrInitialDir = s.initialDir;
    ofn->lpstrTitle = s.caption;
    ofn->Flags = flags;
    ofn->lCustData = reinterpret_cast<LPARAM>(this);
    ofn->lpfnHook = OFNGLOBALMSGHANDLER;
    ofn->lpTemplateName = MAKEINTRESOURCE(templateId);
}

OPENFILE::~OPENFILE() {}

LRESULT OPENFILE::Command(UINT, UINT, UINT, LONG) {
    // The common dialog runs its own buttons; ending it here would lose the chosen path.
    return MSG_NOT_HANDLED;
}

LONG OPENFILE::Go() {
    // With the hook the object is deleted while the dialog's window is destroyed, before
    // GetOpenFileName returns: only these two addresses are used afterwards.
    OPENFILE_STRUCT* settings = openStruct;
    tagOFN* record = ofn;
    BOOL chosen = GetOpenFileName(record);
    if (chosen > 0)
        settings->status |= 1;
    else
        settings->status &= (BYTE)~1;
    return chosen > 0 ? 1 : 0;
}
