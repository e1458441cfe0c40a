// Small helpers the controls and the dialog manager share: notifications, fonts, colours and
// '&' prefixes.
#include "user/dlg_internal.h"

namespace zqd {

void NotifyWindow(HWND target, HWND control, WORD code) {
    if (!target) return;
    // The send returns after the target has handled the notification. The handler may destroy the
    // control, so callers must not take for granted that it still exists.
    SendMessage(target, WM_COMMAND, (WPARAM)GetDlgCtrlID(control), MAKELPARAM(control, code));
}

void NotifyParent(HWND control, WORD code) {
    NotifyWindow(GetParent(control), control, code);
}

DWORD StyleOf(HWND hwnd) {
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE);
}

HFONT ControlFont(HFONT font) {
    return font ? font : (HFONT)GetStockObject(SYSTEM_FONT);
}

HBRUSH ControlBrush(HWND control, HDC hdc, int ctlType) {
    // Check boxes, radio buttons and group boxes sit on their parent's window colour;
    // push buttons paint their own face.
    int back = COLOR_WINDOW;
    // Set before the parent is asked, so that its WM_CTLCOLOR handler can override both colours in
    // the DC. The returned brush belongs to the parent or the system; the caller must not delete
    // it.
    SetTextColor(hdc, GetSysColor(ctlType == CTLCOLOR_BTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(back));
    HWND parent = GetParent(control);
    if (parent) {
        HBRUSH b =
            (HBRUSH)SendMessage(parent, WM_CTLCOLOR, (WPARAM)hdc, MAKELPARAM(control, ctlType));
        if (b && GetObjectType(b) == OBJ_BRUSH) return b;
    }
    return GetSysColorBrush(back);
}

std::string StripPrefix(const std::string& text, char* mnemonic) {
    std::string out;
    if (mnemonic) *mnemonic = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // "Save &As && E&xit" gives "Save As & Exit" with mnemonic 'A': the first prefixed
        // character wins. A lone '&' at the end has nothing to prefix and is kept as text.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && mnemonic && !*mnemonic) *mnemonic = text[i];
        }
        out += text[i];
    }
    return out;
}

std::string WindowTextOf(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    if (n <= 0) return {};
    std::string s((size_t)n + 1, '\0');
    int got = GetWindowText(hwnd, s.data(), n + 1);
    // Drops the terminator's byte and whatever was reported by the length but not copied.
    s.resize(got > 0 ? (size_t)got : 0);
    return s;
}

int FontHeight(HFONT font) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, ControlFont(font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    // tm starts zeroed, so a failed GetTextMetrics ends in the fallback of 16.
    return tm.tmHeight > 0 ? tm.tmHeight + tm.tmExternalLeading : 16;
}

} // namespace zqd
