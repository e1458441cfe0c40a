// Resizing a window's surface: the overlapping picture and its tags stay where they are,
// new parts get the fill colour and no tags.
#include "internal/surface.h"

#include <algorithm>
#include <cstring>

namespace zqp {

void Surface::Damage(const RECT& r) {
    constexpr size_t kMostRects = 16;
    damage.Add(RectIntersect(r, RECT{0, 0, width, height}));
    if (damage.Rects().size() > kMostRects) damage = Region(damage.Bounds());
}

void Surface::Resize(int w, int h, uint32_t fill) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height) return;
    std::vector<uint32_t> np((size_t)w * h, fill);
    std::vector<uint16_t> nt((size_t)w * h, 0);
    int cw = std::min(w, width), ch = std::min(h, height);
    // NOTE: a window of width 0 has no pixel buffer at all; memcpy must not see its null.
    for (int y = 0; cw > 0 && y < ch; ++y) {
        memcpy(np.data() + (size_t)y * w, pixels.data() + (size_t)y * width,
               (size_t)cw * sizeof(uint32_t));
        memcpy(nt.data() + (size_t)y * w, tags.data() + (size_t)y * width,
               (size_t)cw * sizeof(uint16_t));
    }
    pixels.swap(np);
    tags.swap(nt);
    width = w;
    height = h;
}

} // namespace zqp
