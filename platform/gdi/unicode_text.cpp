// Unicode text: character widths and case from utf8proc's tables, UTF-8 decoding, and drawing
// UTF-8 strings through the fonts' glyphs and their fallback fonts. Fixed-pitch text is laid
// out in whole character cells, so the views can place a cursor on any character.
#include "gdi/gdi_internal.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace zqg;

namespace {

WORD CellsFromTables(DWORD cp);

} // namespace

WORD ZqCharacterCells(DWORD cp) {
    if (cp >= 0x20 && cp < 0x7F) return 1; // most of any text
    // The Basic Multilingual Plane's answers are kept: a paint asks for every character.
    static uint8_t known[0x10000]; // cells + 1; 0 = not asked yet
    if (cp < 0x10000) {
        if (!known[cp]) known[cp] = (uint8_t)(CellsFromTables(cp) + 1);
        return (WORD)(known[cp] - 1);
    }
    return CellsFromTables(cp);
}

namespace {

WORD CellsFromTables(DWORD cp) {
    if (cp > 0x10FFFF) return 1;
    // Soft hyphen shows as a hyphen in a viewer: a byte that takes no room is easily missed.
    if (cp == 0xAD) return 1;
    const utf8proc_property_t* p = utf8proc_get_property((utf8proc_int32_t)cp);
    if (p->category == UTF8PROC_CATEGORY_MN || p->category == UTF8PROC_CATEGORY_ME) return 0;
    const int w = utf8proc_charwidth((utf8proc_int32_t)cp);
    if (w == 2) return 2;
    // Joiners and the like take no room; unassigned and control characters still take a
    // cell, so nothing is hidden.
    if (w == 0 && p->category == UTF8PROC_CATEGORY_CF) return 0;
    return 1;
}

} // namespace

DWORD ZqLowerCase(DWORD cp) {
    if (cp > 0x10FFFF) return cp;
    return (DWORD)utf8proc_tolower((utf8proc_int32_t)cp);
}

DWORD ZqUpperCase(DWORD cp) {
    if (cp > 0x10FFFF) return cp;
    return (DWORD)utf8proc_toupper((utf8proc_int32_t)cp);
}

int ZqNextUtf8(LPCSTR text, int bytes, DWORD* codePoint) {
    const unsigned char* s = (const unsigned char*)text;
    if (!s || bytes <= 0) return 0;
    const unsigned c = s[0];
    if (c < 0x80) {
        *codePoint = c;
        return 1;
    }
    int n;
    unsigned cp, min;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (n > bytes) return 0;
    for (int i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *codePoint = cp;
    return n;
}

namespace {

// One character as drawn: its code point (already composed with the marks that compose into
// it), the marks that do not, and where it starts.
struct Item {
    uint32_t cp;
    int cells;
    int x; // left edge, relative to the run's start
    int width;
    uint32_t firstMark, markCount; // in the run's list of marks
    int at = 0;                    // its first byte in the run
};
std::vector<uint32_t> g_marks; // one thread draws

// Splits UTF-8 into items: a character and the zero-width marks after it; a mark with nothing
// before it stands on its own cell, and each byte of a malformed sequence is one U+FFFD.
void Decode(RealFont& f, const unsigned char* s, int n, std::vector<Item>* out) {
    out->clear();
    g_marks.clear();
    int x = 0;
    for (int i = 0; i < n;) {
        if (s[i] >= 0x20 && s[i] < 0x7F && f.fixed) {
            out->push_back(Item{s[i], 1, x, f.cellWidth, 0, 0, i});
            x += f.cellWidth;
            ++i;
            continue;
        }
        DWORD cp = 0xFFFD;
        const int at = i;
        int len = ZqNextUtf8((const char*)s + i, n - i, &cp);
        if (len == 0) {
            cp = 0xFFFD;
            len = 1;
        }
        i += len;
        int cells = (int)ZqCharacterCells(cp);
        if (cells == 0 && !out->empty() && len > 0 && cp != 0xFFFD) {
            Item& base = out->back();
            if (base.markCount == 0) base.firstMark = (uint32_t)g_marks.size();
            // A character's marks lie together: the ones after another character's start anew.
            if (base.firstMark + base.markCount == g_marks.size()) {
                g_marks.push_back(cp);
                ++base.markCount;
            }
            continue;
        }
        if (cells == 0) cells = 1;
        Item it{cp, cells, x, 0, 0, 0, at};
        it.width = f.fixed ? cells * f.cellWidth : UnicodeGlyph(f, cp).advance;
        x += it.width;
        out->push_back(it);
    }
    // Marks that compose with their character draw as the composed character's own glyph.
    for (Item& it : *out) {
        if (it.markCount == 0) continue;
        std::vector<utf8proc_int32_t> seq{(utf8proc_int32_t)it.cp};
        for (uint32_t k = 0; k < it.markCount; ++k)
            seq.push_back((utf8proc_int32_t)g_marks[it.firstMark + k]);
        utf8proc_ssize_t got = utf8proc_normalize_utf32(seq.data(), (utf8proc_ssize_t)seq.size(),
                                                        (utf8proc_option_t)(UTF8PROC_COMPOSE));
        if (got >= 1 && ZqCharacterCells((DWORD)seq[0]) == (WORD)it.cells) {
            it.cp = (uint32_t)seq[0];
            for (utf8proc_ssize_t k = 1; k < got; ++k)
                g_marks[it.firstMark + k - 1] = (uint32_t)seq[k];
            it.markCount = (uint32_t)(got - 1);
        }
    }
}

// The pre-blended picture of a character's cells for one colour pair.
const std::vector<uint32_t>& CellPicture(RealFont& f, RealFont::UnicodeCells& set, const Item& it) {
    // A small direct-mapped cache in front of the map: a paint asks for the same few hundred
    // characters over and over. Pictures never move: the map's nodes stay where they are.
    struct Slot {
        const RealFont::UnicodeCells* set = nullptr;
        unsigned generation = 0;
        uint32_t cp = 0;
        const std::vector<uint32_t>* picture = nullptr;
    };
    static Slot cache[4096];
    Slot& slot = cache[(it.cp * 2654435761u) >> 20];
    if (slot.set == &set && slot.generation == set.generation && slot.cp == it.cp && slot.picture)
        return *slot.picture;
    auto found = set.cells.find(it.cp);
    if (found != set.cells.end()) {
        slot = Slot{&set, set.generation, it.cp, &found->second};
        return found->second;
    }
    const int w = it.width, h = f.tm.tmHeight;
    std::vector<uint32_t>& pic = set.cells[it.cp];
    pic.assign((size_t)w * h, set.bg);
    const GlyphBitmap& g = UnicodeGlyph(f, it.cp);
    for (int y = 0; y < g.height; ++y) {
        const int cy = f.tm.tmAscent + g.top + y;
        if (cy < 0 || cy >= h) continue;
        for (int x = 0; x < g.width; ++x) {
            const int cx = g.left + x;
            if (cx < 0 || cx >= w) continue;
            const unsigned a = g.coverage[(size_t)y * g.width + x];
            if (a) pic[(size_t)cy * w + cx] = BlendPixel(set.fg, pic[(size_t)cy * w + cx], a);
        }
    }
    slot = Slot{&set, set.generation, it.cp, &pic};
    return pic;
}

RealFont::UnicodeCells& CellsFor(RealFont& f, uint32_t fg, uint32_t bg) {
    ++f.useClock;
    for (auto& s : f.unicodeSets)
        if (s.fg == fg && s.bg == bg) {
            s.lastUse = f.useClock;
            return s;
        }
    constexpr size_t kMaxSets = 4;
    RealFont::UnicodeCells* set;
    if (f.unicodeSets.size() < kMaxSets) {
        f.unicodeSets.emplace_back();
        set = &f.unicodeSets.back();
    } else {
        set =
            &*std::min_element(f.unicodeSets.begin(), f.unicodeSets.end(),
                               [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
        set->cells.clear();
    }
    // A number no set had before: the direct cache's slots of any earlier set (this one
    // before it was emptied, or a set of a font since freed) never match again.
    static unsigned sets = 0;
    set->generation = ++sets;
    set->fg = fg;
    set->bg = bg;
    set->lastUse = f.useClock;
    return *set;
}

// Blends a glyph with its pen at (penX, baseline) into the surface, inside `vis`.
void BlendGlyph(zqp::Surface& surf, const GlyphBitmap& g, int penX, int baseline, uint32_t fg,
                const RECT& vis) {
    const RECT box{penX + g.left, baseline + g.top, penX + g.left + g.width,
                   baseline + g.top + g.height};
    const RECT d = zqp::RectIntersect(box, vis);
    for (int y = d.top; y < d.bottom; ++y) {
        const uint8_t* cov = g.coverage.data() + (size_t)(y - box.top) * g.width;
        uint32_t* row = surf.Row(y);
        for (int x = d.left; x < d.right; ++x)
            if (const unsigned a = cov[x - box.left]) row[x] = BlendPixel(fg, row[x], a);
    }
}

// The read-back tag of a character: its code point where it fits the tag's byte (Latin-1),
// else the substitute character 0x1A.
uint16_t TagOf(uint32_t cp) {
    return (uint16_t)(zqp::kTagHasChar | (cp < 0x100 ? cp : 0x1A));
}

} // namespace

int ZqTextWidthUtf8(HDC hdc, LPCSTR text, int bytes) {
    Dc* dc = GetDc(hdc);
    if (!dc || bytes < 0 || (bytes > 0 && !text)) return 0;
    auto f = DcFont(dc);
    return Utf8Width(*f, (const BYTE*)text, bytes);
}

int zqg::Utf8Width(RealFont& f, const BYTE* s, int n) {
    static std::vector<Item> items;
    Decode(f, s, std::min(n, 0x7FFF), &items);
    return items.empty() ? 0 : items.back().x + items.back().width;
}

int ZqTextOutUtf8(HDC hdc, int x, int y, LPCSTR text, int bytes) {
    if (bytes < 0 || (bytes > 0 && !text)) return -1;
    Canvas cv;
    if (!Resolve(hdc, &cv)) return -1;
    auto fp = DcFont(cv.dc);
    return DrawUtf8Run(cv, *fp, Pin((long long)Pin(x) + cv.dx), Pin((long long)Pin(y) + cv.dy),
                       (const BYTE*)text, bytes, nullptr, -1);
}

int zqg::DrawUtf8Run(Canvas& cv, RealFont& f, int sx0, int sy, const BYTE* text, int bytes,
                     const RECT* clipRect, int underlineAt) {
    Dc* dc = cv.dc;
    static std::vector<Item> items; // one thread draws; kept to spare an allocation per run
    Decode(f, text, std::min(bytes, 0x7FFF), &items);
    if (items.empty()) return 0;
    const int total = items.back().x + items.back().width;
    uint32_t fg = ToPixel(dc, dc->st.textColor), bg = ToPixel(dc, dc->st.bkColor);
    const int h = f.tm.tmHeight, baseline = sy + f.tm.tmAscent;
    const bool opaque = dc->st.bkMode == OPAQUE;
    zqp::Surface& surf = *cv.surface;
    const RECT runBox{sx0, sy, Pin((long long)sx0 + total), sy + h};
    // Glyphs of fallback fonts may reach out of their cells sideways, within the line.
    Touch(cv, RECT{runBox.left - (f.fixed ? 0 : h), sy, runBox.right + (f.fixed ? 0 : h), sy + h});
    const zqp::Region* clip = &cv.clip;
    zqp::Region narrowed;
    if (clipRect) {
        narrowed = cv.clip;
        narrowed.Intersect(*clipRect);
        clip = &narrowed;
    }
    static std::vector<const std::vector<uint32_t>*> pictures;
    if (opaque && f.fixed) {
        RealFont::UnicodeCells& set = CellsFor(f, fg, bg);
        pictures.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            pictures[i] = &CellPicture(f, set, items[i]);
    }
    for (const RECT& c : clip->Rects()) {
        const RECT vis = zqp::RectIntersect(runBox, c);
        if (zqp::RectEmpty(vis)) continue;
        // The characters that meet vis: items are in order of x.
        size_t i0 = 0, i1 = items.size();
        while (i0 < i1 && sx0 + items[i0].x + items[i0].width <= vis.left)
            ++i0;
        while (i1 > i0 && sx0 + items[i1 - 1].x >= vis.right)
            --i1;
        if (opaque && f.fixed) {
            // Cells wholly inside vis are copied whole (a copy of a size known here when the
            // cell is 8 pixels wide); the one or two at its edges in part.
            const int cw = f.cellWidth;
            for (int yy = vis.top; yy < vis.bottom; ++yy) {
                uint32_t* row = surf.Row(yy);
                const int py = yy - sy;
                for (size_t i = i0; i < i1; ++i) {
                    const Item& it = items[i];
                    const int cx = sx0 + it.x;
                    const uint32_t* src = pictures[i]->data() + (size_t)py * it.width;
                    if (cx >= vis.left && cx + it.width <= vis.right) {
                        if (cw == 8 && it.width == 8)
                            std::memcpy(row + cx, src, sizeof(uint32_t) * 8);
                        else if (cw == 8 && it.width == 16)
                            std::memcpy(row + cx, src, sizeof(uint32_t) * 16);
                        else
                            std::memcpy(row + cx, src, sizeof(uint32_t) * (size_t)it.width);
                        continue;
                    }
                    const int a = std::max(cx, (int)vis.left);
                    const int b = std::min(cx + it.width, (int)vis.right);
                    if (a < b)
                        std::memcpy(row + a, src + (a - cx), sizeof(uint32_t) * (size_t)(b - a));
                }
            }
        } else {
            if (opaque)
                for (int yy = vis.top; yy < vis.bottom; ++yy)
                    std::fill(surf.Row(yy) + vis.left, surf.Row(yy) + vis.right, bg);
            for (size_t i = i0; i < i1; ++i) {
                const Item& it = items[i];
                const int cx = sx0 + it.x;
                const RECT cell = zqp::RectIntersect(vis, RECT{cx, sy, cx + it.width, sy + h});
                BlendGlyph(surf, UnicodeGlyph(f, it.cp), cx, baseline, fg, cell);
            }
        }
        static std::vector<uint16_t> tags;
        tags.assign((size_t)(vis.right - vis.left), 0);
        for (size_t i = i0; i < i1; ++i) {
            const Item& it = items[i];
            const int cx = sx0 + it.x;
            if (it.markCount) {
                const RECT cell = zqp::RectIntersect(vis, RECT{cx, sy, cx + it.width, sy + h});
                for (uint32_t k = 0; k < it.markCount; ++k) {
                    const GlyphBitmap& g = UnicodeGlyph(f, g_marks[it.firstMark + k]);
                    // Marks made to follow their letter sit left of their own pen position.
                    const int pen = g.left + g.width <= 0 ? cx + it.width : cx;
                    BlendGlyph(surf, g, pen, baseline, fg, cell);
                }
            }
            const int a = std::max(cx, (int)vis.left), b = std::min(cx + it.width, (int)vis.right);
            if (a < b)
                std::fill(tags.begin() + (a - vis.left), tags.begin() + (b - vis.left),
                          TagOf(it.cp));
        }
        // The tags of one pixel row, made once and copied down.
        for (int yy = vis.top; yy < vis.bottom; ++yy)
            std::memcpy(surf.TagRow(yy) + vis.left, tags.data(),
                        sizeof(uint16_t) * (size_t)(vis.right - vis.left));
        // The font's underline, and the character whose byte `underlineAt` is (a menu's
        // mnemonic) underlined.
        auto line = [&](int left, int right, int top, int thickness) {
            const RECT l = zqp::RectIntersect(RECT{left, top, right, top + thickness}, vis);
            for (int yy = l.top; yy < l.bottom; ++yy)
                std::fill(surf.Row(yy) + l.left, surf.Row(yy) + l.right, fg);
        };
        if (f.underline)
            line(runBox.left, runBox.right, baseline + f.underlinePos, f.underlineThickness);
        if (f.strikeOut) line(runBox.left, runBox.right, baseline - f.tm.tmAscent / 3, 1);
        if (underlineAt >= 0 && underlineAt < bytes) {
            size_t k = 0;
            while (k + 1 < items.size() && items[k + 1].at <= underlineAt)
                ++k;
            line(sx0 + items[k].x, sx0 + items[k].x + items[k].width, baseline + f.underlinePos, 1);
        }
    }
    if (f.fixed) {
        int cells = 0;
        for (const Item& it : items)
            cells += it.cells;
        return cells;
    }
    return total;
}
