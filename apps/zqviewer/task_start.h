#pragma once
// The viewer's own idle tasks (search, pending jump) post the desk's start message like a
// text view does; a task that dies first must take its start out of the queue.
#include "zqbase.h"

// Whether the desk of `task` holds it in its table of running tasks (false with no desk).
bool TaskRegistered(C_OBJ* task);

// Removes the start messages for `task` that still wait in hWnd's queue, and puts the others
// (a text view's, say) back in their order: a start left behind would hand the desk a dead object.
void DropQueuedStart(HWND hWnd, C_OBJ* task);
