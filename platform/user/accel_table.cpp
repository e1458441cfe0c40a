// Accelerator tables: LoadAccelerators gives one shared handle per module and name, and
// TranslateAccelerator turns a matching key into WM_COMMAND (HIWORD(lParam) 1), after the
// window's menu has had WM_INITMENU/WM_INITMENUPOPUP to update its states.
#include "user/dlg_internal.h"

#include <map>

namespace zqd {

namespace {

constexpr HACCEL kFirstHandle = 0x6000;

struct AccelTable {
    std::vector<ACCEL> entries;
};

std::map<HACCEL, AccelTable>& Tables() {
    static std::map<HACCEL, AccelTable> table;
    return table;
}
std::map<std::pair<HINSTANCE, std::string>, HACCEL>& Loaded() {
    static std::map<std::pair<HINSTANCE, std::string>, HACCEL> table;
    return table;
}

bool Down(int vk) {
    return GetKeyState(vk) < 0;
}

bool Matches(const ACCEL& a, const MSG& msg) {
    bool alt = (msg.lParam & (1L << 29)) != 0 || Down(VK_MENU);
    if (a.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if (msg.wParam != a.key) return false;
        return Down(VK_SHIFT) == ((a.fVirt & FSHIFT) != 0) &&
               Down(VK_CONTROL) == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
    }
    // Character accelerators: the character itself (Ctrl+letter arrives as 1..26).
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    if ((a.fVirt & FALT) != (msg.message == WM_SYSCHAR)) return false;
    return msg.wParam == a.key;
}

// The pop-up of the window's menu bar that holds the command, for WM_INITMENUPOPUP.
int BarIndexOf(HMENU bar, UINT id, HMENU* popup) {
    MenuData* m = FindMenu(bar);
    if (!m) return -1;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if ((item.flags & MF_POPUP) && LocateItem(item.popup, id, MF_BYCOMMAND)) {
            *popup = item.popup;
            return (int)i;
        }
    }
    return -1;
}

} // namespace

} // namespace zqd

using namespace zqd;

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR name) {
    const std::vector<ACCEL>* entries = FindAccelResource(hInstance, name);
    if (!entries) return 0;
    auto key = std::make_pair(hInstance, ResourceKey(name));
    auto it = Loaded().find(key);
    if (it != Loaded().end() && Tables().count(it->second)) {
        Tables()[it->second].entries = *entries;
        return it->second;
    }
    HACCEL h = (HACCEL)(kFirstHandle + Tables().size());
    while (Tables().count(h))
        ++h;
    Tables()[h].entries = *entries;
    Loaded()[key] = h;
    return h;
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg) {
    if (!msg || !IsWindow(hwnd)) return 0;
    auto it = Tables().find(accel);
    if (it == Tables().end()) return 0;
    const std::vector<ACCEL> entries = it->second.entries; // a handler may reload the table
    for (const ACCEL& a : entries) {
        if (!Matches(a, *msg)) continue;
        HMENU bar = GetMenu(hwnd);
        if (bar && IsMenu(bar) && LocateItem(bar, a.cmd, MF_BYCOMMAND)) {
            SendMessage(hwnd, WM_INITMENU, (WPARAM)bar, 0);
            HMENU popup = 0;
            int index = BarIndexOf(bar, a.cmd, &popup);
            if (index >= 0 && IsWindow(hwnd))
                SendMessage(hwnd, WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(index, FALSE));
            UINT state = GetMenuState(bar, a.cmd, MF_BYCOMMAND);
            // A grayed or disabled command is eaten, not sent.
            if (state != 0xFFFF && (state & (MF_GRAYED | MF_DISABLED))) return 1;
        }
        if (!IsWindow(hwnd)) return 1;
        SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
