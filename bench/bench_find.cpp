// Find of a pattern that a 1 GiB text file does not hold, run as the viewer runs it: an idle
// task of the desk beside a document window with a hex view and a status line that shows the
// progress, the loop handling messages and paints between steps. Beside it `grep -c -F` of the
// same pattern on the same file in the same run. Prints throughput and the longest idle step;
// asserts nothing. ZQ_BENCH_FIND_MB sets another file size in MiB.
#include "harness.h"
#include "desk.h"
#include "search_task.h"
#include "zqview.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char kAbsent[] = "ZQ-find-absent-pattern";
const char kShort[] = "qZx"; // absent too: no 'x' follows "qZ" in the file

double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// A search task that times each of its steps: wall time, and the thread's own CPU time
// (which a busy machine's preemption does not inflate).
class C_TIMEDSEARCH : public C_SEARCHTASK {
  public:
    using C_SEARCHTASK::C_SEARCHTASK;
    void ProcessingFunction(WORD taskId) override {
        const auto t0 = Clock::now();
        const double c0 = ThreadMicroseconds();
        C_SEARCHTASK::ProcessingFunction(taskId);
        cpu.push_back(ThreadMicroseconds() - c0);
        steps.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::vector<double> steps, cpu;
};

struct Bench {
    std::string path;
    long long size = 0;
    HWND frame = 0, document = 0, status = 0;
    C_DESK* desk = nullptr;
    DISPLAY_SETTINGS settings{};
    C_HEX* view = nullptr;
    C_TIMEDSEARCH* task = nullptr;
    int statusPaints = 0;
    char statusText[64] = "";
};
Bench* g = nullptr;

// 64 MiB of printable lines of random length, repeated up to the size asked for; no "qZx".
long long MakeFile(const std::string& path, long long size) {
    std::mt19937_64 rng(9);
    std::string block;
    const size_t blockSize = size_t(std::min<long long>(size, 64LL << 20));
    block.reserve(blockSize + 400);
    while (block.size() < blockSize) {
        const size_t length = rng() % 160;
        for (size_t i = 0; i < length; ++i) {
            char c = char(' ' + rng() % 95);
            if (c == 'x' && block.size() >= 2 && block[block.size() - 1] == 'Z' &&
                block[block.size() - 2] == 'q')
                c = 'y';
            block += c;
        }
        block += '\n';
    }
    block.resize(blockSize);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    long long written = 0;
    while (written < size) {
        const size_t n = size_t(std::min<long long>(size - written, (long long)block.size()));
        if (std::fwrite(block.data(), 1, n, f) != n) break;
        written += (long long)n;
    }
    std::fclose(f);
    return written;
}

LRESULT DocumentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && g && g->view) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
        g->view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT StatusProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && g) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        TextOut(dc, 2, 2, g->statusText, lstrlen(g->statusText));
        EndPaint(hwnd, &ps);
        ++g->statusPaints;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register(const char* name, WNDPROC proc) {
    WNDCLASS cls{};
    cls.lpfnWndProc = proc;
    cls.hInstance = zqh::AppInstance();
    cls.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = name;
    RegisterClass(&cls);
}

// The whole file through the idle loop; the seconds it took.
double FindThroughIdleLoop(Bench& b, const char* pattern, bool ignoreCase) {
    FIND_REQUEST request;
    request.pattern = pattern;
    request.ignoreCase = ignoreCase;
    b.task->steps.clear();
    b.task->cpu.clear();
    const auto t0 = Clock::now();
    b.task->Start(b.path.c_str(), request, 0, 0);
    // As the desk's Go does: the start message takes it into ThreadProcessing.
    MSG m;
    while (b.task->Running() && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == MSG_BEGIN_THREAD) {
            b.desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
            b.desk->ThreadProcessing();
        } else {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double Grep(const std::string& path, const char* pattern, const char* flags) {
    const std::string command = std::string("LC_ALL=C grep -c ") + flags + " -e '" + pattern +
                                "' '" + path + "' >/dev/null";
    const auto t0 = Clock::now();
    const int status = std::system(command.c_str());
    // grep -c exits 1 when it counts nothing, which is the case here.
    if (status != 0 && WEXITSTATUS(status) != 1) return -1;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void Report(Bench& b, const char* what, double ours, double grep) {
    std::vector<double> steps = b.task->steps, cpu = b.task->cpu;
    std::sort(steps.begin(), steps.end());
    std::sort(cpu.begin(), cpu.end());
    const double mb = double(b.size) / 1e6;
    const size_t over = size_t(steps.end() - std::upper_bound(steps.begin(), steps.end(), 2000.0));
    const double p99 = steps.empty() ? 0 : steps[steps.size() * 99 / 100];
    std::printf("  %-30s %5.2f s %7.1f MB/s   %zu idle steps: longest %.0f us (CPU %.0f us), "
                "p99 %.0f us, %zu over 2 ms\n",
                what, ours, mb / ours, steps.size(), steps.empty() ? 0 : steps.back(),
                cpu.empty() ? 0 : cpu.back(), p99, over);
    if (grep > 0)
        std::printf("  %-30s %5.2f s %7.1f MB/s   throughput ratio ours/grep = %.2f\n", "grep",
                    grep, mb / grep, grep / ours);
}

void BM_FindStep(benchmark::State& state) {
    Bench& b = *g;
    FILE_SEARCH search;
    FIND_REQUEST request;
    request.pattern = kAbsent;
    long long bytes = 0;
    for (auto _ : state) {
        if (!search.Running()) {
            state.PauseTiming();
            search.Begin(b.path.c_str(), request, 0, 0);
            state.ResumeTiming();
        }
        const uint64_t before = search.BytesRead();
        search.Step();
        bytes += (long long)(search.BytesRead() - before);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_FindStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    zqh::Init("zqbench", 1280, 1024);
    Bench b;
    g = &b;
    long long mib = 1024;
    if (const char* e = std::getenv("ZQ_BENCH_FIND_MB")) mib = std::max(1LL, std::atoll(e));
    b.path = (std::filesystem::temp_directory_path() / "zq_bench_find.txt").string();
    b.size = MakeFile(b.path, mib << 20);

    // The viewer's shape: a frame, a document window filling its client area with a hex
    // view on the file, and a status line that each step's progress repaints.
    Register("ZqBenchFrame", DefWindowProc);
    Register("ZqBenchDocument", DocumentProc);
    Register("ZqBenchStatus", StatusProc);
    b.frame = CreateWindow("ZqBenchFrame", "zqviewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024,
                           768, 0, 0, zqh::AppInstance(), nullptr);
    b.document = CreateWindow("ZqBenchDocument", "file", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0,
                              1000, 680, b.frame, 0, zqh::AppInstance(), nullptr);
    b.status = CreateWindow("ZqBenchStatus", "", WS_CHILD | WS_VISIBLE, 0, 690, 1000, 20, b.frame,
                            0, zqh::AppInstance(), nullptr);
    b.desk = new C_DESK(1, zqh::AppInstance(), 0, 1);
    b.settings.offsetRadix = 16;
    b.settings.maskMode = 1;
    b.view =
        new C_HEX(b.document, HFONT(GetStockObject(OEM_FIXED_FONT)), b.path.c_str(), &b.settings);
    b.task = new C_TIMEDSEARCH(b.desk, b.document);
    int lastPercent = -1;
    b.task->onStep = [&] {
        const int percent = int(b.task->search.Progress() * 100);
        if (percent == lastPercent) return;
        lastPercent = percent;
        wsprintf(b.statusText, "Searching... %d%%", percent);
        InvalidateRect(b.status, nullptr, TRUE);
    };
    UpdateWindow(b.document);

    const bool haveGrep = std::system("command -v grep >/dev/null 2>&1") == 0;
    if (haveGrep) Grep(b.path, kAbsent, "-F"); // both read from the page cache
    std::printf("find in a %.0f MiB text file (pattern absent), through the idle loop:\n",
                double(b.size) / double(1 << 20));
    double ours = FindThroughIdleLoop(b, kAbsent, false);
    Report(b, "find \"ZQ-find-absent-pattern\"", ours, haveGrep ? Grep(b.path, kAbsent, "-F") : -1);
    ours = FindThroughIdleLoop(b, kAbsent, true);
    Report(b, "  the same, ignoring case", ours, haveGrep ? Grep(b.path, kAbsent, "-F -i") : -1);
    ours = FindThroughIdleLoop(b, kShort, false);
    Report(b, "find \"qZx\"", ours, haveGrep ? Grep(b.path, kShort, "-F") : -1);
    std::printf("  status line repainted %d times\n", b.statusPaints);
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    delete b.task;
    delete b.view;
    delete b.desk;
    DestroyWindow(b.frame);
    std::remove(b.path.c_str());
    return 0;
}
