#pragma once
// The viewer's resources: menu bar, accelerators, dialog templates of the bars and the Options
// dialog, hint and product strings, button bitmaps and the icon, all registered with the
// application's module at start.
#include "win16.h"

// Resource names (integer identifiers).
enum : UINT {
    IDR_MENU = 1,
    IDR_ACCEL = 1,
    IDI_VIEWER = 1,
    IDD_STATUSBAR = 100,
    IDD_SPEEDBAR = 200,
    IDD_OPTIONS = 300,
};

// Items of the status bar and the Options dialog.
enum : WORD {
    IDC_STATUS_TEXT = 101,
    IDC_OPT_RECORD = 301,
    IDC_OPT_HEADER = 302,
    IDC_OPT_HEX = 303,
    IDC_OPT_DECIMAL = 304,
    IDC_OPT_MASK = 305,
    IDC_OPT_FONT = 306,
    IDC_OPT_LAYOUT = 307,
    IDC_OPT_RECORD_NOTE = 308,
    IDC_OPT_CHARSET = 309,
    IDC_OPT_TAB = 310,
    IDC_OPT_LINE_ENDS = 311,
    IDC_OPT_CHAR_COLUMN = 312,
};

// Strings of the About box and the messages.
enum : UINT {
    IDS_PRODUCT = 1,
    IDS_VERSION = 2,
    IDS_YEARS = 3,
};

// Registers everything with the module; safe to call again.
void RegisterViewerResources(HINSTANCE hInstance);
// A 24-bit bitmap file of a button face (for the speed bar and tests).
const unsigned char* ButtonBitmap(UINT id, size_t* size);
