// The object table of the drawing layer: handles, stock objects, selection and deletion,
// GetObject, and the brush and pen constructors.
#include "gdi/gdi_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zqg {

// Owns the drawing objects in one table whose index is the handle. The constructors fill in an
// object and pass it to Insert; later calls find it again through Lookup or Get and work on it in
// place. Deletion has two steps: DeleteObject frees an object at once when nothing holds it, and
// otherwise marks it, so that ReleaseIfUnused can free it once a selection has replaced it in its
// DC. Stock objects are built on the first request and marked shared, which exempts them from
// deletion.
bool DcsReference(HANDLE h);                          // dc.cpp
void ApplyClipRegion(Dc* dc, const zqp::Region* rgn); // dc.cpp

namespace {

// Lookup and Erase index with the handle and make no range check of their own, so the table needs
// a slot for each value a 16-bit handle can take.
constexpr size_t kTableSize = 0x10000;

struct Table {
    std::vector<std::unique_ptr<Object>> slots = std::vector<std::unique_ptr<Object>>(kTableSize);
    // Handles are handed out in rotation, so a stale handle does not name a new object soon.
    unsigned next = 0x20;
};

Table& T() {
    static Table* t = new Table; // never destroyed: objects may be released by late callers
    return *t;
}

// The stock constants index g_stock directly. An index that MakeStock does not fill stays 0, and
// StockHandle then returns 0 for it.
constexpr int kStockCount = 20;
HANDLE g_stock[kStockCount] = {};
bool g_stockMade = false;

// The flag has to be set before the move, which leaves o empty. It makes DeleteObject report
// success without freeing, lets a bitmap sit in several memory DCs, and blocks edits to a palette.
HANDLE InsertShared(std::unique_ptr<Object> o) {
    o->shared = true;
    return Insert(std::move(o));
}

HANDLE StockBrush(UINT style, COLORREF c) {
    auto b = std::make_unique<Brush>();
    b->style = style;
    b->color = c;
    return InsertShared(std::move(b));
}

HANDLE StockPen(UINT style, COLORREF c) {
    auto p = std::make_unique<Pen>();
    p->style = style;
    p->color = c;
    return InsertShared(std::move(p));
}

HANDLE StockFont(const char* face, int height, int width, BYTE charSet, BYTE pitch) {
    auto f = std::make_unique<Font>();
    f->lf.lfHeight = height;
    f->lf.lfWidth = width;
    f->lf.lfWeight = FW_NORMAL;
    f->lf.lfCharSet = charSet;
    f->lf.lfPitchAndFamily = pitch;
    // Cuts a longer name to LF_FACESIZE - 1 characters and still ends it with a zero.
    std::snprintf(f->lf.lfFaceName, LF_FACESIZE, "%s", face);
    return InsertShared(std::move(f));
}

// Later calls return at the flag, so the handles in g_stock stay the same until the process ends.
void MakeStock() {
    if (g_stockMade) return;
    g_stockMade = true;
    g_stock[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    g_stock[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    g_stock[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    g_stock[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    g_stock[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    g_stock[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    g_stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    g_stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    g_stock[NULL_PEN] = StockPen(PS_NULL, 0);
    // The fixed fonts share one 8 x 16 cell so that columns of any of them line up.
    g_stock[OEM_FIXED_FONT] =
        StockFont("DejaVu Sans Mono", 16, 8, OEM_CHARSET, FIXED_PITCH | FF_MODERN);
    g_stock[ANSI_FIXED_FONT] =
        StockFont("DejaVu Sans Mono", 16, 8, ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
    g_stock[SYSTEM_FIXED_FONT] =
        StockFont("DejaVu Sans Mono", 16, 8, ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
    g_stock[ANSI_VAR_FONT] =
        StockFont("DejaVu Sans", 13, 0, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    g_stock[SYSTEM_FONT] = StockFont("DejaVu Sans", 16, 0, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    g_stock[DEVICE_DEFAULT_FONT] =
        StockFont("DejaVu Sans", 16, 0, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    auto pal = std::make_unique<Palette>();
    pal->entries = DefaultPaletteEntries();
    g_stock[DEFAULT_PALETTE] = InsertShared(std::move(pal));
    // The bitmap every new memory DC starts with: one black-and-white pixel.
    auto bm = std::make_unique<Bitmap>();
    bm->mono = true;
    bm->surface.width = bm->surface.height = 1;
    bm->surface.pixels.assign(1, 0);
    bm->surface.tags.assign(1, 0);
    g_stock[kStockCount - 1] = InsertShared(std::move(bm));
}

} // namespace

// The pointer is borrowed: the table keeps ownership, and Erase makes the pointer dangle. Null
// means handle 0 or an empty slot.
Object* Lookup(HANDLE h) {
    if (h == 0) return nullptr;
    return T().slots[h].get();
}

// Takes ownership and searches from the rotating position for a free slot. With the table full it
// returns 0, and the object is destroyed along with the parameter.
HANDLE Insert(std::unique_ptr<Object> obj) {
    Table& t = T();
    for (size_t tries = 0; tries < kTableSize; ++tries) {
        unsigned h = t.next;
        // After 0xFFFF the rotation goes back to 0x20, so the values below that are not handed out
        // and 0 can mean "no object".
        t.next = t.next + 1 >= kTableSize ? 0x20 : t.next + 1;
        if (!t.slots[h]) {
            t.slots[h] = std::move(obj);
            return (HANDLE)h;
        }
    }
    return 0;
}

void Erase(HANDLE h) {
    if (h) T().slots[h].reset();
}

// Call this after the DC's slot holds its new handle, since a reference that is still in place
// keeps the object alive. Objects that DeleteObject has not marked are left alone.
void ReleaseIfUnused(HANDLE h) {
    Object* o = Lookup(h);
    if (!o || !o->deletePending) return;
    if (o->kind == Kind::Bitmap && static_cast<Bitmap*>(o)->selectedInto) return;
    if (DcsReference(h)) return;
    Erase(h);
}

HANDLE StockHandle(int index) {
    MakeStock();
    if (index < 0 || index >= kStockCount) return 0;
    return g_stock[index];
}

HBITMAP StockBitmap() {
    return StockHandle(kStockCount - 1);
}

} // namespace zqg

using namespace zqg;

HGDIOBJ GetStockObject(int index) {
    if (index == kStockCount - 1) return 0; // the stock bitmap is not public
    return StockHandle(index);
}

// Returns the handle that was selected before, so the caller can put it back; the DC does not take
// ownership. A region is the exception, giving a complexity code instead of a handle. Palettes end
// in the default case and go through SelectPalette.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    Dc* dc = GetDc(hdc);
    Object* o = Lookup(obj);
    if (!dc || !o) return 0;
    HANDLE* slot = nullptr;
    switch (o->kind) {
    case Kind::Brush:
        slot = &dc->st.brush;
        break;
    case Kind::Pen:
        slot = &dc->st.pen;
        break;
    case Kind::Font:
        slot = &dc->st.font;
        break;
    case Kind::Region: {
        ApplyClipRegion(dc, &static_cast<RegionObj*>(o)->region);
        const zqp::Region& r = dc->st.clip;
        // Describes the DC's clip as it stands after the call above, not the region passed in: no
        // rectangles, exactly one, or several.
        return (HGDIOBJ)(r.Empty()               ? NULLREGION
                         : r.Rects().size() == 1 ? SIMPLEREGION
                                                 : COMPLEXREGION);
    }
    case Kind::Bitmap: {
        if (!dc->memory) return 0;
        Bitmap* b = static_cast<Bitmap*>(o);
        // One DC at a time, except the shared one-pixel bitmap every new memory DC holds.
        if (!b->shared && b->selectedInto && b->selectedInto != hdc) return 0;
        HBITMAP prev = dc->st.bitmap;
        if (prev == obj) return prev;
        // The link must be cleared before ReleaseIfUnused below, which refuses to free a bitmap
        // that still names a DC.
        if (Bitmap* pb = Get<Bitmap>(prev)) pb->selectedInto = 0;
        // The shared bitmap records no DC, because many can hold it at once.
        if (!b->shared) b->selectedInto = hdc;
        dc->st.bitmap = obj;
        ReleaseIfUnused(prev);
        return prev;
    }
    default:
        return 0;
    }
    HANDLE prev = *slot;
    *slot = obj;
    // If the previous object was waiting for deletion, it may be freed here, and the handle
    // returned no longer names it.
    if (prev != obj) ReleaseIfUnused(prev);
    return prev;
}

// TRUE also covers a deletion that is only postponed. Until the object is released its handle
// still resolves, so GetObject keeps working on it.
BOOL DeleteObject(HGDIOBJ obj) {
    Object* o = Lookup(obj);
    if (!o) return FALSE;
    switch (o->kind) {
    case Kind::Brush:
    case Kind::Pen:
    case Kind::Font:
    case Kind::Bitmap:
    case Kind::Palette:
    case Kind::Region:
        break;
    default:
        return FALSE; // DCs, icons and cursors have their own calls
    }
    if (o->shared) return TRUE;
    bool inUse =
        DcsReference(obj) || (o->kind == Kind::Bitmap && static_cast<Bitmap*>(o)->selectedInto);
    if (inUse) {
        // Freed when the DC lets go: a DC never draws with a dangling object.
        o->deletePending = true;
        return TRUE;
    }
    Erase(obj);
    return TRUE;
}

// A null dst asks for the full size. Otherwise the copy is cut to the buffer and the bytes written
// are returned: a 2-byte palette count with cb 1 copies one byte and returns 1.
static int CopyOut(const void* src, size_t size, int cb, void* dst) {
    if (!dst) return (int)size;
    if (cb <= 0) return 0;
    size_t n = std::min(size, (size_t)cb);
    std::memcpy(dst, src, n);
    return (int)n;
}

int GetObject(HGDIOBJ obj, int cbBuffer, void* lpvObject) {
    Object* o = Lookup(obj);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Brush: {
        Brush* b = static_cast<Brush*>(o);
        // A brush made from a pattern reports BS_SOLID here, because CreatePatternBrush stores it
        // that way.
        LOGBRUSH lb{b->style, b->color, b->hatch};
        return CopyOut(&lb, sizeof lb, cbBuffer, lpvObject);
    }
    case Kind::Pen: {
        Pen* p = static_cast<Pen*>(o);
        LOGPEN lp{p->style, POINT{p->width, 0}, p->color};
        return CopyOut(&lp, sizeof lp, cbBuffer, lpvObject);
    }
    case Kind::Font:
        return CopyOut(&static_cast<Font*>(o)->lf, sizeof(LOGFONT), cbBuffer, lpvObject);
    case Kind::Bitmap: {
        Bitmap* b = static_cast<Bitmap*>(o);
        BITMAP bm{};
        bm.bmWidth = b->surface.width;
        bm.bmHeight = b->surface.height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->mono ? 1 : 24;
        // Rows are rounded up to whole 16-bit words. A mono bitmap 17 wide gives (17 + 15) / 16 *
        // 2 = 4 bytes; a colour one 5 wide gives (120 + 15) / 16 * 2 = 16.
        bm.bmWidthBytes = ((b->surface.width * bm.bmBitsPixel + 15) / 16) * 2;
        return CopyOut(&bm, sizeof bm, cbBuffer, lpvObject);
    }
    case Kind::Palette: {
        // For a palette the answer is its entry count, not the entries; GetPaletteEntries reads
        // those.
        WORD n = (WORD) static_cast<Palette*>(o)->entries.size();
        return CopyOut(&n, sizeof n, cbBuffer, lpvObject);
    }
    default:
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ obj) {
    Object* o = Lookup(obj);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Brush:
        return OBJ_BRUSH;
    case Kind::Pen:
        return OBJ_PEN;
    case Kind::Font:
        return OBJ_FONT;
    case Kind::Bitmap:
        return OBJ_BITMAP;
    case Kind::Palette:
        return OBJ_PAL;
    case Kind::Region:
        return OBJ_REGION;
    case Kind::Dc:
        return static_cast<Dc*>(o)->memory ? OBJ_MEMDC : OBJ_DC;
    default:
        return 0;
    }
}

// Changes nothing and just tells whether the handle names an object.
BOOL UnrealizeObject(HGDIOBJ obj) {
    return Lookup(obj) ? TRUE : FALSE;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return 0;
    auto b = std::make_unique<Brush>();
    switch (lb->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
    case BS_HATCHED:
        b->style = lb->lbStyle;
        break;
    case BS_PATTERN:
        // For this style lbHatch carries a bitmap handle and lbColor is ignored.
        return CreatePatternBrush((HBITMAP)lb->lbHatch);
    default:
        return 0;
    }
    b->color = lb->lbColor;
    b->hatch = lb->lbHatch;
    return Insert(std::move(b));
}

// The colour is read once, at creation, so the bitmap may be changed or deleted afterwards without
// affecting the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Bitmap* bm = Get<Bitmap>(bitmap);
    if (!bm || bm->surface.pixels.empty()) return 0;
    // Patterns paint as the colour of their first pixel (see the header's deviations).
    auto b = std::make_unique<Brush>();
    b->style = BS_SOLID;
    b->color = FromPixel(bm->surface.pixels[0]);
    return Insert(std::move(b));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    LOGPEN lp{(UINT)style, POINT{width, 0}, color};
    return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    // The style is unsigned by now, so a negative one given to CreatePen has become a huge value
    // and is refused here too.
    if (!lp || lp->lopnStyle > PS_INSIDEFRAME) return 0;
    auto p = std::make_unique<Pen>();
    p->style = lp->lopnStyle;
    // Width 0 becomes 1 and 5000 becomes 1024, so the line code can count on at least one pixel.
    // The y part is ignored.
    p->width = std::clamp(lp->lopnWidth.x, 1, 1024);
    p->color = lp->lopnColor;
    return Insert(std::move(p));
}
