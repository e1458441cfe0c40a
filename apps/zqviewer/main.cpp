// The program's entry: the platform's main makes the application module and hands over here,
// with the arguments kept one by one by the platform.
#include "app.h"

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    std::vector<std::string> args;
    for (int i = 0; i < ZqArgumentCount(); ++i)
        args.push_back(ZqArgument(i));
    return RunViewer(args, hInstance);
}
