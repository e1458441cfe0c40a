// The viewer's messages, through the platform's message box.
#include "message.h"

void ShowMessage(HWND owner, const std::string& text, const char* caption) {
    MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}
