// The viewer's live window measured from outside, through the X server it runs on (DISPLAY):
// how long from the start of the process until its first whole picture is on the screen, and
// for cursor keys sent through the server (XTest), how long until the screen changes and how
// much processor time the viewer spends on each. Prints one "name value" line per figure.
//
// Usage: live_probe VIEWER FILE [KEYS]. The screen is read with shared-memory images, a whole
// screen a look; the figures are as fine as one look takes (about a millisecond).
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Shot {
    Display* display = nullptr;
    Window root = 0;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    size_t bytes = 0;

    bool Open() {
        display = XOpenDisplay(nullptr);
        if (!display || !XShmQueryExtension(display)) return false;
        int s = DefaultScreen(display);
        root = RootWindow(display, s);
        image =
            XShmCreateImage(display, DefaultVisual(display, s), DefaultDepth(display, s), ZPixmap,
                            nullptr, &shm, DisplayWidth(display, s), DisplayHeight(display, s));
        if (!image) return false;
        bytes = (size_t)image->bytes_per_line * image->height;
        shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (shm.shmid < 0) return false;
        shm.shmaddr = image->data = (char*)shmat(shm.shmid, nullptr, 0);
        shm.readOnly = False;
        shmctl(shm.shmid, IPC_RMID, nullptr); // gone once both sides let go
        return XShmAttach(display, &shm) && image->data != (char*)-1;
    }
    // The whole screen as it is now.
    std::vector<char> Look() {
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        return std::vector<char>(image->data, image->data + bytes);
    }
    // Whether the screen differs from `before`, without keeping a copy.
    bool Differs(const std::vector<char>& before) {
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        return memcmp(image->data, before.data(), bytes) != 0;
    }
};

// Processor time the process has used, in milliseconds (the scheduler's own count).
double CpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long ns = 0;
    in >> ns;
    return ns / 1e6;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Waits until the screen has stood still for `quietMs`; returns the picture and the time of
// the first look that showed it.
std::vector<char> Settle(Shot& screen, double quietMs, double limitMs, Clock::time_point* shownAt) {
    auto start = Clock::now();
    std::vector<char> now = screen.Look();
    auto since = Clock::now();
    while (Ms(since, Clock::now()) < quietMs && Ms(start, Clock::now()) < limitMs) {
        if (screen.Differs(now)) {
            now = screen.Look();
            since = Clock::now();
        }
    }
    if (shownAt) *shownAt = since;
    return now;
}

void Key(Display* d, KeySym sym) {
    KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: live_probe VIEWER FILE [KEYS]\n");
        return 2;
    }
    const int keys = argc > 3 ? atoi(argv[3]) : 40;
    Shot screen;
    if (!screen.Open()) {
        fprintf(stderr, "live_probe: no X server with shared-memory images on DISPLAY\n");
        return 1;
    }
    const std::vector<char> empty = screen.Look();
    const auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execl(argv[1], argv[1], argv[2], (char*)nullptr);
        _exit(127);
    }
    // The first picture: the first look that shows what the screen settles on.
    double firstChange = -1;
    while (Ms(start, Clock::now()) < 10000) {
        if (screen.Differs(empty)) {
            firstChange = Ms(start, Clock::now());
            break;
        }
    }
    Clock::time_point shown;
    std::vector<char> picture = Settle(screen, 700, 15000, &shown);
    printf("first_change_ms %.1f\n", firstChange);
    printf("first_picture_ms %.1f\n", Ms(start, shown));

    // Keys go to the window under the pointer (no window manager): the middle of the screen.
    XTestFakeMotionEvent(screen.display, -1, screen.image->width / 2, screen.image->height / 2,
                         CurrentTime);
    XFlush(screen.display);
    picture = Settle(screen, 300, 5000, nullptr);
    std::vector<double> latency, cpu;
    for (int i = 0; i < keys; ++i) {
        const double before = CpuMs(pid);
        const auto sent = Clock::now();
        Key(screen.display, i % 2 ? XK_Up : XK_Down);
        bool changed = false;
        while (Ms(sent, Clock::now()) < 1000)
            if ((changed = screen.Differs(picture))) break;
        if (changed) latency.push_back(Ms(sent, Clock::now()));
        // Everything the key caused has been shown once the screen stands still again.
        picture = Settle(screen, 60, 2000, nullptr);
        cpu.push_back(CpuMs(pid) - before);
    }
    printf("keys_seen %zu of %d\n", latency.size(), keys);
    printf("key_to_screen_ms %.2f\n", Median(latency));
    printf("cpu_per_key_ms %.2f\n", Median(cpu));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return latency.empty() ? 1 : 0;
}
