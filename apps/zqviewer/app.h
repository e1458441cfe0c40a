#pragma once
// The program as a whole: arguments, the desk, its window classes, the frame, the documents
// of the command line, the live or batch run and the exit status.
#include "win16.h"

#include <string>
#include <vector>

// Exit statuses.
enum : int { kExitOk = 0, kExitCannotOpen = 1, kExitUsage = 2 };

// Runs the viewer on the arguments (argv[1] on) in the application module hInstance. Output
// goes to the given descriptors (stdout, stderr in the program).
int RunViewer(const std::vector<std::string>& args, HINSTANCE hInstance, int outFd = 1,
              int errFd = 2);

// Why there is no live display, or "" when there is one to try ($DISPLAY, $WAYLAND_DISPLAY).
std::string NoDisplayReason();
