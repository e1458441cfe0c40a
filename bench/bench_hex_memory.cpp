// Peak memory of viewing a sparse 4 GiB file against viewing a 1 KiB file: each in a child
// process of its own, so that the peaks are separate. Prints figures; asserts nothing.
#include "bench_common.h"
#include "zqview.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Runs the same scripted viewing session in two forked children and compares their memory
// high-water marks. The parent only makes the files, forks and reads one number per child from a
// pipe; it sets up no window itself, so neither child inherits one. Within a child, the window
// procedure paints through the two globals that the session sets.
C_HEX* g_view = nullptr;
HFONT g_font = 0;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Until the view exists, and again once the pointer is cleared, paints fall through to the
    // default procedure.
    if (msg == WM_PAINT && g_view) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, g_font);
        g_view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // For "VmHWM:   5120 kB", substr(6) drops the label, and stol skips the blanks and stops at
    // the unit, giving 5120.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// In the child: a 120 x 60-cell hex view of `path`, painted at 200 places and moved about.
long View(const std::string& path) {
    zqh::Init("zqbench", 1280, 1024);
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = zqh::AppInstance();
    wc.lpszClassName = "ZqBenchMem";
    RegisterClass(&wc);
    g_font = HFONT(GetStockObject(OEM_FIXED_FONT));
    HWND hwnd = CreateWindow("ZqBenchMem", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 960, 960, 0, 0,
                             zqh::AppInstance(), nullptr);
    DISPLAY_SETTINGS s{};
    s.offsetRadix = 16;
    C_HEX view(hwnd, g_font, path.c_str(), &s);
    g_view = &view;
    std::mt19937 rng(5);
    for (int i = 0; i < 200; ++i) {
        // The inner test keeps the modulus from being zero for an empty file.
        view.SetByte(hwnd, DWORD(rng()) % (s.fileSize ? s.fileSize : 1));
        // No message loop runs here, so the pending paint has to be forced before the next move.
        UpdateWindow(hwnd);
        view.Down(hwnd);
        view.Right(hwnd);
        UpdateWindow(hwnd);
    }
    view.End(hwnd);
    UpdateWindow(hwnd);
    // The view is a local and the window outlives it, so a later paint must not reach it.
    g_view = nullptr;
    return PeakKiB();
}

long InChild(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long peak = View(path);
        if (write(fds[1], &peak, sizeof peak) != sizeof peak) _exit(1);
        _exit(0);
    }
    // With the parent's write end closed, a child that dies without writing gives end of file,
    // hence -1, instead of a read that blocks forever.
    close(fds[1]);
    long peak = -1;
    if (read(fds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return peak;
}

} // namespace

int main() {
    const std::string small = zqbench::TempPath("zq_bench_mem_1k.bin");
    const std::string huge = zqbench::TempPath("zq_bench_mem_4g.bin");
    {
        std::ofstream out(small, std::ios::binary);
        for (int i = 0; i < 1024; ++i)
            out.put(char(i));
    }
    FILE* f = std::fopen(huge.c_str(), "wb");
    if (f) {
        // Extends the length without writing any data.
        if (ftruncate(fileno(f), 4LL << 30) != 0) std::perror("ftruncate");
        std::fclose(f);
    }
    const long smallPeak = InChild(small);
    const long hugePeak = InChild(huge);
    std::printf("hex view peak resident memory (VmHWM), 200 paints and moves each:\n");
    std::printf("  1 KiB file          %8ld KiB\n", smallPeak);
    std::printf("  sparse 4 GiB file   %8ld KiB\n", hugePeak);
    std::printf("  difference          %8ld KiB\n", hugePeak - smallPeak);
    if (smallPeak > 0)
        zqbench::Figure("hex view: peak 4 GiB / peak 1 KiB file",
                        double(hugePeak) / double(smallPeak), "x");
    std::remove(small.c_str());
    std::remove(huge.c_str());
    return 0;
}
