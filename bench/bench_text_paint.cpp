// Drawing a full window of fixed-pitch text as a view paints it: 120 x 60 cells of the OEM
// font, one TextOut per row, then one PATINVERT band for the cursor. Prints the median and
// 99th-percentile time of one such paint (goal: median under 1.6 ms); asserts nothing.
#include "harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kColumns = 120, kRows = 60;

using Clock = std::chrono::steady_clock;

struct Fixture {
    HWND hwnd = 0;
    HBRUSH band = 0;
    int cellW = 8, cellH = 16;
    std::vector<std::vector<char>> pages[2];
};

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Setup(Fixture& fx) {
    zqh::Init("zqbench", 1280, 1024);
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = zqh::AppInstance();
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ZqBenchText";
    RegisterClass(&wc);
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    fx.cellW = tm.tmAveCharWidth;
    fx.cellH = tm.tmHeight;
    fx.hwnd = CreateWindow("ZqBenchText", "bench", WS_POPUP | WS_VISIBLE, 0, 0, kColumns * fx.cellW,
                           kRows * fx.cellH, 0, 0, zqh::AppInstance(), nullptr);
    zqh::RunUntilIdle();
    fx.band = CreateSolidBrush(RGB(127, 0, 0));
    // Two pages of every byte value in varying order, as a hex or text view shows them.
    std::mt19937 rng(5);
    for (auto& page : fx.pages) {
        page.assign(kRows, std::vector<char>(kColumns));
        for (auto& row : page)
            for (char& c : row)
                c = static_cast<char>(rng() & 0xFF);
    }
}

void Paint(Fixture& fx, int page, int cursorRow) {
    HDC dc = GetDC(fx.hwnd);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
    const auto& rows = fx.pages[page];
    for (int r = 0; r < kRows; ++r)
        TextOut(dc, 0, r * fx.cellH, rows[r].data(), kColumns);
    HGDIOBJ oldBrush = SelectObject(dc, fx.band);
    PatBlt(dc, 0, cursorRow * fx.cellH, kColumns * fx.cellW, fx.cellH, PATINVERT);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    ReleaseDC(fx.hwnd, dc);
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

Fixture* g_fixture = nullptr;

void BM_TextFullPaint(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        Paint(*g_fixture, i & 1, i % kRows);
        ++i;
    }
}
BENCHMARK(BM_TextFullPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    Fixture fx;
    g_fixture = &fx;
    Setup(fx);
    // The measured figures: 2000 paints after a warm-up that rasterises the glyphs.
    for (int i = 0; i < 20; ++i)
        Paint(fx, i & 1, i % kRows);
    std::vector<double> ms;
    for (int i = 0; i < 2000; ++i) {
        auto t0 = Clock::now();
        Paint(fx, i & 1, i % kRows);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
    std::printf("text paint, %d x %d cells (%d x %d px): median %.3f ms, p99 %.3f ms "
                "(goal: median < 1.6 ms) %s\n",
                kColumns, kRows, kColumns * fx.cellW, kRows * fx.cellH, median, p99,
                median < 1.6 ? "MET" : "NOT MET");
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
