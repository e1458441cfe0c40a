#pragma once
// Help > Keys: a dialog that lists every key and mouse action (key_help.h) in a list box, in
// the documents' fixed font so that the actions stand in one column.
#include "zqbase.h"

enum : WORD { IDD_KEYS = 400, IDC_KEYS_LIST = 401 };

// The dialog's template, registered with the application's module.
void RegisterKeysDialog(HINSTANCE hInstance);

class KeysDialog : public C_MODAL {
  public:
    explicit KeysDialog(C_OBJ* parent);
    LRESULT InitDialog(WORD focusControl, LONG lParam) override;
    LRESULT Destroy() override;

  private:
    HFONT font = 0;
};

// Runs the dialog over the frame (modal).
void RunKeysDialog(C_OBJ* frame);
