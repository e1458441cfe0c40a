// Icons and cursors: icons from a module's .bmp resources or built from bits, the built-in
// pictures of the predefined icons, drawing them, and cursor handles.
#include "gdi/gdi_internal.h"
#include "internal/resources.h"

#include <cmath>
#include <map>

using namespace zqg;

namespace {

// Turns each icon source, whether drawn here, read from a .bmp resource or built from caller bits,
// into the same pair: an image surface and one opaque byte per pixel in row order. DrawIcon reads
// only that pair, so it needs no knowledge of where an icon came from. Predefined icons and
// cursors are made on first load, kept by id and marked shared, while each load from a module
// makes a new object that its destroy call erases. This size applies to the built-in pictures
// only.
constexpr int kIconSize = 32;

// Right and bottom are exclusive, and the box is clamped to the picture. Colour and mask are set
// together, so pixels no call covers stay see-through. The mask index uses kIconSize as its row
// length, so the icon must be exactly that wide.
void Fill(Icon& ic, int l, int t, int r, int b, uint32_t p) {
    for (int y = std::max(0, t); y < std::min(kIconSize, b); ++y)
        for (int x = std::max(0, l); x < std::min(kIconSize, r); ++x) {
            ic.image.Row(y)[x] = p;
            ic.opaque[(size_t)y * kIconSize + x] = 1;
        }
}

void Disc(Icon& ic, uint32_t p) {
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            // The centre lies between pixels 15 and 16, which keeps the disc symmetric: row 15
            // covers columns 1 to 30.
            double dx = x - 15.5, dy = y - 15.5;
            if (dx * dx + dy * dy <= 15.0 * 15.0) Fill(ic, x, y, x + 1, y + 1, p);
        }
}

// Simple pictures for the predefined icons: a small window for the application icon, a
// red stop disc, a blue question disc, a yellow warning sign and a blue information disc.
std::unique_ptr<Icon> BuiltInIcon(WORD id) {
    auto ic = std::make_unique<Icon>();
    InitSurface(&ic->image, kIconSize, kIconSize, 0);
    ic->opaque.assign(kIconSize * kIconSize, 0);
    const uint32_t black = 0x000000, white = 0xFFFFFF;
    switch (id) {
    case 32513: // IDI_HAND
        Disc(*ic, 0xC00000);
        // Two mirrored diagonals form the cross: at i = 9 they cover columns 9-10 and 21-22, at i
        // = 22 columns 22-23 and 8-9.
        for (int i = 9; i < 23; ++i) {
            Fill(*ic, i, i, i + 2, i + 1, white);
            Fill(*ic, 31 - i - 1, i, 31 - i + 1, i + 1, white);
        }
        break;
    case 32514: // IDI_QUESTION
        Disc(*ic, 0x0000C0);
        Fill(*ic, 11, 7, 21, 10, white);
        Fill(*ic, 18, 10, 21, 15, white);
        Fill(*ic, 14, 14, 21, 17, white);
        Fill(*ic, 14, 17, 17, 20, white);
        Fill(*ic, 14, 22, 17, 25, white);
        break;
    case 32515: // IDI_EXCLAMATION
        for (int y = 3; y < 29; ++y) {
            // Widens the triangle going down: half is 0 at y = 3 (columns 15-16) and 13 at y = 28
            // (columns 2-29).
            int half = (y - 3) * 14 / 26;
            Fill(*ic, 16 - half - 1, y, 16 + half + 1, y + 1, 0xF0D000);
        }
        Fill(*ic, 15, 10, 17, 21, black);
        Fill(*ic, 15, 23, 17, 26, black);
        break;
    case 32516: // IDI_ASTERISK
        Disc(*ic, 0x0000C0);
        Fill(*ic, 14, 7, 18, 11, white);
        Fill(*ic, 14, 13, 18, 25, white);
        break;
    default: // IDI_APPLICATION
        // Order matters: white goes over black inset by one pixel, leaving a border, and the title
        // stripe then covers the top of the white.
        Fill(*ic, 2, 4, 30, 28, black);
        Fill(*ic, 3, 5, 29, 27, white);
        Fill(*ic, 3, 5, 29, 9, 0x000080);
        break;
    }
    return ic;
}

std::map<WORD, HICON> g_builtInIcons;
std::map<WORD, HCURSOR> g_builtInCursors;

HICON IconFromBmp(const void* data, size_t size) {
    auto ic = std::make_unique<Icon>();
    std::vector<uint8_t> alpha;
    if (!DecodeBmpFile(data, size, &ic->image, &alpha)) return 0;
    size_t n = ic->image.pixels.size();
    ic->opaque.assign(n, 1);
    // A 32-bit picture that carries any alpha uses it as the icon's mask.
    bool anyAlpha = false;
    // A file whose alpha bytes are all zero stays fully opaque; taken as a mask, they would hide
    // the whole picture.
    for (uint8_t a : alpha)
        anyAlpha |= a != 0;
    if (anyAlpha)
        for (size_t i = 0; i < n; ++i)
            ic->opaque[i] = alpha[i] >= 128;
    return Insert(std::move(ic));
}

} // namespace

HICON LoadIcon(HINSTANCE hInstance, LPCSTR name) {
    if (!name) return 0;
    if (!hInstance) {
        if (!IS_INTRESOURCE(name)) return 0;
        WORD id = LOWORD(name);
        if (id < 32512 || id > 32516) return 0;
        HICON& h = g_builtInIcons[id];
        // A new map entry holds 0, and a failed Insert stores 0 as well, so the picture is made on
        // the next request whenever the kept handle no longer names an icon.
        if (!Get<Icon>(h)) {
            auto ic = BuiltInIcon(id);
            ic->shared = true;
            h = Insert(std::move(ic));
        }
        return h;
    }
    const void* data = nullptr;
    size_t size = 0;
    if (!zqp::FindResourceData(hInstance, name, RT_ICON, &data, &size)) return 0;
    return IconFromBmp(data, size);
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name) {
    if (!name) return 0;
    if (!hInstance) {
        if (!IS_INTRESOURCE(name)) return 0;
        WORD id = LOWORD(name);
        bool known = (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32645);
        if (!known) return 0;
        HCURSOR& h = g_builtInCursors[id];
        if (!Get<Cursor>(h)) {
            auto c = std::make_unique<Cursor>();
            c->id = id;
            c->shared = true;
            h = Insert(std::move(c));
        }
        return h;
    }
    const void* data = nullptr;
    size_t size = 0;
    if (!zqp::FindResourceData(hInstance, name, RT_CURSOR, &data, &size)) return 0;
    auto c = std::make_unique<Cursor>();
    // A cursor keeps only its numeric id; one named by a string gets 0.
    c->id = IS_INTRESOURCE(name) ? LOWORD(name) : 0;
    return Insert(std::move(c));
}

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPixel, const void* andBits,
                 const void* xorBits) {
    int bpp = planes * bitsPixel;
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andBits || !xorBits) return 0;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return 0;
    auto ic = std::make_unique<Icon>();
    InitSurface(&ic->image, width, height, 0);
    ic->opaque.assign((size_t)width * height, 0);
    const uint8_t* mask = (const uint8_t*)andBits;
    const uint8_t* color = (const uint8_t*)xorBits;
    // Rows of both bit arrays are padded to 16 bits, unlike the 32 bits of DIB rows: a 17-pixel
    // mask row takes 4 bytes.
    size_t maskStride = (((size_t)width + 15) / 16) * 2;
    size_t colorStride = (((size_t)width * bpp + 15) / 16) * 2;
    const std::vector<PALETTEENTRY>& pal = DefaultPaletteEntries();
    for (int y = 0; y < height; ++y) {
        const uint8_t* m = mask + (size_t)y * maskStride;
        const uint8_t* c = color + (size_t)y * colorStride;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
            bool see = (m[x >> 3] >> (7 - (x & 7))) & 1;
            uint32_t p = 0;
            switch (bpp) {
            case 1:
                p = ((c[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFF : 0;
                break;
            case 4:
            case 8: {
                // At 4 bits per pixel, even x takes the high half of the byte. An index past the
                // palette's end leaves the pixel black.
                unsigned i = bpp == 8 ? c[x] : (c[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
                if (i < pal.size())
                    p = (pal[i].peRed << 16) | (pal[i].peGreen << 8) | pal[i].peBlue;
                break;
            }
            case 24:
                // Bytes are stored blue, green, red; the 32-bit case steps by four and ignores the
                // fourth byte.
                p = (c[3 * x + 2] << 16) | (c[3 * x + 1] << 8) | c[3 * x];
                break;
            default:
                p = (c[4 * x + 2] << 16) | (c[4 * x + 1] << 8) | c[4 * x];
                break;
            }
            ic->image.Row(y)[x] = p;
            // Mask 1 with colour 0 is the see-through part; mask 1 with colour set would
            // invert the screen, which is drawn as see-through too.
            ic->opaque[(size_t)y * width + x] = see ? 0 : 1;
        }
    }
    return Insert(std::move(ic));
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    Icon* ic = Get<Icon>(icon);
    Canvas cv;
    if (!ic || !Resolve(hdc, &cv)) return FALSE;
    const int w = ic->image.width, h = ic->image.height;
    RECT box = ToSurface(cv, x, y, (long long)x + w, (long long)y + h);
    Touch(cv, box);
    for (const RECT& c : cv.clip.Rects()) {
        // Clipping to the box keeps ix and iy inside the image, and clipping to the canvas keeps
        // the writes inside the surface.
        RECT v = zqp::RectIntersect(box, c);
        if (zqp::RectEmpty(v)) continue;
        for (int sy = v.top; sy < v.bottom; ++sy) {
            int iy = sy - box.top;
            uint32_t* out = cv.surface->Row(sy);
            uint16_t* tags = cv.surface->TagRow(sy);
            for (int sx = v.left; sx < v.right; ++sx) {
                int ix = sx - box.left;
                if (!ic->opaque[(size_t)iy * w + ix]) continue;
                out[sx] = ic->image.Row(iy)[ix];
                // A drawn pixel replaces what was there, so its tag is cleared with it, as a plain
                // fill does; skipped pixels keep both colour and tag.
                tags[sx] = 0;
            }
        }
    }
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    Icon* ic = Get<Icon>(icon);
    if (!ic) return FALSE;
    // A shared icon reports success but stays alive, because later LoadIcon calls hand out the
    // same handle.
    if (!ic->shared) Erase(icon);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) {
    Cursor* c = Get<Cursor>(cursor);
    if (!c) return FALSE;
    if (!c->shared) Erase(cursor);
    return TRUE;
}
