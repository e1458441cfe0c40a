// The "MDICLIENT" window: it creates, activates, cycles, maximizes, restores, arranges and
// destroys the document windows inside it, and keeps the window menu's list of them.
#include "user/dlg_internal.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zqd {

namespace {

constexpr size_t kMenuListMax = 9; // the window menu lists the first nine documents

struct ClientState {
    HMENU windowMenu = 0;
    UINT idFirst = 0;
    std::vector<HWND> children; // creation order; ids are idFirst + index
    HWND active = 0;
    HWND maximized = 0;
    std::map<HWND, RECT> restore; // a maximized child's rectangle before, client coordinates
    int listedItems = 0;          // items we appended to windowMenu (separator included)
    int cascadeNext = 0;
};

StateTable<ClientState>& States() {
    static StateTable<ClientState> table;
    return table;
}

bool IsDefault(int v) {
    return v == CW_USEDEFAULT || v == 0x8000;
}

int Step() {
    return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
}

RECT ClientArea(HWND client) {
    RECT rc;
    GetClientRect(client, &rc);
    return rc;
}

RECT RectInClient(HWND client, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(client, &tl);
    ScreenToClient(client, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

// Drops children that were destroyed behind our back.
void Prune(ClientState* st) {
    auto& c = st->children;
    c.erase(std::remove_if(c.begin(), c.end(), [](HWND h) { return !IsWindow(h); }), c.end());
    if (st->active && !IsWindow(st->active)) st->active = 0;
    if (st->maximized && !IsWindow(st->maximized)) st->maximized = 0;
}

bool Holds(const ClientState* st, HWND child) {
    return child &&
           std::find(st->children.begin(), st->children.end(), child) != st->children.end();
}

void RemoveList(ClientState* st) {
    if (!st->windowMenu || !IsMenu(st->windowMenu)) {
        st->listedItems = 0;
        return;
    }
    for (; st->listedItems > 0; --st->listedItems) {
        int n = GetMenuItemCount(st->windowMenu);
        if (n <= 0) break;
        DeleteMenu(st->windowMenu, (UINT)(n - 1), MF_BYPOSITION);
    }
    st->listedItems = 0;
}

void RebuildList(HWND client, ClientState* st) {
    RemoveList(st);
    for (size_t i = 0; i < st->children.size(); ++i)
        SetWindowWord(st->children[i], GWW_ID, (WORD)(st->idFirst + i));
    if (!st->windowMenu || !IsMenu(st->windowMenu) || st->children.empty()) return;
    AppendMenu(st->windowMenu, MF_SEPARATOR, 0, nullptr);
    st->listedItems = 1;
    for (size_t i = 0; i < st->children.size() && i < kMenuListMax; ++i) {
        std::string text = "&" + std::to_string(i + 1) + " " + WindowTextOf(st->children[i]);
        UINT flags = MF_STRING | (st->children[i] == st->active ? MF_CHECKED : 0);
        AppendMenu(st->windowMenu, flags, (UINT)(st->idFirst + i), text.c_str());
        ++st->listedItems;
    }
    HWND frame = GetParent(client);
    if (frame) DrawMenuBar(frame);
}

void Maximize(HWND client, ClientState* st, HWND child) {
    if (!Holds(st, child) || st->maximized == child) return;
    if (st->maximized) {
        HWND old = st->maximized;
        st->maximized = 0;
        ShowWindow(old, SW_RESTORE);
        auto it = st->restore.find(old);
        if (it != st->restore.end()) {
            const RECT& r = it->second;
            MoveWindow(old, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
    }
    st->restore[child] = RectInClient(client, child);
    st->maximized = child;
    ShowWindow(child, SW_SHOWMAXIMIZED);
}

void Restore(HWND client, ClientState* st, HWND child) {
    if (!Holds(st, child)) return;
    bool wasMax = st->maximized == child;
    if (wasMax) st->maximized = 0;
    if (!wasMax && !IsIconic(child)) return;
    ShowWindow(child, SW_RESTORE);
    auto it = st->restore.find(child);
    if (wasMax && it != st->restore.end()) {
        RECT r = it->second;
        st->restore.erase(it);
        MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    (void)client;
}

void Activate(HWND client, ClientState* st, HWND child) {
    if (!Holds(st, child) || child == st->active) return;
    HWND old = st->active;
    // Maximized mode carries over to the window that becomes active.
    if (old && st->maximized == old) Maximize(client, st, child);
    if (!(st = States().Get(client))) return;
    st->active = child;
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
    }
    if (!IsWindow(child)) return;
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
    if (IsWindow(child) && IsWindowVisible(child)) SetFocus(child);
    if ((st = States().Get(client))) RebuildList(client, st);
}

HWND Neighbour(const ClientState* st, HWND from, bool previous) {
    auto& c = st->children;
    if (c.empty()) return 0;
    auto it = std::find(c.begin(), c.end(), from);
    if (it == c.end()) return c.front();
    long i = it - c.begin(), n = (long)c.size();
    for (long k = 1; k < n; ++k) {
        HWND h = c[(size_t)(((i + (previous ? -k : k)) % n + n) % n)];
        if (IsWindowVisible(h) && IsWindowEnabled(h)) return h;
    }
    return from;
}

LRESULT Create(HWND client, ClientState* st, const MDICREATESTRUCT* mcs) {
    if (!mcs || !mcs->szClass) return 0;
    Prune(st);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU |
                  WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    if (StyleOf(client) & MDIS_ALLCHILDSTYLES)
        style = WS_CHILD | WS_VISIBLE | (mcs->style & ~(DWORD)WS_POPUP);
    else
        style |= mcs->style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL);
    bool maximize = (style & WS_MAXIMIZE) || st->maximized;
    style &= ~(DWORD)(WS_MAXIMIZE | WS_MINIMIZE);
    RECT area = ClientArea(client);
    int step = Step();
    int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
    if (IsDefault(x) || IsDefault(y)) {
        int slot = st->cascadeNext++ % 8;
        x = y = slot * step;
    }
    if (IsDefault(cx) || IsDefault(cy) || cx <= 0 || cy <= 0) {
        cx = std::max(120, area.right * 3 / 4);
        cy = std::max(80, area.bottom * 3 / 4);
    }
    UINT id = st->idFirst + (UINT)st->children.size();
    HWND child = CreateWindowEx(0, mcs->szClass, mcs->szTitle ? mcs->szTitle : "", style, x, y, cx,
                                cy, client, (HMENU)id, mcs->hOwner, (void*)mcs);
    if (!child) return 0;
    if (!(st = States().Get(client))) return child;
    st->children.push_back(child);
    Activate(client, st, child);
    if ((st = States().Get(client)) && IsWindow(child)) {
        if (maximize)
            Maximize(client, st, child);
        else if (mcs->style & WS_MINIMIZE)
            ShowWindow(child, SW_SHOWMINNOACTIVE);
        RebuildList(client, st);
    }
    return child;
}

void Destroy(HWND client, ClientState* st, HWND child) {
    Prune(st);
    if (!Holds(st, child)) return;
    if (st->active == child) {
        HWND next = Neighbour(st, child, false);
        if (next && next != child) {
            Activate(client, st, next);
        } else {
            st->active = 0;
            SendMessage(child, WM_MDIACTIVATE, FALSE, MAKELPARAM(0, child));
        }
        if (!(st = States().Get(client))) return;
    }
    if (st->maximized == child) st->maximized = 0;
    st->restore.erase(child);
    st->children.erase(std::find(st->children.begin(), st->children.end(), child));
    RebuildList(client, st);
    DestroyWindow(child);
    if ((st = States().Get(client))) {
        Prune(st);
        RebuildList(client, st);
    }
}

std::vector<HWND> Arrangeable(ClientState* st) {
    std::vector<HWND> out;
    for (HWND h : st->children)
        if (IsWindowVisible(h) && !IsIconic(h)) out.push_back(h);
    return out;
}

void Tile(HWND client, ClientState* st, WPARAM how) {
    if (st->maximized) Restore(client, st, st->maximized);
    std::vector<HWND> list = Arrangeable(st);
    if (how & MDITILE_SKIPDISABLED)
        list.erase(
            std::remove_if(list.begin(), list.end(), [](HWND h) { return !IsWindowEnabled(h); }),
            list.end());
    int n = (int)list.size();
    if (n == 0) return;
    RECT area = ClientArea(client);
    int cols = (how & MDITILE_HORIZONTAL) ? 1 : (int)std::ceil(std::sqrt((double)n));
    int rows = (n + cols - 1) / cols;
    int h = std::max(1, area.bottom / rows);
    for (int i = 0; i < n; ++i) {
        int c = i % cols, r = i / cols;
        // The last row shares the width among the windows it has.
        int inRow = (r == rows - 1) ? n - r * cols : cols;
        int rw = std::max(1, area.right / inRow);
        MoveWindow(list[(size_t)i], c * rw, r * h, rw, h, TRUE);
    }
}

void Cascade(HWND client, ClientState* st) {
    if (st->maximized) Restore(client, st, st->maximized);
    std::vector<HWND> list = Arrangeable(st);
    // The active window ends on top.
    auto it = std::find(list.begin(), list.end(), st->active);
    if (it != list.end()) std::rotate(it, it + 1, list.end());
    RECT area = ClientArea(client);
    int step = Step(), n = (int)list.size();
    int w = std::max(120, area.right - (n - 1) * step),
        h = std::max(80, area.bottom - (n - 1) * step);
    for (int i = 0; i < n; ++i) {
        MoveWindow(list[(size_t)i], i * step, i * step, w, h, TRUE);
        SetWindowPos(list[(size_t)i], HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    st->cascadeNext = n;
}

void ArrangeIcons(HWND client, ClientState* st) {
    RECT area = ClientArea(client);
    int cx = GetSystemMetrics(SM_CXICON) * 2, cy = GetSystemMetrics(SM_CYICON) * 2;
    int x = 0, y = area.bottom - cy;
    for (HWND h : st->children) {
        if (!IsIconic(h)) continue;
        SetWindowPos(h, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += cx;
        if (x + cx > area.right) {
            x = 0;
            y -= cy;
        }
    }
}

} // namespace

HWND MdiActiveChild(HWND client) {
    ClientState* st = States().Get(client);
    if (!st) return 0;
    Prune(st);
    return st->active;
}

HWND MdiClientOf(HWND child) {
    HWND parent = GetParent(child);
    return parent && States().Get(parent) ? parent : 0;
}

void MdiNoteSize(HWND child, WPARAM sizeType) {
    HWND client = MdiClientOf(child);
    ClientState* st = client ? States().Get(client) : nullptr;
    if (!st || !Holds(st, child)) return;
    if (sizeType == SIZE_MAXIMIZED && st->maximized != child) {
        // Only one document is maximized at a time.
        if (st->maximized && IsWindow(st->maximized)) {
            HWND old = st->maximized;
            st->maximized = child;
            ShowWindow(old, SW_RESTORE);
        }
        st->maximized = child;
    } else if (sizeType == SIZE_RESTORED && st->maximized == child) {
        st->maximized = 0;
    }
}

LRESULT MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ClientState* st = States().Get(hwnd);
    if (!st && msg != WM_NCDESTROY) st = States().Create(hwnd);
    switch (msg) {
    case WM_CREATE: {
        auto* cs = (CREATESTRUCT*)lParam;
        if (cs && cs->lpCreateParams) {
            auto* ccs = (const CLIENTCREATESTRUCT*)cs->lpCreateParams;
            st->windowMenu = IsMenu(ccs->hWindowMenu) ? ccs->hWindowMenu : 0;
            st->idFirst = ccs->idFirstChild;
        }
        return 0;
    }
    case WM_MDICREATE:
        return Create(hwnd, st, (const MDICREATESTRUCT*)lParam);
    case WM_MDIDESTROY:
        Destroy(hwnd, st, (HWND)wParam);
        return 0;
    case WM_MDIACTIVATE:
        Prune(st);
        Activate(hwnd, st, (HWND)wParam);
        return 0;
    case WM_MDIGETACTIVE:
        Prune(st);
        return MAKELRESULT(st->active, st->active && st->maximized == st->active);
    case WM_MDINEXT: {
        Prune(st);
        HWND from = wParam ? (HWND)wParam : st->active;
        HWND next = Neighbour(st, from, lParam != 0);
        if (next && next != st->active) Activate(hwnd, st, next);
        return 0;
    }
    case WM_MDIMAXIMIZE:
        Prune(st);
        Maximize(hwnd, st, (HWND)wParam);
        return 0;
    case WM_MDIRESTORE:
        Prune(st);
        Restore(hwnd, st, (HWND)wParam);
        return 0;
    case WM_MDITILE:
        Prune(st);
        Tile(hwnd, st, wParam);
        return TRUE;
    case WM_MDICASCADE:
        Prune(st);
        Cascade(hwnd, st);
        return TRUE;
    case WM_MDIICONARRANGE:
        Prune(st);
        ArrangeIcons(hwnd, st);
        return 0;
    case WM_MDISETMENU: {
        HWND frame = GetParent(hwnd);
        HMENU old = frame ? GetMenu(frame) : 0;
        if (!wParam) {
            HMENU frameMenu = (HMENU)LOWORD(lParam), windowMenu = (HMENU)HIWORD(lParam);
            if (frameMenu && IsMenu(frameMenu) && frame) SetMenu(frame, frameMenu);
            if (windowMenu && IsMenu(windowMenu)) {
                RemoveList(st);
                st->windowMenu = windowMenu;
            }
        }
        Prune(st);
        RebuildList(hwnd, st);
        return old;
    }
    case WM_SIZE:
        if (st->maximized) {
            // A maximized document follows the client area; its frame stays outside it.
            int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
            MoveWindow(st->maximized, -fx, -fy, LOWORD(lParam) + 2 * fx, HIWORD(lParam) + 2 * fy,
                       TRUE);
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
        Prune(st);
        if (st->active && IsWindowVisible(st->active)) SetFocus(st->active);
        return 0;
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect((HDC)wParam, &rc, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    case WM_DESTROY:
        RemoveList(st);
        return 0;
    case WM_NCDESTROY:
        States().Erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace zqd
