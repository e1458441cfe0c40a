#pragma once
// The viewer's messages to the user: a message box with the text, an exclamation and OK, which
// waits for the user on the live display; headless it is recorded and answered at once.
#include "win16.h"

#include <string>

// Shows the text with an OK button until the user answers.
void ShowMessage(HWND owner, const std::string& text, const char* caption);
