// The standard scroll bars of a window (SB_HORZ, SB_VERT): range, position, showing and
// enabling. A bar is shown while its window has the WS_HSCROLL/WS_VSCROLL style.
#include "user/wm_state.h"

#include <algorithm>

using namespace zqu;

namespace {

ScrollBarState* BarOf(HWND hwnd, int bar, Window** win) {
    Window* w = Find(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    *win = w;
    return &w->bars[bar];
}

DWORD StyleOf(int bar) {
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

void ShowBar(Window* w, int bar, bool show) {
    DWORD bit = StyleOf(bar);
    bool shown = (w->style & bit) != 0;
    if (shown == show) return;
    if (show)
        w->style |= bit;
    else
        w->style &= ~bit;
    Reposition(w, w->rect, true, true, w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED);
}

} // namespace

// Views set their positions after every step and every paint, mostly to where they already
// are: a bar is redrawn only when its picture can have changed, and then alone.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    Window* w;
    ScrollBarState* s = BarOf(hwnd, bar, &w);
    if (!s) return 0;
    int old = s->pos;
    s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
    if (redraw && s->pos != old) PaintScrollBarOnly(w, bar);
    return old;
}

int ZqGetScrollTrackPos(HWND hwnd, int bar) {
    Window* w;
    ScrollBarState* s = BarOf(hwnd, bar, &w);
    if (!s) return 0;
    return s->tracking ? s->trackPos : s->pos;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w;
    ScrollBarState* s = BarOf(hwnd, bar, &w);
    return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    Window* w;
    ScrollBarState* s = BarOf(hwnd, bar, &w);
    if (!s) return;
    const ScrollBarState before = *s;
    s->min = minPos;
    s->max = maxPos;
    s->pos = std::clamp(s->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    const bool changed = s->min != before.min || s->max != before.max || s->pos != before.pos;
    // As the API does, an empty range hides the bar and a real one shows it; showing or
    // hiding it lays out and repaints the whole frame.
    HWND h = w->handle;
    ShowBar(w, bar, minPos != maxPos);
    if (redraw && changed && (w = Find(h))) PaintScrollBarOnly(w, bar);
}

void GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    Window* w;
    ScrollBarState* s = BarOf(hwnd, bar, &w);
    if (minPos) *minPos = s ? s->min : 0;
    if (maxPos) *maxPos = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (bar == SB_BOTH) {
        ShowBar(w, SB_HORZ, show != 0);
        if ((w = Find(hwnd))) ShowBar(w, SB_VERT, show != 0);
    } else if (bar == SB_HORZ || bar == SB_VERT) {
        ShowBar(w, bar, show != 0);
    }
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (bar != SB_BOTH && bar != SB_HORZ && bar != SB_VERT) return FALSE;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && bar != b) continue;
        if (w->bars[b].disabled == arrows) continue;
        w->bars[b].disabled = arrows;
        PaintScrollBarOnly(w, b);
    }
    return TRUE;
}
