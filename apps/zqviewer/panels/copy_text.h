#pragma once
// Where the viewer's "copy" puts text. One function, so that every copy goes one way and the
// way can change in one place (to the desktop's clipboard once the platform offers one).
#include <string>

// Keeps `text` as what was copied last; true when it was taken.
bool CopyText(const std::string& text);
// What was copied last ("" before any copy).
const std::string& CopiedText();
