// SIGTERM, SIGINT and SIGHUP as a quit: the handler only notes the signal; the message queue
// turns it into WM_QUIT, so the program closes its documents (and removes their index files)
// as when the user quits. A second signal while that runs ends the process at once.
#include "internal/screen.h"
#include "kernel/kernel.h"
#include "user/user.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<int> g_pending{0}; // the signal not yet turned into a quit
std::atomic<int> g_last{0};    // the signal that asked for the quit
std::atomic<int> g_received{0};
std::atomic<bool> g_watched{false};

void OnQuitSignal(int signal) {
    if (g_received.fetch_add(1) > 0) {
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    g_last.store(signal);
    g_pending.store(signal);
}

} // namespace

void ZqQuitOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
    g_watched.store(true);
}

int ZqQuitSignal() {
    return g_last.load();
}

namespace zqp {

int TakeQuitSignal() {
    return g_pending.exchange(0);
}

bool QuitSignalsWatched() {
    return g_watched.load();
}

} // namespace zqp
