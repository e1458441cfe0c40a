// The BUTTON control: push and default push buttons, check boxes (two and three states),
// radio buttons, group boxes and owner-drawn buttons, which ask their parent to draw them
// with WM_DRAWITEM.
#include "user/dlg_internal.h"

#include <algorithm>
#include <cmath>

namespace zqd {

namespace {

// What a button remembers between messages. pressed is only the look; tracking and spaceDown
// record whether the mouse or the space bar is holding it down, and so which release may click.
struct ButtonState {
    HFONT font = 0;
    UINT check = BST_UNCHECKED;
    bool pressed = false;
    bool focus = false;
    bool tracking = false; // the mouse went down on us and we hold the capture
    // Set by the space bar going down here, so that a key-up whose key-down went to another window
    // does not click.
    bool spaceDown = false;
};

StateTable<ButtonState>& States() {
    static StateTable<ButtonState> table;
    return table;
}

// The low four style bits hold the button's type. They are read afresh each time, so a type
// changed by BM_SETSTYLE counts from the next message on.
DWORD Kind(HWND hwnd) {
    return StyleOf(hwnd) & 0x0F;
}

bool IsCheck(DWORD k) {
    return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}
bool IsRadio(DWORD k) {
    return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

// Uses the paint DC when Paint passes one, and otherwise borrows a DC for drawing outside
// WM_PAINT.
void DrawOwner(HWND hwnd, ButtonState* st, UINT action, HDC given) {
    HDC hdc = given ? given : GetDC(hwnd);
    if (!hdc) return;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = (UINT)GetDlgCtrlID(hwnd);
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = (st->pressed ? ODS_SELECTED : 0) | (st->focus ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    GetClientRect(hwnd, &dis.rcItem);
    HWND parent = GetParent(hwnd);
    // Sent, not posted: dis lives on this stack frame and must last until the parent has finished
    // drawing.
    if (parent) SendMessage(parent, WM_DRAWITEM, (WPARAM)dis.CtlID, (LPARAM)&dis);
    // A DC passed in belongs to the BeginPaint/EndPaint pair of the caller.
    if (!given) ReleaseDC(hwnd, hdc);
}

// An owner-drawn button is drawn at once, so that the parent learns which action caused it; the
// other kinds are invalidated and wait for WM_PAINT.
void Redraw(HWND hwnd, ButtonState* st, UINT ownerAction) {
    if (Kind(hwnd) == BS_OWNERDRAW) {
        if (IsWindowVisible(hwnd)) DrawOwner(hwnd, st, ownerAction, 0);
    } else {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// Does nothing when the look stays the same, so mouse moves within a held button cause no redraw.
void SetPressed(HWND hwnd, ButtonState* st, bool pressed) {
    if (st->pressed == pressed) return;
    st->pressed = pressed;
    Redraw(hwnd, st, ODA_SELECT);
}

void SetCheck(HWND hwnd, ButtonState* st, UINT check) {
    if (st->check == check) return;
    st->check = check;
    Redraw(hwnd, st, ODA_SELECT);
}

// Clicking an automatic radio button checks it and clears the others of its group.
void CheckRadioInGroup(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    HWND first = hwnd;
    // Finds the start of the group by walking back to the nearest WS_GROUP window, the clicked one
    // included, or to the first sibling. With A (WS_GROUP), B, C, D (WS_GROUP) and a click on C,
    // the walk stops at A and the loop below covers A to C.
    for (HWND h = hwnd; h; h = GetWindow(h, GW_HWNDPREV)) {
        first = h;
        if (StyleOf(h) & WS_GROUP) break;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (StyleOf(h) & WS_GROUP)) break;
        // The low style bits mean something else in other control classes, so the sibling must
        // also answer as a radio button before it is sent BM_SETCHECK.
        if (h != hwnd && (StyleOf(h) & 0x0F) == BS_AUTORADIOBUTTON &&
            SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

// Automatic kinds change their check before the parent hears of the click, so its BN_CLICKED
// handler reads the new state; a three-state box goes 0, 1, 2 and back to 0. The plain kinds leave
// the check to the parent. The notification comes last because its handler may destroy the button,
// after which st must not be used.
void Click(HWND hwnd, ButtonState* st) {
    DWORD k = Kind(hwnd);
    if (k == BS_AUTOCHECKBOX)
        SetCheck(hwnd, st, st->check ? BST_UNCHECKED : BST_CHECKED);
    else if (k == BS_AUTO3STATE)
        SetCheck(hwnd, st, (st->check + 1) % 3);
    else if (k == BS_AUTORADIOBUTTON)
        CheckRadioInGroup(hwnd);
    NotifyParent(hwnd, BN_CLICKED);
}

// The colour is changed only for disabled text; otherwise the one already set in the DC stands.
// The rectangle is a copy, so the caller's stays as it was.
void DrawText3(HDC hdc, const std::string& text, RECT rc, UINT format, bool enabled) {
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, text.c_str(), (int)text.size(), &rc, format);
}

// Leaves air around the text: a 30 by 12 text gets a 34 by 14 frame.
void FocusFrame(HDC hdc, RECT rc) {
    InflateRect(&rc, 2, 1);
    FrameRect(hdc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
}

void PaintPush(HWND hwnd, ButtonState* st, HDC hdc, const RECT& client, const std::string& text) {
    RECT rc = client;
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    FrameRect(hdc, &rc, frame);
    InflateRect(&rc, -1, -1);
    // The default button spends a second ring on its frame, so a 60 by 20 button has 56 by 16 left
    // for its face instead of 58 by 18.
    if (Kind(hwnd) == BS_DEFPUSHBUTTON) {
        FrameRect(hdc, &rc, frame);
        InflateRect(&rc, -1, -1);
    }
    if (st->pressed) {
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        // The light lines stop one pixel short and the dark ones run the full length, so the
        // corners where they meet belong to the shadow.
        RECT light{rc.left, rc.top, rc.right - 1, rc.top + 1};
        FillRect(hdc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        light = {rc.left, rc.top, rc.left + 1, rc.bottom - 1};
        FillRect(hdc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        RECT dark{rc.left, rc.bottom - 1, rc.right, rc.bottom};
        FillRect(hdc, &dark, GetSysColorBrush(COLOR_BTNSHADOW));
        dark = {rc.right - 1, rc.top, rc.right, rc.bottom};
        FillRect(hdc, &dark, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    RECT textRect = rc;
    // The caption shifts with the pressed face, and the focus frame follows because it is worked
    // out from textRect.
    if (st->pressed) OffsetRect(&textRect, 1, 1);
    DrawText3(hdc, text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled(hwnd));
    if (st->focus) {
        // DT_CALCRECT overwrites the rectangle with the text's size and draws nothing, hence the
        // copy.
        RECT measure = textRect;
        DrawText(hdc, text.c_str(), (int)text.size(), &measure, DT_CALCRECT | DT_SINGLELINE);
        int w = measure.right - measure.left, h = measure.bottom - measure.top;
        // Centres the measured text: between 2 and 58 a width of 30 starts at (60 - 30) / 2 = 15
        // and ends at 45.
        RECT f{(textRect.left + textRect.right - w) / 2, (textRect.top + textRect.bottom - h) / 2,
               0, 0};
        f.right = f.left + w;
        f.bottom = f.top + h;
        FocusFrame(hdc, f);
    }
}

// A disc filling the square `r`, one span a pixel row (the drawing layer has no ellipses).
void FillDisc(HDC hdc, const RECT& r, HBRUSH brush) {
    const double d = r.right - r.left, radius = d / 2;
    for (int y = r.top; y < r.bottom; ++y) {
        // Measured from the middle of the pixel row. In a 12-pixel square the first row has dy =
        // -5.5 and half = 2.4, which gives the span 4 to 8.
        const double dy = (y - r.top) + 0.5 - radius;
        // In a rectangle taller than it is wide, rows beyond the radius would put a negative
        // number under the root; they become empty spans instead.
        const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        const int left = r.left + (int)std::lround(radius - half);
        const int right = r.left + (int)std::lround(radius + half);
        RECT row{left, y, right, y + 1};
        if (right > left) FillRect(hdc, &row, brush);
    }
}

void PaintCheck(HWND hwnd, ButtonState* st, HDC hdc, const RECT& client, const std::string& text,
                HBRUSH back) {
    FillRect(hdc, &client, back);
    int box = 12;
    // The box keeps its size whatever the font and is centred: in a client area 20 high it starts
    // at 4.
    int top = (client.top + client.bottom - box) / 2;
    bool leftText = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
    RECT boxRect{leftText ? client.right - box : client.left, top, 0, top + box};
    boxRect.right = boxRect.left + box;
    RECT inner = boxRect;
    // Leaves a 6 by 6 area in the middle of the 12-pixel box for the mark.
    InflateRect(&inner, -3, -3);
    const HBRUSH face = GetSysColorBrush(st->pressed ? COLOR_BTNFACE : COLOR_WINDOW);
    if (IsRadio(Kind(hwnd))) {
        // Round, so that a choice among several never looks like a set of check boxes.
        RECT ring = boxRect;
        FillDisc(hdc, ring, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The smaller disc covers all but a thin rim of the first one, which is how the ring comes
        // about.
        InflateRect(&ring, -1, -1);
        FillDisc(hdc, ring, face);
        if (st->check) FillDisc(hdc, inner, GetSysColorBrush(COLOR_WINDOWTEXT));
    } else {
        FillRect(hdc, &boxRect, face);
        FrameRect(hdc, &boxRect, GetSysColorBrush(COLOR_WINDOWFRAME));
        if (st->check == BST_CHECKED) {
            HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
            HGDIOBJ oldPen = SelectObject(hdc, pen);
            // LineTo leaves out its end point, so both strokes aim one pixel past the corner. With
            // inner from 3 to 9 they cover (3,3) to (8,8) and (8,3) to (3,8).
            MoveTo(hdc, inner.left, inner.top);
            LineTo(hdc, inner.right, inner.bottom);
            MoveTo(hdc, inner.right - 1, inner.top);
            LineTo(hdc, inner.left - 1, inner.bottom);
            // A pen must not be deleted while it is selected in a DC.
            SelectObject(hdc, oldPen);
            DeleteObject(pen);
        } else if (st->check == BST_INDETERMINATE) {
            FillRect(hdc, &inner, GetSysColorBrush(COLOR_BTNSHADOW));
        }
    }
    // Text keeps 4 pixels away from the box: with the box at 0 to 12 it starts at 16. With
    // BS_LEFTTEXT it still starts at the client's left edge and ends before the box.
    RECT textRect = client;
    if (leftText)
        textRect.right = boxRect.left - 4;
    else
        textRect.left = boxRect.right + 4;
    DrawText3(hdc, text, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled(hwnd));
    if (st->focus) {
        RECT measure = textRect;
        DrawText(hdc, text.c_str(), (int)text.size(), &measure, DT_CALCRECT | DT_SINGLELINE);
        int h = measure.bottom - measure.top;
        RECT f{textRect.left, (textRect.top + textRect.bottom - h) / 2,
               textRect.left + (measure.right - measure.left), 0};
        f.bottom = f.top + h;
        FocusFrame(hdc, f);
    }
}

void PaintGroup(HWND hwnd, ButtonState* st, HDC hdc, const RECT& client, const std::string& text,
                HBRUSH back) {
    FillRect(hdc, &client, back);
    int h = FontHeight(st->font);
    RECT frame = client;
    // Puts the top line level with the middle of the label: with a font height of 16 the frame
    // starts 8 down.
    frame.top += h / 2;
    FrameRect(hdc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (text.empty()) return;
    RECT measure{0, 0, 0, 0};
    DrawText(hdc, text.c_str(), (int)text.size(), &measure, DT_CALCRECT | DT_SINGLELINE);
    // Blanks the frame behind the label with 2 pixels to spare on either side: a 40-pixel text
    // clears 8 to 52 and is drawn from 10.
    RECT label{client.left + 8, client.top, client.left + 8 + measure.right + 4, client.top + h};
    FillRect(hdc, &label, back);
    label.left += 2;
    DrawText3(hdc, text, label, DT_LEFT | DT_TOP | DT_SINGLELINE, IsWindowEnabled(hwnd));
}

void Paint(HWND hwnd, ButtonState* st) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc) return;
    if (Kind(hwnd) == BS_OWNERDRAW) {
        DrawOwner(hwnd, st, ODA_DRAWENTIRE, hdc);
        EndPaint(hwnd, &ps);
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH back = ControlBrush(hwnd, hdc, CTLCOLOR_BTN);
    // Selected before the painters run, as they measure the text with whatever font the DC holds.
    HGDIOBJ oldFont = SelectObject(hdc, ControlFont(st->font));
    std::string text = WindowTextOf(hwnd);
    DWORD k = Kind(hwnd);
    if (k == BS_GROUPBOX)
        PaintGroup(hwnd, st, hdc, client, text, back);
    else if (IsCheck(k) || IsRadio(k))
        PaintCheck(hwnd, st, hdc, client, text, back);
    else
        PaintPush(hwnd, st, hdc, client, text);
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

// Tells the dialog code how to treat the button. CheckRadioInGroup depends on the DLGC_RADIOBUTTON
// answer too, and a group box answers as a static because it takes no input.
LRESULT DlgCode(DWORD k) {
    switch (k) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

} // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ButtonState* st = States().Get(hwnd);
    // State appears with the first message, whichever that is. On WM_NCDESTROY it is not created
    // anew, so st may be null there and that case uses only the handle.
    if (!st && msg != WM_NCDESTROY) st = States().Create(hwnd);
    switch (msg) {
    case WM_GETDLGCODE:
        return DlgCode(Kind(hwnd));
    case BM_GETCHECK:
        return st->check;
    case BM_SETCHECK:
        // Keeps check within 0 to 2: a wParam of 7 counts as checked. Push buttons and group boxes
        // ignore the message.
        if (IsCheck(Kind(hwnd)) || IsRadio(Kind(hwnd)))
            SetCheck(hwnd, st, wParam > 2 ? BST_CHECKED : (UINT)wParam);
        return 0;
    case BM_GETSTATE:
        // The check value fills the low two bits: checked, pressed and focused together give 1 + 4
        // + 8 = 13.
        return (LRESULT)(st->check | (st->pressed ? 4 : 0) | (st->focus ? 8 : 0));
    case BM_SETSTATE:
        SetPressed(hwnd, st, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Replaces only the low word, which holds the button styles; the WS_ bits above it, such
        // as WS_GROUP, stay.
        DWORD style = (StyleOf(hwnd) & 0xFFFF0000u) | (WORD)wParam;
        SetWindowLong(hwnd, GWL_STYLE, (LONG)style);
        if (lParam) Redraw(hwnd, st, ODA_DRAWENTIRE);
        return 0;
    }
    case kBmClick:
        Click(hwnd, st);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as a normal press, so fast clicking toggles a
    // check box each time.
    case WM_LBUTTONDBLCLK:
        if (Kind(hwnd) == BS_GROUPBOX) return 0;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Moving the focus runs other windows' handlers, which may have destroyed this button.
        if (!(st = States().Get(hwnd))) return 0;
        SetCapture(hwnd);
        st->tracking = true;
        SetPressed(hwnd, st, true);
        return 0;
    case WM_MOUSEMOVE:
        if (st->tracking) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            // With the capture held, points left of or above the button arrive as negative
            // numbers: 0xFFFB must be read as -5.
            POINT pt{(int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)};
            SetPressed(hwnd, st, PtInRect(&rc, pt));
        }
        return 0;
    case WM_LBUTTONUP:
        if (st->tracking) {
            st->tracking = false;
            ReleaseCapture();
            RECT rc;
            GetClientRect(hwnd, &rc);
            POINT pt{(int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)};
            bool inside = PtInRect(&rc, pt);
            SetPressed(hwnd, st, false);
            // Letting go outside the button cancels the click.
            if (inside) Click(hwnd, st);
        }
        return 0;
    case WM_KEYDOWN:
        // Auto-repeat sends this again and again, but SetPressed ignores the repeats and the click
        // waits for the key-up.
        if (wParam == VK_SPACE && Kind(hwnd) != BS_GROUPBOX) {
            st->spaceDown = true;
            SetPressed(hwnd, st, true);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && st->spaceDown) {
            st->spaceDown = false;
            SetPressed(hwnd, st, false);
            Click(hwnd, st);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        st->focus = true;
        Redraw(hwnd, st, ODA_FOCUS);
        return 0;
    case WM_KILLFOCUS:
        st->focus = false;
        // Losing the focus cancels a press by key or mouse, so the later release does not click.
        st->spaceDown = false;
        if (st->tracking) {
            st->tracking = false;
            ReleaseCapture();
        }
        // Set directly, not through SetPressed, so that one redraw covers both the look and the
        // focus.
        st->pressed = false;
        Redraw(hwnd, st, ODA_FOCUS);
        return 0;
    case WM_ENABLE:
        Redraw(hwnd, st, ODA_DRAWENTIRE);
        return 0;
    case WM_SETTEXT: {
        // The default handler stores the text first; an owner-drawn button is redrawn at once and
        // has to find it.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        Redraw(hwnd, st, ODA_DRAWENTIRE);
        return r;
    }
    case WM_SETFONT:
        st->font = (HFONT)wParam;
        if (lParam) Redraw(hwnd, st, ODA_DRAWENTIRE);
        return 0;
    case WM_GETFONT:
        return st->font;
    case WM_ERASEBKGND:
        // The three painters for standard buttons begin by filling the whole client area, so
        // erasing first would only flicker.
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
