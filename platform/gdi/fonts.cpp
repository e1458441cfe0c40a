// Fonts: a logical font is matched with fontconfig, opened with FreeType at the size it asks
// for, and its glyphs are rasterised once each and kept; fixed-pitch fonts also keep whole
// character cells pre-blended for the colour pairs in use, so drawing text is copying.
#include "gdi/gdi_internal.h"
#include "internal/screen.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace zqg {

// Tables from a text byte to its Unicode code point, chosen by the font's character set in Build.
// RealFont::Glyph takes an entry of 0 as no character.
extern const uint16_t kCp437[256];
extern const uint16_t kCp1252[256];

// The FreeType side of a font. It owns its faces and closes them when destroyed, so it is shared
// by pointer: a copy would close the same faces a second time.
struct RealFont::Impl {
    FT_Face face = nullptr;
    const uint16_t* codePage = kCp1252;
    bool bolden = false;
    FT_Pos boldStrength = 0;
    int fallbackAdvance = 8;
    double em = 0, emX = 0; // the size the face is set to, in pixels
    // Unicode text: glyphs by code point, and the fallback faces they came from (opened at
    // this font's size), by font file.
    std::unordered_map<uint32_t, GlyphBitmap> unicode;
    struct Fallback {
        std::string file;
        int index = 0;
        FT_Face face = nullptr;
    };
    std::vector<Fallback> fallbacks;
    ~Impl() {
        // Closes the fallback faces as well as the main one. The library they belong to is not
        // shut down in this code, so it is still there at this point.
        for (Fallback& f : fallbacks)
            if (f.face) FT_Done_Face(f.face);
        if (face) FT_Done_Face(face);
    }
};

namespace {

// A face name cut to the record's field. Copied by hand: GCC 12 without optimisation warns
// that snprintf may cut a longer source, which is the point, and the build treats it as an error.
void CopyFace(char (&to)[LF_FACESIZE], const char* from) {
    size_t n = strnlen(from, LF_FACESIZE - 1);
    memcpy(to, from, n);
    to[n] = 0;
}

// Starts FreeType on first use and remembers a failure as null, in which case Build goes on with a
// font that has metrics but no glyphs.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// What the search found. The weight and slant are those of the file, not those asked for, so Build
// can tell whether it has to imitate bold or italic.
struct Match {
    std::string file;
    int index = 0;
    std::string family;
    bool mono = false;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

// Asks fontconfig for the nearest installed font. The answer may be quite another face than the
// one named, so callers compare what came back with what they wanted.
bool FindFont(const char* face, bool wantFixed, bool bold, bool italic, Match* out) {
    // FcFini at exit returns what the configuration parser keeps, so leak checkers stay
    // quiet; no fontconfig object outlives a lookup here.
    static bool ready = FcInit() == FcTrue && std::atexit([] { FcFini(); }) == 0;
    if (!ready) return false;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return false;
    // Families are tried in the order they are added, so the requested name must come before the
    // general ones. An empty name is left out.
    if (face && *face) FcPatternAddString(pat, FC_FAMILY, (const FcChar8*)face);
    FcPatternAddString(pat, FC_FAMILY,
                       (const FcChar8*)(wantFixed ? "DejaVu Sans Mono" : "DejaVu Sans"));
    FcPatternAddString(pat, FC_FAMILY, (const FcChar8*)(wantFixed ? "monospace" : "sans-serif"));
    if (wantFixed) FcPatternAddInteger(pat, FC_SPACING, FC_MONO);
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions have to be done before matching, as FcFontMatch expects a completed
    // pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return false;
    FcChar8* file = nullptr;
    bool ok = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        // The strings belong to the matched pattern and go away with it, so they are copied before
        // it is destroyed below.
        out->file = (const char*)file;
        FcPatternGetInteger(m, FC_INDEX, 0, &out->index);
        FcChar8* fam = nullptr;
        if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            out->family = (const char*)fam;
        // Fonts that state no spacing count as proportional, because the variable keeps this value
        // when the pattern has none.
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(m, FC_SPACING, 0, &spacing);
        out->mono = spacing == FC_MONO;
        FcPatternGetInteger(m, FC_WEIGHT, 0, &out->weight);
        FcPatternGetInteger(m, FC_SLANT, 0, &out->slant);
    }
    FcPatternDestroy(m);
    return ok;
}

int Round(double v) {
    return (int)std::lround(v);
}

// Unhinted advance of a character in font units, 0 when the face lacks it.
double LinearAdvance(FT_Face face, FT_ULong ch) {
    FT_UInt gi = FT_Get_Char_Index(face, ch);
    // Unscaled loading gives font units whatever size is set, which lets Build measure characters
    // before it has chosen the size.
    if (!gi || FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return 0;
    return (double)face->glyph->advance.x;
}

// Finds a face, turns the requested height and width into a FreeType size, and derives the text
// metrics from the face. It returns a usable font even when no face can be opened.
std::shared_ptr<RealFont> Build(const LOGFONT& lf) {
    auto f = std::make_shared<RealFont>();
    f->impl = std::make_shared<RealFont::Impl>();
    RealFont::Impl& im = *f->impl;
    int pitch = lf.lfPitchAndFamily & 0x03, family = lf.lfPitchAndFamily & 0xF0;
    // Asking for the modern family without naming a pitch counts as asking for fixed pitch.
    bool wantFixed = pitch == FIXED_PITCH || (pitch == DEFAULT_PITCH && family == FF_MODERN);
    bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
    char face[LF_FACESIZE + 1] = {};
    // The name may fill its field without a terminator; the extra zeroed byte of `face` supplies
    // one.
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    f->oem = lf.lfCharSet == OEM_CHARSET;
    im.codePage = f->oem ? kCp437 : kCp1252;
    f->underline = lf.lfUnderline != 0;
    f->strikeOut = lf.lfStrikeOut != 0;

    Match m;
    bool found = FindFont(face, wantFixed, bold, italic, &m);
    if (found && wantFixed && !m.mono) {
        // A proportional face asked to be fixed pitch: prefer a real monospaced face.
        Match again;
        if (FindFont("", true, bold, italic, &again) && again.mono) m = again;
    }
    // Stays true even when no monospaced face was found: characters of a proportional one are then
    // given equal cells.
    f->fixed = wantFixed || (found && m.mono);
    FT_Library lib = Library();
    if (found && lib && FT_New_Face(lib, m.file.c_str(), m.index, &im.face) != 0) im.face = nullptr;

    // A positive height is that of the whole cell, a negative one that of the letters (the em),
    // and 0 means a cell of 16 pixels. For a negative height cellH stays 0 until the face's
    // proportions are known.
    int cellH = lf.lfHeight > 0 ? lf.lfHeight : lf.lfHeight < 0 ? 0 : 16;
    // Bigger fonts are made at this size: their glyph caches would grow without bound.
    constexpr int kMaxPixels = 512;
    cellH = std::min(cellH, kMaxPixels);
    // Negated as a long long, since the smallest int has no positive counterpart.
    int requestedEm =
        lf.lfHeight < 0 ? (int)std::min<long long>(-(long long)lf.lfHeight, kMaxPixels) : 0;
    TEXTMETRIC& tm = f->tm;
    if (!im.face) {
        // No font at all: keep metrics (text still measures and fills its cells) but draw
        // no glyphs.
        if (!cellH) cellH = std::max(1, requestedEm * 5 / 4);
        f->cellWidth = std::max(1, lf.lfWidth > 0 ? lf.lfWidth : cellH / 2);
        tm.tmHeight = cellH;
        tm.tmAscent = cellH * 4 / 5;
        tm.tmDescent = cellH - tm.tmAscent;
        tm.tmAveCharWidth = tm.tmMaxCharWidth = f->cellWidth;
        im.fallbackAdvance = f->cellWidth;
        CopyFace(f->face, face);
    } else {
        FT_Face ft = im.face;
        // A face that gives no units per em would lead to divisions by zero, so a usual value
        // stands in.
        double upem = ft->units_per_EM ? ft->units_per_EM : 2048;
        double asc = ft->ascender, desc = -ft->descender;
        // Likewise for a face without vertical extents, since their sum is a divisor below.
        if (asc + desc <= 0) asc = upem * 0.8, desc = upem * 0.2;
        double em;
        // Cell and em are converted through the face's ascent plus descent. With 1000 units,
        // ascent 950 and descent 250, height 24 gives em 20, and height -20 gives cell 24.
        if (requestedEm) {
            em = requestedEm;
            cellH = std::max(1, Round(em * (asc + desc) / upem));
        } else {
            em = cellH * upem / (asc + desc);
        }
        double emX = em;
        double refAdvance = LinearAdvance(ft, f->fixed ? 'M' : 'x');
        // A requested width stretches the face sideways until its reference character is that
        // wide. Width 10 with an advance of 600 of 1000 units gives 16.67 pixels, and 600 / 1000
        // of that is 10 again.
        if (lf.lfWidth > 0 && refAdvance > 0)
            emX = std::min(4096.0, lf.lfWidth * upem / refAdvance);
        // Sizes are in 64ths of a point, and at 72 dots per inch a point is one pixel.
        FT_Set_Char_Size(ft, (FT_F26Dot6)std::lround(emX * 64), (FT_F26Dot6)std::lround(em * 64),
                         72, 72);
        im.em = em;
        im.emX = emX;
        double scaleX = emX / upem;
        int natural =
            refAdvance > 0 ? std::max(1, Round(refAdvance * scaleX)) : std::max(1, cellH / 2);
        // The width is 0 for a proportional font, so fixed cells and OpaqueCells make sense only
        // when `fixed` is set.
        f->cellWidth = f->fixed ? (lf.lfWidth > 0 ? std::min(lf.lfWidth, kMaxPixels) : natural) : 0;
        // Rounding must not push the ascent past the cell, or the descent computed from it would
        // be negative.
        int ascent = std::min(cellH, Round(asc * em / upem));
        tm.tmHeight = cellH;
        tm.tmAscent = ascent;
        tm.tmDescent = cellH - ascent;
        tm.tmInternalLeading = std::max(0, cellH - Round(em));
        tm.tmAveCharWidth = f->fixed ? f->cellWidth : natural;
        tm.tmMaxCharWidth =
            f->fixed ? f->cellWidth : std::max(natural, Round(ft->max_advance_width * scaleX));
        double sp = LinearAdvance(ft, ' ');
        im.fallbackAdvance = sp > 0 ? std::max(1, Round(sp * scaleX)) : tm.tmAveCharWidth;
        f->underlineThickness = std::max(1, Round(ft->underline_thickness * em / upem));
        // FreeType gives the position as negative below the baseline. The result is kept at least
        // one pixel below it and, where the descent has room, high enough for the line to fit in
        // the cell.
        f->underlinePos = std::clamp(Round(-ft->underline_position * em / upem), 1,
                                     std::max(1, tm.tmDescent - f->underlineThickness));
        // Strokes are thickened only when the matched face is not already heavy enough. The
        // strength is in 64ths of a pixel: one pixel at em 24, and never less than half a pixel.
        if (bold && m.weight < FC_WEIGHT_DEMIBOLD) {
            im.bolden = true;
            im.boldStrength = std::max<FT_Pos>(32, (FT_Pos)(em * 64 / 24));
        }
        if (italic && m.slant == FC_SLANT_ROMAN) {
            // The matrix is in 16.16 fixed point, where 0x3333 is about 0.2: a point 10 pixels
            // above the baseline moves 2 to the right. An already slanted face is left alone.
            FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};
            FT_Set_Transform(ft, &shear, nullptr);
        }
        CopyFace(f->face, m.family.c_str());
    }
    tm.tmExternalLeading = 0;
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmItalic = italic;
    tm.tmUnderlined = f->underline;
    tm.tmStruckOut = f->strikeOut;
    tm.tmFirstChar = f->oem ? 0x01 : 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = f->oem ? 0xFE : 0x80;
    tm.tmBreakChar = 0x20;
    // The low bit set means variable pitch, as the API has it.
    tm.tmPitchAndFamily =
        (BYTE)((f->fixed ? 0 : TMPF_FIXED_PITCH) | (f->fixed ? FF_MODERN : FF_SWISS));
    tm.tmCharSet = f->oem                           ? OEM_CHARSET
                   : lf.lfCharSet == SYMBOL_CHARSET ? SYMBOL_CHARSET
                                                    : ANSI_CHARSET;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    return f;
}

// Makes the cache key from the raw bytes of the record, so a difference in any field, even one
// Build does not use, gives a separate font.
std::string Key(const LOGFONT& lf) {
    LOGFONT k = lf;
    // Bytes after the name's terminator and case differences do not make a new font.
    bool end = false;
    for (char& c : k.lfFaceName) {
        if (!c) end = true;
        c = end ? 0 : (char)std::tolower((unsigned char)c);
    }
    k.lfFaceName[LF_FACESIZE - 1] = 0;
    return std::string((const char*)&k, sizeof k);
}

inline uint32_t Blend(uint32_t fg, uint32_t bg, unsigned a) {
    if (a == 0) return bg;
    if (a == 255) return fg;
    unsigned na = 255 - a;
    // Adding 127 rounds the division by 255 to the nearest value. Foreground 200 over 100 at
    // coverage 64 gives (12800 + 19100 + 127) / 255 = 125.
    uint32_t r = (((fg >> 16) & 0xFF) * a + ((bg >> 16) & 0xFF) * na + 127) / 255;
    uint32_t g = (((fg >> 8) & 0xFF) * a + ((bg >> 8) & 0xFF) * na + 127) / 255;
    uint32_t b = ((fg & 0xFF) * a + (bg & 0xFF) * na + 127) / 255;
    return (r << 16) | (g << 8) | b;
}

} // namespace

uint32_t BlendPixel(uint32_t fg, uint32_t bg, unsigned alpha) {
    return Blend(fg, bg, alpha);
}

bool g_crispFixed = false; // zqp::SetCrispFixedFonts

namespace {

// Renders glyph gi of a face into g (its advance too, for proportional use); false when the
// face cannot load or render it. Crisp glyphs have no grey edges (at whole scales an inverted
// cell then has exactly two colours).
bool RenderGlyph(FT_Face ft, FT_UInt gi, bool bolden, FT_Pos strength, bool crisp,
                 GlyphBitmap* out) {
    // Embedded bitmaps are refused so that an outline is loaded, which can be thickened and, for
    // slanted fonts, sheared.
    if (FT_Load_Glyph(ft, gi,
                      (crisp ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT) | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = ft->glyph;
    // Has to happen before rendering, which turns the outline in the slot into a bitmap.
    if (bolden && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, strength);
    GlyphBitmap& g = *out;
    // The advance is in 64ths of a pixel and adding 32 rounds it: 500 becomes 8. Thickened glyphs
    // get one more pixel so that they do not touch.
    g.advance = std::max(0, (int)((slot->advance.x + 32) >> 6)) + (bolden ? 1 : 0);
    if (FT_Render_Glyph(slot, crisp ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = (int)bm.width;
    g.height = (int)bm.rows;
    g.left = slot->bitmap_left;
    // FreeType counts upwards from the baseline while rows here count downwards, so the sign is
    // turned: a glyph reaching 9 pixels up has top -9.
    g.top = -slot->bitmap_top;
    g.coverage.assign((size_t)g.width * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.buffer + (ptrdiff_t)y * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            // Monochrome bitmaps pack eight pixels into a byte, highest bit first. They are spread
            // to 0 or 255 so that blending needs no second case.
            unsigned a = bm.pixel_mode == FT_PIXEL_MODE_MONO
                             ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                             : row[x];
            g.coverage[(size_t)y * g.width + x] = (uint8_t)a;
        }
    }
    return true;
}

// The font file that fontconfig offers for a character the main face lacks, preferring
// monospaced faces; false when no installed font has it.
bool FindFallback(uint32_t cp, bool wantFixed, std::string* file, int* index) {
    static bool ready = FcInit() == FcTrue;
    if (!ready) return false;
    FcPattern* pat = FcPatternCreate();
    FcCharSet* want = FcCharSetCreate();
    if (!pat || !want) {
        if (pat) FcPatternDestroy(pat);
        if (want) FcCharSetDestroy(want);
        return false;
    }
    FcCharSetAddChar(want, cp);
    FcPatternAddString(pat, FC_FAMILY, (const FcChar8*)(wantFixed ? "monospace" : "sans-serif"));
    FcPatternAddCharSet(pat, FC_CHARSET, want);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    FcCharSetDestroy(want);
    if (!m) return false;
    bool ok = false;
    FcCharSet* has = nullptr;
    FcChar8* path = nullptr;
    // The matcher returns its nearest font even if that one lacks the character, so the character
    // set is checked before the file is accepted.
    if (FcPatternGetCharSet(m, FC_CHARSET, 0, &has) == FcResultMatch && has &&
        FcCharSetHasChar(has, cp) && FcPatternGetString(m, FC_FILE, 0, &path) == FcResultMatch &&
        path) {
        *file = (const char*)path;
        *index = 0;
        FcPatternGetInteger(m, FC_INDEX, 0, index);
        ok = true;
    }
    FcPatternDestroy(m);
    return ok;
}

// A hollow box the size of a capital letter, for a character that no font has.
void BoxGlyph(const RealFont& f, int cells, GlyphBitmap* g) {
    const int cw = f.fixed ? f.cellWidth : std::max(1, f.tm.tmAveCharWidth);
    // One pixel stays free on either side, so boxes in a row remain apart: a cell width of 8 and
    // two cells give a box 14 wide with advance 16.
    const int w = std::max(3, cw * std::max(1, cells) - 2);
    const int h = std::max(3, f.tm.tmAscent - 1);
    g->width = w;
    g->height = h;
    g->left = 1;
    g->top = -h;
    g->advance = w + 2;
    g->coverage.assign((size_t)w * h, 0);
    for (int x = 0; x < w; ++x)
        g->coverage[x] = g->coverage[(size_t)(h - 1) * w + x] = 255;
    for (int y = 0; y < h; ++y)
        g->coverage[(size_t)y * w] = g->coverage[(size_t)y * w + w - 1] = 255;
}

} // namespace

// Returns the glyph of a text byte, rasterised at its first use and kept for the font's life. A
// byte without a picture yields an empty bitmap that still has an advance, so text keeps its
// spacing.
const GlyphBitmap& RealFont::Glyph(BYTE ch) {
    GlyphBitmap& g = glyphs[ch];
    if (have[ch]) return g;
    // Set before any attempt, so a character that cannot be drawn is not tried again on each use.
    have[ch] = true;
    Impl& im = *impl;
    g.advance = fixed ? cellWidth : im.fallbackAdvance;
    uint16_t u = im.codePage[ch];
    if (!u || !im.face) return g;
    FT_UInt gi = FT_Get_Char_Index(im.face, u);
    if (!gi) return g; // a character the face lacks draws nothing rather than a box
    GlyphBitmap made;
    // Rendered into a separate object because a failure may leave it half filled; the kept glyph
    // then gets just its advance.
    if (!RenderGlyph(im.face, gi, im.bolden, im.boldStrength, fixed && g_crispFixed, &made)) {
        g = GlyphBitmap{};
        g.advance = fixed ? cellWidth : im.fallbackAdvance;
        return g;
    }
    if (fixed) made.advance = cellWidth;
    g = std::move(made);
    return g;
}

// Looks for a code point in the main face, then in a fallback face, and last draws a box. The
// result is kept by code point, so the costly font search runs once for each.
const GlyphBitmap& UnicodeGlyph(RealFont& f, uint32_t cp) {
    RealFont::Impl& im = *f.impl;
    auto it = im.unicode.find(cp);
    if (it != im.unicode.end()) return it->second;
    // References to the elements of an unordered_map survive later insertions, so `g` and
    // references returned earlier stay valid as the map grows.
    GlyphBitmap& g = im.unicode[cp];
    const int cells = (int)ZqCharacterCells(cp);
    FT_UInt gi = im.face ? FT_Get_Char_Index(im.face, cp) : 0;
    const bool crisp = f.fixed && g_crispFixed;
    bool made = gi && RenderGlyph(im.face, gi, im.bolden, im.boldStrength, crisp, &g);
    // Skipped when the font has no face of its own, as there is then no size at which a fallback
    // could be opened.
    if (!made && im.face && im.em > 0) {
        std::string file;
        int index = 0;
        if (FindFallback(cp, f.fixed, &file, &index)) {
            RealFont::Impl::Fallback* fb = nullptr;
            for (auto& c : im.fallbacks)
                if (c.file == file && c.index == index) fb = &c;
            // At most 16 fallback faces are kept open per font. A character that would need one
            // more gets the box.
            if (!fb && im.fallbacks.size() < 16) {
                FT_Face face = nullptr;
                if (Library() && FT_New_Face(Library(), file.c_str(), index, &face) == 0) {
                    FT_Set_Char_Size(face, (FT_F26Dot6)std::lround(im.em * 64),
                                     (FT_F26Dot6)std::lround(im.em * 64), 72, 72);
                    im.fallbacks.push_back({file, index, face});
                    // Taken after push_back, which may move the vector's elements; `fb` is used
                    // before the vector can grow again.
                    fb = &im.fallbacks.back();
                }
            }
            if (fb) {
                FT_UInt fgi = FT_Get_Char_Index(fb->face, cp);
                made = fgi && RenderGlyph(fb->face, fgi, im.bolden, im.boldStrength, crisp, &g);
            }
        }
    }
    if (!made) {
        // A failed attempt may have written an advance or part of a bitmap, which must not mix
        // with the box.
        g = GlyphBitmap{};
        BoxGlyph(f, cells, &g);
    }
    if (f.fixed && cells > 0) {
        // Centred in its cells: a fallback face's advance is not the main face's cell.
        const int room = cells * f.cellWidth;
        // Two cells of 8 pixels with an advance of 14 leave 2, so the glyph moves right by 1. A
        // box is already laid out for its cells and is not moved.
        const int shift = (room - g.advance) / 2;
        if (made && shift != 0) g.left += shift;
        g.advance = room;
    } else if (f.fixed) {
        // Characters that take no cell leave the pen where it is, so that they are drawn over
        // their neighbour.
        g.advance = 0;
    }
    return g;
}

// Finds or starts the sheet of ready-made cells for a colour pair. Cells are filled one by one by
// MakeCell, which must run for a character before its pixels are copied. A later call with other
// colours may reuse the same set.
RealFont::CellSet& RealFont::OpaqueCells(uint32_t fg, uint32_t bg) {
    ++useClock;
    CellSet* set = nullptr;
    for (CellSet& s : cellSets)
        if (s.fg == fg && s.bg == bg) {
            set = &s;
            break;
        }
    if (!set) {
        constexpr size_t kMaxSets = 8;
        if (cellSets.size() < kMaxSets) {
            cellSets.emplace_back();
            set = &cellSets.back();
        } else {
            // With all eight sets taken, the one unused for longest is given to the new pair;
            // useClock, raised on every call, supplies the order.
            set = &*std::min_element(
                cellSets.begin(), cellSets.end(),
                [](const CellSet& a, const CellSet& b) { return a.lastUse < b.lastUse; });
        }
        set->fg = fg;
        set->bg = bg;
        // A reused set still holds cells in its old colours, so each character must be marked as
        // not made.
        std::fill(std::begin(set->have), std::end(set->have), false);
        set->rows.assign((size_t)cellWidth * tm.tmHeight * 256, bg);
    }
    set->lastUse = useClock;
    return *set;
}

void RealFont::MakeCell(CellSet& set, BYTE ch) {
    if (set.have[ch]) return;
    set.have[ch] = true;
    const int cw = cellWidth, chh = tm.tmHeight;
    const uint32_t fg = set.fg, bg = set.bg;
    auto px = [&](int x, int y) -> uint32_t& {
        // The sheet is 256 cells wide and one cell high. With cells 8 wide, row 2 of character 65
        // starts at (2 * 256 + 65) * 8 = 4616.
        return set.rows[((size_t)y * 256 + ch) * (size_t)cw + (size_t)x];
    };
    for (int y = 0; y < chh; ++y)
        for (int x = 0; x < cw; ++x)
            px(x, y) = bg;
    const GlyphBitmap& g = Glyph(ch);
    for (int y = 0; y < g.height; ++y) {
        int cy = tm.tmAscent + g.top + y;
        if (cy < 0 || cy >= chh) continue;
        for (int x = 0; x < g.width; ++x) {
            int cx = g.left + x;
            if (cx < 0 || cx >= cw) continue;
            unsigned a = g.coverage[(size_t)y * g.width + x];
            if (a) px(cx, cy) = Blend(fg, px(cx, cy), a);
        }
    }
    // Drawn after the glyph and over it. Lines falling outside the cell are skipped, as a thick
    // underline may reach past the bottom.
    auto line = [&](int top) {
        for (int y = top; y < top + underlineThickness; ++y)
            if (y >= 0 && y < chh)
                for (int x = 0; x < cw; ++x)
                    px(x, y) = fg;
    };
    if (underline) line(tm.tmAscent + underlinePos);
    // A third of the ascent below the top of the capitals' space: with ascent 12 the line begins
    // at 8.
    if (strikeOut) line(tm.tmAscent - tm.tmAscent / 3);
}

// Fixed fonts answer without rasterising anything; for others the glyph is made, and kept, just to
// learn its advance.
int Advance(RealFont& f, BYTE ch) {
    return f.fixed ? f.cellWidth : f.Glyph(ch).advance;
}

// Hands out one shared font for equal records, so fonts created with the same settings also share
// their glyph and cell caches.
std::shared_ptr<RealFont> RealizeLogFont(const LOGFONT& lf) {
    static std::map<std::string, std::shared_ptr<RealFont>> cache;
    std::string key = Key(lf);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() >= 128) {
        // Forget fonts no font object holds any more.
        for (auto i = cache.begin(); i != cache.end();)
            i = i->second.use_count() == 1 ? cache.erase(i) : std::next(i);
    }
    auto f = Build(lf);
    cache.emplace(key, f);
    return f;
}

// The font is matched and opened on first use, not on creation, and then remembered in the object.
// An unknown handle falls back to the system font, and failing that to an all-default record.
std::shared_ptr<RealFont> Realize(HFONT font) {
    Font* f = Get<Font>(font);
    if (!f) f = Get<Font>(StockHandle(SYSTEM_FONT));
    if (!f) return RealizeLogFont(LOGFONT{});
    if (!f->real) f->real = RealizeLogFont(f->lf);
    return f->real;
}

std::shared_ptr<RealFont> DcFont(Dc* dc) {
    return Realize(dc ? dc->st.font : 0);
}

} // namespace zqg

using namespace zqg;

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // Cuts a longer name to the field and terminates it. A null name leaves the field empty, so
    // FindFont adds no family of the caller's.
    if (faceName) std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", faceName);
    return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return 0;
    auto f = std::make_unique<Font>();
    f->lf = *lf;
    // The caller's record may have no terminator in its name field; setting the last byte ensures
    // one.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return Insert(std::move(f));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    Dc* dc = GetDc(hdc);
    if (!dc || !tm) return FALSE;
    *tm = DcFont(dc)->tm;
    return TRUE;
}

// Gives the name of the face really in use, which may differ from the one requested. With a null
// buffer it returns the size needed, terminator included; otherwise the characters copied, without
// it.
int GetTextFace(HDC hdc, int count, LPSTR faceName) {
    Dc* dc = GetDc(hdc);
    if (!dc) return 0;
    const char* face = DcFont(dc)->face;
    int len = (int)std::strlen(face);
    if (!faceName) return len + 1;
    if (count <= 0) return 0;
    // Leaves room for the terminator: with count 5 at most four characters are copied.
    int n = std::min(len, count - 1);
    std::memcpy(faceName, face, n);
    faceName[n] = 0;
    return n;
}

BOOL GetCharWidth(HDC hdc, UINT firstChar, UINT lastChar, int* widths) {
    Dc* dc = GetDc(hdc);
    // The upper limit keeps the conversion to BYTE below exact. `widths` needs room for lastChar -
    // firstChar + 1 values.
    if (!dc || !widths || firstChar > lastChar || lastChar > 0xFF) return FALSE;
    auto f = DcFont(dc);
    for (UINT c = firstChar; c <= lastChar; ++c)
        widths[c - firstChar] = Advance(*f, (BYTE)c);
    return TRUE;
}

// The flag is read when a glyph is rendered, so glyphs and cells already kept retain the look they
// were made with.
void zqp::SetCrispFixedFonts(bool crisp) {
    zqg::g_crispFixed = crisp;
}
