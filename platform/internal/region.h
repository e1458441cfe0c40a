#pragma once
// A region as a list of disjoint rectangles: update regions (user) and clip regions (gdi).
// Small by design: windows here have a handful of invalid rectangles at a time.

#include "types.h"

#include <vector>

namespace zqp {

class Region {
  public:
    Region() = default;
    explicit Region(const RECT& r) { Add(r); }

    bool Empty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Bounds() const; // {0,0,0,0} when empty
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;

    void Clear() { m_rects.clear(); }
    void Add(const RECT& r);      // union
    void Subtract(const RECT& r); // difference
    void Intersect(const RECT& r);
    void Intersect(const Region& other);
    void Offset(int dx, int dy);

  private:
    std::vector<RECT> m_rects; // Invariant: disjoint and non-empty
};

bool RectEmpty(const RECT& r);
RECT RectIntersect(const RECT& a, const RECT& b); // empty {0,0,0,0} when disjoint

} // namespace zqp
