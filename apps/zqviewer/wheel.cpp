// The mouse wheel scrolls the view by moving its top line (its left column), and moves the
// cursor only when the window's edge passes it; the repaint that follows finds the cursor
// in view and keeps the place that the wheel chose.
#include "wheel.h"

#include <algorithm>

namespace {

long long Clamp(long long v, long long lo, long long hi) {
    return std::max(lo, std::min(v, hi));
}

// Moves the top by `lines`; the window shows lines 0 to `count` - 1, and its top goes no
// further down than where the last line is in its bottom row (a top already further, as a
// short file shows, stays). The cursor's line, if the window no longer holds it, goes to the
// nearer edge. False when nothing moves.
bool NewTop(long long top, long long count, long long visible, int lines, long long cursor,
            long long* newTop, long long* newCursor) {
    const long long lastTop = std::max(0LL, count - visible);
    long long t = top + lines;
    t = lines > 0 ? std::min(t, std::max(lastTop, top)) : std::max(t, 0LL);
    if (t == top) return false;
    *newTop = t;
    *newCursor = Clamp(cursor, t, std::min(t + visible, count) - 1);
    return true;
}

void Vertical(C_DISPLAY* view, Mode mode, HWND h, int lines) {
    DISPLAY_SETTINGS* s = view->settings;
    const long long visible = std::max<long long>(1, s->visibleLines);
    long long newTop = 0, newCursor = 0;
    if (mode == Mode::Text) {
        auto* text = static_cast<C_TEXT*>(view);
        if (text->ShownLines() == 0) return;
        const long long count = text->ShownLines();
        if (!NewTop(s->topLine, count, visible, lines, s->currentLine, &newTop, &newCursor)) return;
        TEXT_FORMAT entry{};
        if (!text->GetTxtInfo(DWORD(newTop), &entry, 0)) return;
        s->topLine = DWORD(newTop);
        s->topByte = entry.lineOffset;
        if (newCursor != (long long)s->currentLine) view->SetRecord(h, DWORD(newCursor));
    } else {
        const long long length = std::max<long long>(1, s->recordLength);
        const long long data = (long long)s->fileSize - s->headerLength;
        if (data <= 0) return;
        const long long count = (data + length - 1) / length;
        const long long cursor = s->cursorByte / length;
        if (!NewTop(s->topByte / length, count, visible, lines, cursor, &newTop, &newCursor))
            return;
        s->topByte = DWORD(newTop * length);
        if (newCursor != cursor) view->SetRecord(h, DWORD(newCursor));
    }
    InvalidateRect(h, nullptr, TRUE);
}

void Sideways(C_DISPLAY* view, Mode mode, HWND h, int columns) {
    DISPLAY_SETTINGS* s = view->settings;
    const long long width = std::max<long long>(1, s->lineWidth);
    const long long length = std::max<long long>(1, s->recordLength);
    const long long column =
        mode == Mode::Text ? s->currentColumn : (long long)(s->cursorByte % length);
    long long left = 0, carried = 0;
    if (!NewTop(s->leftColumn, length, width, columns, column, &left, &carried)) return;
    s->leftColumn = LONG(left);
    if (carried != column) view->SetColumn(h, WORD(carried));
    InvalidateRect(h, nullptr, TRUE);
}

} // namespace

void WheelScroll(C_DISPLAY* view, Mode mode, HWND hWindow, int lines, bool sideways) {
    if (!view || !view->settings || lines == 0) return;
    if (mode == Mode::Bitmap) {
        // The picture moves by pixels: a line of the wheel is 16 of them.
        for (int i = 0; i < std::abs(lines) * 16; ++i) {
            if (sideways)
                lines > 0 ? view->Right(hWindow) : view->Left(hWindow);
            else
                lines > 0 ? view->Down(hWindow) : view->Up(hWindow);
        }
        return;
    }
    if (!sideways) {
        Vertical(view, mode, hWindow, lines);
        return;
    }
    // Only the fixed-record and text views scroll sideways; the others show whole records.
    if (mode == Mode::Text || mode == Mode::Fixed) Sideways(view, mode, hWindow, lines);
}
