#pragma once
// What the benchmark programs share: a window shaped as the viewer's (caption, frame, both
// scroll bars, the ranges a host sets), test files of chosen line shapes, percentiles, and
// the figure lines that `./zq bench` gathers into its closing table.

#include "harness.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zqbench {

using Clock = std::chrono::steady_clock;

// A file name in the temporary folder that no other benchmark process uses at the same time.
inline std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid())))
        .string();
}

inline double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

template <class T> T Percentile(std::vector<T> v, double p) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// One figure for the closing table: printed here, and appended to the file that bench/run
// names in ZQ_BENCH_TABLE. `goal` is text such as ">= 0.90"; empty for a figure without one.
inline void Figure(const std::string& name, double value, const char* unit,
                   const std::string& goal = "", bool met = true) {
    const char* verdict = goal.empty() ? "" : met ? "MET" : "NOT MET";
    std::printf("  figure  %-44s %10.3f %-5s %-10s %s\n", name.c_str(), value, unit, goal.c_str(),
                verdict);
    if (const char* table = std::getenv("ZQ_BENCH_TABLE")) {
        if (FILE* f = std::fopen(table, "a")) {
            std::fprintf(f, "%s\t%.3f %s\t%s\t%s\n", name.c_str(), value, unit,
                         goal.empty() ? "-" : goal.c_str(), goal.empty() ? "-" : verdict);
            std::fclose(f);
        }
    }
    std::fflush(stdout);
}

// A window class of the benchmark: its procedure, a white background.
inline void RegisterBenchClass(const char* className, WNDPROC proc) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = zqh::AppInstance();
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    RegisterClass(&wc);
}

// The character cell of a fixed-pitch font: average width and height.
inline SIZE FontCell(HFONT font) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return SIZE{tm.tmAveCharWidth, tm.tmHeight};
}

// A top-level window with caption, sizing frame and both scroll bars whose client area is
// exactly clientW x clientH, with the 0..10000 ranges every view's positions use.
inline HWND ViewerWindow(const char* className, const char* title, int clientW, int clientH) {
    HWND hwnd =
        CreateWindow(className, title, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                     0, 0, clientW + 64, clientH + 64, 0, 0, zqh::AppInstance(), nullptr);
    SetScrollRange(hwnd, SB_VERT, 0, 10000, TRUE);
    SetScrollRange(hwnd, SB_HORZ, 0, 10000, TRUE);
    RECT wr, cr;
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    const int extraW = (wr.right - wr.left) - cr.right, extraH = (wr.bottom - wr.top) - cr.bottom;
    MoveWindow(hwnd, 0, 0, clientW + extraW, clientH + extraH, TRUE);
    zqh::RunUntilIdle();
    return hwnd;
}

// The shape of a test file's lines: every line `fixed` bytes long (its line feed included),
// or, with fixed 0, lengths drawn evenly from 1..200.
struct LineShape {
    const char* name;
    int fixed;
};

// Writes `size` bytes of lines of the given shape (printable bytes, each line ended by a line
// feed) by repeating one block of whole lines. Returns the bytes written.
inline long long MakeLinesFile(const std::string& path, long long size, LineShape shape,
                               unsigned seed = 5) {
    uint64_t x = 0x9E3779B97F4A7C15ull ^ seed;
    auto next = [&x] { // xorshift: plenty for test data, and quick for a GiB of it
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    const size_t target = size_t(std::min<long long>(size, 32LL << 20));
    std::string block;
    block.reserve(target + 256);
    while (block.size() < target) {
        size_t length = shape.fixed > 0 ? size_t(shape.fixed) : size_t(1 + next() % 200);
        for (size_t i = 1; i < length; ++i)
            block += char(' ' + (next() >> 32) % 95);
        block += '\n';
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    long long written = 0;
    while (written < size) {
        size_t n = size_t(std::min<long long>(size - written, (long long)block.size()));
        if (std::fwrite(block.data(), 1, n, f) != n) break;
        written += (long long)n;
    }
    std::fclose(f);
    return written;
}

} // namespace zqbench
