#pragma once
// Batch find (`zqviewer --find TEXT FILE`, `--find-hex HEX FILE`): every match of a pattern in
// a file, one after another without overlaps (as grep -o reports them), through the same
// incremental search that the window runs.
#include "search.h"

#include <functional>
#include <string>

// Calls found(offset) for each match, in file order; a match begins where the last one ended
// at the earliest. Returns 0 when something was found, 1 when nothing was, and 1 with the
// reason in `error` when the file could not be searched.
int FindAll(const char* path, const FIND_REQUEST& request,
            const std::function<void(DWORD offset)>& found, std::string& error);
