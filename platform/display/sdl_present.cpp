// Showing the screen in the live window: compose it, find the rows and columns that differ
// from what the window shows, and copy only those rectangles, scaled by a whole factor, to
// the window's surface. An unchanged screen costs one compose and one compare, and no
// traffic to the window system.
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
    bool all = true; // the window shows nothing valid: the next present sends everything
    zqp::Surface next;
    std::vector<uint32_t> shown; // what the window shows, width x height
    int width = 0, height = 0;
} g_present;

// Rows that differ less than this far apart are sent as one rectangle: fewer, larger
// updates cost the window system less than many thin ones.
constexpr int kJoinGap = 8;
constexpr size_t kMaxRects = 64;

std::vector<SDL_Rect> Damage(const zqp::Surface& now, const std::vector<uint32_t>& before) {
    std::vector<SDL_Rect> out;
    const int w = now.width, h = now.height;
    const size_t rowBytes = (size_t)w * sizeof(uint32_t);
    int y = 0;
    while (y < h) {
        const uint32_t* a = now.pixels.data() + (size_t)y * w;
        const uint32_t* b = before.data() + (size_t)y * w;
        if (memcmp(a, b, rowBytes) == 0) {
            ++y;
            continue;
        }
        int top = y, bottom = y, left = w, right = 0, gap = 0;
        for (; y < h; ++y) {
            a = now.pixels.data() + (size_t)y * w;
            b = before.data() + (size_t)y * w;
            if (memcmp(a, b, rowBytes) == 0) {
                if (++gap > kJoinGap) break;
                continue;
            }
            gap = 0;
            int l = 0, r = w - 1;
            while (a[l] == b[l])
                ++l;
            while (a[r] == b[r])
                --r;
            left = std::min(left, l);
            right = std::max(right, r + 1);
            bottom = y + 1;
        }
        out.push_back(SDL_Rect{left, top, right - left, bottom - top});
    }
    if (out.size() > kMaxRects) {
        SDL_Rect all = out.front();
        for (const SDL_Rect& r : out)
            SDL_UnionRect(&all, &r, &all);
        out.assign(1, all);
    }
    return out;
}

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
    zqp::ComposeScreenPixels(&p.next);
    SDL_Surface* target = SDL_GetWindowSurface(p.window);
    if (!target || p.next.width <= 0 || p.next.height <= 0) return false;
    const int k = p.scale;
    // Only what fits the window surface is drawn; a window smaller than the screen (between
    // a resize and its event) shows the top-left part.
    SDL_Rect bounds{0, 0, std::min(p.next.width, target->w / k),
                    std::min(p.next.height, target->h / k)};
    std::vector<SDL_Rect> damage;
    bool all = p.all || p.width != p.next.width || p.height != p.next.height;
    if (all)
        damage.push_back(bounds);
    else
        damage = Damage(p.next, p.shown);
    if (damage.empty()) return false;

    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    if (all) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    std::vector<SDL_Rect> sent;
    for (SDL_Rect r : damage) {
        SDL_Rect clipped;
        if (!SDL_IntersectRect(&r, &bounds, &clipped)) continue;
        Blit(target, p.next, clipped, k);
        sent.push_back(SDL_Rect{clipped.x * k, clipped.y * k, clipped.w * k, clipped.h * k});
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (all)
        SDL_UpdateWindowSurface(p.window);
    else if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(p.window, sent.data(), (int)sent.size());
    p.all = false;
    p.shown.swap(p.next.pixels);
    p.width = p.next.width;
    p.height = p.next.height;
    return true;
}

} // namespace zqlive
