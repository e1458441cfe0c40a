// Full-window paints of the Unicode text view against the OEM text view, on one UTF-8 file of
// lines of accented Latin, Greek, Cyrillic, CJK and tabs: a 120 x 60 cell client area of the
// OEM font, 1000 paints at random lines for each view, alternated paint by paint so that the
// shared machine's noise falls on both alike. Asserts nothing.
#include "bench_common.h"
#include "desk.h"
#include "zqview.h"

#include <random>

namespace {

using namespace zqbench;

constexpr int kColumns = 120, kRows = 60, kPaints = 1000;

// The view that Proc paints through. It stays null while both views are indexed, paintAt switches
// it for each paint, and it is cleared before the views are deleted.
C_DISPLAY* g_view = nullptr;
HFONT g_font = 0;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && g_view) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, g_font);
        g_view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Lines of 1 to about 200 bytes of words from several scripts, a tab here and there.
void MakeUnicodeFile(const std::string& path, size_t size) {
    // The words are spelled as raw UTF-8 bytes. A hex escape takes in every hex digit that follows
    // it, so a word with a digit or a letter from a to f right after an escape needs its literal
    // split there.
    static const char* const words[] = {
        "caf\xc3\xa9",
        "na\xc3\xafve",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
        "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1",
        "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0",
        "K\xc3\xb6ln",
        "error",
        "value=42",
        "\xe6\x9d\xb1\xe4\xba\xac",
        "\t",
        "the",
        "quick",
        "\xc3\xa5ngstr\xc3\xb6m",
    };
    std::mt19937 rng(11);
    std::string text;
    while (text.size() < size) {
        // The target is 1..200, but whole words are added until it is reached, so lines overshoot:
        // at 199 bytes of a target of 200, the longest word (12 bytes) and its space give 212.
        const size_t target = 1 + rng() % 200;
        std::string line;
        while (line.size() < target) {
            line += words[rng() % (sizeof words / sizeof words[0])];
            line += ' ';
        }
        text += line + "\n";
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Starts the indexing that a newly made view has asked for by message, and runs it to the end. The
// filter takes one MSG_BEGIN_THREAD message and leaves the others queued, so this is called once
// after each view is made.
void Index(C_DESK* desk, HWND hwnd) {
    MSG m;
    if (PeekMessage(&m, hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
        desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
    desk->ThreadProcessing();
    zqh::RunUntilIdle();
}

} // namespace

int main() {
    zqh::Init("zqbench", 1280, 1024);
    RegisterBenchClass("ZqBenchUTextPaint", Proc);
    g_font = HFONT(GetStockObject(OEM_FIXED_FONT));
    const SIZE cell = FontCell(g_font);
    HWND hwnd = ViewerWindow("ZqBenchUTextPaint", "bench", kColumns * cell.cx, kRows * cell.cy);
    const std::string path = TempPath("zq_bench_utext_paint.txt");
    MakeUnicodeFile(path, 4u << 20);

    C_DESK* desk = new C_DESK(1, zqh::AppInstance(), 0, 1);
    DISPLAY_SETTINGS oemSettings{}, uniSettings{};
    oemSettings.maskMode = uniSettings.maskMode = 1;
    auto* oem = new C_TEXT(desk, hwnd, g_font, path.c_str(), &oemSettings);
    Index(desk, hwnd);
    auto* uni = new C_UTEXT(desk, hwnd, g_font, path.c_str(), &uniSettings, TEXT_LAYOUT_OPTIONS{});
    Index(desk, hwnd);
    // Read only after Index has returned. It is the divisor for the random lines below, so it must
    // not be zero.
    const DWORD lines = uniSettings.lineCount;

    std::mt19937 rng(3);
    // Paints one view at one line and returns milliseconds. SetRecord runs before the clock
    // starts, so its own time is left out; UpdateWindow sends WM_PAINT straight to Proc and
    // returns when the paint is done.
    auto paintAt = [&](C_DISPLAY* view, DWORD line) {
        g_view = view;
        view->SetRecord(hwnd, line);
        const auto t0 = Clock::now();
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        return Seconds(t0, Clock::now()) * 1e3;
    };
    for (int i = 0; i < 50; ++i) { // every glyph rasterised once, in both views
        paintAt(oem, rng() % lines);
        paintAt(uni, rng() % lines);
    }
    std::vector<double> oemMs, uniMs, ratio;
    for (int i = 0; i < kPaints; ++i) {
        const DWORD line = rng() % lines;
        const double a = paintAt(oem, line), b = paintAt(uni, line);
        oemMs.push_back(a);
        uniMs.push_back(b);
        // Each ratio comes from two paints of the same line in a row: 0.20 ms and 0.30 ms give
        // 1.50. A slowdown that hits both largely cancels out, which a ratio of the two medians
        // would not ensure.
        ratio.push_back(b / a);
    }
    std::printf("text paint, %d x %d cells, %d random lines of %lu (UTF-8 with CJK and tabs):\n",
                kColumns, kRows, kPaints, (unsigned long)lines);
    std::printf("  OEM text view   median %.3f ms  p99 %.3f ms\n", Percentile(oemMs, 0.5),
                Percentile(oemMs, 0.99));
    std::printf("  Unicode view    median %.3f ms  p99 %.3f ms\n", Percentile(uniMs, 0.5),
                Percentile(uniMs, 0.99));
    std::printf("  Unicode / OEM   median ratio %.2f (paint by paint)\n", Percentile(ratio, 0.5));
    const double med = Percentile(uniMs, 0.5);
    Figure("unicode text paint 120x60: median", med, "ms", "<= 0.5", med <= 0.5);
    Figure("unicode text paint 120x60: p99", Percentile(uniMs, 0.99), "ms");
    Figure("unicode / oem text paint: median ratio", Percentile(ratio, 0.5), "x");

    // Cleared first, so that a paint arriving during the teardown goes to DefWindowProc and not to
    // a deleted view.
    g_view = nullptr;
    delete uni;
    delete oem;
    delete desk;
    DestroyWindow(hwnd);
    std::remove(path.c_str());
    return 0;
}
