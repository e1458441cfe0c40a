// The EDIT control, single line: text with a limit, caret and selection (keyboard and mouse),
// horizontal scrolling to keep the caret in view, password and case styles, and the EN_*
// notifications. A multi-line style is accepted and edited as one line.
#include "kernel/kernel.h"
#include "user/clipboard.h"
#include "user/dlg_internal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace zqd {

namespace {

// Counted in bytes, not characters, and applied in ReplaceSelection; text set with WM_SETTEXT
// isn't cut to it.
constexpr size_t kDefaultLimit = 30000;

// In UTF-8 text the caret and deletions step over whole characters.
bool Continuation(const std::string& s, size_t pos) {
    // In UTF-8 the second and later bytes of a character have the form 10xxxxxx. "é" is C3 A9, so
    // position 1 is a continuation and 0 isn't. When text isn't UTF-8 this is false and a step is
    // one byte.
    return ZqUtf8Text() && pos < s.size() && ((unsigned char)s[pos] & 0xC0) == 0x80;
}
// Returns the text's size at the end and stays there, so a loop that steps with it must also check
// that it still advances.
size_t NextChar(const std::string& s, size_t pos) {
    if (pos >= s.size()) return s.size();
    ++pos;
    while (Continuation(s, pos))
        ++pos;
    return pos;
}
// In "aé" (61 C3 A9) a step back from 3 passes the continuation at 2 and stops at 1.
size_t PrevChar(const std::string& s, size_t pos) {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && Continuation(s, pos))
        --pos;
    return pos;
}
// Pixels left free beside the text. Drawing and mouse hits both use it and must agree, or clicks
// land beside the character meant.
constexpr int kMargin = 1;

// One per window, from its first message to WM_NCDESTROY. caret, anchor and first are byte offsets
// into text, not character counts, and must not pass its size.
struct EditState {
    std::string text;
    size_t caret = 0;
    // Equal to caret when nothing is selected; it may lie on either side of it.
    size_t anchor = 0; // the selection runs between anchor and caret
    size_t first = 0;  // first character shown (horizontal scrolling)
    size_t limit = kDefaultLimit;
    HFONT font = 0;
    bool modified = false;
    bool focus = false;
    // The left button went down here and the mouse is captured, so moves extend the selection.
    bool tracking = false;
    // Kept in step with the ES_READONLY style bit by EM_SETREADONLY.
    bool readOnly = false;
};

StateTable<EditState>& States() {
    static StateTable<EditState> table;
    return table;
}

// Cut, copy and paste go through the clipboard, so text comes from and goes to the desktop's.
void PutClip(HWND hwnd, const std::string& text) {
    // Copying nothing leaves the clipboard's present contents alone.
    if (text.empty() || !OpenClipboard(hwnd)) return;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1));
    if (char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr) {
        memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        // Once accepted, the block belongs to the clipboard and must not be freed here; it is
        // freed only when the call fails.
        if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    } else if (block) {
        GlobalFree(block);
    }
    CloseClipboard();
}

// What a paste puts into one line: the clipboard's text up to its first line break, without
// control characters.
std::string TakeClip(HWND hwnd) {
    std::string text;
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hwnd)) return text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            // Bounds the loop in case the block has no terminator.
            const size_t size = GlobalSize(block);
            // "ab", a tab, "c", a line break and "d" give "abc". The comparison is unsigned, so
            // bytes from 0x80 up count as text and not as control characters.
            for (size_t i = 0; i < size && p[i] && p[i] != '\n' && p[i] != '\r'; ++i)
                if ((unsigned char)p[i] >= ' ') text += p[i];
            // The block stays the clipboard's, so it is unlocked but not freed.
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

// Selecting leftwards puts the caret before the anchor, so the ends have to be sorted before use.
size_t SelStart(const EditState* st) {
    return std::min(st->anchor, st->caret);
}
size_t SelEnd(const EditState* st) {
    return std::max(st->anchor, st->caret);
}
std::string Selected(const EditState* st) {
    return st->text.substr(SelStart(st), SelEnd(st) - SelStart(st));
}

std::string Shown(HWND hwnd, const EditState* st) {
    if (StyleOf(hwnd) & ES_PASSWORD) {
        // One star a character, which in UTF-8 text keeps the byte positions apart: the
        // stars are measured in place of the text, byte for byte.
        std::string stars;
        // "aé" becomes a star, a star and a filler byte: three bytes like the text, so offsets
        // into one fit the other.
        for (size_t i = 0; i < st->text.size(); ++i)
            stars += Continuation(st->text, i) ? '\x80' : '*';
        return stars;
    }
    return st->text;
}

int TextWidth(HDC hdc, const std::string& s, size_t from, size_t to) {
    if (to <= from) return 0;
    if (ZqUtf8Text()) {
        std::string part = s.substr(from, to - from);
        // Stars standing for a character's bytes take the width of the one star.
        part.erase(std::remove(part.begin(), part.end(), '\x80'), part.end());
        return ZqTextWidthUtf8(hdc, part.data(), (int)part.size());
    }
    SIZE size{};
    GetTextExtentPoint(hdc, s.c_str() + from, (int)(to - from), &size);
    return size.cx;
}

// Gives a DC with the control's font selected, since widths measured in another font would be
// wrong. Pair it with EndMeasure, which needs `old` to put the former font back before the DC is
// released.
HDC MeasureDC(HWND hwnd, const EditState* st, HGDIOBJ* old) {
    HDC hdc = GetDC(hwnd);
    *old = SelectObject(hdc, ControlFont(st->font));
    return hdc;
}

void EndMeasure(HWND hwnd, HDC hdc, HGDIOBJ old) {
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
}

// Scrolls so the caret is inside the client area.
void KeepCaretVisible(HWND hwnd, EditState* st) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // At least 1, so a window narrower than its margins still gives a usable width.
    int width = std::max(1, rc.right - rc.left - 2 * kMargin);
    std::string shown = Shown(hwnd, st);
    // A caret left of the view becomes the first character shown.
    if (st->first > st->caret) st->first = st->caret;
    HGDIOBJ old;
    HDC hdc = MeasureDC(hwnd, st, &old);
    // Otherwise whole characters are dropped on the left until the caret fits, with one pixel kept
    // for it. With a width of 50, characters of 8 pixels and the caret at 10, the text measures
    // 80; `first` moves on to 4, where 48 fits into 49. The loop ends at the caret at the latest.
    while (st->first < st->caret && TextWidth(hdc, shown, st->first, st->caret) > width - 1)
        st->first = NextChar(st->text, st->first);
    EndMeasure(hwnd, hdc, old);
}

// The last step of a text change. Caret and view are put right before the parent is told, as it
// may read or even destroy the control; `st` must not be used after a notifying call without a
// check.
void Changed(HWND hwnd, EditState* st, bool notify) {
    KeepCaretVisible(hwnd, st);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!notify) return;
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

// Without `extend` the anchor follows the caret, which drops the selection. A position past the
// end is cut to the end.
void MoveCaret(HWND hwnd, EditState* st, size_t pos, bool extend) {
    st->caret = std::min(pos, st->text.size());
    if (!extend) st->anchor = st->caret;
    KeepCaretVisible(hwnd, st);
    InvalidateRect(hwnd, nullptr, TRUE);
}

std::string Convert(HWND hwnd, std::string s) {
    DWORD style = StyleOf(hwnd);
    for (char& c : s) {
        if (style & ES_UPPERCASE)
            c = (char)toupper((unsigned char)c);
        else if (style & ES_LOWERCASE)
            c = (char)tolower((unsigned char)c);
    }
    return s;
}

// Replaces the selection with `s`, cut to what the limit leaves room for. False when nothing
// at all fitted although something was to be inserted.
bool ReplaceSelection(HWND hwnd, EditState* st, std::string s, bool notify) {
    // Typing, deleting and pasting come through here, so the case style, the limit, the modified
    // flag and the notifications are handled in one place. Deleting is replacing with an empty
    // string.
    s = Convert(hwnd, s);
    size_t a = SelStart(st), b = SelEnd(st);
    // What stays once the selection is gone. With a limit of 10 and 9 bytes of which 2 are
    // selected, 7 stay and 3 more fit; 5 inserted bytes are cut to 3 and `full` is set.
    size_t keep = st->text.size() - (b - a);
    bool full = false;
    if (keep + s.size() > st->limit) {
        // The limit may have been lowered below the present length; the test keeps the unsigned
        // difference from wrapping round.
        size_t room = st->limit > keep ? st->limit - keep : 0;
        full = s.size() > room;
        s.resize(room);
        // Never half a character.
        if (ZqUtf8Text() && !s.empty()) {
            // Finds the start of the last character and drops it if the cut left it incomplete.
            // "aé" cut to two bytes ends in C3, which needs 2 bytes and has 1, so "a" remains.
            size_t lead = s.size() - 1;
            while (lead > 0 && Continuation(s, lead))
                --lead;
            const unsigned char c = (unsigned char)s[lead];
            const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (s.size() - lead < need) s.resize(lead);
        }
    }
    // Nothing to insert and nothing to delete: the text, the modified flag and EN_CHANGE are left
    // alone. Only if the limit was the cause do EN_MAXTEXT and false follow.
    if (s.empty() && a == b) {
        if (full) NotifyParent(hwnd, EN_MAXTEXT);
        return !full;
    }
    st->text.replace(a, b - a, s);
    st->caret = st->anchor = a + s.size();
    st->modified = true;
    Changed(hwnd, st, notify);
    // The parent may have destroyed the control during Changed, hence the check.
    if (full && IsWindow(hwnd)) NotifyParent(hwnd, EN_MAXTEXT);
    return true;
}

// Finds the character boundary nearest to x, walking right from the first one shown. With 8-pixel
// characters, x = 12 is 11 past the margin: that is beyond the first middle (4) but short of the
// second (12), so the result is 1. x = 13 gives 2.
size_t PositionFromX(HWND hwnd, EditState* st, int x) {
    std::string shown = Shown(hwnd, st);
    HGDIOBJ old;
    HDC hdc = MeasureDC(hwnd, st, &old);
    size_t best = st->first;
    int prev = 0;
    // At the end of the text NextChar stops advancing, and `i > best` then ends the loop.
    for (size_t i = NextChar(st->text, st->first); i <= shown.size() && i > best;
         i = NextChar(st->text, i)) {
        int w = TextWidth(hdc, shown, st->first, i);
        if (x - kMargin < (prev + w) / 2) break;
        best = i;
        prev = w;
    }
    EndMeasure(hwnd, hdc, old);
    return best;
}

void Paint(HWND hwnd, EditState* st) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH back = ControlBrush(hwnd, hdc, CTLCOLOR_EDIT);
    FillRect(hdc, &rc, back);
    HGDIOBJ old = SelectObject(hdc, ControlFont(st->font));
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    std::string shown = Shown(hwnd, st);
    int h = FontHeight(st->font);
    // Centres the line; a font taller than the window starts at the top instead.
    int top = std::max(0, (rc.bottom - h) / 2);
    if (st->first < shown.size() && ZqUtf8Text()) {
        std::string part = shown.substr(st->first);
        part.erase(std::remove(part.begin(), part.end(), '\x80'), part.end());
        ZqTextOutUtf8(hdc, kMargin, top, part.data(), (int)part.size());
    } else if (st->first < shown.size()) {
        TextOut(hdc, kMargin, top, shown.c_str() + st->first, (int)(shown.size() - st->first));
    }
    // Without the focus the selection is hidden unless ES_NOHIDESEL asks for it to stay.
    bool showSel = st->focus || (StyleOf(hwnd) & ES_NOHIDESEL);
    // A selection that begins left of the view is marked from the first visible character on.
    size_t a = std::max(SelStart(st), st->first), b = SelEnd(st);
    if (showSel && b > a) {
        int x0 = kMargin + TextWidth(hdc, shown, st->first, a);
        int x1 = kMargin + TextWidth(hdc, shown, st->first, b);
        // The selection is shown by inverting the finished text, so this must come after the
        // drawing. The caret below is drawn only when no selection is marked.
        PatBlt(hdc, x0, top, x1 - x0, h, DSTINVERT);
    } else if (st->focus && st->caret >= st->first) {
        int x = kMargin + TextWidth(hdc, shown, st->first, st->caret);
        // The caret sits in the gap before the character, one pixel wide.
        PatBlt(hdc, std::max(0, x - 1), top, 1, h, DSTINVERT);
    }
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

// Skips spaces first and then the word: in "one two", 7 leads to 4 and 4 leads to 0.
size_t WordLeft(const std::string& s, size_t pos) {
    while (pos > 0 && s[pos - 1] == ' ')
        --pos;
    while (pos > 0 && s[pos - 1] != ' ')
        --pos;
    return pos;
}

// Goes past the rest of the word and the spaces after it, to the next word's start: in "one two",
// 0 leads to 4.
size_t WordRight(const std::string& s, size_t pos) {
    while (pos < s.size() && s[pos] != ' ')
        ++pos;
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    return pos;
}

void KeyDown(HWND hwnd, EditState* st, WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
    case VK_LEFT:
        // With a selection a plain arrow doesn't step; it drops the selection and puts the caret
        // at the edge on its side.
        if (!shift && SelStart(st) != SelEnd(st))
            MoveCaret(hwnd, st, SelStart(st), false);
        else if (st->caret > 0)
            MoveCaret(hwnd, st,
                      ctrl ? WordLeft(st->text, st->caret) : PrevChar(st->text, st->caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && SelStart(st) != SelEnd(st))
            MoveCaret(hwnd, st, SelEnd(st), false);
        else
            MoveCaret(hwnd, st,
                      ctrl ? WordRight(st->text, st->caret) : NextChar(st->text, st->caret), shift);
        break;
    case VK_HOME:
        MoveCaret(hwnd, st, 0, shift);
        break;
    case VK_END:
        MoveCaret(hwnd, st, st->text.size(), shift);
        break;
    case VK_DELETE:
        if (st->readOnly) break;
        if (SelStart(st) == SelEnd(st)) {
            if (st->caret >= st->text.size()) break;
            // With nothing selected the next character is selected, so one call below serves both
            // cases.
            st->anchor = NextChar(st->text, st->caret);
        }
        // Shift+Delete cuts, so the text has to be copied before it is deleted.
        if (shift && !(StyleOf(hwnd) & ES_PASSWORD)) PutClip(hwnd, Selected(st));
        ReplaceSelection(hwnd, st, "", true);
        break;
    // Shift+Insert pastes and Ctrl+Insert copies.
    case VK_INSERT:
        if (shift && !st->readOnly)
            ReplaceSelection(hwnd, st, TakeClip(hwnd), true);
        else if (ctrl)
            SendMessage(hwnd, WM_COPY, 0, 0);
        break;
    case 'C':
    case 'X':
    case 'V':
        // Sent as messages so that the password and read-only checks sit in the handlers alone.
        // The control character these keys also produce is dropped in Char.
        if (ctrl && !shift)
            SendMessage(hwnd, vk == 'C' ? WM_COPY : vk == 'X' ? WM_CUT : WM_PASTE, 0, 0);
        break;
    default:
        break;
    }
}

void Char(HWND hwnd, EditState* st, WPARAM ch) {
    if (st->readOnly) {
        // Beeps for text only; control characters pass silently.
        if (ch >= ' ') MessageBeep(0);
        return;
    }
    if (ch == VK_BACK) {
        if (SelStart(st) == SelEnd(st)) {
            if (st->caret == 0) return;
            // As with Delete, the character to remove is selected first, here the one before the
            // caret.
            st->anchor = PrevChar(st->text, st->caret);
        }
        ReplaceSelection(hwnd, st, "", true);
        return;
    }
    if (ch < ' ' && ch != '\t') return; // control characters are commands, not text
    if (ch == '\t') return;             // a single line holds no tabs
    char c = (char)ch;
    // False means that the limit left no room at all.
    if (!ReplaceSelection(hwnd, st, std::string(1, c), true)) MessageBeep(0);
}

// The edit of a combo box: its parent handles the list keys.
bool InCombo(HWND hwnd) {
    // Large enough for the name compared; a longer class name can't match even when cut.
    char cls[16] = "";
    HWND parent = GetParent(hwnd);
    return parent && GetClassName(parent, cls, sizeof cls) && strcasecmp(cls, "COMBOBOX") == 0;
}

// `max` counts the terminator, so at most max - 1 bytes are copied; the result leaves the
// terminator out.
LRESULT GetText(EditState* st, WPARAM max, LPARAM lParam) {
    char* buffer = (char*)lParam;
    if (!buffer || max == 0) return 0;
    size_t n = std::min(st->text.size(), (size_t)max - 1);
    memcpy(buffer, st->text.data(), n);
    buffer[n] = 0;
    return (LRESULT)n;
}

} // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditState* st = States().Get(hwnd);
    if (!st && msg != WM_NCDESTROY) st = States().Create(hwnd);
    switch (msg) {
    case WM_CREATE: {
        auto* cs = (CREATESTRUCT*)lParam;
        st->readOnly = (StyleOf(hwnd) & ES_READONLY) != 0;
        // The starting text sends no notifications and doesn't count as modified.
        if (cs && cs->lpszName) st->text = Convert(hwnd, cs->lpszName);
        return 0;
    }
    case WM_SETTEXT: {
        st->text = Convert(hwnd, lParam ? (const char*)lParam : "");
        // The old positions may lie beyond the new text, so they are reset before Changed measures
        // with them.
        st->caret = st->anchor = st->first = 0;
        st->modified = false;
        // The parent is told of program changes too; a combo box sets its `quiet` flag to ignore
        // the ones it makes itself.
        Changed(hwnd, st, true);
        return TRUE;
    }
    case WM_GETTEXT:
        return GetText(st, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return (LRESULT)st->text.size();
    case WM_CHAR:
        Char(hwnd, st, wParam);
        return 0;
    case WM_KEYDOWN:
        // Offered to the combo box first, which opens, closes or moves its list. A result of 0
        // means it had no use for the key, and the edit goes on with it.
        if ((wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4 || wParam == VK_RETURN ||
             wParam == VK_ESCAPE) &&
            InCombo(hwnd) && SendMessage(GetParent(hwnd), kCbEditKey, wParam, 0))
            return 0;
        KeyDown(hwnd, st, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt with an arrow toggles the list; the 1 in lParam marks the key as coming with Alt.
        if ((wParam == VK_DOWN || wParam == VK_UP) && InCombo(hwnd) &&
            SendMessage(GetParent(hwnd), kCbEditKey, wParam, 1))
            return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // While a combo box's list is down, Enter and Esc close the list, not the dialog.
        if (InCombo(hwnd) && SendMessage(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case EM_GETSEL:
        return MAKELRESULT(SelStart(st), SelEnd(st));
    case EM_SETSEL: {
        // lParam: start in the low word, end in the high word; an end of -1 means the end of
        // the text, a start of -1 removes the selection.
        int start = (int16_t)LOWORD(lParam), end = (int16_t)HIWORD(lParam);
        size_t n = st->text.size();
        if (start < 0) {
            st->anchor = st->caret;
        } else {
            size_t e = end < 0 ? n : std::min((size_t)(WORD)HIWORD(lParam), n);
            // Cut to the text's length, as the caller's numbers may exceed it. The caret goes to
            // the selection's end, which is then scrolled into view.
            st->anchor = std::min((size_t)start, n);
            st->caret = e;
        }
        KeepCaretVisible(hwnd, st);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_REPLACESEL:
        ReplaceSelection(hwnd, st, lParam ? (const char*)lParam : "", true);
        return 0;
    case EM_LIMITTEXT:
        // 0 asks for the largest limit, 65535. Text already longer than a new limit stays as it
        // is.
        st->limit = wParam ? (size_t)wParam : (size_t)0xFFFF;
        return 0;
    case EM_GETMODIFY:
        return st->modified;
    case EM_SETMODIFY:
        st->modified = wParam != 0;
        return 0;
    case EM_SETREADONLY:
        st->readOnly = wParam != 0;
        SetWindowLong(hwnd, GWL_STYLE,
                      (LONG)(st->readOnly ? StyleOf(hwnd) | ES_READONLY
                                          : StyleOf(hwnd) & ~(DWORD)ES_READONLY));
        return TRUE;
    case EM_GETLINECOUNT:
        return 1;
    case EM_GETRECT: {
        if (auto* r = (RECT*)lParam) {
            GetClientRect(hwnd, r);
            InflateRect(r, -kMargin, 0);
        }
        return 0;
    }
    case WM_CLEAR:
        if (!st->readOnly && SelStart(st) != SelEnd(st)) ReplaceSelection(hwnd, st, "", true);
        return 0;
    case WM_CUT:
    case WM_COPY:
        // A password is never handed out.
        if (SelStart(st) != SelEnd(st) && !(StyleOf(hwnd) & ES_PASSWORD)) {
            PutClip(hwnd, Selected(st));
            // On a read-only edit a cut is just a copy. The copy comes first, while the selection
            // still exists.
            if (msg == WM_CUT && !st->readOnly) ReplaceSelection(hwnd, st, "", true);
        }
        return 0;
    case WM_PASTE:
        if (!st->readOnly) ReplaceSelection(hwnd, st, TakeClip(hwnd), true);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // SetFocus runs the handlers of other windows, which may have destroyed this one.
        if (!(st = States().Get(hwnd))) return 0;
        bool shift = (wParam & MK_SHIFT) != 0;
        // The coordinate is signed: during a drag the mouse may be left of the window, giving a
        // negative x.
        MoveCaret(hwnd, st, PositionFromX(hwnd, st, (int16_t)LOWORD(lParam)), shift);
        st->tracking = true;
        // With the capture, moves and the button's release arrive even outside the window, so a
        // drag can't get stuck.
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (st->tracking)
            MoveCaret(hwnd, st, PositionFromX(hwnd, st, (int16_t)LOWORD(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
        if (st->tracking) {
            st->tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // The first click already put the caret in the word. The selection takes in the spaces
        // after it: with the caret at 1 in "one two" it runs from 0 to 4.
        st->anchor = WordLeft(st->text, st->caret);
        MoveCaret(hwnd, st, WordRight(st->text, st->caret), true);
        return 0;
    case WM_SETFOCUS:
        st->focus = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        st->focus = false;
        // Losing the focus during a drag ends it, or later moves would go on selecting.
        if (st->tracking) {
            st->tracking = false;
            ReleaseCapture();
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        st->font = (HFONT)wParam;
        // Other character widths may push the caret out of view.
        KeepCaretVisible(hwnd, st);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return st->font;
    case WM_SIZE:
        KeepCaretVisible(hwnd, st);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would just flicker.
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
