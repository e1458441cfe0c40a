#include "modal.h"

bool RunModal(C_MODAL* dialog) {
    // Nothing of the dialog may be touched once it has run: its owner is taken first.
    C_OBJ* owner = dialog->parent;
    const LONG result = dialog->Go();
    if (result == -1) {
        owner->DeleteMe(dialog);
        return false;
    }
    return result == IDOK;
}

void SelectField(HWND dialog, int item) {
    HWND edit = GetDlgItem(dialog, item);
    ::SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
}
