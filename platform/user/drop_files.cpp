// Files dropped on a window: DragAcceptFiles marks a window (WS_EX_ACCEPTFILES); a drop
// becomes WM_DROPFILES to the window under the point that accepts files (or to its nearest
// ancestor that does), carrying a handle that DragQueryFile and DragQueryPoint read and
// DragFinish frees. The live display feeds it from the window system's drop events.
#include "user/wm_state.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zqu {

namespace {

struct Drop {
    std::vector<std::string> files;
    POINT point{}; // client coordinates of the window it went to
    bool inClient = false;
};

// Handles of their own range, apart from the other handle tables; a drop nobody finishes
// is dropped when the table is full rather than growing without end.
constexpr size_t kMaxDrops = 256;
std::map<HDROP, Drop>& Drops() {
    static std::map<HDROP, Drop> table;
    return table;
}
HDROP g_next = 1;

HDROP NewHandle() {
    auto& t = Drops();
    if (t.size() >= kMaxDrops) t.erase(t.begin());
    for (;;) {
        HDROP h = g_next++;
        if (g_next == 0) g_next = 1;
        if (h && !t.count(h)) return h;
    }
}

Drop* Of(HDROP h) {
    auto it = Drops().find(h);
    return it == Drops().end() ? nullptr : &it->second;
}

} // namespace

// The window that takes a drop at `screen`: the one under the point that accepts files, or
// its nearest ancestor that does; else the active window if it accepts them.
HWND DropTarget(POINT screen) {
    for (HWND h = WindowFromPoint(screen); h; h = GetParent(h)) {
        Window* w = Find(h);
        if (w && (w->exStyle & WS_EX_ACCEPTFILES)) return h;
    }
    HWND active = GetActiveWindow();
    Window* a = Find(active);
    return a && (a->exStyle & WS_EX_ACCEPTFILES) ? active : 0;
}

bool PostDrop(const std::vector<std::string>& files, POINT screen) {
    if (files.empty()) return false;
    HWND target = DropTarget(screen);
    if (!target) return false;
    Drop d;
    d.files = files;
    d.point = screen;
    ScreenToClient(target, &d.point);
    RECT rc;
    GetClientRect(target, &rc);
    d.inClient = d.point.x >= 0 && d.point.y >= 0 && d.point.x < rc.right && d.point.y < rc.bottom;
    HDROP h = NewHandle();
    Drops()[h] = std::move(d);
    PostInput(target, WM_DROPFILES, (WPARAM)h, 0);
    return true;
}

} // namespace zqu

using namespace zqu;

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (accept)
        w->exStyle |= WS_EX_ACCEPTFILES;
    else
        w->exStyle &= ~(DWORD)WS_EX_ACCEPTFILES;
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    Drop* d = Of(drop);
    if (!d) return 0;
    if (index == 0xFFFF) return (UINT)d->files.size();
    if (index >= d->files.size()) return 0;
    const std::string& f = d->files[index];
    if (!buffer) return (UINT)std::min<size_t>(f.size(), 0xFFFF);
    if (size == 0) return 0;
    size_t n = std::min<size_t>(f.size(), size - 1);
    memcpy(buffer, f.data(), n);
    buffer[n] = 0;
    return (UINT)n;
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
    Drop* d = Of(drop);
    if (!d || !point) return FALSE;
    *point = d->point;
    return d->inClient;
}

void DragFinish(HDROP drop) {
    Drops().erase(drop);
}
