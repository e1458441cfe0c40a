// Peak memory while the text view indexes a 4 GiB file of lines of 1..200 bytes in a window
// shaped as the viewer's, through the desk's loop, against the memory in use before the view
// was made (the window made and painted once with the view's font). Runs in a child process
// so that the peak is its own. Prints figures; asserts nothing.
// ZQ_BENCH_MEMORY_MB sets another file size in MiB.
#include "bench_common.h"
#include "desk.h"
#include "zqview.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>

namespace {

using namespace zqbench;

C_TEXT* g_view = nullptr;
HFONT g_font = 0;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, g_font);
        if (g_view) {
            g_view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
        } else {
            char all[256];
            for (int i = 0; i < 256; ++i)
                all[i] = char(i);
            TextOut(dc, 0, 0, all, 256);
        }
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0) return std::stol(line.substr(n));
    return -1;
}

struct Result {
    long before = -1, peak = -1, after = -1;
    unsigned long lines = 0;
    double seconds = 0;
};

Result Index(const std::string& path) {
    Result r;
    zqh::Init("zqbench", 1280, 1024);
    RegisterBenchClass("ZqBenchTextMem", Proc);
    g_font = HFONT(GetStockObject(OEM_FIXED_FONT));
    HWND hwnd = ViewerWindow("ZqBenchTextMem", "bench", 960, 960);
    C_DESK* desk = new C_DESK(1, zqh::AppInstance(), 0, 1);
    DISPLAY_SETTINGS s{};
    s.maskMode = 1;

    // From here the peak counts: "5" resets the process's peak resident size to its current.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    r.before = StatusKiB("VmRSS:");
    const auto t0 = Clock::now();
    C_TEXT* view = new C_TEXT(desk, hwnd, g_font, path.c_str(), &s);
    g_view = view;
    MSG m;
    if (PeekMessage(&m, hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
        desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
    desk->ThreadProcessing();
    zqh::RunUntilIdle();
    r.seconds = Seconds(t0, Clock::now());
    r.lines = s.lineCount;
    r.peak = StatusKiB("VmHWM:");
    r.after = StatusKiB("VmRSS:");
    g_view = nullptr;
    delete view;
    delete desk;
    DestroyWindow(hwnd);
    return r;
}

Result InChild(const std::string& path) {
    Result r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Result got = Index(path);
        if (write(fds[1], &got, sizeof got) != sizeof got) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &r, sizeof r) != sizeof r) r = Result{};
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

} // namespace

int main() {
    long long mib = 4095; // 4 GiB less the last MiB: every offset stays within 32 bits
    if (const char* e = std::getenv("ZQ_BENCH_MEMORY_MB")) mib = std::max(1LL, std::atoll(e));
    const std::string path = TempPath("zq_bench_text_memory.txt");
    const long long bytes = MakeLinesFile(path, mib << 20, LineShape{"random", 0}, 13);
    const Result r = InChild(path);
    std::remove(path.c_str());
    std::printf(
        "text view memory, indexing %.0f MiB of lines of 1..200 bytes (%lu lines, %.1f s):\n",
        double(bytes) / double(1 << 20), r.lines, r.seconds);
    std::printf("  resident before the view  %8ld KiB\n", r.before);
    std::printf("  peak while indexing       %8ld KiB\n", r.peak);
    std::printf("  resident at the end       %8ld KiB\n", r.after);
    if (r.before > 0)
        Figure("text index 4 GiB: peak / memory before the view", double(r.peak) / double(r.before),
               "x", "<= 1.01", double(r.peak) <= 1.01 * double(r.before));
    return 0;
}
