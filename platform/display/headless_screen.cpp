// The headless display: the screen is the desktop window's surface with every visible window
// composed onto it in z-order. Nothing is shown anywhere; tests and batch mode read it back.
#include "internal/screen.h"
#include "internal/surface.h"
#include "user/wm_state.h"

#include "gdi/gdi.h"

#include <algorithm>
#include <cstring>

using namespace zqu;

namespace {

uint32_t DesktopColour() {
    COLORREF c = GetSysColor(COLOR_BACKGROUND);
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}

// Copies window `w` (at screen position of its rectangle) into `out`, inside `clip`, and then
// its visible children, bottom of the z-order first, inside its client area. The live
// display needs no tags, and leaves them out to halve the copying.
void Compose(Window* w, const RECT& clip, zqp::Surface* out, bool tags) {
    RECT sr = ScreenRect(w);
    RECT vis = zqp::RectIntersect(sr, clip);
    const zqp::Surface& s = w->surface;
    vis = zqp::RectIntersect(vis, RECT{sr.left, sr.top, sr.left + s.width, sr.top + s.height});
    if (zqp::RectEmpty(vis)) return;
    int n = vis.right - vis.left;
    for (int y = vis.top; y < vis.bottom; ++y) {
        size_t src = (size_t)(y - sr.top) * s.width + (vis.left - sr.left);
        size_t dst = (size_t)y * out->width + vis.left;
        memcpy(out->pixels.data() + dst, s.pixels.data() + src, (size_t)n * sizeof(uint32_t));
        if (tags) memcpy(out->tags.data() + dst, s.tags.data() + src, (size_t)n * sizeof(uint16_t));
    }
    POINT o = ClientOrigin(w);
    RECT client{o.x, o.y, o.x + (w->client.right - w->client.left),
                o.y + (w->client.bottom - w->client.top)};
    RECT inner = zqp::RectIntersect(client, vis);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = Find(*it);
        if (c && (c->style & WS_VISIBLE)) Compose(c, inner, out, tags);
    }
}

} // namespace

void zqp::SetupScreen(int width, int height) {
    NoteScreenChange();
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    Window* d = Desktop();
    if (!d) {
        CreateDesktop(width, height);
        d = Desktop();
        d->surface.Resize(width, height, DesktopColour());
        return;
    }
    // Later calls keep the windows and only resize the screen.
    d->rect = d->client = RECT{0, 0, width, height};
    d->surface.Resize(width, height, DesktopColour());
}

void zqp::ComposeScreen(Surface* out) {
    if (!out) return;
    Window* d = Desktop();
    if (!d) {
        out->Resize(0, 0, 0);
        return;
    }
    *out = d->surface;
    RECT screen{0, 0, out->width, out->height};
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
        Window* w = Find(*it);
        if (w && (w->style & WS_VISIBLE)) Compose(w, screen, out, true);
    }
}

void zqp::ComposeScreenPixels(Surface* out) {
    Window* d = Desktop();
    if (!out) return;
    if (!d) {
        out->width = out->height = 0;
        out->pixels.clear();
        return;
    }
    out->width = d->surface.width;
    out->height = d->surface.height;
    out->pixels.assign(d->surface.pixels.begin(), d->surface.pixels.end());
    out->tags.clear();
    RECT screen{0, 0, out->width, out->height};
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
        Window* w = Find(*it);
        if (w && (w->style & WS_VISIBLE)) Compose(w, screen, out, false);
    }
}
