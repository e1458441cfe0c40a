// Full-window paints of the hex view with its character column in Latin-1 (the view's paint,
// then the column drawn again in Windows-1252 glyphs) against the view's own OEM paint: a
// 120 x 60 cell client area over a 16 MiB file of Windows-1252 text and binary, 1000 paints at
// random rows for each, alternated paint by paint so that the shared machine's noise falls on
// both alike; with the byte colours on and off. Asserts nothing.
#include "bench_common.h"
#include "window/byte_colours.h"
#include "window/char_column.h"
#include "zqview.h"

#include <random>

namespace {

using namespace zqbench;

constexpr int kColumns = 120, kRows = 60, kPaints = 1000;

// The paint settings are globals because Proc receives only the window's message; main changes
// them between paints, on the same thread.
C_HEX* g_view = nullptr;
HFONT g_font = 0;
WORD g_choice = CHAR_COLUMN_OEM;
bool g_colours = false;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Until main has made the view, and again once it is deleted, paint messages take the default
    // path.
    if (msg == WM_PAINT && g_view) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, g_font);
        if (g_colours)
            DisplayInColour(dc, hwnd, g_view, Mode::Hex, &ps.rcPaint, 1, 0,
                            g_choice == CHAR_COLUMN_OEM);
        else
            g_view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
        // Called for the OEM choice as well, where it draws nothing, so both choices run through
        // the same code and differ only in the redrawing.
        PaintCharColumn(dc, hwnd, g_view, Mode::Hex, ps.rcPaint, g_font, g_choice, g_colours);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Windows-1252 words and, now and then, a run of random bytes.
void MakeFile(const std::string& path, size_t size) {
    // Some literals are split because a hex escape takes every hex digit that follows: "\xdfe"
    // would be one escape, not the byte DF and an 'e'.
    static const char* const words[] = {"caf\xe9",
                                        "na\xefve",
                                        "Stra\xdf"
                                        "e",
                                        "\x80"
                                        "12,50",
                                        "\x93quoted\x94",
                                        "Fran\xe7ois",
                                        "\xc6sir",
                                        "error",
                                        "value=42",
                                        "\r\n",
                                        "\t"};
    // A fixed seed gives the same file in every run, so figures from different runs stay
    // comparable.
    std::mt19937 rng(11);
    std::string bytes;
    while (bytes.size() < size) {
        // About one round in 50 adds 256 random bytes instead of a word; such a run can carry the
        // file up to 255 bytes past `size`.
        if (rng() % 50 == 0) {
            for (int i = 0; i < 256; ++i)
                bytes += char(rng());
            continue;
        }
        bytes += words[rng() % (sizeof words / sizeof words[0])];
        bytes += ' ';
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

int main() {
    zqh::Init("zqbench", 1280, 1024);
    RegisterBenchClass("ZqBenchCharColumn", Proc);
    g_font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, OEM_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                        "DejaVu Sans Mono");
    const SIZE cell = FontCell(g_font);
    HWND hwnd = ViewerWindow("ZqBenchCharColumn", "bench", kColumns * cell.cx, kRows * cell.cy);
    const std::string path = TempPath("zq_bench_char_column.bin");
    const size_t size = 16u << 20;
    MakeFile(path, size);
    // The view is built with the address of these settings, and paintAt scrolls by writing to
    // them, so they must outlive it.
    DISPLAY_SETTINGS settings{};
    settings.maskMode = 1;
    settings.offsetRadix = 16;
    g_view = new C_HEX(hwnd, g_font, path.c_str(), &settings);
    std::mt19937 rng(3);
    auto paintAt = [&](WORD choice, DWORD byte) {
        g_choice = choice;
        // Rounded down to a multiple of 16, so byte 1000 gives 992; the cursor is put on the first
        // byte shown.
        settings.cursorByte = settings.topByte = byte - byte % 16;
        const auto t0 = Clock::now();
        // InvalidateRect only marks the window; UpdateWindow sends WM_PAINT straight to Proc and
        // returns when it is done, so the time covers the whole paint, background erase included.
        // The result is in milliseconds.
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        return Seconds(t0, Clock::now()) * 1e3;
    };
    for (bool colours : {false, true}) {
        g_colours = colours;
        for (int i = 0; i < 50; ++i) { // every glyph rasterised once, in both fonts
            // Starting at least 4096 bytes before the end keeps the window full: at 16 bytes a
            // row, 60 rows need 960. The times of this warm-up are dropped.
            paintAt(CHAR_COLUMN_OEM, DWORD(rng() % (size - 4096)));
            paintAt(CHAR_COLUMN_LATIN1, DWORD(rng() % (size - 4096)));
        }
        std::vector<double> oemMs, latinMs, ratio;
        for (int i = 0; i < kPaints; ++i) {
            const DWORD byte = DWORD(rng() % (size - 4096));
            // Both paints show the same bytes, and the declaration runs them in order, OEM first.
            const double a = paintAt(CHAR_COLUMN_OEM, byte), b = paintAt(CHAR_COLUMN_LATIN1, byte);
            oemMs.push_back(a);
            latinMs.push_back(b);
            // Dividing within each pair cancels what slows both paints alike: 2.0 ms and 2.5 ms
            // give 1.25. The median is later taken over these ratios, not as a ratio of the two
            // medians.
            ratio.push_back(b / a);
        }
        const char* how = colours ? "colour bytes on" : "colour bytes off";
        std::printf("hex paint, %d x %d cells, %d random rows of a %zu MiB file, %s:\n", kColumns,
                    kRows, kPaints, size >> 20, how);
        // Percentile sorts its own copy, so the samples keep their order; of 1000 values the
        // median is the one at index 500.
        std::printf("  OEM column       median %.3f ms  p99 %.3f ms\n", Percentile(oemMs, 0.5),
                    Percentile(oemMs, 0.99));
        std::printf("  Latin-1 column   median %.3f ms  p99 %.3f ms\n", Percentile(latinMs, 0.5),
                    Percentile(latinMs, 0.99));
        std::printf("  Latin-1 / OEM    median ratio %.2f (paint by paint)\n",
                    Percentile(ratio, 0.5));
        Figure(std::string("hex paint 120x60, latin-1 column, ") + how + ": median",
               Percentile(latinMs, 0.5), "ms");
        Figure(std::string("latin-1 / oem column paint, ") + how + ": median ratio",
               Percentile(ratio, 0.5), "x");
    }
    // The view goes before the window and font it was given, and the pointer is cleared at once so
    // that a paint during the teardown cannot reach the deleted view.
    delete g_view;
    g_view = nullptr;
    DestroyWindow(hwnd);
    DeleteObject(g_font);
    std::remove(path.c_str());
    return 0;
}
