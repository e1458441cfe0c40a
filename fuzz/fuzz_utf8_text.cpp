// Fuzz target for the platform's UTF-8 text: the input's first byte chooses the font and where
// the text starts (left of the window, inside it, or near its right edge), the rest is the text,
// well-formed or not. It is drawn and measured with ZqTextOutUtf8 and DrawText, and shown as a
// window's caption, a menu bar's item, a list box's item and an edit control's text, whose caret
// is then walked over it.
#include "harness.h"
#include "win16.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Windows {
    HWND frame = 0, list = 0, edit = 0;
    HMENU bar = 0;
};

Windows& Made() {
    static Windows w = [] {
        zqh::Init("zqfuzz", 640, 480);
        ZqUseUtf8Text(TRUE);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = zqh::AppInstance();
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "ZqFuzzUtf8";
        RegisterClass(&wc);
        Windows m;
        m.bar = CreateMenu();
        AppendMenu(m.bar, MF_STRING, 1, "&File");
        m.frame = CreateWindow("ZqFuzzUtf8", "fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                               200, 0, m.bar, zqh::AppInstance(), nullptr);
        m.list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0, 40,
                              120, 60, m.frame, (HMENU)10, zqh::AppInstance(), nullptr);
        m.edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 110, 100, 16,
                              m.frame, (HMENU)11, zqh::AppInstance(), nullptr);
        return m;
    }();
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Windows& w = Made();
    const int fonts[] = {ANSI_FIXED_FONT, OEM_FIXED_FONT, SYSTEM_FONT, ANSI_VAR_FONT};
    const int stock = fonts[data[0] & 3];
    const int x = (data[0] >> 2 & 3) == 0 ? -int(data[0] >> 4) * 7 : int(data[0] >> 2) * 5;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    HDC dc = GetDC(w.frame);
    HGDIOBJ old = SelectObject(dc, GetStockObject(stock));
    SetBkMode(dc, (data[0] & 0x40) ? TRANSPARENT : OPAQUE);
    ZqTextOutUtf8(dc, x, 2, text.data(), int(text.size()));
    (void)ZqTextWidthUtf8(dc, text.data(), int(text.size()));
    RECT r{x, 20, x + 90, 36};
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_CENTER);
    RECT m{0, 0, 0, 0};
    DrawText(dc, text.c_str(), -1, &m, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(w.frame, dc);

    SetWindowText(w.frame, text.c_str());
    ModifyMenu(w.bar, 0, MF_BYPOSITION | MF_STRING, 1, text.c_str());
    DrawMenuBar(w.frame);
    SendMessage(w.list, WM_SETFONT, (WPARAM)GetStockObject(stock), FALSE);
    SendMessage(w.list, LB_RESETCONTENT, 0, 0);
    SendMessage(w.list, LB_ADDSTRING, 0, (LPARAM)text.c_str());
    SendMessage(w.list, LB_ADDSTRING, 0, (LPARAM) "x");
    SendMessage(w.list, LB_SETCURSEL, 0, 0);
    SetWindowText(w.edit, text.c_str());
    SetFocus(w.edit);
    zqh::RunUntilIdle();
    const WORD keys[] = {VK_END, VK_LEFT, VK_LEFT, VK_BACK, VK_HOME, VK_RIGHT, VK_DELETE, VK_RIGHT};
    for (WORD k : keys) {
        zqh::KeyDown(k, (data[0] & 0x80) != 0);
        zqh::KeyUp(k);
    }
    zqh::TypeText("\xc3\xa9z");
    zqh::RunUntilIdle();
    char back[512];
    GetWindowText(w.edit, back, sizeof back);
    return 0;
}
