// The inspector panel: layout strip, painting, row selection, copying and the width drag.
#include "inspector_panel.h"

#include "copy_text.h"
#include "document.h"
#include "window/byte_colours.h"

#include <algorithm>

namespace {

constexpr int kSplitter = 5;     // pixels of the left edge that drag the width
// A character count, not pixels: Paint multiplies it by cellWidth, so a name longer than 14
// characters would run into its value.
constexpr int kNameColumns = 14; // characters before the values start
// An index into the rows that InspectBytes makes. If the byte-order row moves there, this has to
// move too, or clicking, Enter and Space would switch the order from the wrong row.
constexpr int kByteOrderRow = 1; // the row that switches the byte order

// The same face and size for both character sets, so that Paint can switch fonts within a row on
// one grid. The caller owns the handle; the destructor deletes it.
HFONT PanelFont(BYTE charset) {
    return CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                      "DejaVu Sans Mono");
}

// The code points of UTF-8 text.
std::vector<unsigned> CodePoints(const std::string& s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        // The lead byte alone decides the length, and the sequence is not validated. The euro sign
        // E2 82 AC has n = 3: 0xE2 & 0x0F = 0x02, then 0x02 << 6 | 0x02 = 0x82, then 0x82 << 6 |
        // 0x2C = 0x20AC.
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        // The second condition stops a sequence cut short at the end of the string from being read
        // past it; the step by n then ends the outer loop.
        for (size_t k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Code page 1252's characters at 0x80..0x9F (0: none there).
constexpr unsigned kAnsiHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// UTF-8 text as the bytes of the font's code page; what the page lacks is left out (the code
// point beside it still tells).
std::string FontBytes(const std::string& text, bool oem) {
    // The table runs from code point to byte and is filled on the first call. 0 means that no byte
    // has this glyph, which is why the filling loop starts at 1. The elements are single bytes, so
    // sizeof is also the number of entries.
    static unsigned char fromOem[0x10000] = {}; // the page's glyphs lie in the BMP
    static bool made = false;
    if (!made) {
        // The control bytes have glyphs too (0x0D is a note); ASCII stands for itself.
        for (int b = 1; b < 256; ++b) {
            if (b >= 0x20 && b < 0x7F) continue;
            const unsigned c = ZqOemCharacter(BYTE(b));
            if (c < sizeof fromOem) fromOem[c] = (unsigned char)b;
        }
        made = true;
    }
    // ASCII passes unchanged for both fonts. In code page 1252 the characters 0xA0..0xFF equal
    // their code points, and only 0x80..0x9F need the table: 0x20AC is found at index 0 and
    // becomes byte 0x80.
    std::string out;
    for (unsigned cp : CodePoints(text)) {
        if (cp < 0x80)
            out += char(cp);
        else if (oem && cp < sizeof fromOem && fromOem[cp])
            out += char(fromOem[cp]);
        else if (!oem && cp >= 0xA0 && cp <= 0xFF)
            out += char(cp);
        else if (!oem)
            for (int b = 0; b < 32; ++b)
                if (kAnsiHigh[b] && kAnsiHigh[b] == cp) out += char(0x80 + b);
    }
    return out;
}

// Compares only what is read as text, names and values; Refresh uses it to avoid repainting when
// the cursor moves between equal bytes.
bool SameRows(const std::vector<InspectRow>& a, const std::vector<InspectRow>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
    return true;
}

} // namespace

// The window starts with no size; PositionWindow gives it its place. A width of 0 or less stands
// for the default.
InspectorPanel::InspectorPanel(C_OBJ* frame, WORD classNumber, int panelWidth, bool big)
    : C_WIN(frame, classNumber, "Inspector", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0),
      width(panelWidth > 0 ? panelWidth : kDefaultWidth), bigEndian(big) {}

// The fonts are made in Create, so both are still null if the window never came to be.
InspectorPanel::~InspectorPanel() {
    if (font) DeleteObject(font);
    if (oemFont) DeleteObject(oemFont);
}

// The window is hidden to agree with `shown`, which starts false; Show returns early when the two
// states match and would not hide it.
LONG InspectorPanel::Go() {
    C_WIN::Go();
    if (hWnd) ShowWindow(hWnd, SW_HIDE);
    return hWnd;
}

LRESULT InspectorPanel::Create(tagCREATESTRUCT*) {
    font = PanelFont(ANSI_CHARSET);
    oemFont = PanelFont(OEM_CHARSET);
    HDC dc = GetDC(hWnd);
    // The metrics are those of the selected font. The previous object goes back before the DC is
    // released, so that the font is not left selected in it.
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hWnd, dc);
    cellWidth = std::max<int>(1, tm.tmAveCharWidth);
    cellHeight = std::max<int>(1, tm.tmHeight);
    return 0;
}

// A drag may still hold the mouse when the window goes; the capture is given back here because no
// LButtonUp will come.
LRESULT InspectorPanel::Destroy() {
    if (dragging) ReleaseCapture();
    return 0; // the frame goes on
}

// Sent rather than posted, so the frame has handled it by the time this returns.
void InspectorPanel::Relayout() {
    if (parent && parent->hWnd) SendMessage(parent->hWnd, WM_USER, 0, 0);
}

void InspectorPanel::Show(bool show) {
    if (show == shown) return;
    // Set before the window is tested, so a call without a window is still remembered, and before
    // Relayout, because PositionWindow reads it.
    shown = show;
    if (!hWnd) return;
    ShowWindow(hWnd, show ? SW_SHOWNORMAL : SW_HIDE);
    // A hidden window would otherwise keep the keyboard. The active document gets it, or the frame
    // when there is none.
    if (!show && GetFocus() == hWnd && parent && parent->hWndClient) {
        HWND active = HWND(SendMessage(parent->hWndClient, WM_MDIGETACTIVE, 0, 0));
        ::SetFocus(active ? active : parent->hWnd);
    }
    Relayout();
}

// Only the lower limit is applied here; the upper one depends on the frame's size and is applied
// in PositionWindow.
void InspectorPanel::SetWidth(int newWidth) {
    newWidth = std::max(newWidth, kMinWidth);
    if (newWidth == width) return;
    width = newWidth;
    if (shown) Relayout();
}

// Takes the strip from the right of `area` and shrinks `area` by it, so what is laid out
// afterwards gets the rest. A hidden panel leaves `area` as it was.
void InspectorPanel::PositionWindow(tagRECT* area) {
    if (!hWnd) return;
    if (!shown) {
        MoveWindow(hWnd, area->right, area->top, 0, 0, FALSE);
        return;
    }
    // The documents keep at least a third of the width.
    const int room = area->right - area->left;
    // The lower limit also shrinks with the room, which keeps it from passing the upper one, as
    // std::clamp requires. Room 900 and width 460 give limits 160 and 600, so 460; room 300 gives
    // 150 and 200, so 200. `width` itself is untouched and applies again once there is room.
    const int w = std::clamp(width, std::min(kMinWidth, room / 2), std::max(room * 2 / 3, 0));
    MoveWindow(hWnd, area->right - w, area->top, w, std::max<int>(area->bottom - area->top, 0),
               TRUE);
    area->right -= w;
}

void InspectorPanel::SetBigEndian(bool big) {
    if (big == bigEndian) return;
    bigEndian = big;
    Refresh();
}

// Builds the new content aside and swaps it in only if it differs. Either rows or a note results:
// the note stays empty when InspectFile succeeds. The selection is kept, so the same row stays
// chosen from byte to byte.
void InspectorPanel::Refresh() {
    std::vector<InspectRow> next;
    std::string nextNote;
    if (!havePlace)
        nextNote = placeNote;
    else if (!InspectFile(path, offset, bigEndian, &next))
        nextNote = "Could not open file for reading";
    if (SameRows(next, rows) && nextNote == note) return;
    rows = std::move(next);
    note = std::move(nextNote);
    if (hWnd) InvalidateRect(hWnd, nullptr, FALSE);
}

void InspectorPanel::Follow(DocClient* d) {
    // The null test comes first, since the later terms call through `d`.
    havePlace = d && d->View() && d->CurrentMode() != Mode::Bitmap;
    placeNote = !d || !d->View() ? "No document" : "Bitmap mode has no byte at a cursor";
    if (havePlace) {
        path = d->Path();
        // The cursor is counted from the end of the header, the file offset from its start: cursor
        // 10 with a header of 128 reads at 138. Widening before the addition keeps the sum from
        // wrapping at 32 bits.
        offset = (unsigned long long)d->CursorByte() + d->Settings().headerLength;
    }
    Refresh();
}

// Out-of-range rows are clamped, so the keys can pass selected - 1 or selected + page unchecked.
// With no rows the old selection is kept for when rows return.
void InspectorPanel::Select(int row) {
    if (rows.empty()) return;
    row = std::clamp(row, 0, int(rows.size()) - 1);
    if (row == selected) return;
    selected = row;
    if (hWnd) InvalidateRect(hWnd, nullptr, FALSE);
}

bool InspectorPanel::CopySelected() {
    // The selection outlives the rows while a note is shown, so it is checked against the present
    // size.
    if (selected < 0 || selected >= int(rows.size())) return false;
    return CopyText(rows[size_t(selected)].value);
}

int InspectorPanel::RowAt(int y) const {
    // With rows 18 pixels high the title covers y 0..17. Without this test y = 5 would give -13 /
    // 18, which truncates to 0 and would hit the first row; y = 40 gives 22 / 18 = 1.
    if (y < RowTop(0)) return -1;
    const int row = (y - RowTop(0)) / RowHeight();
    return row < int(rows.size()) ? row : -1;
}

LRESULT InspectorPanel::EraseBackground(UINT) {
    return 1; // Paint fills every pixel
}

LRESULT InspectorPanel::Paint(tagPAINTSTRUCT* ps) {
    HDC dc = ps->hdc;
    RECT client{};
    GetClientRect(hWnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    RECT edge{0, 0, std::min<LONG>(kSplitter, client.right), client.bottom};
    FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNFACE));
    RECT line{edge.right - 1, 0, edge.right, client.bottom};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const int left = kSplitter + 4;
    const int valueLeft = left + kNameColumns * cellWidth;
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const std::string title = rows.empty() ? note : "Inspector (E: byte order, Ctrl+C: copy)";
    TextOut(dc, left, 1, title.c_str(), int(title.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const InspectRow& r = rows[i];
        const int top = RowTop(int(i));
        const bool chosen = int(i) == selected;
        if (chosen) {
            RECT band{kSplitter, top, client.right, top + RowHeight()};
            FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(dc, GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT));
        TextOut(dc, left, top + 1, r.name.c_str(), int(r.name.size()));
        SetTextColor(dc, chosen             ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                         : r.byteClass >= 0 ? ByteClassColour(ByteClass(r.byteClass))
                                            : GetSysColor(COLOR_WINDOWTEXT));
        // The OEM font serves the value alone; the panel's font is selected again after it for the
        // next row's name.
        SelectObject(dc, r.oem ? oemFont : font);
        const std::string shown = FontBytes(r.value, r.oem);
        TextOut(dc, valueLeft, top + 1, shown.c_str(), int(shown.size()));
        SelectObject(dc, font);
    }
    SelectObject(dc, old);
    return 0;
}

LRESULT InspectorPanel::LButtonDown(UINT, UINT x, UINT y) {
    // The coordinates arrive unsigned, and SHORT restores their sign. A press on the edge starts a
    // drag and changes neither focus nor selection.
    if (SHORT(x) < kSplitter) {
        dragging = true;
        grabX = SHORT(x);
        SetCapture(hWnd);
        return 0;
    }
    ::SetFocus(hWnd);
    const int row = RowAt(SHORT(y));
    if (row < 0) return 0;
    // Tested before Select changes the selection: the first click on the row only selects it, and
    // a click on it once selected switches the order.
    if (row == kByteOrderRow && row == selected) SetBigEndian(!bigEndian);
    Select(row);
    return 0;
}

LRESULT InspectorPanel::MouseMove(UINT, UINT x, UINT) {
    if (!dragging) return MSG_NOT_HANDLED;
    // x is counted from the panel's left edge, which moves with the width: the edge follows
    // the point where it was taken.
    SetWidth(width - (SHORT(x) - grabX));
    return 0;
}

LRESULT InspectorPanel::LButtonUp(UINT, UINT, UINT) {
    if (!dragging) return MSG_NOT_HANDLED;
    // Cleared before the capture is released, so MouseMove no longer changes the width.
    dragging = false;
    ReleaseCapture();
    return 0;
}

LRESULT InspectorPanel::CharDown(UINT key, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Half the rows, but at least 1, so that Page Up and Page Down still move in a very short
    // list.
    const int page = std::max(1, int(rows.size()) / 2);
    switch (key) {
    case VK_UP:
        Select(selected - 1);
        return 0;
    case VK_DOWN:
        Select(selected + 1);
        return 0;
    case VK_PRIOR:
        Select(selected - page);
        return 0;
    case VK_NEXT:
        Select(selected + page);
        return 0;
    case VK_HOME:
        Select(0);
        return 0;
    case VK_END:
        Select(int(rows.size()) - 1);
        return 0;
    case VK_RETURN:
    case VK_SPACE:
        if (selected == kByteOrderRow) SetBigEndian(!bigEndian);
        return 0;
    case 'E':
        if (!ctrl) SetBigEndian(!bigEndian);
        return 0;
    case 'C':
        // Ctrl+Shift+C: every row, as --inspect prints them.
        if (ctrl && GetKeyState(VK_SHIFT) < 0)
            CopyText(InspectText(rows));
        else if (ctrl)
            CopySelected();
        return 0;
    case VK_ESCAPE:
    case VK_TAB:
    case VK_F6:
        // The keys go back to the document.
        if (parent && parent->hWndClient) {
            HWND active = HWND(SendMessage(parent->hWndClient, WM_MDIGETACTIVE, 0, 0));
            // With no active document the panel keeps the keys.
            if (active) ::SetFocus(active);
        }
        return 0;
    default:
        return MSG_NOT_HANDLED;
    }
}
