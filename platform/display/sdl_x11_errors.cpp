// SDL wakes its own wait for events through a second connection to the X server, by sending an
// event to the program's window. The server takes requests of two connections in its own
// order, so a wake-up sent just before the window is destroyed (a key that closes the program)
// may reach it after: the server answers BadWindow, and Xlib's default handler, which SDL's
// handler ends in, prints it and exits with status 1 from a program that ended well. Nothing
// is lost when a wake-up finds no window, so that one error is let go.
#include "display/sdl_live.h"

#ifdef ZQ_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previous = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous ? previous(display, error) : 0;
}

} // namespace

void zqlive::KeepLateWakeupsHarmless() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    previous = XSetErrorHandler(OnXError);
}
#else
void zqlive::KeepLateWakeupsHarmless() {}
#endif
