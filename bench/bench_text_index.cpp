// Indexing a 1 GiB file in a window shaped as the viewer's (caption, frame, both scroll bars,
// a paint handler that calls C_TEXT::Display), through the desk's idle loop, for four line
// shapes, against a minimal indexer written here in plain POSIX that makes the calls the
// view's step is described with (per step: open both files, seek the index to its end and
// the file to the next line, 10240-byte reads until 50 lines are recorded, a 300-byte write
// per 50 entries, close both), and against `wc -l`. The view and the minimal indexer
// alternate step by step within one run (each going first every other step), so that both
// meet the same load on the machine; wc -l runs after each round. Prints throughput, the
// ratios, per-step latency (median, p99, max) and what the longest steps had in common;
// asserts nothing. The view runs slices of steps as the viewer sets it (ZQ_BENCH_SLICE=0: one
// step a call), and the minimal indexer then makes the calls of such a slice.
//
// ZQ_BENCH_TEXT_MB sets another file size in MiB, ZQ_BENCH_ROUNDS the rounds per shape,
// ZQ_BENCH_SHAPE a part of the name of the one shape to run.
// System calls of one step (strace -c over a run, divided by the steps) are in the notes of
// the change that made this benchmark.
#include "bench_common.h"
#include "desk.h"
#include "zqview.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace zqbench;

constexpr int kColumns = 120, kRows = 60;
constexpr UINT kBlock = 10240;
constexpr DWORD kLongest = 32768;
constexpr unsigned kLinesPerStep = 50, kGroup = 50;

// The minimal indexer: the same file calls as one step of the view, in plain POSIX, writing
// the same index format.
class MinimalIndexer {
  public:
    bool Begin(const std::string& path, const std::string& indexPath) {
        m_path = path;
        m_index = indexPath;
        m_next = 0;
        m_done = false;
        int made = ::open(indexPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (made < 0) return false;
        ::close(made);
        return true;
    }
    bool Done() const { return m_done; }

    // One step: open both files, seek, read blocks until 50 lines are recorded or the file
    // ends, write the entries 50 at a time, close both. With a slice budget, as the view's
    // slice: steps until the file ends or the budget has passed, both files open throughout
    // and the entries written together.
    void Step(unsigned sliceMicroseconds = 0) {
        int index = ::open(m_index.c_str(), O_WRONLY);
        int file = ::open(m_path.c_str(), O_RDONLY);
        if (index < 0 || file < 0) {
            m_done = true;
            return;
        }
        ::lseek(index, 0, SEEK_END);
        const unsigned groupSize = sliceMicroseconds ? C_TEXT::sliceEntries : kGroup;
        const auto deadline = Clock::now() + std::chrono::microseconds(sliceMicroseconds);
        unsigned grouped = 0;
        auto flush = [&] {
            if (grouped && ::write(index, m_group.data(), grouped * 6) != ssize_t(grouped * 6))
                m_done = true;
            grouped = 0;
        };
        bool end = false;
        do {
            ::lseek(file, off_t(m_next), SEEK_SET);
            OneStep(file, grouped, groupSize, flush, end);
        } while (sliceMicroseconds && !end && !m_done && Clock::now() < deadline);
        flush();
        ::close(file);
        ::close(index);
        if (end) m_done = true;
    }

  private:
    template <typename Flush>
    void OneStep(int file, unsigned& grouped, unsigned groupSize, const Flush& flush, bool& end) {
        unsigned lines = 0;
        uint32_t pending = 0;
        auto record = [&](uint32_t length) {
            uint16_t l16 = uint16_t(length);
            std::memcpy(m_group.data() + grouped * 6, &l16, 2);
            std::memcpy(m_group.data() + grouped * 6 + 2, &m_next, 4);
            if (++grouped == groupSize) flush();
            ++lines;
            m_next += length;
        };
        while (lines < kLinesPerStep && !end && !m_done) {
            ssize_t got = ::read(file, m_buffer, kBlock);
            if (got <= 0) {
                if (pending) record(pending);
                end = true;
                break;
            }
            uint32_t pos = 0;
            while (pos < uint32_t(got)) {
                auto* lf =
                    static_cast<unsigned char*>(std::memchr(m_buffer + pos, '\n', got - pos));
                if (lf) {
                    uint32_t n = uint32_t(lf - (m_buffer + pos)) + 1;
                    record(pending + n);
                    pending = 0;
                    pos += n;
                    continue;
                }
                pending += uint32_t(got) - pos;
                pos = uint32_t(got);
                if (pending > kLongest) {
                    uint32_t after = pending - kLongest;
                    record(kLongest);
                    pending = 0;
                    pos = uint32_t(got) - after;
                } else if (uint32_t(got) < kBlock) {
                    record(pending);
                    pending = 0;
                }
            }
        }
    }

    std::string m_path, m_index;
    uint32_t m_next = 0;
    bool m_done = true;
    unsigned char m_buffer[kBlock];
    std::vector<unsigned char> m_group = std::vector<unsigned char>(C_TEXT::sliceEntries * 6);
};

// The view's slice budget as the viewer sets it; ZQ_BENCH_SLICE sets another (0: one step a
// call, the view's default).
unsigned g_slice = 500;

struct StepRecord {
    float us;
    uint32_t advanced;  // bytes of the file the step indexed
    uint32_t bytesRead; // bytes the step read (the pending line is read again)
    uint32_t lines;
    bool repaint;      // the window has something to repaint after the step
    bool barsMoved;    // a scroll-box position changed
    long faults = 0;   // the diagnostic run only: page faults, context switches, and the
    long switches = 0; // part of the step's time spent on the processor
    float cpuUs = 0;
};

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// C_TEXT with each step timed; the step itself is the view's own.
// C_TEXT with each step timed; the step itself is the view's own. With a partner, one step
// of the minimal indexer runs beside each step of the view, before it and after it in turn,
// so that both meet the same state of the machine from moment to moment.
class TimedText : public C_TEXT {
  public:
    using C_TEXT::C_TEXT;
    std::vector<StepRecord>* log = nullptr;
    bool diagnose = false;
    MinimalIndexer* partner = nullptr;
    double partnerSeconds = 0;
    // Time spent in ProcessingFunction outside the view's own step: the partner's step and
    // this benchmark's own records, none of which a user's window does.
    double asideSeconds = 0;
    double ownSeconds = 0;                      // the view's steps alone
    std::vector<float>* partnerSteps = nullptr; // each partner step, in microseconds
    unsigned long stepCount = 0;

    void ProcessingFunction(WORD taskId) override;
    // Returns the seconds of the view's step alone.
    double OwnStep(WORD taskId) {
        const DWORD start = nextLineStart, lines = settings->lineCount;
        const int v = GetScrollPos(hWnd, SB_VERT), h = GetScrollPos(hWnd, SB_HORZ);
        const uint64_t read = zqh::GetFileCounts().bytesRead;
        rusage r0{}, r1{};
        double c0 = 0, c1 = 0;
        if (diagnose) getrusage(RUSAGE_THREAD, &r0), c0 = ThreadCpuUs();
        const auto t0 = Clock::now();
        C_TEXT::ProcessingFunction(taskId);
        const auto t1 = Clock::now();
        if (diagnose) c1 = ThreadCpuUs(), getrusage(RUSAGE_THREAD, &r1);
        if (!log) return Seconds(t0, t1);
        StepRecord s{float(std::chrono::duration<double, std::micro>(t1 - t0).count()),
                     uint32_t(nextLineStart - start),
                     uint32_t(zqh::GetFileCounts().bytesRead - read),
                     uint32_t(settings->lineCount - lines),
                     GetUpdateRect(hWnd, nullptr, FALSE) != 0,
                     GetScrollPos(hWnd, SB_VERT) != v || GetScrollPos(hWnd, SB_HORZ) != h};
        if (diagnose) {
            s.faults = r1.ru_minflt - r0.ru_minflt + r1.ru_majflt - r0.ru_majflt;
            s.switches = r1.ru_nvcsw - r0.ru_nvcsw + r1.ru_nivcsw - r0.ru_nivcsw;
            s.cpuUs = float(c1 - c0);
        }
        log->push_back(s);
        return Seconds(t0, t1);
    }
    void PartnerStep();
};

struct Fixture {
    HWND hwnd = 0;
    HFONT font = 0;
    C_DESK* desk = nullptr;
    DISPLAY_SETTINGS settings{};
    TimedText* view = nullptr;
    std::vector<double> paintMs;
};
Fixture* g_fx = nullptr;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && g_fx && g_fx->view) {
        const auto t0 = Clock::now();
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, g_fx->font);
        g_fx->view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        g_fx->paintMs.push_back(Seconds(t0, Clock::now()) * 1e3);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A view made on the file and left to index it through the desk's loop, as in Go. Returns
// the seconds from the task's start to its end; `indexHash` gets a hash of its index file.
struct RunTimes {
    double view = 0;    // the desk's loop, less the partner's steps and the records
    double minimal = 0; // the partner's steps
    double steps = 0;   // the view's steps alone, without the desk's loop around them
};
RunTimes ViewRun(Fixture& fx, const std::string& path, std::vector<StepRecord>* log, bool diagnose,
                 MinimalIndexer* partner, uint64_t* indexHash,
                 std::vector<float>* partnerSteps = nullptr);

uint64_t HashFile(const char* path) {
    int fd = ::open(path, O_RDONLY);
    if (fd < 0) return 0;
    std::vector<unsigned char> buf(1 << 20);
    uint64_t h = 1469598103934665603ull;
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0)
        for (ssize_t i = 0; i < n; ++i)
            h = (h ^ buf[size_t(i)]) * 1099511628211ull;
    ::close(fd);
    return h;
}

RunTimes ViewRun(Fixture& fx, const std::string& path, std::vector<StepRecord>* log, bool diagnose,
                 MinimalIndexer* partner, uint64_t* indexHash, std::vector<float>* partnerSteps) {
    fx.settings = DISPLAY_SETTINGS{};
    fx.settings.maskMode = 1;
    fx.paintMs.clear();
    fx.view = new TimedText(fx.desk, fx.hwnd, fx.font, path.c_str(), &fx.settings);
    fx.view->SetIndexSlice(g_slice);
    fx.view->log = log;
    fx.view->diagnose = diagnose;
    fx.view->partner = partner;
    fx.view->partnerSteps = partnerSteps;
    const auto t0 = Clock::now();
    // The desk takes the view's task message from the queue and then runs its loop.
    MSG m;
    if (PeekMessage(&m, fx.hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
        fx.desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
    fx.desk->ThreadProcessing();
    RunTimes t;
    t.view = Seconds(t0, Clock::now()) - fx.view->asideSeconds;
    zqh::RunUntilIdle(); // the last repaint
    while (partner && !partner->Done())
        fx.view->PartnerStep();
    t.minimal = fx.view->partnerSeconds;
    t.steps = fx.view->ownSeconds;
    if (indexHash) *indexHash = HashFile(fx.view->indexFileName);
    delete fx.view;
    fx.view = nullptr;
    return t;
}

void TimedText::PartnerStep() {
    if (!partner || partner->Done()) return;
    const auto t0 = Clock::now();
    partner->Step(g_slice);
    const double seconds = Seconds(t0, Clock::now());
    partnerSeconds += seconds;
    if (partnerSteps) partnerSteps->push_back(float(seconds * 1e6));
}

void TimedText::ProcessingFunction(WORD taskId) {
    const auto e0 = Clock::now();
    const bool partnerFirst = (stepCount++ & 1) != 0;
    if (partnerFirst) PartnerStep();
    const double own = OwnStep(taskId);
    ownSeconds += own;
    if (!partnerFirst) PartnerStep();
    asideSeconds += Seconds(e0, Clock::now()) - own;
}

double WcRun(const std::string& path) {
    std::string command = "wc -l < '" + path + "' > /dev/null";
    const auto t0 = Clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return Seconds(t0, Clock::now());
}

void Describe(const char* what, const StepRecord& s) {
    std::printf("    %s: %.1f us, indexed %u B, read %u B, %u lines, repaint %s, bars moved %s",
                what, double(s.us), s.advanced, s.bytesRead, s.lines, s.repaint ? "yes" : "no",
                s.barsMoved ? "yes" : "no");
    if (s.faults >= 0)
        std::printf(", %ld page faults, %ld context switches, %.1f us on the processor", s.faults,
                    s.switches, double(s.cpuUs));
    std::printf("\n");
}

void RunShape(Fixture& fx, LineShape shape, long long size, int rounds) {
    const std::string path = TempPath("zq_bench_text_index.txt");
    // Beside the view's own index (the application's folder), so that both open paths alike.
    char program[512];
    const int n = GetModuleFileName(zqh::AppInstance(), program, int(sizeof program));
    std::string folder = n > 0 && n < int(sizeof program) ? std::string(program, size_t(n)) : "";
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    const std::string minimalIndex =
        folder.empty() ? TempPath("zq_bench_text_index.idx") : folder + "zq_bench_minimal.idx";
    const long long bytes = MakeLinesFile(path, size, shape);
    const double gb = double(bytes) / 1e9;
    WcRun(path); // the file comes from the page cache for every contender alike

    std::vector<double> ours, minimal, ratios, wc, stepsOnly;
    std::vector<StepRecord> steps;
    steps.reserve(size_t(bytes / kBlock) * 2 + 16);
    uint64_t ourHash = 0, minimalHash = 0;
    MinimalIndexer partner;
    std::vector<float> partnerSteps;
    partnerSteps.reserve(steps.capacity());
    for (int r = 0; r < rounds; ++r) {
        // The view and the minimal indexer step by step in one run, then wc -l.
        partner.Begin(path, minimalIndex);
        RunTimes t =
            ViewRun(fx, path, &steps, false, &partner, r == 0 ? &ourHash : nullptr, &partnerSteps);
        if (r == 0) minimalHash = HashFile(minimalIndex.c_str());
        std::remove(minimalIndex.c_str());
        ours.push_back(t.view);
        stepsOnly.push_back(t.steps);
        minimal.push_back(t.minimal);
        ratios.push_back(t.minimal / t.view);
        wc.push_back(WcRun(path));
    }
    // One more run of the view alone that also counts page faults, context switches and time
    // on the processor per step.
    std::vector<StepRecord> diag;
    diag.reserve(steps.size() / size_t(rounds) + 16);
    const double alone = ViewRun(fx, path, &diag, true, nullptr, nullptr).view;
    const std::vector<double> paints = fx.paintMs;

    const double tOurs = Percentile(ours, 0.5), tMin = Percentile(minimal, 0.5),
                 tWc = Percentile(wc, 0.5), ratio = Percentile(ratios, 0.5);
    std::printf("text index, %s lines, %.0f MiB, %d rounds (medians), each the view and the "
                "minimal indexer step by step, then wc -l:\n",
                shape.name, double(bytes) / double(1 << 20), rounds);
    std::printf("  viewer-shaped window  %.3f s  %.3f GB/s   (alone, with the diagnostics: "
                "%.3f s)\n",
                tOurs, gb / tOurs, alone);
    std::printf("    of it the view's steps %.3f s, the desk's loop between them %.3f s\n",
                Percentile(stepsOnly, 0.5), tOurs - Percentile(stepsOnly, 0.5));
    std::printf("  minimal indexer       %.3f s  %.3f GB/s   index files %s\n", tMin, gb / tMin,
                ourHash == minimalHash ? "identical" : "DIFFER");
    std::printf("  wc -l                 %.3f s  %.3f GB/s\n", tWc, gb / tWc);
    std::printf("  view / minimal per round:");
    for (double x : ratios)
        std::printf(" %.3f", x);
    std::printf("\n");

    std::vector<float> all, small;
    for (const StepRecord& s : steps) {
        all.push_back(s.us);
        if (s.bytesRead < 64 * 1024) small.push_back(s.us);
    }
    const float med = Percentile(all, 0.5), p99 = Percentile(all, 0.99),
                mx = all.empty() ? 0.f : *std::max_element(all.begin(), all.end());
    std::printf("  steps: %zu per run; median %.1f us, p99 %.1f us, max %.1f us; "
                "%zu of them read under 64 KiB\n",
                steps.size() / size_t(rounds), double(med), double(p99), double(mx), small.size());
    if (!steps.empty()) {
        auto longest = std::max_element(steps.begin(), steps.end(),
                                        [](auto& a, auto& b) { return a.us < b.us; });
        StepRecord l = *longest;
        l.faults = -1;
        Describe("longest step", l);
    }
    if (!diag.empty()) {
        auto longest = std::max_element(diag.begin(), diag.end(),
                                        [](auto& a, auto& b) { return a.us < b.us; });
        std::printf("    (diagnostic run, step %zu of %zu)\n", size_t(longest - diag.begin()),
                    diag.size());
        Describe("its longest step", *longest);
        size_t slow = 0, faulted = 0, switched = 0, repainted = 0, moved = 0, waited = 0;
        for (const StepRecord& s : diag) {
            if (s.us <= 100 || s.bytesRead >= 64 * 1024) continue;
            ++slow;
            faulted += s.faults > 0;
            switched += s.switches > 0;
            waited += s.us - s.cpuUs > 50; // over 50 us of it off the processor
            repainted += s.repaint;
            moved += s.barsMoved;
        }
        std::printf("    steps over 100 us that read under 64 KiB: %zu (%zu with page faults, %zu "
                    "with context switches, %zu over 50 us off the processor, %zu repaint, %zu "
                    "bars moved)\n",
                    slow, faulted, switched, waited, repainted, moved);
    }
    if (!paints.empty())
        std::printf("  paints during the run: %zu, longest %.3f ms\n", paints.size(),
                    *std::max_element(paints.begin(), paints.end()));

    const std::string tag = std::string("text index ") + shape.name;
    Figure(tag + ": view / minimal indexer", ratio, "x", ">= 0.90", ratio >= 0.9);
    Figure(tag + ": view / wc -l", tWc / tOurs, "x");
    Figure(tag + ": view", gb / tOurs, "GB/s");
    // Where nearly every step reads 64 KiB or more (long lines), the few that read less are
    // the file's last steps, too few for a percentile.
    if (g_slice) {
        // A slice runs steps until its budget has passed, and gives way to a waiting message
        // after the step it is in: a call may take the budget and one step more.
        const float bound = float(g_slice) + 100;
        Figure(tag + ": slice p99", p99, "us", "<= " + std::to_string(int(bound)), p99 <= bound);
    } else if (small.size() >= 100) {
        const float p99s = Percentile(small, 0.99);
        Figure(tag + ": step p99 (reads < 64 KiB)", p99s, "us", "<= 100", p99s <= 100);
    } else {
        Figure(tag + ": step p99 (reads >= 64 KiB)", p99, "us");
    }
    Figure(tag + ": step max", mx, "us");
    // The same figures of the minimal indexer's steps, met under the same load.
    std::vector<float> partnerSmall;
    for (size_t i = 0; i < partnerSteps.size() && i < steps.size(); ++i)
        if (steps[i].bytesRead < 64 * 1024) partnerSmall.push_back(partnerSteps[i]);
    if (partnerSmall.size() >= 100)
        Figure(tag + ": minimal indexer's step p99 (same steps)", Percentile(partnerSmall, 0.99),
               "us");
    if (ourHash != minimalHash) Figure(tag + ": index files identical", 0, "", "== 1", false);
    std::remove(path.c_str());
}

} // namespace

int main() {
    zqh::Init("zqbench", 1280, 1024);
    Fixture fx;
    g_fx = &fx;
    long long mib = 1024;
    if (const char* e = std::getenv("ZQ_BENCH_TEXT_MB")) mib = std::max(1LL, std::atoll(e));
    int rounds = 3;
    if (const char* e = std::getenv("ZQ_BENCH_ROUNDS")) rounds = std::max(1, std::atoi(e));
    if (const char* e = std::getenv("ZQ_BENCH_SLICE")) g_slice = unsigned(std::atoi(e));
    std::printf("text index: %s\n", g_slice ? "slices of steps, as the viewer runs them"
                                            : "one step a call, the view's default");

    RegisterBenchClass("ZqBenchText", Proc);
    fx.font = HFONT(GetStockObject(OEM_FIXED_FONT));
    fx.hwnd = ViewerWindow("ZqBenchText", "bench", kColumns * 8, kRows * 16);
    fx.desk = new C_DESK(1, zqh::AppInstance(), 0, 1);

    const LineShape shapes[] = {
        {"10-byte", 10}, {"80-byte", 80}, {"random 1-200-byte", 0}, {"2000-byte", 2000}};
    const char* only = std::getenv("ZQ_BENCH_SHAPE");
    for (const LineShape& s : shapes)
        if (!only || std::strstr(s.name, only)) RunShape(fx, s, mib << 20, rounds);

    delete fx.desk;
    DestroyWindow(fx.hwnd);
    return 0;
}
