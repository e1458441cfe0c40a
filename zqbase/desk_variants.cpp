// The two desk variants: each adds one translation step after the accelerators, for a
// modeless dialog as main window or for the MDI client's system keys.
#include "desk.h"

C_DLGDESK::C_DLGDESK(SHORT count, HINSTANCE hInst, HINSTANCE hPrevInstance, SHORT allowMultiple)
    : C_DESK(count, hInst, hPrevInstance, allowMultiple) {}

SHORT C_DLGDESK::MessageTranslated(tagMSG& msg) {
    SHORT r = C_DESK::MessageTranslated(msg);
    if (r) return r;
    HWND main = MainWindow();
    if (main == 0) return 0;
    return (SHORT)IsDialogMessage(main, &msg);
}

C_MDIDSK::C_MDIDSK(SHORT count, HINSTANCE hInst, HINSTANCE hPrevInstance, SHORT allowMultiple)
    : C_DESK(count, hInst, hPrevInstance, allowMultiple) {}

SHORT C_MDIDSK::MessageTranslated(tagMSG& msg) {
    SHORT r = C_DESK::MessageTranslated(msg);
    if (r) return r;
    if (!children || children->hWnd == 0) return 0;
    return (SHORT)TranslateMDISysAccel(children->hWndClient, &msg);
}
