// The STATIC control: text (left, centred, right, wrapped or not), icons, filled rectangles
// and frames. It takes no input and tells the dialog manager so (DLGC_STATIC).
#include "user/dlg_internal.h"

#include <cstdlib>

namespace zqd {

namespace {

// Kept per window in a table that StaticProc fills on the first message; Paint reads it. The
// control never deletes either handle, so both stay the business of whoever supplied them.
struct StaticState {
    HFONT font = 0;
    HICON icon = 0;
};

StateTable<StaticState>& States() {
    static StateTable<StaticState> table;
    return table;
}

// "#7" loads integer resource 7, the form ItemText gives such names in a dialog; other text is a
// resource name, and an empty name means no icon.
HICON IconFromName(HINSTANCE inst, const std::string& name) {
    if (name.empty()) return 0;
    if (name[0] == '#') return LoadIcon(inst, MAKEINTRESOURCE(atoi(name.c_str() + 1)));
    return LoadIcon(inst, name.c_str());
}

// Relies on the three RECT kinds and then the three FRAME kinds having consecutive values. The
// brush belongs to the system and must not be deleted.
void PaintFrameOrRect(HDC hdc, const RECT& rc, DWORD kind) {
    int color = COLOR_WINDOWFRAME;
    if (kind == SS_GRAYRECT || kind == SS_GRAYFRAME) color = COLOR_BTNSHADOW;
    if (kind == SS_WHITERECT || kind == SS_WHITEFRAME) color = COLOR_WINDOW;
    HBRUSH brush = GetSysColorBrush(color);
    if (kind >= SS_BLACKFRAME && kind <= SS_WHITEFRAME)
        FrameRect(hdc, &rc, brush);
    else
        FillRect(hdc, &rc, brush);
}

void Paint(HWND hwnd, StaticState* st) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    DWORD style = StyleOf(hwnd);
    // The low four bits are one number, not separate flags; SS_NOPREFIX lies above them and is
    // tested on the full style.
    DWORD kind = style & 0x0F;
    HBRUSH brush = ControlBrush(hwnd, hdc, CTLCOLOR_STATIC);
    if (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) {
        PaintFrameOrRect(hdc, rc, kind);
    } else if (kind == SS_ICON) {
        // WM_ERASEBKGND draws nothing, so without this fill the previous icon would show through.
        FillRect(hdc, &rc, brush);
        if (st->icon) DrawIcon(hdc, 0, 0, st->icon);
    } else {
        FillRect(hdc, &rc, brush);
        std::string text = WindowTextOf(hwnd);
        // A kind not matched below keeps only this flag: its lines break at newlines but do not
        // wrap.
        UINT format = DT_EXPANDTABS;
        if (kind == SS_CENTER)
            format |= DT_CENTER | DT_WORDBREAK;
        else if (kind == SS_RIGHT)
            format |= DT_RIGHT | DT_WORDBREAK;
        else if (kind == SS_SIMPLE)
            format |= DT_SINGLELINE;
        else if (kind == SS_LEFT)
            format |= DT_WORDBREAK;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        SetBkMode(hdc, TRANSPARENT);
        HGDIOBJ old = SelectObject(hdc, ControlFont(st->font));
        DrawText(hdc, text.c_str(), (int)text.size(), &rc, format);
        SelectObject(hdc, old);
    }
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    StaticState* st = States().Get(hwnd);
    // Every case but WM_NCDESTROY can therefore use st unchecked; there, an entry would be created
    // only to be erased.
    if (!st && msg != WM_NCDESTROY) st = States().Create(hwnd);
    switch (msg) {
    case WM_CREATE: {
        auto* cs = (CREATESTRUCT*)lParam;
        if ((StyleOf(hwnd) & 0x0F) == SS_ICON && cs) {
            st->icon = IconFromName(cs->hInstance, cs->lpszName ? cs->lpszName : "");
            // The control takes the system icon size whatever size it was created with. Later icon
            // changes do not resize it.
            if (st->icon)
                SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON),
                             GetSystemMetrics(SM_CYICON),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_SETTEXT: {
        // Runs first so that the new text is stored before the repaint reads it back.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        if ((StyleOf(hwnd) & 0x0F) == SS_ICON) {
            st->icon = IconFromName((HINSTANCE)GetWindowWord(hwnd, GWW_HINSTANCE),
                                    lParam ? (const char*)lParam : "");
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case STM_SETICON: {
        // The previous handle goes back to the caller, who may still have to destroy it.
        HICON old = st->icon;
        st->icon = (HICON)wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case STM_GETICON:
        return st->icon;
    case WM_SETFONT:
        st->font = (HFONT)wParam;
        // lParam is the redraw flag; dialog creation passes FALSE because the window is still
        // hidden.
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return st->font;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased, which avoids flicker since Paint covers the
        // whole client area.
        return 1;
    case WM_PAINT:
        Paint(hwnd, st);
        return 0;
    case WM_NCDESTROY:
        States().Erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace zqd
