// Message boxes: every box is recorded with its owner, texts, style and answer. A scripted
// answer answers at once; on the live display (or when the harness asks for it) the box is a
// modal dialog laid out around its text; otherwise it answers with its first button.
#include "user/message_box.h"

#include "display/live.h"
#include "harness.h"
#include "user/dialogs.h"
#include "user/wm_state.h"

#include <algorithm>
#include <string>

namespace zqu {

std::vector<zqh::MessageBoxRecord>& MessageBoxLog() {
    static std::vector<zqh::MessageBoxRecord> log;
    return log;
}

std::deque<int>& MessageBoxAnswers() {
    static std::deque<int> answers;
    return answers;
}

bool& ShowMessageBoxesHeadless() {
    static bool show = false;
    return show;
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

namespace {

constexpr WORD kIconId = 0xFFF0; // the icon and text statics, apart from the button ids
constexpr WORD kTextId = 0xFFFF;

struct Button {
    WORD id;
    const char* text;
};

struct Box {
    const char* text;
    UINT style;
    Button buttons[3];
    int count;
    int escape; // the answer Escape and the close box give; 0 = they do nothing
};

Box BoxFor(const char* text, UINT style) {
    static const Button ok{IDOK, "OK"}, cancel{IDCANCEL, "Cancel"}, abort{IDABORT, "&Abort"},
        retry{IDRETRY, "&Retry"}, ignore{IDIGNORE, "&Ignore"}, yes{IDYES, "&Yes"}, no{IDNO, "&No"};
    Box b{text, style, {}, 0, 0};
    auto add = [&b](const Button& button) { b.buttons[b.count++] = button; };
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        add(ok), add(cancel), b.escape = IDCANCEL;
        break;
    case MB_ABORTRETRYIGNORE:
        add(abort), add(retry), add(ignore);
        break;
    case MB_YESNOCANCEL:
        add(yes), add(no), add(cancel), b.escape = IDCANCEL;
        break;
    case MB_YESNO:
        add(yes), add(no);
        break;
    case MB_RETRYCANCEL:
        add(retry), add(cancel), b.escape = IDCANCEL;
        break;
    default:
        add(ok), b.escape = IDOK;
        break;
    }
    return b;
}

LPCSTR IconFor(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

int DefaultIndex(const Box& b) {
    int i = (int)((b.style & MB_DEFMASK) >> 8);
    return i < b.count ? i : 0;
}

// Sizes the box around its text: wrapped at about sixty average characters (less on a narrow
// screen), the icon left of it, the buttons centred below; centred on the owner or the screen.
void Layout(HWND dlg, const Box& b) {
    SIZE u = zqp::DialogBaseUnits(dlg);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int margin = std::max(8, u.cy * 3 / 4);
    HWND icon = GetDlgItem(dlg, kIconId);
    int iconW = 0, iconH = 0;
    if (icon) {
        iconW = GetSystemMetrics(SM_CXICON);
        iconH = GetSystemMetrics(SM_CYICON);
    }
    int wrap = std::max(u.cx * 16, std::min(u.cx * 60, sw * 3 / 4 - iconW - 3 * margin));

    HDC dc = GetDC(dlg);
    HFONT font = (HFONT)SendMessage(dlg, WM_GETFONT, 0, 0);
    HGDIOBJ old = font ? SelectObject(dc, font) : 0;
    RECT text{0, 0, wrap, 0};
    DrawText(dc, b.text, -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    int buttonW = u.cx * 50 / 4, buttonH = u.cy * 14 / 8;
    for (int i = 0; i < b.count; ++i) {
        SIZE ext{};
        std::string label = b.buttons[i].text;
        label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
        GetTextExtentPoint(dc, label.c_str(), (int)label.size(), &ext);
        buttonW = std::max(buttonW, (int)ext.cx + 2 * u.cx);
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(dlg, dc);

    int textW = std::min((int)(text.right - text.left), wrap);
    int textH = std::max((int)(text.bottom - text.top), (int)u.cy);
    int gap = u.cx * 6 / 4;
    int rowW = b.count * buttonW + (b.count - 1) * gap;
    int bodyW = (icon ? iconW + margin : 0) + textW;
    int bodyH = std::max(textH, iconH);
    int clientW = std::max(bodyW, rowW) + 2 * margin;
    int clientH = margin + bodyH + margin + buttonH + margin;

    int left = margin;
    if (icon) MoveWindow(icon, left, margin + (bodyH - iconH) / 2, iconW, iconH, TRUE);
    MoveWindow(GetDlgItem(dlg, kTextId), left + (icon ? iconW + margin : 0),
               margin + (bodyH - textH) / 2, textW, textH, TRUE);
    int x = (clientW - rowW) / 2, y = margin + bodyH + margin;
    for (int i = 0; i < b.count; ++i, x += buttonW + gap)
        MoveWindow(GetDlgItem(dlg, b.buttons[i].id), x, y, buttonW, buttonH, TRUE);

    // Grow the window by its frame, then centre it on what it answers for.
    RECT wr, cr;
    GetWindowRect(dlg, &wr);
    GetClientRect(dlg, &cr);
    int width = (wr.right - wr.left) - cr.right + clientW;
    int height = (wr.bottom - wr.top) - cr.bottom + clientH;
    RECT around{0, 0, sw, sh};
    HWND owner = GetWindow(dlg, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
    int wx = (around.left + around.right - width) / 2;
    int wy = (around.top + around.bottom - height) / 2;
    wx = std::max(0, std::min(wx, sw - width));
    wy = std::max(0, std::min(wy, sh - height));
    SetWindowPos(dlg, 0, wx, wy, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL BoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        const Box& b = *reinterpret_cast<const Box*>(lParam);
        SetWindowLongPtr(dlg, DWLP_USER, lParam);
        if (HWND icon = GetDlgItem(dlg, kIconId))
            SendMessage(icon, STM_SETICON, (WPARAM)LoadIcon(0, IconFor(b.style)), 0);
        SetDlgItemText(dlg, kTextId, b.text);
        Layout(dlg, b);
        WORD def = b.buttons[DefaultIndex(b)].id;
        SendMessage(dlg, DM_SETDEFID, def, 0);
        SetFocus(GetDlgItem(dlg, def));
        return FALSE;
    }
    case WM_COMMAND: {
        const Box* b = reinterpret_cast<const Box*>(GetWindowLongPtr(dlg, DWLP_USER));
        if (!b) return FALSE;
        int id = LOWORD(wParam);
        if (id == IDCANCEL) id = b->escape;
        for (int i = 0; i < b->count; ++i)
            if (b->buttons[i].id == id) {
                EndDialog(dlg, id);
                return TRUE;
            }
        return TRUE; // Escape in a box without Cancel does nothing
    }
    default:
        return FALSE;
    }
}

// The answer when the box could not run to an answer (no window, or the application quit
// while it waited): the choice that changes nothing, where the box has one.
int SafeAnswer(const Box& b) {
    if (b.escape) return b.escape;
    if ((b.style & MB_TYPEMASK) == MB_YESNO) return IDNO;
    return FirstButton(b.style);
}

int RunBox(HWND owner, const char* text, const char* caption, UINT style) {
    Box b = BoxFor(text, style);
    LPCSTR iconName = IconFor(style);
    ZqDialogItem items[5];
    size_t n = 0;
    if (iconName) items[n++] = {"STATIC", "", kIconId, SS_ICON | WS_VISIBLE, 0, 0, 0, 0};
    items[n++] = {"STATIC", "", kTextId, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 0, 0, 0, 0};
    int def = DefaultIndex(b);
    for (int i = 0; i < b.count; ++i) {
        DWORD s = (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_VISIBLE;
        if (i == 0) s |= WS_GROUP;
        items[n++] = {"BUTTON", b.buttons[i].text, b.buttons[i].id, s, 0, 0, 0, 0};
    }
    DWORD dlgStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | (b.escape ? WS_SYSMENU : 0);
    const ZqDialogTemplate t{dlgStyle, 0, 0, 100, 40, caption, nullptr, 0, items, n};
    HINSTANCE inst = owner ? (HINSTANCE)GetWindowWord(owner, GWW_HINSTANCE) : 0;
    int r = DialogBoxIndirectParam(inst, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&b));
    for (int i = 0; i < b.count; ++i)
        if (b.buttons[i].id == r) return r;
    return SafeAnswer(b);
}

} // namespace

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
    } else if (ZqLiveDisplayIsOpen() || ShowMessageBoxesHeadless()) {
        if (owner && !IsWindow(owner)) owner = 0;
        r.answer = RunBox(owner, r.text.c_str(), caption ? caption : "Error", style);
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
