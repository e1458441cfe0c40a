// ZQVER's resources: the About box's dialog template 1000 (dialog units, 8-point font).
#include "zqver.h"

namespace {

const DWORD kStatic = SS_CENTER | WS_GROUP | WS_VISIBLE;

const ZqDialogItem kAboutItems[] = {
    {"BUTTON", "O&K", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 64, 137, 50, 14},
    {"STATIC", "", ABOUTDLG_NAME_ITEM, kStatic, 67, 2, 43, 8},
    {"STATIC", "", ABOUTDLG_VERSION_ITEM, kStatic, 32, 18, 113, 8},
    // Two lines high: the notice may wrap.
    {"STATIC", "", ABOUTDLG_NOTICE_ITEM, kStatic, 32, 26, 113, 18},
};

const ZqDialogTemplate kAbout = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    59,
    41,
    178,
    154,
    "",
    "MS Sans Serif",
    8,
    kAboutItems,
    sizeof kAboutItems / sizeof kAboutItems[0],
};

} // namespace

// Called by LibMain once the module has its instance handle.
void ZqVerRegisterResources(HINSTANCE hInstance) {
    ZqRegisterDialog(hInstance, MAKEINTRESOURCE(ABOUTDLG_TEMPLATE), &kAbout);
}
