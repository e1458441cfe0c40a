// Message boxes on the headless display: nothing is drawn; every box is recorded with its
// owner, texts and style, and answers with the next scripted answer or its first button.
#include "harness.h"
#include "user/wm_state.h"

namespace zqu {

std::vector<zqh::MessageBoxRecord>& MessageBoxLog() {
    static std::vector<zqh::MessageBoxRecord> log;
    return log;
}

std::deque<int>& MessageBoxAnswers() {
    static std::deque<int> answers;
    return answers;
}

int FirstButton(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK; // MB_OK, MB_OKCANCEL
    }
}

} // namespace zqu

using namespace zqu;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    zqh::MessageBoxRecord r;
    r.owner = owner;
    r.text = text ? text : "";
    r.nullCaption = caption == nullptr;
    r.caption = caption ? caption : "";
    r.style = style;
    if (!MessageBoxAnswers().empty()) {
        r.answer = MessageBoxAnswers().front();
        MessageBoxAnswers().pop_front();
    } else {
        r.answer = FirstButton(style);
    }
    MessageBoxLog().push_back(r);
    return r.answer;
}

void MessageBeep(UINT) {}

BOOL ExitWindows(DWORD, UINT) {
    return FALSE;
} // the session is not ours to end
