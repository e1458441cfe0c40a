// The byte views with classes in colour and the data inspector, timed as the viewer runs them:
// a full paint of a 120 x 60-cell hex window over random bytes (every byte a class change at
// worst) with colours off and on, alternated; and the inspector panel's update after a cursor
// key (the bytes read, the rows made, the panel painted). Prints figures; asserts nothing.
#include "analyse/record_length.h"
#include "app.h"
#include "bench_common.h"
#include "commands.h"
#include "frame.h"
#include "panels/inspector_panel.h"
#include "window/byte_colours.h"
#include "zqview.h"

#include <random>

namespace {

constexpr int kColumns = 120, kRows = 60, kPaints = 1000;
constexpr long long kFileSize = 64LL << 20;

struct Fixture {
    HFONT font = 0;
    DISPLAY_SETTINGS settings{};
    C_HEX* view = nullptr;
    bool colours = false;
    WORD requested = 0; // bytes a line; 0: as many as fit
};
Fixture* g_fixture = nullptr;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && g_fixture && g_fixture->view) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, g_fixture->font);
        if (g_fixture->colours)
            DisplayInColour(dc, hwnd, g_fixture->view, Mode::Hex, &ps.rcPaint, 1,
                            g_fixture->requested);
        else
            g_fixture->view->Display(dc, hwnd, &ps.rcPaint, 1, g_fixture->requested);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::string RandomFile(const char* name) {
    std::string path = zqbench::TempPath(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::mt19937_64 rng(5);
    std::vector<unsigned char> chunk(1 << 20);
    for (long long done = 0; f && done < kFileSize; done += (long long)chunk.size()) {
        for (auto& b : chunk)
            b = (unsigned char)rng();
        std::fwrite(chunk.data(), 1, chunk.size(), f);
    }
    if (f) std::fclose(f);
    return path;
}

double Ms(zqbench::Clock::time_point a, zqbench::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Program files of the machine end to end: what a user opens in Hex, runs of NULs, code,
// tables and strings.
std::string ProgramFile(const char* name) {
    std::string path = zqbench::TempPath(name);
    FILE* out = std::fopen(path.c_str(), "wb");
    long long done = 0;
    std::vector<char> buffer(1 << 20);
    for (const char* dir : {"/usr/bin", "/usr/lib/x86_64-linux-gnu"}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
            if (!out || done >= kFileSize) break;
            if (!e.is_regular_file(ec)) continue;
            FILE* in = std::fopen(e.path().c_str(), "rb");
            if (!in) continue;
            size_t n;
            while (done < kFileSize && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
                std::fwrite(buffer.data(), 1, n, out);
                done += (long long)n;
            }
            std::fclose(in);
        }
    }
    if (out) std::fclose(out);
    return path;
}

void HexPaint(const std::string& path, const char* what, WORD requested) {
    Fixture fx;
    g_fixture = &fx;
    zqbench::RegisterBenchClass("ZqBenchColours", Proc);
    fx.font = HFONT(GetStockObject(OEM_FIXED_FONT));
    const SIZE cell = zqbench::FontCell(fx.font);
    HWND hwnd =
        zqbench::ViewerWindow("ZqBenchColours", "bench", kColumns * cell.cx, kRows * cell.cy);
    fx.settings.offsetRadix = 16;
    fx.settings.maskMode = 1;
    fx.requested = requested;
    fx.view = new C_HEX(hwnd, fx.font, path.c_str(), &fx.settings);
    const long long size = std::max<long long>(fx.settings.fileSize, 16 * 60 + 1);
    std::mt19937 rng(3);
    std::vector<double> off, on;
    for (int i = 0; i < kPaints + 20; ++i) {
        // Alternated, so that the machine's load falls on both alike.
        const bool colours = i % 2 == 1;
        fx.colours = colours;
        const DWORD p = DWORD(rng() % (size - 16 * 60));
        fx.settings.cursorByte = fx.settings.topByte = p;
        const auto t0 = zqbench::Clock::now();
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        const double ms = Ms(t0, zqbench::Clock::now());
        if (i >= 20) (colours ? on : off).push_back(ms); // every glyph rasterised first
    }
    const double medOff = zqbench::Percentile(off, 0.5), medOn = zqbench::Percentile(on, 0.5);
    std::printf("hex paint, %dx%d cells (%u bytes a line), %s, %d paints each:\n", kColumns, kRows,
                unsigned(fx.settings.recordLength), what, kPaints / 2);
    std::printf("  colours off  median %.3f ms   p99 %.3f ms\n", medOff,
                zqbench::Percentile(off, 0.99));
    std::printf("  colours on   median %.3f ms   p99 %.3f ms\n", medOn,
                zqbench::Percentile(on, 0.99));
    zqbench::Figure(std::string("hex paint 120x60 with colours, ") + what + ": median", medOn, "ms",
                    "<= 0.5", medOn <= 0.5);
    zqbench::Figure(std::string("hex paint colours on / off, ") + what, medOn / medOff, "x");
    delete fx.view;
    DestroyWindow(hwnd);
    g_fixture = nullptr;
}

void InspectorUpdate(const std::string& path) {
    FramePlacement place;
    place.inspector = true;
    ViewerSession session(zqh::AppInstance(), LayoutSet{}, place, false);
    session.Settle();
    ViewerFrame* frame = session.Frame();
    FileMemory forced;
    forced.mode = Mode::Hex;
    forced.record = 16;
    DocClient* d = frame->OpenDocument(path, &forced);
    session.Settle();
    InspectorPanel* panel = frame->Inspector();
    if (!d || !panel) return;
    std::vector<double> times;
    for (int i = 0; i < 2000; ++i) {
        d->View()->Right(d->hWnd); // the key's own work in the view
        const auto t0 = zqbench::Clock::now();
        frame->DocumentChanged(d); // what every key ends with: status, title, inspector
        UpdateWindow(panel->hWnd);
        times.push_back(Ms(t0, zqbench::Clock::now()));
        session.Settle();
    }
    const double med = zqbench::Percentile(times, 0.5);
    std::printf("inspector update after a cursor key, %zu keys: median %.3f ms   p99 %.3f ms\n",
                times.size(), med, zqbench::Percentile(times, 0.99));
    zqbench::Figure("inspector update after a key: median", med, "ms", "<= 1", med <= 1.0);
}

// The record-length guess over the idle task's whole sample, in the task's slices.
void RecordGuess(const std::string& path) {
    std::vector<unsigned char> sample(2u << 20);
    FILE* f = std::fopen(path.c_str(), "rb");
    const size_t got = f ? std::fread(sample.data(), 1, sample.size(), f) : 0;
    if (f) std::fclose(f);
    sample.resize(got);
    RecordLengthScorer scorer;
    const auto t0 = zqbench::Clock::now();
    scorer.Begin(sample);
    std::vector<double> slices;
    for (bool more = true; more;) {
        const auto s0 = zqbench::Clock::now();
        while (more && zqbench::Clock::now() - s0 < std::chrono::microseconds(400))
            more = scorer.Step(256 * 1024);
        slices.push_back(Ms(s0, zqbench::Clock::now()));
    }
    const double total = Ms(t0, zqbench::Clock::now());
    std::printf("record-length guess over %zu KiB: %.0f ms in %zu slices, longest slice %.3f ms\n",
                got >> 10, total, slices.size(), *std::max_element(slices.begin(), slices.end()));
    zqbench::Figure("record-length guess, 2 MiB: total", total, "ms");
    // The longest slice takes what a shared machine does to the process: p99 is the figure.
    const double p99 = zqbench::Percentile(slices, 0.99);
    zqbench::Figure("record-length guess: slice p99", p99, "ms", "<= 0.5", p99 <= 0.5);
}

} // namespace

int main() {
    zqh::Init("zqbench", 1600, 1200);
    const std::string random = RandomFile("zq_bench_colours.bin");
    const std::string programs = ProgramFile("zq_bench_programs.bin");
    HexPaint(programs, "program files", 0);
    HexPaint(random, "random bytes", 0);
    HexPaint(programs, "program files, 16 a line", 16); // a new file's Hex
    HexPaint(random, "random bytes, 16 a line", 16);
    InspectorUpdate(programs);
    RecordGuess(programs);
    std::remove(random.c_str());
    std::remove(programs.c_str());
    return 0;
}
