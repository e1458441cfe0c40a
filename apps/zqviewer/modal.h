#pragma once
// Running one of the viewer's modal dialogs, made with new and owned by its parent, and the
// edit field that a dialog hands the keyboard to.
#include "zqbase.h"

// Runs `dialog` until it ends; true when it ended with OK. A dialog that ran has been deleted
// by then; one that could not be made (no template, no desk) was never bound to a window, so
// nothing else deletes it: this does, through its parent, and answers false.
bool RunModal(C_MODAL* dialog);

// Gives a dialog's edit item the focus with all its text selected, to be typed over: as a
// dialog opens, and after it refused what was typed.
void SelectField(HWND dialog, int item);
