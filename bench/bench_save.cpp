// Save selection as... of a 1 GiB range, run in the viewer's own document window as the user
// runs it (the desk's idle loop, one slice a step), beside `dd` of the same range, the two
// alternated three times; prints the medians, their ratio and the longest idle step.
// ZQ_BENCH_SAVE_MB sets another size.
#include "app.h"
#include "bench_common.h"
#include "bench_viewer.h"
#include "frame.h"
#include "resources/resources.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

namespace {

using zqbench::Clock;

// Fills the file in blocks of 1 MiB (131072 words of 8 bytes). Each word is its block's file
// offset times a constant, plus its index, so the content changes from block to block and a range
// saved from the wrong offset shows up in the later comparison.
void MakeFile(const std::string& path, long long size) {
    std::ofstream out(path, std::ios::binary);
    std::vector<unsigned long long> block(1 << 17);
    for (long long at = 0; at < size;) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = (unsigned long long)at * 2654435761u + i;
        // Cuts the last write short: a size of 1 MiB + 4096 gives one full block, then 4096 bytes.
        const long long n = std::min<long long>(size - at, (long long)(block.size() * 8));
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(n));
        at += n;
    }
}

// The save through the desk's loop; the wall time, and each idle step's into `steps`.
double SaveThroughIdleLoop(C_MDIDSK* desk, DocClient* doc, const std::string& target,
                           std::vector<double>& steps) {
    // The clock starts before the save is requested, so its setup counts too; a refused save
    // returns -1 instead of a time.
    const auto t0 = Clock::now();
    if (!doc->SaveSelectionTo(target)) return -1;
    MSG m;
    while (doc->Saving()) {
        // Waiting messages go first; a step runs only when the queue is empty.
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            // This message carries an object pointer in lParam and a task id in wParam, and goes
            // straight to the desk instead of being dispatched.
            if (m.message == MSG_BEGIN_THREAD)
                desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
            else if (!desk->MessageTranslated(m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            continue;
        }
        // Only the step itself is timed here; message handling counts in the total alone.
        const auto s0 = Clock::now();
        desk->ExecuteAThread();
        steps.push_back(std::chrono::duration<double, std::micro>(Clock::now() - s0).count());
    }
    return zqbench::Seconds(t0, Clock::now());
}

double Dd(const std::string& from, const std::string& to, long long skip, long long count) {
    // The two iflag values make skip and count mean bytes; without them dd would count in 1 MiB
    // blocks.
    const std::string command =
        "dd if='" + from + "' of='" + to +
        "' iflag=skip_bytes,count_bytes bs=1M status=none skip=" + std::to_string(skip) +
        " count=" + std::to_string(count);
    const auto t0 = Clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return zqbench::Seconds(t0, Clock::now());
}

void BM_Nothing(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(BM_Nothing);

} // namespace

int main(int argc, char** argv) {
    zqh::Init("zqbench", 1280, 1024);
    long long mib = 1024;
    // Text that is not a number reads as 0 and is raised to 1 MiB.
    if (const char* e = std::getenv("ZQ_BENCH_SAVE_MB")) mib = std::max(1LL, std::atoll(e));
    const std::string source = zqbench::TempPath("zq_bench_save.bin");
    const std::string ours = zqbench::TempPath("zq_bench_save.out");
    const std::string dd = zqbench::TempPath("zq_bench_save.dd");
    // The range starts 4096 bytes in and ends at the end of the file: for 1 MiB, bytes 4096 up to
    // 1052672.
    const long long size = (mib << 20) + 4096, skip = 4096, length = mib << 20;
    MakeFile(source, size);

    C_MDIDSK* desk = nullptr;
    ViewerFrame* frame = zqbench::MakeViewerFrame(&desk, 1024, 768);
    FileMemory memory;
    memory.mode = Mode::Hex;
    DocClient* doc = frame->OpenDocument(source, &memory);
    zqh::RunUntilIdle();
    doc->Select((unsigned long long)skip, (unsigned long long)(skip + length));

    std::vector<double> oursTimes, ddTimes, steps;
    // Both outputs are removed first, so each round writes new files; `steps` gathers the idle
    // steps of all three rounds.
    for (int round = 0; round < 3; ++round) {
        std::remove(ours.c_str());
        std::remove(dd.c_str());
        oursTimes.push_back(SaveThroughIdleLoop(desk, doc, ours, steps));
        ddTimes.push_back(Dd(source, dd, skip, length));
    }
    // Compares the last round's outputs, the only ones left.
    const bool same = std::system(("cmp -s '" + ours + "' '" + dd + "'").c_str()) == 0;
    const double o = zqbench::Percentile(oursTimes, 0.5), d = zqbench::Percentile(ddTimes, 0.5);
    std::printf("save selection of %lld MiB (alternated with dd, 3 rounds; medians):\n", mib);
    // MB here is 10^6 bytes: 1024 MiB in 0.5 s prints as 2147 MB/s.
    std::printf("  ours %.3f s (%.0f MB/s)   dd bs=1M %.3f s (%.0f MB/s)   same bytes: %s\n", o,
                double(length) / 1e6 / o, d, double(length) / 1e6 / d, same ? "yes" : "NO");
    std::printf("  %zu idle steps: longest %.0f us, p99 %.0f us\n", steps.size(),
                zqbench::Percentile(steps, 1.0), zqbench::Percentile(steps, 0.99));
    zqbench::Figure("save selection time ours/dd", o / d, "x", "<= 1.5", o / d <= 1.5);
    // Steps are held in microseconds, hence the division for the figure and 20000 for the 20 ms
    // limit.
    zqbench::Figure("save selection longest idle step", zqbench::Percentile(steps, 1.0) / 1000,
                    "ms", "<= 20", zqbench::Percentile(steps, 1.0) <= 20000);
    std::remove(source.c_str());
    std::remove(ours.c_str());
    std::remove(dd.c_str());
    // The close is handled to the end while the desk still exists; only then is it deleted.
    SendMessage(frame->hWnd, WM_CLOSE, 0, 0);
    zqh::RunUntilIdle();
    delete desk;

    // The library gets the command line only after the save is measured, so its options affect
    // just the empty benchmark above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
