// Palettes on a true-colour device: the objects keep their entries, RealizePalette only
// counts them, and PALETTEINDEX colours are looked up in the DC's selected palette.
#include "gdi/gdi_internal.h"

#include <algorithm>

namespace zqg {

// Turns colours into pixels through palettes and manages the palette objects behind them.
// Selecting a palette only stores its handle in the DC; the lookup happens in ToPixel, each time a
// colour is used. Editing a palette therefore affects later drawing, while pixels already painted
// keep their RGB values. The default entries are built once and serve both the stock palette and
// colours resolved without a selected palette.
const std::vector<PALETTEENTRY>& DefaultPaletteEntries() {
    // The twenty static colours of a palette device.
    static const std::vector<PALETTEENTRY> entries = [] {
        // Written as 0xRRGGBB: 0xC0DCC0 becomes red 0xC0, green 0xDC, blue 0xC0.
        static const uint32_t rgb[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                         0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                         0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                         0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        std::vector<PALETTEENTRY> v;
        for (uint32_t c : rgb)
            v.push_back(PALETTEENTRY{(BYTE)(c >> 16), (BYTE)(c >> 8), (BYTE)c, 0});
        return v;
    }();
    return entries;
}

// A top byte of 1 marks a palette index in the low 16 bits: 0x01000003 with the default entries
// gives pixel 0x808000. An index past the end gives black. With other top bytes the colour is
// taken as plain RGB and that byte is dropped.
uint32_t ToPixel(const Dc* dc, COLORREF c) {
    if ((c >> 24) == 0x01) {
        const Palette* p = dc ? Get<Palette>(dc->st.palette) : nullptr;
        const std::vector<PALETTEENTRY>& e = p ? p->entries : DefaultPaletteEntries();
        WORD i = (WORD)(c & 0xFFFF);
        if (i >= e.size()) return 0;
        return ((uint32_t)e[i].peRed << 16) | ((uint32_t)e[i].peGreen << 8) | e[i].peBlue;
    }
    return RgbToPixel(c & 0x00FFFFFF);
}

} // namespace zqg

using namespace zqg;

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    // Refusing zero entries here and in ResizePalette keeps palettes from ever being empty.
    if (!lp || lp->palNumEntries == 0) return 0;
    auto p = std::make_unique<Palette>();
    // The entries are copied, so the caller may free the LOGPALETTE. It must really hold
    // palNumEntries of them in a row.
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return Insert(std::move(p));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    Dc* dc = GetDc(hdc);
    if (!dc || !Get<Palette>(palette)) return 0;
    HPALETTE prev = dc->st.palette;
    dc->st.palette = palette;
    // Runs after the new handle is stored, so this DC no longer counts as a user of the old
    // palette.
    if (prev != palette) ReleaseIfUnused(prev);
    return prev;
}

UINT RealizePalette(HDC hdc) {
    Dc* dc = GetDc(hdc);
    if (!dc) return 0;
    Palette* p = Get<Palette>(dc->st.palette);
    // Every colour is shown exactly on this device, so every entry counts as mapped; the
    // default palette is always realized already.
    if (!p || p->shared) return 0;
    return (UINT)std::min<size_t>(p->entries.size(), 0xFFFF);
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    Palette* p = Get<Palette>(palette);
    if (!p) return 0;
    // A null buffer asks for the total count, whatever start and count say.
    if (!entries) return (UINT)p->entries.size();
    if (start >= p->entries.size()) return 0;
    // With 20 entries, start 18 and count 5 this gives 2. The check on start above keeps the
    // subtraction from wrapping round.
    UINT n = (UINT)std::min<size_t>(count, p->entries.size() - start);
    std::copy(p->entries.begin() + start, p->entries.begin() + start + n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    Palette* p = Get<Palette>(palette);
    // Shared palettes are read-only because many DCs can hold the same one.
    if (!p || p->shared || !entries || start >= p->entries.size()) return 0;
    UINT n = (UINT)std::min<size_t>(count, p->entries.size() - start);
    std::copy(entries, entries + n, p->entries.begin() + start);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    Palette* p = Get<Palette>(palette);
    if (!p || p->entries.empty()) return (UINT)CLR_INVALID;
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    UINT best = 0;
    // Negative means no entry measured yet, so the first one is always taken. Ties keep the lower
    // index. Against the default entries RGB(100, 0, 0) is 10000 from black but 28 * 28 = 784 from
    // entry 1, which wins.
    long bestDist = -1;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        long d = (long)(e.peRed - r) * (e.peRed - r) + (long)(e.peGreen - g) * (e.peGreen - g) +
                 (long)(e.peBlue - b) * (e.peBlue - b);
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = (UINT)i;
        }
    }
    return best;
}

BOOL ResizePalette(HPALETTE palette, UINT entries) {
    Palette* p = Get<Palette>(palette);
    if (!p || p->shared || entries == 0) return FALSE;
    // Shrinking drops entries from the end and growing adds black ones; the rest keep their index.
    p->entries.resize(entries, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT GetSystemPaletteEntries(HDC, UINT, UINT, PALETTEENTRY*) {
    return 0;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    Dc* dc = GetDc(hdc);
    if (!dc) return CLR_INVALID;
    // A palette index comes back as the RGB colour it would paint with in this DC.
    return FromPixel(ToPixel(dc, color));
}
