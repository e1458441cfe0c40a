#pragma once
// The Options dialog of a document: record length, header length, offset radix, masking,
// font size and, for user records, the layout. Values the view cannot take are refused here,
// with a message, and never reach the view.
#include "layouts.h"
#include "modes.h"
#include "zqbase.h"

#include <string>

class DocClient;

// What the dialog would apply; `error` says why it refuses.
struct OptionValues {
    WORD record = 0;
    DWORD header = 0;
    WORD radix = 16;
    WORD mask = 1;
    WORD fontSize = 16;
    std::string layout;
};
// Checks the texts of the fields for the document's mode and file size.
bool CheckOptions(Mode mode, DWORD fileSize, const std::string& record, const std::string& header,
                  const std::string& fontSize, OptionValues* values, std::string* error);

// The font sizes the views are drawn in (character cell height in pixels).
constexpr WORD kMinFontSize = 8, kMaxFontSize = 48;

class OptionsDialog : public C_MODAL {
  public:
    OptionsDialog(C_OBJ* parent, DocClient* document, const LayoutSet& layouts);

    LRESULT InitDialog(WORD focusControl, LONG lParam) override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;

  private:
    DocClient* document;
    const LayoutSet& layouts;
};

// Runs the dialog over the document (modal); the values are applied when it ends with OK.
void RunOptionsDialog(DocClient* document, const LayoutSet& layouts);
