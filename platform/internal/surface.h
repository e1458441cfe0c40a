#pragma once
// The pixels a window owns, and the bridge between the window manager (user) and the
// drawing layer (gdi): user owns windows and their surfaces, gdi draws into them.
//
// Every pixel carries a tag beside its colour, so that tests can read back text: a glyph
// drawn in a fixed-pitch font writes its character into the tags of its whole cell;
// PATINVERT and DSTINVERT toggle the inverted bit; fills clear the tags; blits and scrolls
// move tags with the pixels.

#include "internal/region.h"
#include "types.h"

#include <cstdint>
#include <vector>

namespace zqp {

// Tag layout: bits 0-7 character byte, bit 8 "a character was drawn here", bit 9 inverted.
constexpr uint16_t kTagChar = 0x00FF;
constexpr uint16_t kTagHasChar = 0x0100;
constexpr uint16_t kTagInverted = 0x0200;

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, row-major, top row first
    std::vector<uint16_t> tags;
    // What drawing changed since the display last took it (surface coordinates), so that the
    // live display composes and shows only that. A few rectangles at a time: beyond that they
    // merge into their bounds, and drawing never pays more than a short list walk.
    Region damage;

    void Resize(int w, int h, uint32_t fill); // keeps the overlapping picture
    void Damage(const RECT& r);
    uint32_t* Row(int y) { return pixels.data() + (size_t)y * width; }
    uint16_t* TagRow(int y) { return tags.data() + (size_t)y * width; }
};

// What a device context of a window draws into: the window's surface, the origin of the
// DC's coordinates within it (the client area's top-left for a client DC), and the clip
// region in surface coordinates (client area, less clipped children, and inside
// BeginPaint the update region).
struct DrawTarget {
    Surface* surface = nullptr;
    int originX = 0;
    int originY = 0;
    Region clip;
};

// gdi: a DC that draws into a window. The DC keeps the window handle for WindowFromDC and
// asks user (GetWindowDrawTarget) again on every drawing call, so a window that moves,
// resizes or dies between calls is handled (a dead window's DC draws nothing).
HDC CreateWindowDC(HWND hwnd, bool clientOnly, const Region* paintClip);
void DestroyWindowDC(HDC hdc);

// user: the current surface, origin and clip of a window. False for a bad or dead window.
// `drawing` false: the caller only looks at the geometry, and a desktop that nothing has drawn
// on stays without pixels.
bool GetWindowDrawTarget(HWND hwnd, bool clientOnly, DrawTarget* out, bool drawing = true);

// display: compose the screen (desktop and top-level windows, children on their parents, in
// z-order) into one surface; used for the screen PNG and by the live backend.
void ComposeScreen(Surface* out);

} // namespace zqp
