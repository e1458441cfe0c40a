#pragma once
// ZQVER: the About box every application of the framework shows the same way: the
// application's icon, its name, its version and a notice line, from a template of this library.
#include "dialogs.h"

// The About box's template in this library's resources, and its items.
#define ABOUTDLG_TEMPLATE 1000
#define ABOUTDLG_NAME_ITEM 100
#define ABOUTDLG_VERSION_ITEM 101
#define ABOUTDLG_NOTICE_ITEM 104

class ABOUTDLG : public C_MODAL {
  public:
    // Texts longer than their members are cut; a null text counts as empty.
    ABOUTDLG(C_OBJ* parent, const char* productName, const char* version, const char* years,
             SHORT iconId);
    // The same texts as string resources of the application's module.
    ABOUTDLG(C_OBJ* parent, WORD productNameId, WORD versionId, WORD yearsId, SHORT iconId);
    ~ABOUTDLG() override;

    // Runs the box from this library's template; 0 when it was closed with OK or Escape.
    // NOTE: the object is deleted while the box closes; do not use it after Go.
    LONG Go() override;
    SHORT FilterMessage(tagMSG& msg) override;
    LRESULT Paint(tagPAINTSTRUCT* ps) override;
    LRESULT InitDialog(WORD focusControl, LONG lParam) override;

    char productName[32];
    char version[10];
    char years[32];
    SHORT iconId; // icon of the application's module drawn at (5, 5)
};
