#pragma once
// Shared insides of the drawing layer: the object table and its object records, device
// contexts and the canvas a drawing call resolves them to, colour conversion, and the
// pixel primitives every drawing call is built from.

#include "gdi/gdi.h"
#include "internal/region.h"
#include "internal/surface.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zqg {

enum class Kind : uint8_t { Brush, Pen, Font, Bitmap, Palette, Region, Dc, Icon, Cursor };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool shared = false;        // stock and system objects: DeleteObject leaves them alone
    bool deletePending = false; // deleted while selected: freed when the last DC lets go
};

struct Brush : Object {
    static constexpr Kind kKind = Kind::Brush;
    Brush() : Object(kKind) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
};

struct Pen : Object {
    static constexpr Kind kKind = Kind::Pen;
    Pen() : Object(kKind) {}
    UINT style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct RealFont; // fonts.cpp: the FreeType face, metrics and glyph cache

struct Font : Object {
    static constexpr Kind kKind = Kind::Font;
    Font() : Object(kKind) {}
    LOGFONT lf{};
    std::shared_ptr<RealFont> real; // made on first use
};

struct Bitmap : Object {
    static constexpr Kind kKind = Kind::Bitmap;
    Bitmap() : Object(kKind) {}
    zqp::Surface surface;
    bool mono = false; // one bit per pixel: pixels are black or white only
    HDC selectedInto = 0;
};

struct Palette : Object {
    static constexpr Kind kKind = Kind::Palette;
    Palette() : Object(kKind) {}
    std::vector<PALETTEENTRY> entries;
};

struct RegionObj : Object {
    static constexpr Kind kKind = Kind::Region;
    RegionObj() : Object(kKind) {}
    zqp::Region region;
};

struct Icon : Object {
    static constexpr Kind kKind = Kind::Icon;
    Icon() : Object(kKind) {}
    zqp::Surface image;
    std::vector<uint8_t> opaque; // one byte per pixel: 1 = drawn, 0 = see-through
};

struct Cursor : Object {
    static constexpr Kind kKind = Kind::Cursor;
    Cursor() : Object(kKind) {}
    WORD id = 0;
};

// What a DC carries that SaveDC/RestoreDC keep.
struct DcState {
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0; // memory DCs only
    HPALETTE palette = 0;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    POINT pos{0, 0};
    POINT brushOrg{0, 0};
    bool hasClip = false;
    zqp::Region clip; // device coordinates
};

struct Dc : Object {
    static constexpr Kind kKind = Kind::Dc;
    Dc() : Object(kKind) {}
    bool memory = false;
    HWND hwnd = 0;
    bool clientOnly = true;
    bool hasPaintClip = false;
    zqp::Region paintClip; // client coordinates
    DcState st;
    std::vector<DcState> saved;
};

// ---- object table (objects.cpp)
Object* Lookup(HANDLE h);
template <class T> T* Get(HANDLE h) {
    Object* o = Lookup(h);
    return o && o->kind == T::kKind ? static_cast<T*>(o) : nullptr;
}
HANDLE Insert(std::unique_ptr<Object> obj); // 0 when the table is full
void Erase(HANDLE h);
// Frees a pending-delete object once no DC (or saved DC state) refers to it any more.
void ReleaseIfUnused(HANDLE h);
HANDLE StockHandle(int index); // 0 for an unknown index
HBITMAP StockBitmap();         // the 1 x 1 bitmap a new memory DC holds

// ---- device contexts (dc.cpp)
Dc* GetDc(HDC hdc);
// The surface a drawing call writes: logical (x, y) is surface pixel (x + dx, y + dy); clip is
// in surface coordinates and lies within the surface.
struct Canvas {
    Dc* dc = nullptr;
    zqp::Surface* surface = nullptr;
    int dx = 0, dy = 0;
    int devX = 0, devY = 0; // device (0, 0) in surface coordinates
    zqp::Region clip;
    bool monoTarget = false;
};
bool Resolve(HDC hdc, Canvas* out); // false: nothing to draw into
// A drawing call is about to change rectangle r (surface coordinates) of a window: the live
// display composes again only what was touched. Memory DCs keep no record.
void Touch(Canvas& cv, const RECT& r);
// Coordinates far outside any surface are pinned, so that arithmetic on them never overflows.
inline int Pin(long long v) {
    return (int)(v < -(1LL << 29) ? -(1LL << 29) : v > (1LL << 29) ? (1LL << 29) : v);
}
// The source pixel (0 .. srcLen - 1) nearest to the centre of destination pixel i of dstLen;
// wide enough for any 32-bit lengths.
inline long long Nearest(long long i, long long srcLen, long long dstLen) {
    return (long long)(((__int128)i * 2 + 1) * srcLen / ((__int128)2 * dstLen));
}
inline RECT ToSurface(const Canvas& cv, long long l, long long t, long long r, long long b) {
    return RECT{Pin(l + cv.dx), Pin(t + cv.dy), Pin(r + cv.dx), Pin(b + cv.dy)};
}
bool IsMonoDc(Dc* dc);

// ---- colours (palettes.cpp)
uint32_t ToPixel(const Dc* dc, COLORREF c); // 0x00RRGGBB
inline COLORREF FromPixel(uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
inline uint32_t RgbToPixel(COLORREF c) {
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}
const std::vector<PALETTEENTRY>& DefaultPaletteEntries();

// ---- raster operations (raster.cpp)
// Applies a ternary raster operation to one span; pattern is a solid pixel; src may be null
// when the operation ignores it. Tags follow the rules of surface.h.
void RopSpan(uint32_t* dst, uint16_t* dstTags, const uint32_t* src, const uint16_t* srcTags,
             uint32_t pattern, int count, DWORD rop);
bool RopUsesSource(DWORD rop);
DWORD RopFromRop2(int rop2); // the ternary operation a pen operation (R2_*) amounts to
bool RopUsesPattern(DWORD rop);
// Fills a surface rectangle (surface coordinates, clipped by the canvas) with a brush's
// colour under a raster operation.
void FillSurfaceRect(Canvas& cv, RECT r, uint32_t pattern, DWORD rop);
// The solid pixel a brush paints with (false for a null brush).
bool BrushPixel(const Dc* dc, HBRUSH brush, uint32_t* pixel);

// ---- device-independent bitmaps (dib.cpp)
struct DibFormat {
    int width = 0, height = 0; // height is the row count (positive)
    bool topDown = false;
    int bpp = 0;
    size_t stride = 0;      // bytes per row, rows padded to 32 bits
    size_t headerBytes = 0; // header, masks and colour table
    int tableSize = 0;
    uint32_t table[256] = {};                           // pixels for bpp <= 8
    uint32_t mask[3] = {}, shift[3] = {}, bits[3] = {}; // 16 and 32 bpp: red, green, blue
};
// False when the header makes no sense (sizes, depth, compression); `available` bounds how
// many bytes of the header and colour table may be read (SIZE_MAX: trust the caller).
bool ParseDib(const BITMAPINFO* info, UINT colorUse, const Dc* dc, size_t available,
              DibFormat* out);
// Pixels x0 .. x0 + n - 1 of one row; reads only the bytes that hold them.
void DecodeDibRow(const DibFormat& f, const uint8_t* row, int x0, int n, uint32_t* out);
// A whole .bmp file into a surface (tags clear); alpha receives the 32-bit files' alpha
// bytes (empty for other depths). False for a file that is short or makes no sense.
bool DecodeBmpFile(const void* data, size_t size, zqp::Surface* out, std::vector<uint8_t>* alpha);
void InitSurface(zqp::Surface* s, int w, int h, uint32_t fill);
constexpr long long kMaxPixels = 1LL << 26; // bigger bitmaps are refused

// ---- fonts (fonts.cpp)
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0; // offset of the bitmap's top-left from the pen position on the baseline
    int advance = 0;
    std::vector<uint8_t> coverage; // width * height, 0..255
};
struct RealFont {
    TEXTMETRIC tm{};
    char face[LF_FACESIZE] = {};
    bool fixed = false;
    bool oem = false;
    int underlinePos = 0, underlineThickness = 1; // below the baseline
    bool underline = false, strikeOut = false;
    int cellWidth = 0; // fixed pitch: every advance
    const GlyphBitmap& Glyph(BYTE ch);
    // Implementation details (fonts.cpp).
    struct Impl;
    std::shared_ptr<Impl> impl;
    GlyphBitmap glyphs[256];
    bool have[256] = {};
    // Opaque cells pre-blended for one colour pair (fixed pitch only), stored by glyph row:
    // row y of all 256 cells lies together, so drawing one pixel row of a run reads one
    // small stretch of memory.
    struct CellSet {
        uint32_t fg = 0, bg = 0;
        bool have[256] = {};
        std::vector<uint32_t> rows; // tmHeight rows of 256 cells of cellWidth pixels
        unsigned lastUse = 0;
    };
    std::vector<CellSet> cellSets;
    unsigned useClock = 0;
    // Unicode text's pre-blended cells (fixed pitch only): one picture of its cells per code
    // point, cellWidth x cells wide and tmHeight tall, for one colour pair.
    struct UnicodeCells {
        uint32_t fg = 0, bg = 0;
        unsigned lastUse = 0;
        unsigned generation = 0; // unique to this set's pictures (unicode_text.cpp)
        std::unordered_map<uint32_t, std::vector<uint32_t>> cells;
    };
    std::vector<UnicodeCells> unicodeSets;
    // The set for a colour pair; it stays valid until another pair is asked for.
    CellSet& OpaqueCells(uint32_t fg, uint32_t bg);
    void MakeCell(CellSet& set, BYTE ch); // rasterises a cell not yet in the set
    const uint32_t* CellRow(const CellSet& set, BYTE ch, int y) const {
        return set.rows.data() + ((size_t)y * 256 + ch) * (size_t)cellWidth;
    }
};
std::shared_ptr<RealFont> Realize(HFONT font); // never null: falls back to the system font
std::shared_ptr<RealFont> DcFont(Dc* dc);
int Advance(RealFont& f, BYTE ch);
// The glyph of a code point: the font's own, else a fallback font's, else a box (fonts.cpp).
// In a fixed-pitch font its advance is its cells and it is centred in them.
const GlyphBitmap& UnicodeGlyph(RealFont& f, uint32_t codePoint);
uint32_t BlendPixel(uint32_t fg, uint32_t bg, unsigned alpha); // alpha 0..255

// UTF-8 text in a font (unicode_text.cpp): its width in pixels, and a run drawn with its
// cell box at surface (sx0, sy), inside the canvas clip narrowed to `clipRect` (surface
// coordinates) when given, the character holding byte `underlineAt` underlined (-1: none).
// Gives the cells drawn (fixed pitch) or the width.
int Utf8Width(RealFont& f, const BYTE* s, int n);
int DrawUtf8Run(Canvas& cv, RealFont& f, int sx0, int sy, const BYTE* s, int n,
                const RECT* clipRect, int underlineAt);

} // namespace zqg
