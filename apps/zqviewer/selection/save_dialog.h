#pragma once
// The Save selection as... dialog: the name of the file the selected bytes go to. It refuses a
// name that cannot be written (a folder, a missing folder, the viewed file itself) and asks
// before it replaces a file that is there; a relative name is taken in the viewed file's folder.
#include "zqbase.h"

#include <string>

enum : WORD {
    IDD_SAVE_SELECTION = 1600,
    IDC_SAVE_PATH = 1601,
    IDC_SAVE_WHAT = 1602,
};

// Registers the template with the module; safe to call again.
void RegisterSaveDialog(HINSTANCE hInstance);

class SAVEDIALOG : public C_MODAL {
  public:
    // `what` tells what is saved ("1,024 bytes from 0x400"); `target` holds the name the
    // dialog opens with and, after OK, the full path chosen.
    SAVEDIALOG(C_OBJ* parent, const std::string& viewed, const std::string& what,
               std::string& target);

    LRESULT InitDialog(WORD focusControl, LONG lParam) override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;

  private:
    std::string viewed_, what_;
    std::string& target_;
};

// Runs it (modal); true when it ended with OK and a name that may be written.
bool RunSaveDialog(C_OBJ* parent, const std::string& viewed, const std::string& what,
                   std::string& target);
