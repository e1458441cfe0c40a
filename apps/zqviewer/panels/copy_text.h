#pragma once
// Where the viewer's "copy" puts text: the clipboard (the desktop's, live). One function, so
// that every copy goes one way.
#include <string>

// Keeps `text` as what was copied last; true when it was taken.
bool CopyText(const std::string& text);
// What was copied last ("" before any copy).
const std::string& CopiedText();
