#pragma once
// View > Filter... (and & in Text mode): up to four patterns, each a text or a regular
// expression, with or without regard to case; all of them or any of them; the lines that
// match or those that do not. OK sets the filter, Off takes it away; a pattern that cannot be
// used is refused in the dialog with the reason.
#include "navigate/filter_task.h"
#include "zqbase.h"

enum : WORD {
    IDD_FILTER = 1800,
    IDC_FILTER_FIRST = 1810, // + 3 * row: pattern, regular expression, match case
    IDC_FILTER_ANY = 1830,
    IDC_FILTER_INVERT = 1831,
    IDC_FILTER_OFF = 1832,
};

enum class FILTER_CHOICE { Cancel, Set, Off };

void RegisterFilterDialog(HINSTANCE hInstance);
// Shows the dialog filled from *setup; on Set *setup holds what was chosen.
FILTER_CHOICE RunFilterDialog(C_OBJ* parent, FILTER_SETUP* setup, bool filterOn);
