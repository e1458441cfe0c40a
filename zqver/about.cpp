// The About box: a modal framework dialog run from ZQVER's own template, with the texts and
// the icon of the application that shows it.
#include "zqver.h"
#include "desk.h"

#include <cstdio>

extern HINSTANCE libInstance; // module.cpp

namespace {

// Cuts `text` to what `size` bytes hold, terminator included.
void CopyCut(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

void LoadCut(HINSTANCE module, WORD stringId, char* out, int size) {
    out[0] = 0;
    LoadString(module, stringId, out, size);
}

} // namespace

ABOUTDLG::ABOUTDLG(C_OBJ* owner, const char* name, const char* versionText, const char* yearsText,
                   SHORT icon)
    : C_MODAL(owner, ABOUTDLG_TEMPLATE), iconId(icon) {
    CopyCut(productName, sizeof productName, name);
    CopyCut(version, sizeof version, versionText);
    CopyCut(years, sizeof years, yearsText);
}

ABOUTDLG::ABOUTDLG(C_OBJ* owner, WORD nameId, WORD versionId, WORD yearsId, SHORT icon)
    : C_MODAL(owner, ABOUTDLG_TEMPLATE), iconId(icon) {
    LoadCut(Instance(), nameId, productName, sizeof productName);
    LoadCut(Instance(), versionId, version, sizeof version);
    LoadCut(Instance(), yearsId, years, sizeof years);
}

ABOUTDLG::~ABOUTDLG() {}

LONG ABOUTDLG::Go() {
    C_DESK* desk = Desk();
    if (!desk) return -1;
    // The template is this library's, whichever application runs the box.
    return (SHORT)DialogBoxParam(libInstance, MAKEINTRESOURCE(ABOUTDLG_TEMPLATE),
                                 parent ? parent->hWnd : 0, desk->GetDlgProc(),
                                 reinterpret_cast<LPARAM>(this));
}

SHORT ABOUTDLG::FilterMessage(tagMSG&) {
    return 1;
}

LRESULT ABOUTDLG::InitDialog(WORD, LONG) {
    char text[128];
    std::snprintf(text, sizeof text, "About %s", productName);
    SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    SetDlgItemText(hWnd, ABOUTDLG_NAME_ITEM, productName);
    std::snprintf(text, sizeof text, "Copyright (C) ZQ Software %s", years);
    SetDlgItemText(hWnd, ABOUTDLG_NOTICE_ITEM, text);
    std::snprintf(text, sizeof text, "Version %s", version);
    SetDlgItemText(hWnd, ABOUTDLG_VERSION_ITEM, text);
    // The dialog manager gives the focus to OK, so Enter and Escape work at once.
    return 1;
}

LRESULT ABOUTDLG::Paint(tagPAINTSTRUCT* ps) {
    HICON icon = LoadIcon(Instance(), MAKEINTRESOURCE(iconId));
    if (icon) {
        DrawIcon(ps->hdc, 5, 5, icon);
        DestroyIcon(icon);
    }
    return 1;
}
