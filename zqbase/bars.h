#pragma once
// The status bar and the speed bar: modeless child dialogs that take a strip of their framed
// window when it lays itself out, the speed bar at the top and the status bar at the bottom.
// The speed bar's owner-drawn buttons stand for menu commands and follow their menu state.
#include "dialogs.h"

// A WM_COMMAND with this wParam sets a status bar's text to the string resource named by the
// low word of lParam, or clears it when that word is 0.
#define CMD_STATUS_TEXT (WM_USER + 3)
// Shows (wParam nonzero) or hides (0) a speed bar.
#define MSG_SPDBAR_SHOW (WM_USER + 4)

// The identifiers FindID finds the bars by.
#define SPDBAR_ID 1
#define STATUS_ID 2

// Offsets of a speed-bar button's bitmaps from its command identifier.
#define SPDBAR_PRESSED_BITMAP 200
#define SPDBAR_UNAVAILABLE_BITMAP 400

class C_STATUS : public C_MODLESS {
  public:
    // The parent's window must exist: the bar asks it for a layout pass at once. Go creates
    // the bar hidden; that layout pass places and shows it.
    C_STATUS(C_OBJ* parent, WORD templateId, WORD textItem);
    ~C_STATUS() override;

    void PositionWindow(tagRECT* area) override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;
    LRESULT Paint(tagPAINTSTRUCT* ps) override;

    WORD textItem; // the control that shows the text; 0 = no text
    SHORT shown;   // nonzero while the bar takes its strip in the layout
};

class C_SPDBAR : public C_STATUS {
  public:
    // `statusBar` receives the buttons' hints; null = no hints.
    C_SPDBAR(C_OBJ* parent, WORD templateId, HMENU hMenu, C_OBJ* statusBar);
    ~C_SPDBAR() override;

    void PositionWindow(tagRECT* area) override;
    LRESULT MessageFunction(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;
    LRESULT DrawItem(UINT id, tagDRAWITEMSTRUCT* item) override;
    LRESULT Paint(tagPAINTSTRUCT* ps) override;

    HMENU hMenu;
    C_OBJ* statusBar;
};
