// Indexing a 1 GiB text file of random line lengths through the desk's idle loop (the task
// posted as the view posts it, ThreadProcessing running steps until the task ends), beside
// `wc -l` on the same file in the same run. Prints figures; asserts nothing.
// ZQ_BENCH_TEXT_MB sets another file size in MiB.
#include "harness.h"
#include "desk.h"
#include "zqview.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
    std::string path;
    long long size = 0;
    HWND hwnd = 0;
    HFONT font = 0;
    C_DESK* desk = nullptr;
    DISPLAY_SETTINGS settings{};
    C_TEXT* view = nullptr;
};
Fixture* g_fixture = nullptr;

// 64 MiB of lines with random lengths (mostly short, some long enough to be cut), repeated up
// to the size asked for.
long long MakeFile(const std::string& path, long long size) {
    std::mt19937_64 rng(5);
    std::string block;
    const size_t blockSize = size_t(std::min<long long>(size, 64LL << 20));
    block.reserve(blockSize + 70000);
    while (block.size() < blockSize) {
        unsigned pick = unsigned(rng() % 1000);
        size_t length = pick < 700   ? rng() % 100
                        : pick < 950 ? 100 + rng() % 200
                        : pick < 999 ? 300 + rng() % 1700
                                     : 20000 + rng() % 40000;
        for (size_t i = 0; i < length; ++i)
            block += char(' ' + rng() % 95);
        block += '\n';
    }
    block.resize(blockSize);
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

// Takes the view's task message out of the queue as the desk's loop does and starts it.
void StartTask(Fixture& fx) {
    MSG m;
    if (PeekMessage(&m, fx.hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
        fx.desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
}

// One indexing step, restarting the index whenever it is complete.
void BM_TextIndexStep(benchmark::State& state) {
    Fixture& fx = *g_fixture;
    long long bytes = 0;
    for (auto _ : state) {
        if (!fx.desk->tasks[0].obj) {
            state.PauseTiming();
            fx.view->fileError = 1; // makes Reestablish restart the index
            fx.view->Reestablish();
            StartTask(fx);
            state.ResumeTiming();
        }
        const DWORD before = fx.view->nextLineStart;
        fx.desk->ExecuteAThread();
        bytes += (long long)(fx.view->nextLineStart - before);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TextIndexStep)->Unit(benchmark::kMicrosecond);

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    zqh::Init("zqbench", 1280, 1024);
    Fixture fx;
    g_fixture = &fx;
    long long mib = 1024;
    if (const char* e = std::getenv("ZQ_BENCH_TEXT_MB")) mib = std::max(1LL, std::atoll(e));
    fx.path = (std::filesystem::temp_directory_path() / "zq_bench_text_index.txt").string();
    fx.size = MakeFile(fx.path, mib << 20);

    WNDCLASS cls{};
    cls.lpfnWndProc = Proc;
    cls.hInstance = zqh::AppInstance();
    cls.lpszClassName = "ZqBenchText";
    RegisterClass(&cls);
    fx.font = HFONT(GetStockObject(OEM_FIXED_FONT));
    fx.hwnd = CreateWindow("ZqBenchText", "bench", WS_POPUP, 0, 0, 640, 480, 0, 0,
                           zqh::AppInstance(), nullptr);
    fx.desk = new C_DESK(1, zqh::AppInstance(), 0, 1);
    fx.settings.maskMode = 1;
    fx.view = new C_TEXT(fx.desk, fx.hwnd, fx.font, fx.path.c_str(), &fx.settings);

    // The whole file through the idle loop: one message or one step per pass, as in Go.
    auto t0 = Clock::now();
    StartTask(fx);
    fx.desk->ThreadProcessing();
    const double ours = std::chrono::duration<double>(Clock::now() - t0).count();
    const unsigned long lines = (unsigned long)fx.settings.lineCount;

    double wc = -1;
    unsigned long wcLines = 0;
    if (std::system("command -v wc >/dev/null 2>&1") == 0) {
        std::string command = "wc -l < '" + fx.path + "'";
        auto w0 = Clock::now();
        if (FILE* p = popen(command.c_str(), "r")) {
            if (std::fscanf(p, "%lu", &wcLines) != 1) wcLines = 0;
            if (pclose(p) == 0) wc = std::chrono::duration<double>(Clock::now() - w0).count();
        }
    }

    const double mb = double(fx.size) / 1e6;
    std::printf("text index of a %.0f MiB file of random line lengths (%lu index entries):\n",
                double(fx.size) / double(1 << 20), lines);
    std::printf("  idle-loop indexing  %.2f s   %.1f MB/s\n", ours, mb / ours);
    if (wc > 0)
        std::printf("  wc -l               %.2f s   %.1f MB/s   (%lu line feeds)\n"
                    "  ratio  indexing time / wc -l time = %.2f\n",
                    wc, mb / wc, wcLines, ours / wc);
    else
        std::printf("  wc not available: no comparison\n");
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    delete fx.view;
    delete fx.desk;
    DestroyWindow(fx.hwnd);
    std::remove(fx.path.c_str());
    return 0;
}
