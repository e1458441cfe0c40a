// Rectangle helpers: plain arithmetic on RECTs, tolerant of null pointers.
#include "gdi/gdi.h"

#include <algorithm>

// Does arithmetic on rectangles whose right and bottom edges lie just outside, so one with equal
// opposite edges is empty. The functions that combine rectangles finish reading their sources
// before they write, which lets dest be one of them. When their result is empty they store all
// zeros and return FALSE.
static bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Edges are stored as given; reversed ones are not swapped and count as empty.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* dest, const RECT* src) {
    if (!dest || !src) return FALSE;
    *dest = *src;
    return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Negative amounts shrink and may push edges past each other: left 0 and right 4 with dx -3 become
// 3 and 1, which is left as it is.
BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest) return FALSE;
    if (!a || !b) {
        SetRectEmpty(dest);
        return FALSE;
    }
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Rectangles that merely touch end here: right edge 10 against left edge 10 leaves no width.
    if (Empty(r)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest) return FALSE;
    // Empty inputs are left out; otherwise an all-zero one would stretch the union to the origin.
    bool ea = !a || Empty(*a), eb = !b || Empty(*b);
    if (ea && eb) {
        SetRectEmpty(dest);
        return FALSE;
    }
    if (ea) {
        *dest = *b;
    } else if (eb) {
        *dest = *a;
    } else {
        *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                     std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return TRUE;
}

BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a) return FALSE;
    // With a = {0, 0, 10, 10}, b = {-5, 0, 4, 10} leaves {4, 0, 10, 10}, while b = {3, 0, 6, 10}
    // would split a in two and so changes nothing. If b covers a, left moves up to right and the
    // result is empty.
    RECT r = *a;
    if (b && !Empty(*b)) {
        // Only a strip that b covers completely across a can be cut off; anything else
        // leaves a as it is.
        if (b->top <= r.top && b->bottom >= r.bottom) {
            if (b->left <= r.left && b->right > r.left)
                r.left = std::min(b->right, r.right);
            else if (b->right >= r.right && b->left < r.right)
                r.right = std::max(b->left, r.left);
        } else if (b->left <= r.left && b->right >= r.right) {
            if (b->top <= r.top && b->bottom > r.top)
                r.top = std::min(b->bottom, r.bottom);
            else if (b->bottom >= r.bottom && b->top < r.bottom)
                r.bottom = std::max(b->top, r.top);
        }
    }
    if (Empty(r)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT pt) {
    if (!rect) return FALSE;
    // A point on the left or top edge is inside, one on the right or bottom edge is not.
    return pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL IsRectEmpty(const RECT* rect) {
    return !rect || Empty(*rect);
}

// Compares edges only, so two empty rectangles at different places differ, and a null equals
// nothing, not even another null.
BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
