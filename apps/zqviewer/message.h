#pragma once
// The viewer's messages to the user. The platform's MessageBox draws nothing on the live
// display (it answers at once), so there the viewer shows a message in a dialog of its own;
// headless it stays a message box, which the harness records.
#include "win16.h"

#include <string>

// Where messages go: a dialog when `dialog` (the live display), else MessageBox.
void InitMessages(HINSTANCE hInstance, bool dialog);
// Shows the text with an OK button until the user answers.
void ShowMessage(HWND owner, const std::string& text, const char* caption);

// The dialog's text item, for the tests.
constexpr int IDC_MESSAGE_TEXT = 1501;
