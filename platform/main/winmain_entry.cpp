// The platform's main: makes the application module and a screen, then hands control to the
// host's WinMain with the command line as one string of the arguments after the program name.
// ZQ_DISPLAY=sdl opens the live display first, for hosts that do not ask for it themselves.
#include "display/live.h"
#include "internal/screen.h"
#include "win16.h"

#include <cstdlib>
#include <cstring>
#include <string>

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

int main(int argc, char** argv) {
    HINSTANCE instance = ZqCreateApplicationModule(argc > 0 && argv[0] ? argv[0] : "zq");
    if (!instance) return 1;
    // The desktop must exist before the host's first window; a display backend may resize it.
    zqp::SetupScreen(1280, 1024);
    ZqSetArguments(argc - 1, argv + 1);
    const char* display = getenv("ZQ_DISPLAY");
    if (display && strcmp(display, "sdl") == 0 && ZqOpenLiveDisplay() != ZQ_LIVE_OPEN) return 1;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(instance, 0, commandLine.data(), SW_SHOWNORMAL);
}
