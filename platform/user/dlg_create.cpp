// Dialog creation from a template: the dialog font and its base units, the window and its
// controls laid out in dialog units, WM_SETFONT and WM_INITDIALOG; and the modal loop.
#include "user/dlg_internal.h"

#include <algorithm>
#include <cstring>

namespace zqd {

namespace {

// Each state sits behind its own unique_ptr, so a DialogState pointer survives other dialogs being
// added to the table, but not the erasure of its own window.
StateTable<DialogState>& Dialogs() {
    static StateTable<DialogState> table;
    return table;
}

// The procedure and parameters the window being created should get. The dialog class's
// WM_NCCREATE takes them, so the dialog procedure sees every message from the start.
struct Pending {
    DLGPROC proc = nullptr;
    bool modal = false;
    bool active = false;
};
// There is one slot, filled just before CreateWindowEx and emptied by DialogNcCreate, so a dialog
// created later from inside the first one's messages cannot pick up the wrong procedure.
Pending g_pending;

SIZE BaseUnitsOf(HFONT font) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, ControlFont(font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE ext{};
    GetTextExtentPoint(dc, kAlphabet, 52, &ext);
    // The old font goes back before the DC is released, so the measured font is no longer selected
    // anywhere and can be deleted later.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    SIZE units;
    // The average of the alphabet, rounded, as dialog units are defined.
    units.cx = ext.cx > 0 ? (ext.cx / 26 + 1) / 2 : (tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8);
    units.cy = tm.tmHeight > 0 ? tm.tmHeight : 16;
    return units;
}

// Returns 0 when the template asks for no font of its own; *owns tells the caller whether it must
// delete the result.
HFONT CreateDialogFont(const ZqDialogTemplate& t, bool* owns) {
    *owns = false;
    if (!(t.style & DS_SETFONT) || !t.fontName || IS_INTRESOURCE(t.fontName) || !*t.fontName)
        return 0;
    HDC dc = GetDC(0);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(0, dc);
    if (dpi <= 0) dpi = 96;
    int points = t.pointSize > 0 ? t.pointSize : 8;
    // A negative height asks for character height without internal leading. Adding 36 rounds to
    // the nearest pixel: 8 points at 96 dpi give (768 + 36) / 72 = 11.
    HFONT f = CreateFont(-(points * dpi + 36) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, t.fontName);
    *owns = f != 0;
    return f;
}

// Computes v * units / div, rounding halves away from zero so that negative offsets mirror
// positive ones: 7 * 6 / 4 = 10.5 gives 11, and -7 gives -11. The 64-bit product keeps large
// template values from overflowing.
int Scale(int v, int units, int div) {
    long long p = (long long)v * units;
    return (int)((p + (p >= 0 ? div / 2 : -div / 2)) / div);
}

// A window title cannot carry an integer resource name: it becomes "#id".
std::string ItemText(LPCSTR text) {
    if (!text) return {};
    if (IS_INTRESOURCE(text)) return "#" + std::to_string(LOWORD(text));
    return text;
}

HWND TopLevelOf(HWND hwnd) {
    while (hwnd && (StyleOf(hwnd) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// Deletes the font only if the dialog created it, and clears the fields so a second call does
// nothing.
void DestroyDialogFont(HWND hDlg) {
    DialogState* st = FindDialogState(hDlg);
    if (st && st->ownsFont && st->font) {
        DeleteObject(st->font);
        st->font = 0;
        st->ownsFont = false;
    }
}

} // namespace

// Gives null for a window that did not take a pending creation. Look the pointer up again after
// anything that sends messages, since the dialog may be destroyed meanwhile.
DialogState* FindDialogState(HWND hDlg) {
    return hDlg ? Dialogs().Get(hDlg) : nullptr;
}
bool IsDialogWindow(HWND hwnd) {
    return FindDialogState(hwnd) != nullptr;
}

// Called by DefDlgProc for the first and the last message of a dialog window.
void DialogNcCreate(HWND hDlg) {
    // A window of the dialog class that was not made by CreateFromTemplate finds nothing pending
    // and gets no state, so IsDialogWindow is false for it.
    if (!g_pending.active) return;
    DialogState* st = Dialogs().Create(hDlg);
    st->modal = g_pending.modal;
    SetWindowLongPtr(hDlg, DWLP_DLGPROC, (LONG_PTR)g_pending.proc);
    SetWindowLongPtr(hDlg, DWLP_USER, 0);
    SetWindowLongPtr(hDlg, DWLP_MSGRESULT, 0);
    g_pending = Pending{};
}

// The font must go first, because its handle is kept in the state erased next.
void DialogNcDestroy(HWND hDlg) {
    DestroyDialogFont(hDlg);
    Dialogs().Erase(hDlg);
}

// Focus to a control the way the dialog manager does: an edit gets its text selected.
void SetDialogFocus(HWND hDlg, HWND control) {
    if (!control) return;
    // The range 0 to -1 selects the whole text, so typing replaces it.
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SetFocus(control);
    if (DialogState* st = FindDialogState(hDlg)) st->lastFocus = control;
}

HWND CreateFromTemplate(HINSTANCE hInstance, const ZqDialogTemplate* t, HWND owner, DLGPROC proc,
                        LPARAM initParam, bool modal) {
    zqp::EnsureControlClasses();
    // A null item array is accepted only when the item count is zero.
    if (!t || (t->itemCount && !t->items)) return 0;
    if (owner && !IsWindow(owner)) return 0;
    bool ownsFont = false;
    HFONT font = CreateDialogFont(*t, &ownsFont);
    SIZE units = BaseUnitsOf(font);

    DWORD style = t->style;
    bool child = (style & WS_CHILD) != 0;
    bool visible = (style & WS_VISIBLE) != 0;
    // The window stays hidden until its controls exist and WM_INITDIALOG has run; the saved flag
    // decides about showing it at the end.
    style &= ~WS_VISIBLE;
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With base units 8 by 16, a size of 100 by 50 becomes 200 by 100 pixels.
    RECT client{Scale(t->x, units.cx, 4), Scale(t->y, units.cy, 8), 0, 0};
    client.right = client.left + Scale(t->cx, units.cx, 4);
    client.bottom = client.top + Scale(t->cy, units.cy, 8);
    HWND parent = owner;
    if (!child) {
        // Without DS_ABSALIGN the template position counts from the owner's client area, so it is
        // moved to screen coordinates for a top-level dialog.
        if (owner && !(style & DS_ABSALIGN)) {
            POINT origin{0, 0};
            ClientToScreen(owner, &origin);
            OffsetRect(&client, origin.x, origin.y);
        }
        parent = TopLevelOf(owner);
    } else if (!owner) {
        if (ownsFont) DeleteObject(font);
        return 0; // a child dialog needs its parent
    }
    HMENU menu = 0;
    if (!child && t->menu) menu = LoadMenu(hInstance, t->menu);

    g_pending = Pending{proc, modal, true};
    HWND hDlg = CreateWindowEx((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0,
                               t->className ? t->className : kDialogClass,
                               t->caption ? t->caption : "", style, client.left, client.top,
                               client.right - client.left, client.bottom - client.top, parent,
                               child ? (HMENU)0 : menu, hInstance, nullptr);
    // The slot is emptied only when DialogNcCreate ran. A template class that never passes its
    // first message there leaves it active, and the window is then discarded as not being a
    // dialog.
    bool taken = !g_pending.active;
    g_pending = Pending{};
    if (!hDlg || !taken) {
        if (hDlg) DestroyWindow(hDlg);
        // The state has not been given the font yet, so destroying the window did not free it and
        // it is deleted here.
        if (ownsFont) DeleteObject(font);
        if (menu && !hDlg) DestroyMenu(menu);
        return 0;
    }
    DialogState* st = FindDialogState(hDlg);
    // From here on the state owns the font, and the later failure paths need only destroy the
    // window.
    st->font = font;
    st->ownsFont = ownsFont;
    st->baseUnits = units;

    // The template gives the client area; grow the window by its frame so it stays so.
    RECT wr;
    GetWindowRect(hDlg, &wr);
    POINT origin{0, 0};
    ClientToScreen(hDlg, &origin);
    RECT cr;
    GetClientRect(hDlg, &cr);
    int frameLeft = origin.x - wr.left, frameTop = origin.y - wr.top;
    // Adds what the frame took from the client area: if 200 pixels were wanted and the 200-pixel
    // window has a client width of 194, the new width is 200 + 200 - 194 = 206.
    int width = (wr.right - wr.left) + (client.right - client.left) - cr.right;
    int height = (wr.bottom - wr.top) + (client.bottom - client.top) - cr.bottom;
    int x = client.left - frameLeft, y = client.top - frameTop;
    // Pulls the dialog back onto the screen: at x = 500 and 206 wide on a 640-pixel screen it
    // moves to 434. Clamping to 0 comes last, so an oversized dialog keeps its top left corner
    // visible.
    if (!child) {
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        if (sw > 0 && x + width > sw) x = sw - width;
        if (sh > 0 && y + height > sh) y = sh - height;
        x = std::max(x, 0);
        y = std::max(y, 0);
    }
    SetWindowPos(hDlg, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    if (font) SendMessage(hDlg, WM_SETFONT, (WPARAM)font, FALSE);
    bool defaultFound = false;
    // Messages sent while the controls are set up can destroy the dialog, hence the check on each
    // round.
    for (size_t i = 0; i < t->itemCount && IsWindow(hDlg); ++i) {
        const ZqDialogItem& it = t->items[i];
        std::string text = ItemText(it.text);
        // WS_CHILD is forced and WS_POPUP removed because the menu argument means a control id
        // only for child windows.
        HWND ctl = CreateWindowEx(
            0, it.className, text.c_str(), (it.style | WS_CHILD) & ~(DWORD)WS_POPUP,
            Scale(it.x, units.cx, 4), Scale(it.y, units.cy, 8), Scale(it.cx, units.cx, 4),
            Scale(it.cy, units.cy, 8), hDlg, (HMENU)it.id, hInstance, nullptr);
        // One control that cannot be created abandons the whole dialog.
        if (!ctl) {
            DestroyWindow(hDlg);
            return 0;
        }
        if (font) SendMessage(ctl, WM_SETFONT, (WPARAM)font, FALSE);
        // The template's first default push button is the dialog's default (Enter).
        if (!defaultFound && (SendMessage(ctl, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            defaultFound = true;
            if (DialogState* state = FindDialogState(hDlg)) state->defId = it.id;
        }
    }
    if (!IsWindow(hDlg)) return 0;

    HWND first = GetNextDlgTabItem(hDlg, 0, FALSE);
    // A nonzero answer asks for the default focus; zero means the procedure has set the focus
    // itself.
    LRESULT wantFocus = SendMessage(hDlg, WM_INITDIALOG, (WPARAM)first, initParam);
    if (!IsWindow(hDlg)) return 0;
    // The procedure may have destroyed the dialog, so the earlier state pointer cannot be reused.
    st = FindDialogState(hDlg);
    if (!st) return 0;
    if (wantFocus) {
        // The procedure may have changed the controls: take the first tab stop again.
        HWND target =
            IsWindow(first) && IsChild(hDlg, first) ? first : GetNextDlgTabItem(hDlg, 0, FALSE);
        SetDialogFocus(hDlg, target);
    }
    // A modal dialog is shown even without WS_VISIBLE, or the user could not answer it. One
    // already ended in WM_INITDIALOG never appears.
    if ((visible || modal) && !st->ended) {
        ShowWindow(hDlg, SW_SHOWNORMAL);
        UpdateWindow(hDlg);
    }
    return hDlg;
}

// Returns the value given to EndDialog, or -1 if the dialog could not be created.
int RunModal(HINSTANCE hInstance, const ZqDialogTemplate* t, HWND owner, DLGPROC proc,
             LPARAM initParam) {
    HWND topOwner = TopLevelOf(owner);
    HWND hDlg = CreateFromTemplate(hInstance, t, owner, proc, initParam, true);
    if (!hDlg) return -1;
    // An owner that was already disabled, say by an outer modal dialog, is left alone here and not
    // enabled at the end.
    bool ownerWasEnabled = topOwner && IsWindowEnabled(topOwner);
    if (ownerWasEnabled) EnableWindow(topOwner, FALSE);
    bool idleMessages = !(t->style & DS_NOIDLEMSG);
    int result = 0;
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        // Looked up on every pass because the message just dispatched may have destroyed the
        // dialog; the loop then ends with the last result read.
        DialogState* st = FindDialogState(hDlg);
        if (!st) break;
        result = st->result;
        if (st->ended) break;
        MSG msg;
        // Idle: the owner runs its background work while the dialog waits.
        if (idleMessages && topOwner && !PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            SendMessage(topOwner, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hDlg);
            // The owner's idle work may have ended the dialog. Going back to the top notices that,
            // where GetMessage would wait for another message.
            st = FindDialogState(hDlg);
            if (!st || st->ended) continue;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            quit = true;
            quitCode = (int)msg.wParam;
            break;
        }
        if (!IsDialogMessage(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The owner is enabled before the dialog is destroyed, so that activation can return to it and
    // not to some other window.
    if (ownerWasEnabled && IsWindow(topOwner)) EnableWindow(topOwner, TRUE);
    if (IsWindow(hDlg) && FindDialogState(hDlg)) DestroyWindow(hDlg);
    if (topOwner && IsWindow(topOwner)) SetActiveWindow(topOwner);
    // The application's loop must still see the quit request that ended this one.
    if (quit) PostQuitMessage(quitCode);
    return result;
}

} // namespace zqd

using namespace zqd;

HWND CreateDialog(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(hInstance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam) {
    const StoredDialog* d = FindDialog(hInstance, templateName);
    return d ? CreateFromTemplate(hInstance, &d->view, owner, proc, initParam, false) : 0;
}

HWND CreateDialogIndirect(HINSTANCE hInstance, const ZqDialogTemplate* dialog, HWND owner,
                          DLGPROC proc) {
    return CreateFromTemplate(hInstance, dialog, owner, proc, 0, false);
}

HWND CreateDialogIndirectParam(HINSTANCE hInstance, const ZqDialogTemplate* dialog, HWND owner,
                               DLGPROC proc, LPARAM initParam) {
    return CreateFromTemplate(hInstance, dialog, owner, proc, initParam, false);
}

int DialogBox(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(hInstance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM initParam) {
    const StoredDialog* d = FindDialog(hInstance, templateName);
    return d ? RunModal(hInstance, &d->view, owner, proc, initParam) : -1;
}

int DialogBoxIndirectParam(HINSTANCE hInstance, const ZqDialogTemplate* dialog, HWND owner,
                           DLGPROC proc, LPARAM initParam) {
    return RunModal(hInstance, dialog, owner, proc, initParam);
}

// Only records the result. For a modal dialog, RunModal sees the flag on its next pass and
// destroys the window, so the caller's code can still use hDlg after this returns.
BOOL EndDialog(HWND hDlg, int result) {
    DialogState* st = FindDialogState(hDlg);
    if (!st) return FALSE;
    st->ended = true;
    st->result = result;
    // A modeless dialog only disappears; its owner destroys it.
    if (!st->modal) ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}

// A window without dialog state gets the units of the default control font.
SIZE zqp::DialogBaseUnits(HWND hDlg) {
    if (DialogState* st = FindDialogState(hDlg)) return st->baseUnits;
    return BaseUnitsOf(0);
}

// Converts in place from dialog units to pixels, with the same rounding as the controls' layout:
// with base units 8 by 16, left 4 becomes 8 and top 8 becomes 16.
void MapDialogRect(HWND hDlg, LPRECT rect) {
    if (!rect) return;
    SIZE u = zqp::DialogBaseUnits(hDlg);
    rect->left = Scale(rect->left, u.cx, 4);
    rect->right = Scale(rect->right, u.cx, 4);
    rect->top = Scale(rect->top, u.cy, 8);
    rect->bottom = Scale(rect->bottom, u.cy, 8);
}

LONG GetDialogBaseUnits() {
    SIZE u = BaseUnitsOf(0);
    // The width is in the low word and the height in the high word.
    return MAKELONG(u.cx, u.cy);
}
