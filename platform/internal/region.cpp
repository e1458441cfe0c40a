// Rectangle-list region arithmetic.
#include "internal/region.h"

#include <algorithm>

namespace zqp {

// Right and bottom edges are exclusive, so equal edges cover no pixel; inverted edges count as
// empty too.
bool RectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT RectIntersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that miss each other give inverted edges here, such as left 20 and right 10;
    // these become plain zeros.
    if (RectEmpty(r)) return RECT{0, 0, 0, 0};
    return r;
}

RECT Region::Bounds() const {
    if (m_rects.empty()) return RECT{0, 0, 0, 0};
    // Starting from a real rectangle keeps the origin from being pulled into the box.
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int x, int y) const {
    for (const RECT& r : m_rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

bool Region::Intersects(const RECT& q) const {
    for (const RECT& r : m_rects)
        if (!RectEmpty(RectIntersect(r, q))) return true;
    return false;
}

// Pieces of `a` outside `b` (at most four), appended to out.
static void SubtractInto(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT i = RectIntersect(a, b);
    if (RectEmpty(i)) {
        out.push_back(a);
        return;
    }
    // The bands above and below take the full width of `a`, the side pieces only the overlap's
    // height, so no two pieces overlap. {0,0,10,10} less {3,3,6,6} gives areas 30, 40, 9 and 12:
    // 91, which is 100 - 9.
    if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
}

void Region::Add(const RECT& r) {
    if (RectEmpty(r)) return;
    // Keep only the parts of r not yet covered, so the list stays disjoint.
    std::vector<RECT> pieces{r};
    for (const RECT& have : m_rects) {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            SubtractInto(p, have, next);
        pieces.swap(next);
        // Everything in r was already covered, so the list stays as it is.
        if (pieces.empty()) return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
    // Collapse to the bounding box when it is exactly covered: the common case of
    // invalidating a window's whole client area again and again.
    if (m_rects.size() > 1) {
        // Summed areas can equal the box's only without gaps, because the rectangles never
        // overlap: {0,0,10,5} and {0,5,10,10} give 50 + 50 = 100 and merge.
        RECT b = Bounds();
        long long area = 0;
        for (const RECT& q : m_rects)
            area += (long long)(q.right - q.left) * (q.bottom - q.top);
        if (area == (long long)(b.right - b.left) * (b.bottom - b.top)) m_rects.assign(1, b);
    }
}

// Each rectangle is cut separately, and pieces of disjoint rectangles stay disjoint. The pieces
// are not merged again.
void Region::Subtract(const RECT& r) {
    if (RectEmpty(r)) return;
    std::vector<RECT> out;
    for (const RECT& have : m_rects)
        SubtractInto(have, r, out);
    m_rects.swap(out);
}

// An empty r clears the region, whereas Add and Subtract ignore one.
void Region::Intersect(const RECT& r) {
    std::vector<RECT> out;
    for (const RECT& have : m_rects) {
        RECT i = RectIntersect(have, r);
        if (!RectEmpty(i)) out.push_back(i);
    }
    m_rects.swap(out);
}

// Both lists are disjoint, so the pairwise overlaps are too. The swap waits until the loops end,
// so `other` may be this same region.
void Region::Intersect(const Region& other) {
    std::vector<RECT> out;
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects) {
            RECT i = RectIntersect(a, b);
            if (!RectEmpty(i)) out.push_back(i);
        }
    m_rects.swap(out);
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

} // namespace zqp
