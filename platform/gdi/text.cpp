// Text output: TextOut, ExtTextOut and DrawText over the cached glyphs, the read-back tags
// of every character cell, and text measurement.
#include "gdi/gdi_internal.h"
#include "user/user.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace zqg;

namespace {

// Adds the three low bytes and cuts at 384, so 0x808080 (3 * 128 = 384) becomes white and 0x7F7F7F
// (381) black. The top byte plays no part.
uint32_t Snap(uint32_t p) {
    return ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) >= 384 ? 0x00FFFFFF : 0;
}

// Takes the width from the first source that applies: the caller's dx, the fixed cell width, or
// the font's advance for each character. The bytes of s are read only in the last case, and the
// sums run in 64 bits so that the cap is applied before narrowing to int.
int RunWidth(RealFont& f, const BYTE* s, int n, const int* dx) {
    if (n <= 0) return 0;
    if (dx) {
        long long w = 0;
        for (int i = 0; i < n; ++i)
            w += dx[i];
        // Entries of dx may be negative, so this sum needs a lower bound as well as an upper one.
        return (int)std::clamp<long long>(w, -(1 << 30), 1 << 30);
    }
    if (f.fixed) return (int)std::min<long long>((long long)n * f.cellWidth, 1 << 30);
    long long w = 0;
    for (int i = 0; i < n; ++i)
        w += Advance(f, s[i]);
    return (int)std::min<long long>(w, 1 << 30);
}

// Does no clipping of its own: r must already lie inside the surface, with right and bottom
// exclusive.
void FillTags(zqp::Surface& s, const RECT& r, uint16_t tag) {
    for (int y = r.top; y < r.bottom; ++y) {
        uint16_t* t = s.TagRow(y);
        std::fill(t + r.left, t + r.right, tag);
    }
}

// Draws the visible part `vis` of a run of whole pre-blended cells: each pixel row of the
// run is written left to right from the glyph rows of its characters, and its tags are one
// row made once and copied down. kWidth is the cell width when it is known at compile time.
template <int kWidth>
void CopyCellRows(zqp::Surface& surf, const RealFont& f, const RealFont::CellSet& set, int sx0,
                  int sy, const BYTE* s, int n, const RECT& vis, const uint16_t* tags) {
    // With a nonzero kWidth this is a constant, so the memcpy of a full cell has a size known at
    // compile time. Zero means the width is read from the font.
    const int cw = kWidth ? kWidth : f.cellWidth;
    const size_t cellBytes = sizeof(uint32_t) * (size_t)cw;
    // Cells wholly inside vis are full, the one or two at its edges partial.
    const int full0 = std::max(0, (vis.left - sx0 + cw - 1) / cw);
    // Example with cw 8, sx0 10, n 4 and vis from 13 to 37: full0 = 10 / 8 = 1 and full1 = 27 / 8
    // = 3, so cells 1 and 2 are copied whole. part0 = 0 and part1 = 34 / 8 = 4, so cells 0 and 3
    // are cut.
    const int full1 = std::min(n, (vis.right - sx0) / cw);
    const int part0 = (vis.left - sx0) / cw, part1 = (vis.right - sx0 + cw - 1) / cw;
    const size_t span = (size_t)(vis.right - vis.left);
    // set.rows holds one pixel row of all 256 characters side by side, then the next row. Row r of
    // character c therefore starts at r * plane + c * cw.
    const size_t plane = (size_t)256 * cw;
    for (int y = vis.top; y < vis.bottom; ++y) {
        uint32_t* row = surf.Row(y);
        const uint32_t* glyphRows = set.rows.data() + (size_t)(y - sy) * plane;
        auto partial = [&](int i) {
            const int cx = sx0 + i * cw;
            const int a = std::max(cx, (int)vis.left), b = std::min(cx + cw, (int)vis.right);
            if (a < b)
                std::memcpy(row + a, glyphRows + (size_t)s[i] * cw + (a - cx),
                            sizeof(uint32_t) * (size_t)(b - a));
        };
        // The two differ only when vis.left falls inside a cell; on a cell boundary the full
        // copies start there.
        if (part0 < full0) partial(part0);
        uint32_t* d = row + sx0 + full0 * cw;
        for (int i = full0; i < full1; ++i, d += cw)
            std::memcpy(d, glyphRows + (size_t)s[i] * cw, cellBytes);
        // When vis lies within a single cell, that cell was already drawn as the left partial, and
        // the test against full0 keeps it from being copied twice. The test against n keeps the
        // index inside s.
        if (part1 > full1 && part1 - 1 >= full0 && part1 - 1 < n) partial(part1 - 1);
        std::memcpy(surf.TagRow(y) + vis.left, tags, sizeof(uint16_t) * span);
    }
}

// Prepares everything the row copy needs: the blended cells of the characters that meet vis and
// one row of tags. vis must lie inside the run's box, as DrawRun ensures by intersecting the two.
void DrawCells(zqp::Surface& surf, RealFont& f, int sx0, int sy, const BYTE* s, int n, uint32_t fg,
               uint32_t bg, const RECT& vis) {
    const int cw = f.cellWidth;
    const int i0 = std::max(0, (vis.left - sx0) / cw);
    const int i1 = std::min(n, (vis.right - sx0 + cw - 1) / cw);
    if (i0 >= i1) return;
    RealFont::CellSet& set = f.OpaqueCells(fg, bg);
    static std::vector<uint16_t> tags; // one thread draws; kept to spare an allocation per run
    // resize leaves values from an earlier run in place. The loop below overwrites them all
    // because the cells i0 to i1 cover the whole of vis.
    tags.resize((size_t)(vis.right - vis.left));
    for (int i = i0; i < i1; ++i) {
        // This has to come before the copy, since CopyCellRows reads set.rows directly and does
        // not call MakeCell itself.
        f.MakeCell(set, s[i]);
        const int cx = sx0 + i * cw;
        int a = std::max(cx, (int)vis.left), b = std::min(cx + cw, (int)vis.right);
        std::fill(tags.begin() + (a - vis.left), tags.begin() + (b - vis.left),
                  (uint16_t)(zqp::kTagHasChar | s[i]));
    }
    if (cw == 8)
        CopyCellRows<8>(surf, f, set, sx0, sy, s, n, vis, tags.data());
    else
        CopyCellRows<0>(surf, f, set, sx0, sy, s, n, vis, tags.data());
}

// Draws a run whose cell box starts at surface (sx0, sy); `clipRect` (surface coordinates)
// narrows the canvas clip; `underlineAt` is the index of a character to underline (the
// DrawText prefix), -1 for none.
void DrawRun(Canvas& cv, RealFont& f, int sx0, int sy, const BYTE* s, int n, const int* dx,
             bool opaque, const RECT* clipRect, int underlineAt) {
    if (n <= 0) return;
    Dc* dc = cv.dc;
    uint32_t fg = ToPixel(dc, dc->st.textColor), bg = ToPixel(dc, dc->st.bkColor);
    if (cv.monoTarget) fg = Snap(fg), bg = Snap(bg);
    const int h = f.tm.tmHeight, asc = f.tm.tmAscent;
    zqp::Surface& surf = *cv.surface;

    // Left edge of every character cell (n + 1 entries: the last is the run's end).
    std::vector<int> pos;
    // Pre-blended cells pay off for text-sized cells; huge fonts blend glyph by glyph.
    const bool uniform = f.fixed && !dx && f.cellWidth * f.tm.tmHeight <= 32 * 32;
    // Uniform runs find each cell by multiplication and need no table. An 8 by 16 cell (128
    // pixels) is under the limit of 1024, while a 32 by 40 cell (1280) takes the general path.
    if (!uniform) {
        pos.resize(n + 1);
        long long x = sx0;
        for (int i = 0; i < n; ++i) {
            pos[i] = (int)std::clamp<long long>(x, -(1 << 30), 1 << 30);
            x += dx ? dx[i] : Advance(f, s[i]);
        }
        pos[n] = (int)std::clamp<long long>(x, -(1 << 30), 1 << 30);
    }
    auto left = [&](int i) { return uniform ? sx0 + i * f.cellWidth : pos[i]; };
    const int runEnd = uniform ? sx0 + n * f.cellWidth : pos[n];
    // Negative dx entries can put the end of the run left of its start, so the edges are sorted.
    RECT runBox{std::min(sx0, runEnd), sy, std::max(sx0, runEnd), sy + h};
    // Proportional glyphs may overhang their cells sideways, by less than a line's height.
    const int overhang = f.fixed ? 0 : h;
    Touch(cv, RECT{runBox.left - overhang, sy, runBox.right + overhang, sy + h});

    const zqp::Region* clip = &cv.clip;
    zqp::Region narrowed;
    if (clipRect) {
        // Works on a copy, so the canvas keeps its own clip. The copy is declared outside this
        // block because clip points to it through the loop below.
        narrowed = cv.clip;
        narrowed.Intersect(*clipRect);
        clip = &narrowed;
    }
    for (const RECT& c : clip->Rects()) {
        RECT vis = zqp::RectIntersect(runBox, c);
        if (zqp::RectEmpty(vis)) continue;
        if (uniform && opaque) {
            DrawCells(surf, f, sx0, sy, s, n, fg, bg, vis);
        } else {
            // The whole background goes down before the first glyph. Filling cell by cell would
            // erase the part of a glyph that overhangs into the next cell.
            if (opaque) {
                for (int y = vis.top; y < vis.bottom; ++y) {
                    uint32_t* row = surf.Row(y);
                    std::fill(row + vis.left, row + vis.right, bg);
                }
            }
            for (int i = 0; i < n; ++i) {
                const GlyphBitmap& g = f.Glyph(s[i]);
                int cx = left(i);
                RECT box{cx + g.left, sy + asc + g.top, cx + g.left + g.width,
                         sy + asc + g.top + g.height};
                // Fixed cells keep their glyph inside; proportional glyphs may overhang
                // sideways but stay within the line.
                RECT lim = f.fixed ? RECT{cx, sy, cx + f.cellWidth, sy + h}
                                   : RECT{box.left, sy, box.right, sy + h};
                // Clips to c and not to vis, because vis ends at the run's box and would cut off
                // the overhang of the first and last glyphs.
                RECT d = zqp::RectIntersect(zqp::RectIntersect(box, lim), c);
                if (zqp::RectEmpty(d)) continue;
                for (int y = d.top; y < d.bottom; ++y) {
                    const uint8_t* cov = g.coverage.data() + (size_t)(y - box.top) * g.width;
                    uint32_t* row = surf.Row(y);
                    for (int x = d.left; x < d.right; ++x) {
                        unsigned a = cov[x - box.left];
                        // Pixels with zero coverage are left alone, so in transparent mode
                        // whatever was there shows through.
                        if (a) row[x] = BlendPixel(fg, row[x], a);
                    }
                }
            }
            auto line = [&](int top) {
                RECT l = zqp::RectIntersect(
                    RECT{vis.left, top, vis.right, top + f.underlineThickness}, vis);
                for (int y = l.top; y < l.bottom; ++y)
                    std::fill(surf.Row(y) + l.left, surf.Row(y) + l.right, fg);
            };
            if (f.underline) line(sy + asc + f.underlinePos);
            // With an ascent of 12 the line starts 12 - 4 = 8 rows below the top of the cell.
            if (f.strikeOut) line(sy + asc - asc / 3);
            // Tags are written for transparent text too. Where a negative dx makes cells overlap,
            // the later character's tag stays; a cell of zero width leaves none.
            for (int i = 0; i < n; ++i) {
                int a = left(i), b = left(i + 1);
                RECT cellBox =
                    zqp::RectIntersect(RECT{std::min(a, b), sy, std::max(a, b), sy + h}, vis);
                if (!zqp::RectEmpty(cellBox))
                    FillTags(surf, cellBox, (uint16_t)(zqp::kTagHasChar | s[i]));
            }
        }
        // Comes after both drawing branches so that it lies on top of the cells. It is one pixel
        // thick whatever the font's underline thickness.
        if (underlineAt >= 0 && underlineAt < n) {
            int a = left(underlineAt), b = left(underlineAt + 1);
            int top = sy + asc + f.underlinePos;
            RECT l = zqp::RectIntersect(RECT{a, top, b, top + 1}, vis);
            for (int y = l.top; y < l.bottom; ++y)
                std::fill(surf.Row(y) + l.left, surf.Row(y) + l.right, fg);
        }
    }
}

// Where a run whose left/top anchor is (x, y) starts, after the DC's text alignment; moves
// the current position when the DC asks for it.
void Align(Dc* dc, RealFont& f, int width, int* x, int* y) {
    UINT a = dc->st.textAlign;
    // With this flag the caller's x and y are ignored and the stored position is the anchor.
    if (a & TA_UPDATECP) {
        *x = dc->st.pos.x;
        *y = dc->st.pos.y;
    }
    int start = *x;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the masked field is compared as a whole.
    // The vertical field works the same way: TA_BASELINE (24) contains TA_BOTTOM (8).
    switch (a & 0x06) {
    case TA_CENTER:
        start -= width / 2;
        break;
    case TA_RIGHT:
        start -= width;
        break;
    default:
        break;
    }
    if ((a & 0x18) == TA_BASELINE)
        *y -= f.tm.tmAscent;
    else if ((a & 0x18) == TA_BOTTOM)
        *y -= f.tm.tmHeight;
    // Left-aligned text moves the position to its right end and right-aligned text to its left
    // edge; centred text leaves it. The stored y is not changed by the vertical adjustment above.
    if (a & TA_UPDATECP) {
        if ((a & 0x06) == TA_LEFT) dc->st.pos.x = start + width;
        if ((a & 0x06) == TA_RIGHT) dc->st.pos.x = start;
    }
    *x = start;
}

// The common path of TextOut, ExtTextOut and the byte text of DrawText: fill the rectangle,
// measure, align, then draw.
BOOL TextAt(HDC hdc, int x, int y, UINT options, const RECT* rect, const BYTE* s, int n,
            const int* dx, int underlineAt) {
    Canvas cv;
    if (!Resolve(hdc, &cv)) return FALSE;
    Dc* dc = cv.dc;
    auto f = DcFont(dc);
    RECT sr{};
    if (rect) sr = ToSurface(cv, rect->left, rect->top, rect->right, rect->bottom);
    // Runs before the test for an empty string, so a call without text still fills its rectangle.
    // It depends on the option alone, not on the background mode.
    if ((options & ETO_OPAQUE) && rect) {
        uint32_t bg = ToPixel(dc, dc->st.bkColor);
        FillSurfaceRect(cv, sr, bg, PATCOPY);
    }
    if (n <= 0) return TRUE;
    n = std::min(n, 0x7FFF); // the API's counts are 16-bit
    x = Pin(x);
    y = Pin(y);
    int width = RunWidth(*f, s, n, dx);
    // Alignment works in the DC's coordinates, and the canvas offset is added only afterwards.
    // Adding it earlier would put surface coordinates into the stored current position.
    Align(dc, *f, width, &x, &y);
    DrawRun(cv, *f, x + cv.dx, y + cv.dy, s, n, dx, dc->st.bkMode == OPAQUE,
            (options & ETO_CLIPPED) && rect ? &sr : nullptr, underlineAt);
    return TRUE;
}

// One line of DrawText after layout. The text has its tabs and prefixes already processed, and
// underlineAt is a byte index into that final text.
struct Line {
    std::string text;
    int underlineAt = -1;
    int width = 0;
};

// Removes '&' prefixes: "&&" is one '&', "&x" underlines x.
std::string StripPrefix(const std::string& in, int* underlineAt) {
    std::string out;
    *underlineAt = -1;
    // "&File && E&xit" becomes "File & Exit" with underlineAt 8, since the last prefix wins. A
    // single '&' at the very end is kept as a character.
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '&' && i + 1 < in.size()) {
            ++i;
            if (in[i] != '&') *underlineAt = (int)out.size();
        }
        out += in[i];
    }
    return out;
}

std::string ExpandTabs(const std::string& in) {
    std::string out;
    for (char c : in) {
        if (c == '\t') {
            // A tab gives at least one space, then fills up to a multiple of 8: after "ab" it adds
            // six, and at column 8 it adds eight.
            do
                out += ' ';
            while (out.size() % 8);
        } else {
            out += c;
        }
    }
    return out;
}

int Width(RealFont& f, const std::string& s) {
    return RunWidth(f, (const BYTE*)s.data(), (int)s.size(), nullptr);
}

} // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    if (count < 0 || (count > 0 && !text)) return FALSE;
    return TextAt(hdc, x, y, 0, nullptr, (const BYTE*)text, count, nullptr, -1);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx) {
    if (count > 0 && !text) return FALSE;
    return TextAt(hdc, x, y, options, rect, (const BYTE*)text, (int)count, dx, -1);
}

// Splits the text into lines, measures them, and then either reports the size (DT_CALCRECT) or
// draws them. Returns 0 on failure.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    Dc* dc = GetDc(hdc);
    if (!dc || !rect || (!text && count != 0)) return 0;
    // A negative count means the text ends at its zero byte. Null text gets this far only with a
    // count of 0.
    std::string all = count < 0 ? std::string(text) : std::string(text ? text : "", (size_t)count);
    auto f = DcFont(dc);
    const int h = f->tm.tmHeight;
    const long long boxW = (long long)rect->right - rect->left;
    // The user interface's text (menus, captions, labels, messages) is UTF-8 when the host
    // asked for it; an OEM font keeps drawing its code page's bytes.
    const bool utf8 = ZqUtf8Text() && !f->oem;
    // Measures with the same decoding the drawing loop uses, so that centring, right alignment and
    // word breaks match what is drawn.
    auto lineWidth = [&](const std::string& s) {
        return utf8 ? Utf8Width(*f, (const BYTE*)s.data(), (int)s.size()) : Width(*f, s);
    };

    std::vector<Line> lines;
    auto addLine = [&](const std::string& raw) {
        Line l;
        std::string t = (format & DT_EXPANDTABS) ? ExpandTabs(raw) : raw;
        l.text = (format & DT_NOPREFIX) ? t : StripPrefix(t, &l.underlineAt);
        l.width = lineWidth(l.text);
        lines.push_back(std::move(l));
    };
    if (format & DT_SINGLELINE) {
        addLine(all);
    } else {
        std::vector<std::string> paras;
        std::string cur;
        for (size_t i = 0; i < all.size(); ++i) {
            // "\r", "\n" and "\r\n" each end one line, so "a\r\n\r\nb" gives "a", an empty line
            // and "b".
            if (all[i] == '\r' || all[i] == '\n') {
                paras.push_back(cur);
                cur.clear();
                if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
            } else {
                cur += all[i];
            }
        }
        // Added even when empty: empty text still makes one line, and a newline at the end adds a
        // blank line that counts in the height.
        paras.push_back(cur);
        for (const std::string& p : paras) {
            if (!(format & DT_WORDBREAK)) {
                addLine(p);
                continue;
            }
            // Break between words so that each line fits the rectangle's width; a word too
            // long for it stands on a line of its own.
            std::string line;
            size_t i = 0;
            bool any = false;
            while (i < p.size()) {
                size_t j = i;
                // Each step takes the spaces before a word together with the word, so "ab  cd" is
                // read as "ab" and "  cd".
                while (j < p.size() && p[j] == ' ')
                    ++j;
                while (j < p.size() && p[j] != ' ')
                    ++j;
                std::string candidate = line + p.substr(i, j - i);
                int dummy;
                std::string shown =
                    (format & DT_NOPREFIX) ? candidate : StripPrefix(candidate, &dummy);
                // The fit is judged without prefixes, while line keeps them for addLine to strip.
                // An empty line accepts the candidate whatever its width, or a long word would
                // never be placed.
                if (!line.empty() && lineWidth(shown) > boxW) {
                    addLine(line);
                    any = true;
                    // The spaces at the break are dropped: when "one two" is too wide, "one" is
                    // added and the next line starts as "two".
                    size_t k = i;
                    while (k < p.size() && p[k] == ' ')
                        ++k;
                    line = p.substr(k, j - k);
                } else {
                    line = candidate;
                }
                i = j;
            }
            // An empty paragraph still gets its blank line. If only trailing spaces were left
            // after a break, line is empty but any is true, and no extra line appears.
            if (!line.empty() || !any) addLine(line);
        }
    }

    int total = (int)lines.size() * h;
    int maxW = 0;
    for (const Line& l : lines)
        maxW = std::max(maxW, l.width);
    int top = rect->top;
    // Vertical placement applies to single-line text only. In a box 30 high, a line of 16 starts
    // (30 - 16) / 2 = 7 below the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = Pin(rect->top + ((long long)rect->bottom - rect->top - h) / 2);
        else if (format & DT_BOTTOM)
            top = Pin((long long)rect->bottom - h);
    }
    // Left and top stay as given; right and bottom are set from the widest line and the line
    // count, and nothing is drawn.
    if (format & DT_CALCRECT) {
        rect->right = Pin((long long)rect->left + maxW);
        rect->bottom = Pin((long long)rect->top + total);
        return total;
    }
    Canvas probe;
    if (!Resolve(hdc, &probe)) return 0;
    UINT keepAlign = dc->st.textAlign;
    // x and y below are already the top left corner of each line, so the DC's own alignment would
    // shift them a second time. There must be no return before the old value is put back.
    dc->st.textAlign = TA_LEFT | TA_TOP;
    UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    int y = top;
    for (const Line& l : lines) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = Pin(rect->left + (boxW - l.width) / 2);
        else if (format & DT_RIGHT)
            x = Pin((long long)rect->right - l.width);
        if (utf8) {
            // DrawUtf8Run takes surface coordinates, so the offset and the clip rectangle are
            // converted here; TextAt does that itself.
            const RECT sr = ToSurface(probe, rect->left, rect->top, rect->right, rect->bottom);
            DrawUtf8Run(probe, *f, Pin((long long)x + probe.dx), Pin((long long)y + probe.dy),
                        (const BYTE*)l.text.data(), (int)l.text.size(),
                        (options & ETO_CLIPPED) ? &sr : nullptr, l.underlineAt);
        } else {
            TextAt(hdc, x, y, options, rect, (const BYTE*)l.text.data(), (int)l.text.size(),
                   nullptr, l.underlineAt);
        }
        y = Pin((long long)y + h);
    }
    dc->st.textAlign = keepAlign;
    // The result is the distance from the rectangle's top to the bottom of the text, 7 + 16 = 23
    // in a box of 30 with a centred line of 16.
    if (format & (DT_VCENTER | DT_BOTTOM)) return Pin((long long)top - rect->top + total);
    return total;
}

// Packs the width into the low word and the height into the high word, each keeping only its low
// 16 bits. Returns 0 on failure.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    SIZE sz{0, 0};
    if (!GetTextExtentPoint(hdc, text, count, &sz)) return 0;
    return (DWORD)MAKELONG((WORD)sz.cx, (WORD)sz.cy);
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
    Dc* dc = GetDc(hdc);
    if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
    auto f = DcFont(dc);
    size->cx = RunWidth(*f, (const BYTE*)text, count, nullptr);
    size->cy = f->tm.tmHeight;
    return TRUE;
}
