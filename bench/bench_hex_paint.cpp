// Paint time of a full 120 x 60-cell hex window (shaped as the viewer's: caption, frame, both
// scroll bars) over a 1 GiB file at 1000 random positions, each the whole window (background
// erase, C_HEX::Display, cursor and scroll bars), beside the time xxd takes to format the same
// bytes. Prints figures; asserts nothing.
#include "bench_common.h"
#include "zqview.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 120, kRows = 60, kPositions = 1000;
// 2^30 lies below 2^32, so any offset in the file survives the casts to DWORD unchanged.
constexpr long long kFileSize = 1LL << 30;

using Clock = std::chrono::steady_clock;

// State shared by Proc, Setup, PaintAt and main. The view is given the address of settings, and
// PaintAt steers it by writing there, so the fixture has to outlive the view.
struct Fixture {
    std::string path;
    HWND hwnd = 0;
    HFONT font = 0;
    DISPLAY_SETTINGS settings{};
    C_HEX* view = nullptr;
};
Fixture* g_fixture = nullptr;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Paint messages that arrive before Setup has made the view fall through to DefWindowProc.
    if (msg == WM_PAINT && g_fixture && g_fixture->view) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, g_fixture->font);
        g_fixture->view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A sparse 1 GiB file with random bytes written at a few hundred places.
std::string MakeFile() {
    std::string path = zqbench::TempPath("zq_bench_hex_1g.bin");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return path;
    // Extends the empty file to full size without writing data; ranges not written below read back
    // as zeros.
    if (ftruncate(fileno(f), kFileSize) != 0) std::perror("ftruncate");
    // The fixed seed gives the same contents on every run. 256 chunks of 64 KiB fill at most 16
    // MiB, less where they overlap.
    std::mt19937_64 rng(7);
    std::vector<unsigned char> chunk(1 << 16);
    for (int i = 0; i < 256; ++i) {
        for (auto& b : chunk)
            b = static_cast<unsigned char>(rng());
        // Leaving out the last chunk's length keeps each write inside the 1 GiB, so the file never
        // grows past kFileSize.
        std::fseek(f, long(rng() % (kFileSize - chunk.size())), SEEK_SET);
        std::fwrite(chunk.data(), 1, chunk.size(), f);
    }
    std::fclose(f);
    return path;
}

void Setup(Fixture& fx) {
    zqh::Init("zqbench", 1280, 1024);
    zqbench::RegisterBenchClass("ZqBenchHex", Proc);
    fx.font = HFONT(GetStockObject(OEM_FIXED_FONT));
    const SIZE cell = zqbench::FontCell(fx.font);
    fx.hwnd = zqbench::ViewerWindow("ZqBenchHex", "bench", kColumns * cell.cx, kRows * cell.cy);
    fx.path = MakeFile();
    fx.settings.offsetRadix = 16;
    fx.settings.maskMode = 1;
    fx.view = new C_HEX(fx.hwnd, fx.font, fx.path.c_str(), &fx.settings);
    // UpdateWindow has the window painted before it returns, so one paint is done before main
    // reads recordLength and visibleLines from the settings.
    InvalidateRect(fx.hwnd, nullptr, TRUE);
    UpdateWindow(fx.hwnd);
}

// One full paint of the window with its cursor at `position`.
void PaintAt(Fixture& fx, DWORD position) {
    fx.settings.cursorByte = position;
    fx.settings.topByte = position;
    // TRUE asks for the background erase too, and the null rectangle covers the whole client area.
    // UpdateWindow paints synchronously, so a clock around this call measures the complete paint.
    InvalidateRect(fx.hwnd, nullptr, TRUE);
    UpdateWindow(fx.hwnd);
}

// Takes a copy, so sorting leaves the caller's samples in order. With 1000 samples, p = 0.5 picks
// index 500 and p = 0.99 index 990; the min keeps p = 1 on the last element. The vector must not
// be empty.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_HexFullPaint(benchmark::State& state) {
    std::mt19937 rng(11);
    // Positions run up to the last byte, so some windows reach past the end of the file, unlike
    // those main times.
    for (auto _ : state)
        PaintAt(*g_fixture, DWORD(rng() % kFileSize));
}
BENCHMARK(BM_HexFullPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    Fixture fx;
    // Set before Setup, whose closing repaint reaches the view through this pointer.
    g_fixture = &fx;
    Setup(fx);
    const DWORD perLine = fx.settings.recordLength;
    const DWORD lines = DWORD(fx.settings.visibleLines);
    const DWORD bytes = perLine * lines;

    std::mt19937 rng(3);
    std::vector<DWORD> positions(kPositions);
    // Keeps a whole window of bytes ahead of each position, so xxd has as many bytes to format as
    // the window shows.
    for (auto& p : positions)
        p = DWORD(rng() % (kFileSize - bytes));

    for (int i = 0; i < 20; ++i)
        PaintAt(fx, positions[size_t(i)]); // every glyph rasterised once
    std::vector<double> paint;
    for (DWORD p : positions) {
        auto t0 = Clock::now();
        PaintAt(fx, p);
        paint.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }

    // xxd formats the same bytes at the same places, one process per window of bytes.
    std::vector<double> xxd;
    // The shell's exit status is 0 only when xxd is found; otherwise the vector stays empty and
    // the comparison is skipped.
    if (std::system("command -v xxd >/dev/null 2>&1") == 0) {
        for (DWORD p : positions) {
            char command[512];
            // Matches the window's bytes per line and discards the output, so no terminal time is
            // counted.
            std::snprintf(command, sizeof command, "xxd -s %lu -l %lu -c %lu -g 1 '%s' >/dev/null",
                          (unsigned long)p, (unsigned long)bytes, (unsigned long)perLine,
                          fx.path.c_str());
            auto t0 = Clock::now();
            // A failed run ends the series, but the samples already taken are still reported.
            if (std::system(command) != 0) break;
            xxd.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }

    std::printf("hex paint, %dx%d cells (%lu bytes per line, %lu lines), %d random positions "
                "in a 1 GiB file:\n",
                kColumns, kRows, (unsigned long)perLine, (unsigned long)lines, kPositions);
    const double med = Percentile(paint, 0.5), p99 = Percentile(paint, 0.99);
    std::printf("  paint  median %.3f ms   p99 %.3f ms   max %.3f ms\n", med, p99,
                *std::max_element(paint.begin(), paint.end()));
    if (!xxd.empty())
        std::printf("  xxd    median %.3f ms   p99 %.3f ms   for the same %lu bytes "
                    "(process start included)\n  ratio  xxd / paint median = %.2f\n",
                    Percentile(xxd, 0.5), Percentile(xxd, 0.99), (unsigned long)bytes,
                    Percentile(xxd, 0.5) / Percentile(paint, 0.5));
    else
        std::printf("  xxd not available: no comparison\n");
    zqbench::Figure("hex paint 120x60: median", med, "ms", "<= 0.5", med <= 0.5);
    zqbench::Figure("hex paint 120x60: p99", p99, "ms", "<= 1.0", p99 <= 1.0);
    if (!xxd.empty())
        zqbench::Figure("hex paint: xxd / paint median", Percentile(xxd, 0.5) / med, "x");
    // Pushes the figures out before Google Benchmark prints its own report.
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    // BM_HexFullPaint paints through g_fixture, so this has to finish before the view and window
    // are torn down.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The view goes first, while the window and file it was made with still exist.
    delete fx.view;
    DestroyWindow(fx.hwnd);
    std::remove(fx.path.c_str());
    return 0;
}
