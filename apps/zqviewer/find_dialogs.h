#pragma once
// The Find and Go to dialogs of a document window, with their templates. Each checks what was
// typed before it closes: invalid hex bytes, an empty pattern or an offset beyond the file are
// refused with a message and the dialog stays open.
#include "navigator.h"
#include "zqbase.h"

#include <string>

// Templates and items (kept clear of the application's other resource numbers).
enum : WORD {
    IDD_FIND = 1300,
    IDC_FIND_TEXT = 1301,
    IDC_FIND_AS_TEXT = 1302,
    IDC_FIND_AS_HEX = 1303,
    IDC_FIND_CASE = 1304,
    IDC_FIND_FORWARD = 1305,
    IDC_FIND_BACKWARD = 1306,
    IDC_FIND_FROM_CURSOR = 1307,
    IDC_FIND_FROM_START = 1308,
    IDC_FIND_AS_REGEX = 1309,
    IDD_GOTO = 1400,
    IDC_GOTO_TEXT = 1401,
    IDC_GOTO_OFFSET = 1402,
    IDC_GOTO_LINE = 1403,
    IDC_GOTO_PERCENT = 1404,
};

// Registers both templates with the module; safe to call again.
void RegisterFindDialogs(HINSTANCE hInstance);

// What the Find dialog shows when it opens and leaves when it closes with OK.
struct FIND_CHOICES {
    std::string text;
    bool hex = false;
    bool regex = false;
    bool matchCase = false;
    bool backward = false;
    bool fromStart = false;
};

// What was chosen, checked: the request and where the search begins.
bool CheckFindChoices(const FIND_CHOICES& choices, FIND_REQUEST& request, FIND_ORIGIN& origin,
                      std::string& error);

class FINDDIALOG : public C_MODAL {
  public:
    FINDDIALOG(C_OBJ* parent, FIND_CHOICES& choices);

    LRESULT InitDialog(WORD focusControl, LONG lParam) override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;

    FIND_CHOICES& choices;
};

class GOTODIALOG : public C_MODAL {
  public:
    // kind: the choice the dialog opens with (and leaves behind); context: of the document.
    GOTODIALOG(C_OBJ* parent, GOTO_KIND& kind, std::string& text, const GOTO_CONTEXT& context,
               JUMP_TARGET& target);

    LRESULT InitDialog(WORD focusControl, LONG lParam) override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;

  private:
    GOTO_KIND& kind_;
    std::string& text_;
    GOTO_CONTEXT context_;
    JUMP_TARGET& target_;
};

// Run the dialogs (modal) owned by `parent`; true when they ended with OK.
bool RunFindDialog(C_OBJ* parent, FIND_CHOICES& choices);
bool RunGotoDialog(C_OBJ* parent, GOTO_KIND& kind, std::string& text, const GOTO_CONTEXT& context,
                   JUMP_TARGET& target);
