#pragma once
// Help > Keys: a window that lists every key and mouse action (key_help.h) in a list box, in
// the documents' fixed font so that the actions stand in one column. It is modeless, so it can
// stay open beside the documents while the keys are tried.
#include "zqbase.h"

enum : WORD { IDD_KEYS = 400, IDC_KEYS_LIST = 401 };

// The window's template, registered with the application's module.
void RegisterKeysDialog(HINSTANCE hInstance);

class KeysDialog : public C_MODLESS {
  public:
    explicit KeysDialog(C_OBJ* parent);
    LRESULT InitDialog(WORD focusControl, LONG lParam) override;
    LRESULT Destroy() override;

  private:
    HFONT font = 0;
};

// Shows the window over the frame, or brings the one already open (*open) forward; *open is
// the frame's, which clears it when the window goes.
void ShowKeysWindow(C_OBJ* frame, KeysDialog** open);
