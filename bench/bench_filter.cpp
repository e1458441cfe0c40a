// The filter of Text mode on a 1 GiB log, in the viewer's own frame and document window as the
// user runs it: the filter is an idle task of the desk, the loop handles messages and paints
// between its slices. Measures the time from setting the filter to its first filtered screen,
// how long the window takes to answer a key while the filter runs (a Down key put in the
// queue every few milliseconds, timed until it is handled and painted, beside the longest
// idle slice it may have to wait for), and the whole file's filter against `grep -c -F` /
// `grep -c -E` (alternated, medians) and lnav headless. ZQ_BENCH_FILTER_MB sets another size;
// ZQ_BENCH_FILTER_LNAV=0 leaves lnav out.
#include "bench_common.h"
#include "app.h"
#include "commands.h"
#include "bench_viewer.h"
#include "frame.h"
#include "resources/resources.h"
#include "text_index_state.h"

#include <cstring>
#include <random>

namespace {

using zqbench::Clock;
using zqbench::Figure;
using zqbench::Percentile;
using zqbench::Seconds;

// A log of 64 MiB of lines as services write them, repeated up to the size asked for.
long long MakeLog(const std::string& path, long long size) {
    std::mt19937_64 rng(25);
    const char* const levels[] = {"INFO", "INFO", "INFO", "DEBUG", "WARN", "ERROR"};
    const char* const services[] = {"web", "db", "auth", "cache", "queue"};
    std::string block;
    const size_t blockSize = size_t(std::min<long long>(size, 64LL << 20));
    block.reserve(blockSize + 400);
    char line[256];
    for (unsigned long n = 0; block.size() < blockSize; ++n) {
        const unsigned s = unsigned(n % 86400);
        const int length = std::snprintf(
            line, sizeof line,
            "2027-01-02 %02u:%02u:%02u.%03u %-5s [%s] request %lu from 10.0.%u.%u took %u ms\n",
            s / 3600, s / 60 % 60, s % 60, unsigned(rng() % 1000), levels[rng() % 6],
            services[rng() % 5], n, unsigned(rng() % 256), unsigned(rng() % 256),
            unsigned(rng() % 2000));
        block.append(line, size_t(length));
    }
    block.resize(blockSize);
    block.back() = '\n';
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

struct Loop {
    C_MDIDSK* desk;
    std::vector<double> steps; // wall microseconds of each idle step
    // One pass: a waiting message first, else one idle step (timed). False when nothing ran.
    bool Pass() {
        MSG m;
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == MSG_BEGIN_THREAD) {
                desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
            } else if (!desk->MessageTranslated(m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            return true;
        }
        if (!desk->tasks[0].obj) return false;
        const auto t0 = Clock::now();
        desk->ExecuteAThread();
        steps.push_back(Seconds(t0, Clock::now()) * 1e6);
        return true;
    }
    // Every message waiting, paints included.
    void Drain() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE))
            Pass();
    }
};

struct Run {
    double firstScreen = 0; // seconds from SetFilter to the painted first screen
    double whole = 0;       // seconds to the end of the file
    DWORD lines = 0;
    std::vector<double> keys; // milliseconds from a key in the queue to its painted answer
    std::vector<double> steps;
};

Run FilterOnce(C_MDIDSK* desk, DocClient* doc, const FILTER_SETUP& setup, bool keys) {
    Run r;
    Loop loop{desk, {}};
    // Back to the first line, unfiltered, so that every run starts alike.
    doc->FilterOff();
    SendMessage(doc->hWnd, WM_KEYDOWN, VK_HOME, 0);
    loop.Drain();
    const auto t0 = Clock::now();
    if (!doc->SetFilter(setup)) return r;
    C_FILTERTASK* task = doc->Filter();
    const DWORD rows = DWORD(std::max(int(doc->Settings().visibleLines), 1));
    bool screen = false;
    auto lastKey = Clock::now();
    while (task->Running() || !screen) {
        if (!loop.Pass() && !task->Running()) break;
        if (!screen && (task->Lines() >= rows || !task->Running())) {
            loop.Drain(); // its paint
            screen = true;
            r.firstScreen = Seconds(t0, Clock::now());
        }
        if (keys && screen && Seconds(lastKey, Clock::now()) > 0.005 && task->Running()) {
            const auto k0 = Clock::now();
            zqh::KeyDown(VK_DOWN);
            zqh::KeyUp(VK_DOWN);
            loop.Drain();
            lastKey = Clock::now();
            r.keys.push_back(Seconds(k0, lastKey) * 1e3);
        }
    }
    r.whole = Seconds(t0, Clock::now());
    r.lines = task->Lines();
    r.steps = loop.steps;
    return r;
}

double Timed(const std::string& command) {
    const auto t0 = Clock::now();
    const int status = std::system(command.c_str());
    if (status != 0 && WEXITSTATUS(status) != 1) return -1;
    return Seconds(t0, Clock::now());
}

double Median(std::vector<double> v) {
    return Percentile(v, 0.5);
}

} // namespace

int main() {
    zqh::Init("zqbench", 1280, 1024);
    long long mib = 1024;
    if (const char* e = std::getenv("ZQ_BENCH_FILTER_MB")) mib = std::max(1LL, std::atoll(e));
    const bool lnav = std::system("command -v lnav >/dev/null 2>&1") == 0 &&
                      !(std::getenv("ZQ_BENCH_FILTER_LNAV") &&
                        std::strcmp(std::getenv("ZQ_BENCH_FILTER_LNAV"), "0") == 0);
    const std::string path = zqbench::TempPath("zq_bench_filter.log");
    const long long size = MakeLog(path, mib << 20);
    const double mb = double(size) / 1e6;

    C_MDIDSK* desk = nullptr;
    ViewerFrame* frame = zqbench::MakeViewerFrame(&desk, 1280, 1000);
    FileMemory memory;
    memory.mode = Mode::Text;
    const auto i0 = Clock::now();
    DocClient* doc = frame->OpenDocument(path, &memory);
    // The whole index first: the filter's own speed is measured, not the indexer's.
    Loop index{desk, {}};
    while (index.Pass()) {
    }
    std::printf("filter of a %.0f MiB log (%lu lines, indexed in %.2f s) in the viewer's document "
                "window through the idle loop:\n",
                double(size) / double(1 << 20), (unsigned long)doc->Settings().lineCount,
                Seconds(i0, Clock::now()));

    struct Case {
        const char* name;
        FILTER_SETUP setup;
        std::string grep, lnavPattern;
    };
    const Case cases[] = {
        {"literal \"ERROR [db]\"",
         {{FILTER_PATTERN{"ERROR [db]", false, false}}, false, false},
         "LC_ALL=C grep -c -F -e 'ERROR [db]' '" + path + "'",
         "ERROR \\[db\\]"},
        {"regex \"WARN +\\[(db|auth)\\] request [0-9]*7 \"",
         {{FILTER_PATTERN{"WARN +\\[(db|auth)\\] request [0-9]*7 ", true, false}}, false, false},
         "LC_ALL=C grep -c -E -e 'WARN +\\[(db|auth)\\] request [0-9]*7 ' '" + path + "'",
         "WARN +\\[(db|auth)\\] request [0-9]*7 "},
    };
    for (const Case& c : cases) {
        std::vector<double> ours, grep, first, keys, steps;
        DWORD lines = 0;
        // Into a file: grep stops at the first match when its output is /dev/null.
        const std::string counted = c.grep + " >'" + path + ".count'";
        Timed(counted); // both read from the page cache
        for (int round = 0; round < 3; ++round) {
            const Run r = FilterOnce(desk, doc, c.setup, round == 0);
            ours.push_back(r.whole);
            first.push_back(r.firstScreen * 1e3);
            keys.insert(keys.end(), r.keys.begin(), r.keys.end());
            steps.insert(steps.end(), r.steps.begin(), r.steps.end());
            lines = r.lines;
            grep.push_back(Timed(counted));
        }
        const std::string count = std::to_string(lines);
        std::string grepCount = "?";
        if (FILE* f = std::fopen((path + ".count").c_str(), "r")) {
            char text[32] = "";
            if (std::fgets(text, sizeof text, f)) grepCount = std::strtok(text, "\n");
            std::fclose(f);
        }
        std::printf("  %s: %s lines pass (grep counts %s); ours %.2f s (%.0f MB/s), grep %.2f s "
                    "(%.0f MB/s)\n",
                    c.name, count.c_str(), grepCount.c_str(), Median(ours), mb / Median(ours),
                    Median(grep), mb / Median(grep));
        std::printf("    %zu idle steps: median %.0f us, p99 %.0f us, longest %.0f us; %zu keys "
                    "while it ran: median %.2f ms, longest %.2f ms\n",
                    steps.size(), Percentile(steps, 0.5), Percentile(steps, 0.99),
                    Percentile(steps, 1.0), keys.size(), Percentile(keys, 0.5),
                    Percentile(keys, 1.0));
        const bool literal = !c.setup.patterns[0].regex;
        const std::string tag = literal ? "filter literal" : "filter regex";
        const double ratio = Median(grep) / Median(ours);
        Figure(tag + ": speed vs grep -c " + (literal ? "-F" : "-E"), ratio, "x", ">= 0.5",
               ratio >= 0.5);
        Figure(tag + ": first filtered screen", Median(first), "ms", "<= 100",
               Median(first) <= 100);
        // A key that comes while a slice runs waits for it, then is handled and painted.
        const double answer = Percentile(steps, 1.0) / 1e3 + Percentile(keys, 1.0);
        Figure(tag + ": key answer while it runs (worst)", answer, "ms", "<= 50", answer <= 50);
        if (lnav) {
            const double l = Timed("timeout 900 lnav -n -c ':filter-in " + c.lnavPattern +
                                   "' -c ':write-view-to -' '" + path + "' >/dev/null 2>&1");
            if (l > 0) Figure(tag + ": speed vs lnav headless", l / Median(ours), "x");
        }
    }
    std::printf("  status line at the end: %s\n", frame->StatusLine().c_str());

    // A filter remembered with the file is set as it opens: the index and the filter run
    // together, and the first screen waits for both to reach its lines.
    {
        SendMessage(doc->parent->hWnd, WM_CLOSE, 0, 0);
        Loop loop{desk, {}};
        loop.Drain();
        FileMemory remembered = memory;
        remembered.filterOn = true;
        remembered.filter = cases[0].setup.patterns;
        const auto t0 = Clock::now();
        DocClient* opened = frame->OpenDocument(path, &remembered);
        double first = -1;
        while (opened && opened->Filter() && loop.Pass()) {
            const DWORD rows = DWORD(std::max(int(opened->Settings().visibleLines), 1));
            if (first < 0 && (opened->Filter()->Lines() >= rows || !opened->Filter()->Running())) {
                loop.Drain();
                first = Seconds(t0, Clock::now()) * 1e3;
            }
            if (!opened->Filter()->Running() && first >= 0) break;
        }
        const double whole = Seconds(t0, Clock::now());
        std::printf("  opened with the filter remembered: first filtered screen %.1f ms, index and "
                    "filter done in %.2f s\n",
                    first, whole);
        Figure("filter set on opening: first filtered screen", first, "ms", "<= 100",
               first >= 0 && first <= 100);
    }

    if (desk->children && IsWindow(desk->children->hWnd))
        SendMessage(desk->children->hWnd, WM_CLOSE, 0, 0);
    zqh::RunUntilIdle(1000);
    delete desk;
    std::remove(path.c_str());
    std::remove((path + ".count").c_str());
    return 0;
}
