// Find of a pattern that a 1 GiB text file does not hold, run in the viewer's own frame and
// document window (Hex mode) exactly as the user runs it: the search is an idle task of the
// desk, the loop handles messages, paints and the status bar's progress between its steps.
// Beside it `grep -c -F` of the same pattern on the same file in the same run. Prints the
// throughput and the longest idle step; asserts nothing. ZQ_BENCH_FIND_MB sets another size.
#include "harness.h"
#include "app.h"
#include "commands.h"
#include "bench_viewer.h"
#include "frame.h"
#include "navigator.h"
#include "resources/resources.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char kAbsent[] = "ZQ-find-absent-pattern";
const char kShort[] = "qZx"; // absent too: no 'x' follows "qZ" in the file

std::string g_path;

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

double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

struct Steps {
    std::vector<double> wall, cpu; // microseconds of each idle step
    int messages = 0;
};

// The search through the desk's loop as ThreadProcessing runs it: a waiting message (through
// the accelerators) first, else one idle step, timed.
double FindThroughIdleLoop(C_MDIDSK* desk, DocClient* doc, const char* pattern, bool ignoreCase,
                           Steps& steps) {
    FIND_REQUEST request;
    request.pattern = pattern;
    request.ignoreCase = ignoreCase;
    NAVIGATOR* nav = doc->Navigator();
    const auto t0 = Clock::now();
    nav->Find(request, FIND_ORIGIN::Ends);
    MSG m;
    while (nav->Searching()) {
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            ++steps.messages;
            if (m.message == MSG_BEGIN_THREAD) {
                desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
            } else if (!desk->MessageTranslated(m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            continue;
        }
        const auto s0 = Clock::now();
        const double c0 = ThreadMicroseconds();
        desk->ExecuteAThread();
        steps.cpu.push_back(ThreadMicroseconds() - c0);
        steps.wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - s0).count());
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

void Report(const char* what, long long size, double ours, const Steps& s, double grep) {
    std::vector<double> wall = s.wall, cpu = s.cpu;
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    const double mb = double(size) / 1e6;
    const size_t over = size_t(wall.end() - std::upper_bound(wall.begin(), wall.end(), 2000.0));
    const double p99 = wall.empty() ? 0 : wall[wall.size() * 99 / 100];
    std::printf("  %-30s %5.2f s %7.1f MB/s   %zu idle steps: longest %.0f us (CPU %.0f us), "
                "p99 %.0f us, %zu over 2 ms; %d messages between them\n",
                what, ours, mb / ours, wall.size(), wall.empty() ? 0 : wall.back(),
                cpu.empty() ? 0 : cpu.back(), p99, over, s.messages);
    if (grep > 0)
        std::printf("  %-30s %5.2f s %7.1f MB/s   throughput ratio ours/grep = %.2f\n", "grep",
                    grep, mb / grep, grep / ours);
}

void BM_FindStep(benchmark::State& state) {
    FILE_SEARCH search;
    FIND_REQUEST request;
    request.pattern = kAbsent;
    long long bytes = 0;
    for (auto _ : state) {
        if (!search.Running()) {
            state.PauseTiming();
            search.Begin(g_path.c_str(), request, 0, 0);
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
    long long mib = 1024;
    if (const char* e = std::getenv("ZQ_BENCH_FIND_MB")) mib = std::max(1LL, std::atoll(e));
    g_path = (std::filesystem::temp_directory_path() / "zq_bench_find.txt").string();
    const long long size = MakeFile(g_path, mib << 20);

    // The viewer's frame with its bars and one document window in Hex mode, as the program
    // makes them.
    C_MDIDSK* desk = nullptr;
    ViewerFrame* frame = zqbench::MakeViewerFrame(&desk, 1024, 768);
    FileMemory memory;
    memory.mode = Mode::Hex;
    DocClient* doc = frame->OpenDocument(g_path, &memory);
    zqh::RunUntilIdle();

    const bool haveGrep = std::system("command -v grep >/dev/null 2>&1") == 0;
    if (haveGrep) Grep(g_path, kAbsent, "-F"); // both read from the page cache
    std::printf("find in a %.0f MiB text file (pattern absent), in the viewer's document window "
                "through the idle loop:\n",
                double(size) / double(1 << 20));
    struct Run {
        const char* what;
        const char* pattern;
        bool ignoreCase;
        const char* grepFlags;
    } runs[] = {
        {"find \"ZQ-find-absent-pattern\"", kAbsent, false, "-F"},
        {"  the same, ignoring case", kAbsent, true, "-F -i"},
        {"find \"qZx\"", kShort, false, "-F"},
    };
    for (const Run& r : runs) {
        Steps steps;
        const double ours = FindThroughIdleLoop(desk, doc, r.pattern, r.ignoreCase, steps);
        Report(r.what, size, ours, steps, haveGrep ? Grep(g_path, r.pattern, r.grepFlags) : -1);
    }
    std::printf("  status line at the end: %s\n", frame->StatusLine().c_str());
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (desk->children && IsWindow(desk->children->hWnd))
        SendMessage(desk->children->hWnd, WM_CLOSE, 0, 0);
    zqh::RunUntilIdle(1000);
    delete desk;
    std::remove(g_path.c_str());
    return 0;
}
