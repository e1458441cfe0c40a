#pragma once
// Window > Compare...: the two documents to compare (the active one and the one before it, at
// first) and the second one's shift; a shift that is no number is refused in the dialog.
#include "zqbase.h"

#include <cstdint>
#include <string>
#include <vector>

enum : WORD {
    IDD_COMPARE = 1500,
    IDC_COMPARE_FIRST = 1501,
    IDC_COMPARE_SECOND = 1502,
    IDC_COMPARE_SHIFT = 1503,
};

void RegisterCompareDialog(HINSTANCE hInstance);

// Chooses among `names`; false when cancelled or when the choice is two of the same.
bool RunCompareDialog(C_OBJ* parent, const std::vector<std::string>& names, int* first, int* second,
                      int64_t* shift);

// "+16", "-0x200", "512": a shift of up to 4 GiB either way; false for anything else.
bool ParseShift(const std::string& text, int64_t* shift);
