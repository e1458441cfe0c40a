// Timers on the fake clock: SetTimer/KillTimer and the WM_TIMER messages the queue makes when
// a timer is due. A due timer gives one message however late it is, as the API does.
#include "user/wm_state.h"

#include <algorithm>

namespace zqu {

namespace {

struct Timer {
    HWND hwnd;
    UINT id;
    UINT elapse;
    DWORD due;
    TIMERPROC proc;
};

std::vector<Timer> g_timers;
UINT g_nextId = 1;

bool IsDue(const Timer& t) {
    return (LONG)(Clock() - t.due) >= 0;
}

} // namespace

bool TakeDueTimer(HWND filter, MSG* out, bool remove) {
    // The timer due first goes first; ties go to the one set first.
    Timer* best = nullptr;
    for (Timer& t : g_timers) {
        if (filter && t.hwnd != filter) continue;
        if (t.hwnd && !Find(t.hwnd)) continue;
        if (!IsDue(t)) continue;
        if (!best || (LONG)(t.due - best->due) < 0) best = &t;
    }
    if (!best) return false;
    *out = MSG{};
    out->hwnd = best->hwnd;
    out->message = WM_TIMER;
    out->wParam = best->id;
    out->lParam = (LPARAM)best->proc;
    if (remove) best->due = Clock() + best->elapse;
    return true;
}

bool NextTimerDue(HWND filter, DWORD* due) {
    bool any = false;
    for (const Timer& t : g_timers) {
        if (filter && t.hwnd != filter) continue;
        if (t.hwnd && !Find(t.hwnd)) continue;
        if (!any || (LONG)(t.due - *due) < 0) *due = t.due;
        any = true;
    }
    return any;
}

void KillTimersOf(HWND hwnd) {
    std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool IsTimerProc(TIMERPROC proc) {
    for (const Timer& t : g_timers)
        if (t.proc == proc) return true;
    return false;
}

} // namespace zqu

using namespace zqu;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !Find(hwnd)) return 0;
    if (!hwnd && !proc) return 0;
    // A zero interval would fire on every pass of the loop; the API treats it as one tick.
    UINT interval = std::max<UINT>(elapse, 1);
    if (hwnd) {
        for (Timer& t : g_timers) {
            if (t.hwnd == hwnd && t.id == id) {
                t.elapse = interval;
                t.due = Clock() + interval;
                t.proc = proc;
                return id ? id : 1;
            }
        }
    } else {
        id = g_nextId++;
        if (!g_nextId) g_nextId = 1;
    }
    g_timers.push_back(Timer{hwnd, id, interval, Clock() + interval, proc});
    // The API returns the id for a window timer (1 when the id is 0, so success shows).
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto it = std::find_if(g_timers.begin(), g_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == g_timers.end()) return FALSE;
    g_timers.erase(it);
    return TRUE;
}
