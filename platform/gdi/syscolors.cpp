// System colours and the shared brushes of them.
#include "gdi/gdi_internal.h"

namespace {

// Valid indexes run from 0 to COLOR_BTNHIGHLIGHT, so this one bound serves both tables and the
// range checks.
constexpr int kColors = COLOR_BTNHIGHLIGHT + 1;

// The entries must stay in the order of the COLOR_ indexes, because the index is the position.
COLORREF g_colors[kColors] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(192, 192, 192), // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(255, 255, 255), // COLOR_INACTIVECAPTION
    RGB(255, 255, 255), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(255, 255, 232), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
};
// Filled on demand by GetSysColorBrush; an entry is 0 until its brush is first asked for.
HBRUSH g_brushes[kColors] = {};

} // namespace

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= kColors) return 0;
    return g_colors[index];
}

void SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    if (!indexes || !colors) return;
    for (int i = 0; i < count; ++i) {
        int k = indexes[i];
        // A bad index is skipped and the rest of the list still applies.
        if (k < 0 || k >= kColors) continue;
        g_colors[k] = colors[i] & 0x00FFFFFF;
        // A brush already handed out is recoloured in place, so its handle stays the same. One not
        // made yet needs nothing, as it will take its colour from g_colors.
        if (zqg::Brush* b = zqg::Get<zqg::Brush>(g_brushes[k])) b->color = g_colors[k];
    }
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kColors) return 0;
    // Looks the handle up rather than testing it for 0, so a brush that no longer exists is made
    // anew.
    if (!zqg::Get<zqg::Brush>(g_brushes[index])) {
        auto b = std::make_unique<zqg::Brush>();
        b->color = g_colors[index];
        b->shared = true;
        g_brushes[index] = zqg::Insert(std::move(b));
    }
    return g_brushes[index];
}
