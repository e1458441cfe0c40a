// The headless display: the screen is the desktop with every visible window composed onto it
// in z-order. Nothing is shown anywhere; tests and batch mode read it back. The live display
// composes through the same functions, a damaged rectangle at a time.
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

// The client area of `w` in screen coordinates.
RECT ScreenClient(const Window* w) {
    POINT o = ClientOrigin(w);
    return RECT{o.x, o.y, o.x + (w->client.right - w->client.left),
                o.y + (w->client.bottom - w->client.top)};
}

// Copies the rectangle `r` (screen coordinates, within `out`) of the desktop's picture, or
// its colour while nothing has drawn on it.
void ComposeDesktop(Window* d, const RECT& r, zqp::Surface* out, bool tags) {
    const zqp::Surface& s = d->surface;
    const uint32_t colour = DesktopColour();
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* px = out->Row(y) + r.left;
        const int n = r.right - r.left;
        if (y < s.height && !s.pixels.empty()) {
            const int have = std::clamp(s.width - r.left, 0, n);
            if (have > 0) {
                const size_t at = (size_t)y * s.width + r.left;
                memcpy(px, s.pixels.data() + at, (size_t)have * sizeof(uint32_t));
                if (tags)
                    memcpy(out->TagRow(y) + r.left, s.tags.data() + at,
                           (size_t)have * sizeof(uint16_t));
            }
            std::fill(px + have, px + n, colour);
            if (tags) std::fill(out->TagRow(y) + r.left + have, out->TagRow(y) + r.right, 0);
        } else {
            std::fill(px, px + n, colour);
            if (tags) std::fill(out->TagRow(y) + r.left, out->TagRow(y) + r.right, 0);
        }
    }
}

// Copies window `w` (at screen position of its rectangle) into `out`, inside `clip`, and then
// its visible children, bottom of the z-order first, inside its client area. The live
// display needs no tags, and leaves them out to halve the copying.
void Compose(Window* w, const RECT& clip, zqp::Surface* out, bool tags) {
    RECT sr = ScreenRect(w);
    RECT vis = zqp::RectIntersect(sr, clip);
    if (zqp::RectEmpty(vis)) return;
    const zqp::Surface& s = w->surface;
    if (s.pixels.empty()) {
        // Nothing has drawn into it yet: it is white, with no characters.
        for (int y = vis.top; y < vis.bottom; ++y) {
            std::fill(out->Row(y) + vis.left, out->Row(y) + vis.right, 0xFFFFFFu);
            if (tags) std::fill(out->TagRow(y) + vis.left, out->TagRow(y) + vis.right, 0);
        }
    } else {
        RECT have =
            zqp::RectIntersect(vis, RECT{sr.left, sr.top, sr.left + s.width, sr.top + s.height});
        int n = have.right - have.left;
        for (int y = have.top; y < have.bottom && n > 0; ++y) {
            size_t src = (size_t)(y - sr.top) * s.width + (have.left - sr.left);
            size_t dst = (size_t)y * out->width + have.left;
            memcpy(out->pixels.data() + dst, s.pixels.data() + src, (size_t)n * sizeof(uint32_t));
            if (tags)
                memcpy(out->tags.data() + dst, s.tags.data() + src, (size_t)n * sizeof(uint16_t));
        }
    }
    RECT inner = zqp::RectIntersect(ScreenClient(w), vis);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = Find(*it);
        if (c && (c->style & WS_VISIBLE)) Compose(c, inner, out, tags);
    }
}

void ComposeInto(zqp::Surface* out, const RECT& area, bool tags) {
    Window* d = Desktop();
    RECT r = zqp::RectIntersect(area, RECT{0, 0, out->width, out->height});
    if (!d || zqp::RectEmpty(r)) return;
    ComposeDesktop(d, r, out, tags);
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
        Window* w = Find(*it);
        if (w && (w->style & WS_VISIBLE)) Compose(w, r, out, tags);
    }
}

// Takes the damage of `w` and its subtree; what lies on screen (inside `clip`) goes to `out`.
void TakeDamage(Window* w, const RECT& clip, bool shown, zqp::Region* out) {
    shown = shown && (w->style & WS_VISIBLE);
    RECT sr = ScreenRect(w);
    RECT vis = zqp::RectIntersect(sr, clip);
    if (shown && !zqp::RectEmpty(vis))
        for (RECT q : w->surface.damage.Rects()) {
            q = zqp::RectIntersect(
                RECT{q.left + sr.left, q.top + sr.top, q.right + sr.left, q.bottom + sr.top}, vis);
            if (!zqp::RectEmpty(q)) out->Add(q);
        }
    w->surface.damage.Clear();
    RECT inner = zqp::RectIntersect(ScreenClient(w), vis);
    for (HWND h : w->children)
        if (Window* c = Find(h)) TakeDamage(c, inner, shown, out);
}

} // namespace

void zqp::SetupScreen(int width, int height) {
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    Window* d = Desktop();
    if (!d) {
        // The desktop gets pixels only when something draws on it (see GetWindowDrawTarget).
        CreateDesktop(width, height);
    } else {
        // Later calls keep the windows and only resize the screen.
        d->rect = d->client = RECT{0, 0, width, height};
        if (!d->surface.pixels.empty()) d->surface.Resize(width, height, DesktopColour());
    }
    NoteScreenDamage(RECT{0, 0, width, height});
}

void zqp::ComposeScreen(Surface* out) {
    if (!out) return;
    Window* d = Desktop();
    if (!d) {
        out->Resize(0, 0, 0);
        return;
    }
    const int w = d->rect.right - d->rect.left, h = d->rect.bottom - d->rect.top;
    out->width = w;
    out->height = h;
    out->pixels.assign((size_t)w * h, 0);
    out->tags.assign((size_t)w * h, 0);
    ComposeInto(out, RECT{0, 0, w, h}, true);
}

void zqp::ComposeScreenPixels(Surface* out) {
    Window* d = Desktop();
    if (!out) return;
    if (!d) {
        out->width = out->height = 0;
        out->pixels.clear();
        return;
    }
    out->width = d->rect.right - d->rect.left;
    out->height = d->rect.bottom - d->rect.top;
    out->pixels.resize((size_t)out->width * out->height);
    out->tags.clear();
    ComposeInto(out, RECT{0, 0, out->width, out->height}, false);
}

void zqp::ComposeScreenRect(Surface* out, const RECT& r) {
    if (out) ComposeInto(out, r, false);
}

zqp::Region zqp::TakeScreenDamage() {
    Region damage = TakeNotedScreenDamage();
    if (Window* d = Desktop()) {
        Region drawn;
        TakeDamage(d, d->rect, true, &drawn);
        for (const RECT& r : drawn.Rects())
            damage.Add(r);
    }
    return damage;
}
