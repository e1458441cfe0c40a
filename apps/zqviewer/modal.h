#pragma once
// Running one of the viewer's modal dialogs, made with new and owned by its parent.
#include "zqbase.h"

// Runs `dialog` until it ends; true when it ended with OK. A dialog that ran has been deleted
// by then; one that could not be made (no template, no desk) was never bound to a window, so
// nothing else deletes it: this does, through its parent, and answers false.
bool RunModal(C_MODAL* dialog);
