#pragma once
// View > Highlights...: the eight rules, a row each (pattern, regular expression, whole line,
// colour); a regular expression that is no such thing is refused in the dialog.
#include "zqbase.h"

enum : WORD {
    IDD_HIGHLIGHTS = 1700,
    IDC_HIGHLIGHT_FIRST = 1710, // + 4 * row: pattern, regex, whole line, colour
};

void RegisterHighlightsDialog(HINSTANCE hInstance);
// True when OK changed the rules in force (and the profile).
bool RunHighlightsDialog(C_OBJ* parent, HINSTANCE hInstance);
