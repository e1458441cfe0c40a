// The program's entry: the platform's main makes the application module and hands over here,
// with the arguments kept one by one by the platform.
#include "app.h"

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    std::vector<std::string> args;
    for (int i = 0; i < ZqArgumentCount(); ++i)
        args.push_back(ZqArgument(i));
    // Killed politely (a terminal closed, kill, Ctrl+C), the viewer quits as if the user had:
    // documents closed, their index files removed, their places remembered.
    ZqQuitOnSignals();
    RemoveAbandonedIndexFiles();
    const int status = RunViewer(args, hInstance);
    return ZqQuitSignal() ? 128 + ZqQuitSignal() : status;
}
