// Showing the screen in the live window: the window system keeps what it was last shown, so
// only what changed since is composed again (the rectangles that windows drew into, and those
// that they uncovered or covered by moving), copied scaled by a whole factor to the window's
// surface and sent. A cursor that moves costs a few lines of one window, not the screen.
#include "display/sdl_live.h"
#include "internal/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Presenter {
    SDL_Window* window = nullptr;
    int scale = 1;
    bool all = true;     // the window shows nothing valid: the next present sends everything
    zqp::Surface screen; // the composed screen as the window shows it
} g_present;

// More rectangles than this are sent as their bounds: one large update costs the window
// system less than many small ones.
constexpr size_t kMaxRects = 64;

// Copies rectangle `r` of the composed screen onto the window surface, each pixel as a
// scale x scale block. Pixels are 0x00RRGGBB.
void Blit(SDL_Surface* target, const zqp::Surface& src, const SDL_Rect& r, int k) {
    const SDL_PixelFormat* f = target->format;
    const bool direct =
        f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    if (f->BytesPerPixel != 4) {
        // Unusual visuals: let SDL convert (nearest-neighbour when it scales).
        SDL_Surface* wrap =
            SDL_CreateRGBSurfaceWithFormatFrom((void*)src.pixels.data(), src.width, src.height, 32,
                                               src.width * 4, SDL_PIXELFORMAT_RGB888);
        if (!wrap) return;
        SDL_Rect from = r, to{r.x * k, r.y * k, r.w * k, r.h * k};
        if (k == 1)
            SDL_BlitSurface(wrap, &from, target, &to);
        else
            SDL_BlitScaled(wrap, &from, target, &to);
        SDL_FreeSurface(wrap);
        return;
    }
    const uint32_t alpha = f->Amask;
    if (direct && k == 1) {
        // The common case: the window's pixels are the screen's, row by row.
        for (int y = r.y; y < r.y + r.h; ++y) {
            const uint32_t* s = src.pixels.data() + (size_t)y * src.width + r.x;
            uint32_t* d = (uint32_t*)((uint8_t*)target->pixels + (size_t)y * target->pitch) + r.x;
            if (!alpha)
                memcpy(d, s, (size_t)r.w * sizeof(uint32_t));
            else
                for (int x = 0; x < r.w; ++x)
                    d[x] = s[x] | alpha;
        }
        return;
    }
    std::vector<uint32_t> row((size_t)r.w * k);
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* s = src.pixels.data() + (size_t)y * src.width + r.x;
        for (int x = 0; x < r.w; ++x) {
            uint32_t v = direct
                             ? (s[x] | alpha)
                             : SDL_MapRGB(f, (Uint8)(s[x] >> 16), (Uint8)(s[x] >> 8), (Uint8)s[x]);
            for (int i = 0; i < k; ++i)
                row[(size_t)x * k + i] = v;
        }
        for (int i = 0; i < k; ++i) {
            uint8_t* d = (uint8_t*)target->pixels + (size_t)(y * k + i) * target->pitch +
                         (size_t)r.x * k * 4;
            memcpy(d, row.data(), row.size() * sizeof(uint32_t));
        }
    }
}

} // namespace

namespace zqlive {

void PresentReset(SDL_Window* window, int scale) {
    g_present.window = window;
    g_present.scale = std::max(scale, 1);
    g_present.all = true;
}

bool Present() {
    Presenter& p = g_present;
    if (!p.window) return false;
    SDL_Surface* target = SDL_GetWindowSurface(p.window);
    const zqp::Region damage = zqp::TakeScreenDamage();
    zqp::Surface& screen = p.screen;
    std::vector<SDL_Rect> rects;
    bool all = p.all;
    if (all) {
        zqp::ComposeScreenPixels(&screen);
    } else {
        RECT whole{0, 0, screen.width, screen.height};
        for (const RECT& d : damage.Rects()) {
            RECT r = zqp::RectIntersect(d, whole);
            if (zqp::RectEmpty(r)) continue;
            zqp::ComposeScreenRect(&screen, r);
            rects.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
        }
        if (rects.empty()) return false;
    }
    if (!target || screen.width <= 0 || screen.height <= 0) return false;
    const int k = p.scale;
    // Only what fits the window surface is drawn; a window smaller than the screen (between
    // a resize and its event) shows the top-left part.
    SDL_Rect bounds{0, 0, std::min(screen.width, target->w / k),
                    std::min(screen.height, target->h / k)};
    if (all) rects.assign(1, bounds);
    if (rects.size() > kMaxRects) {
        SDL_Rect u = rects.front();
        for (const SDL_Rect& r : rects)
            SDL_UnionRect(&u, &r, &u);
        rects.assign(1, u);
    }

    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    if (all) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    std::vector<SDL_Rect> sent;
    for (SDL_Rect r : rects) {
        SDL_Rect clipped;
        if (!SDL_IntersectRect(&r, &bounds, &clipped)) continue;
        Blit(target, screen, clipped, k);
        sent.push_back(SDL_Rect{clipped.x * k, clipped.y * k, clipped.w * k, clipped.h * k});
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (all)
        SDL_UpdateWindowSurface(p.window);
    else if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(p.window, sent.data(), (int)sent.size());
    p.all = false;
    return !sent.empty() || all;
}

} // namespace zqlive
