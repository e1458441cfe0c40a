#pragma once
// Internal entry points between the harness, the window manager and the display backends.
#include "types.h"

namespace zqp {

// user: (re)creates the headless screen: desktop window of this size, empty queue.
void SetupScreen(int width, int height);

} // namespace zqp
