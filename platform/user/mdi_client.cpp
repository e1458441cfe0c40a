// The "MDICLIENT" window: it creates, activates, cycles, maximizes, restores, arranges and
// destroys the document windows inside it, keeps the window menu's list of them, shows its
// scroll bars only while a document lies outside its area, and, while a document is
// maximized, gives the frame that document's title and a Restore item on its menu bar.
#include "user/dlg_internal.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zqd {

namespace {

constexpr size_t kMenuListMax = 9; // the window menu lists the first nine documents
// Posted to the client itself when the documents' layout has to be looked at again; a number
// of the system range, which applications leave alone.
constexpr UINT kArrangeDue = 0x003F;
constexpr int kScrollLine = 16; // pixels per arrow click
constexpr const char* kRestoreText = "Restore";

struct ClientState {
    HMENU windowMenu = 0;
    UINT idFirst = 0;
    std::vector<HWND> children; // creation order; ids are idFirst + index
    HWND active = 0;
    HWND maximized = 0;
    std::map<HWND, RECT> restore; // a maximized child's rectangle before, client coordinates
    int listedItems = 0;          // items we appended to windowMenu (separator included)
    int cascadeNext = 0;
    bool wantHorz = false; // created with WS_HSCROLL: may show the bar when it is needed
    bool wantVert = false;
    bool arrangePending = false; // a kArrangeDue is on its way
    bool arranging = false;      // inside Arrange: the size changes it makes ask for nothing
    bool scrolling = false;      // moving the documents for a scroll bar
    std::string frameTitle;      // the frame's own title, without a document's
    std::string shownTitle;      // the title we last gave the frame
    HMENU restoreMenu = 0;       // the frame menu that holds our Restore item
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

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void ScheduleArrange(HWND client, ClientState* st) {
    if (st->arrangePending || st->arranging || st->scrolling) return;
    st->arrangePending = PostMessage(client, kArrangeDue, 0, 0) != 0;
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

// Where a maximized document lies: its border and caption outside the client's area, so that
// only its client area (and any scroll bars of its own) shows.
RECT MaxRect(HWND client, HWND child) {
    RECT area = ClientArea(client);
    DWORD style = StyleOf(child), ex = (DWORD)GetWindowLong(child, GWL_EXSTYLE);
    int border = 0;
    if (style & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_CAPTION) == WS_DLGFRAME || (ex & WS_EX_DLGMODALFRAME))
        border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & (WS_BORDER | WS_DLGFRAME))
        border = GetSystemMetrics(SM_CXBORDER);
    int top = border + ((style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0);
    return RECT{-border, -top, area.right + border, area.bottom + border};
}

void PlaceMaximized(HWND client, HWND child) {
    RECT want = MaxRect(client, child);
    if (!SameRect(RectInClient(client, child), want))
        MoveWindow(child, want.left, want.top, want.right - want.left, want.bottom - want.top,
                   TRUE);
}

// The frame follows the maximized document: "Frame - [Document]" as its title, and a Restore
// item at the right end of its menu bar (the documents' own caption, with its buttons, is out
// of sight). Both go back when no document is maximized.
void DecorateFrame(HWND client, ClientState* st) {
    HWND frame = GetParent(client);
    if (!frame || !IsWindow(frame)) return;
    std::string shown = WindowTextOf(frame);
    // A title we did not give the frame is the application's new one.
    if (shown != st->shownTitle) st->frameTitle = shown;
    std::string title = st->frameTitle;
    if (st->maximized) title += (title.empty() ? "[" : " - [") + WindowTextOf(st->maximized) + "]";
    st->shownTitle = title;
    if (title != shown) DefWindowProc(frame, WM_SETTEXT, 0, (LPARAM)title.c_str());

    HMENU bar = GetMenu(frame);
    HMENU want = st->maximized ? bar : 0;
    if (st->restoreMenu == want) return;
    if (st->restoreMenu && IsMenu(st->restoreMenu)) {
        // Ours is the last top-level item with that command; the pop-ups are not searched.
        for (int i = GetMenuItemCount(st->restoreMenu) - 1; i >= 0; --i) {
            if (GetMenuItemID(st->restoreMenu, i) == SC_RESTORE) {
                DeleteMenu(st->restoreMenu, (UINT)i, MF_BYPOSITION);
                break;
            }
        }
    }
    st->restoreMenu = 0;
    if (want && AppendMenu(want, MF_STRING | MF_HELP, SC_RESTORE, kRestoreText))
        st->restoreMenu = want;
    DrawMenuBar(frame);
}

// The scroll bars for documents that are not maximized: a bar shows only when a document lies
// (partly) outside the area, and its range reaches from the leftmost (topmost) document edge
// to the rightmost (lowest). Position 0 is always where the area is now.
void SetBars(HWND client, ClientState* st) {
    DWORD style = StyleOf(client);
    int cxV = GetSystemMetrics(SM_CXVSCROLL), cyH = GetSystemMetrics(SM_CYHSCROLL);
    RECT area = ClientArea(client);
    // The area without any bar: the bars take their room from the right and the bottom.
    int width = area.right + ((style & WS_VSCROLL) ? cxV : 0);
    int height = area.bottom + ((style & WS_HSCROLL) ? cyH : 0);
    RECT ext{};
    bool any = false;
    for (HWND h : st->children) {
        if (!IsWindowVisible(h)) continue;
        RECT r = RectInClient(client, h);
        ext = any ? RECT{std::min(ext.left, r.left), std::min(ext.top, r.top),
                         std::max(ext.right, r.right), std::max(ext.bottom, r.bottom)}
                  : r;
        any = true;
    }
    bool horz = false, vert = false;
    // One bar takes room from the other direction; three passes settle both.
    for (int pass = 0; any && pass < 3; ++pass) {
        int w = width - (vert ? cxV : 0), hgt = height - (horz ? cyH : 0);
        horz = st->wantHorz && (ext.left < 0 || ext.right > w);
        vert = st->wantVert && (ext.top < 0 || ext.bottom > hgt);
    }
    int w = width - (vert ? cxV : 0), hgt = height - (horz ? cyH : 0);
    struct Bar {
        int bar;
        bool show;
        int lo, hi;
    } bars[] = {{SB_HORZ, horz, std::min(ext.left, 0), std::max(ext.right - w, 0)},
                {SB_VERT, vert, std::min(ext.top, 0), std::max(ext.bottom - hgt, 0)}};
    for (const Bar& b : bars) {
        if (!IsWindow(client)) return;
        if (b.show) {
            SetScrollRange(client, b.bar, b.lo, b.hi, FALSE);
            SetScrollPos(client, b.bar, 0, TRUE);
        } else {
            ShowScrollBar(client, b.bar, FALSE);
        }
    }
}

// The documents' layout after a change: a maximized document covers the area, with no scroll
// bars; otherwise the bars follow the documents. The frame follows either way.
void Arrange(HWND client) {
    ClientState* st = States().Get(client);
    if (!st || st->arranging) return;
    Prune(st);
    st->arrangePending = false;
    st->arranging = true;
    if (st->maximized) {
        ShowScrollBar(client, SB_BOTH, FALSE);
        if ((st = States().Get(client)) && st->maximized) PlaceMaximized(client, st->maximized);
    } else {
        SetBars(client, st);
    }
    if (!(st = States().Get(client))) return;
    st->arranging = false;
    DecorateFrame(client, st);
}

// A scroll bar moved: the documents move the other way, and the bar's position follows. The
// range is set anew once the scrolling ends (SB_ENDSCROLL), or at the next layout.
void ScrollDocuments(HWND client, ClientState* st, int bar, WPARAM code, LPARAM lParam) {
    if (st->maximized || !(StyleOf(client) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) return;
    if (code == SB_ENDSCROLL) {
        Arrange(client);
        return;
    }
    int lo = 0, hi = 0;
    GetScrollRange(client, bar, &lo, &hi);
    int pos = GetScrollPos(client, bar);
    RECT area = ClientArea(client);
    int page = std::max(1, bar == SB_HORZ ? area.right : area.bottom);
    int target;
    switch (code) {
    case SB_LINEUP:
        target = pos - kScrollLine;
        break;
    case SB_LINEDOWN:
        target = pos + kScrollLine;
        break;
    case SB_PAGEUP:
        target = pos - page;
        break;
    case SB_PAGEDOWN:
        target = pos + page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        target = (SHORT)LOWORD(lParam); // positions left of the area are negative
        break;
    case SB_TOP:
        target = lo;
        break;
    case SB_BOTTOM:
        target = hi;
        break;
    default:
        return;
    }
    target = std::clamp(target, std::min(lo, hi), std::max(lo, hi));
    int d = target - pos;
    if (d == 0) return;
    st->scrolling = true;
    std::vector<HWND> docs = st->children;
    for (HWND h : docs) {
        if (!IsWindow(h)) continue;
        RECT r = RectInClient(client, h);
        int x = r.left - (bar == SB_HORZ ? d : 0), y = r.top - (bar == SB_VERT ? d : 0);
        SetWindowPos(h, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!(st = States().Get(client))) return;
    st->scrolling = false;
    SetScrollPos(client, bar, target, TRUE);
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
    Arrange(client);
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
    Arrange(client);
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
        if ((st = States().Get(client))) {
            RebuildList(client, st);
            ScheduleArrange(client, st);
        }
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
        Arrange(client);
    }
}

std::vector<HWND> Arrangeable(ClientState* st) {
    std::vector<HWND> out;
    for (HWND h : st->children)
        if (IsWindowVisible(h) && !IsIconic(h)) out.push_back(h);
    return out;
}

// The arrangements fill the whole area, so the scroll bars go first; none is needed after.
void Tile(HWND client, ClientState* st, WPARAM how) {
    if (st->maximized) Restore(client, st, st->maximized);
    ShowScrollBar(client, SB_BOTH, FALSE);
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
    ShowScrollBar(client, SB_BOTH, FALSE);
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
    int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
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

RECT MdiMaximizedRect(HWND client, HWND child) {
    return MaxRect(client, child);
}

void MdiNoteGeometry(HWND child) {
    HWND client = MdiClientOf(child);
    if (ClientState* st = client ? States().Get(client) : nullptr) ScheduleArrange(client, st);
}

void MdiNoteSize(HWND child, WPARAM sizeType) {
    HWND client = MdiClientOf(child);
    ClientState* st = client ? States().Get(client) : nullptr;
    if (!st || !Holds(st, child)) return;
    // The caption, the frame's title and the scroll bars follow once the change is complete.
    ScheduleArrange(client, st);
    if (sizeType == SIZE_MAXIMIZED && st->maximized != child) {
        // Only one document is maximized at a time.
        if (st->maximized && IsWindow(st->maximized)) {
            HWND old = st->maximized;
            st->maximized = child;
            ShowWindow(old, SW_RESTORE);
        }
        st->maximized = child;
    } else if ((sizeType == SIZE_RESTORED || sizeType == SIZE_MINIMIZED) &&
               st->maximized == child) {
        st->maximized = 0;
    }
}

LRESULT MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ClientState* st = States().Get(hwnd);
    if (!st && msg != WM_NCDESTROY) st = States().Create(hwnd);
    switch (msg) {
    case WM_NCCREATE: {
        // The scroll-bar styles say that the client may show bars; it shows them only when a
        // document lies outside its area, so it starts without.
        auto* cs = (CREATESTRUCT*)lParam;
        DWORD style = cs ? (DWORD)cs->style : StyleOf(hwnd);
        st->wantHorz = (style & WS_HSCROLL) != 0;
        st->wantVert = (style & WS_VSCROLL) != 0;
        SetWindowLong(hwnd, GWL_STYLE, (LONG)(StyleOf(hwnd) & ~(DWORD)(WS_HSCROLL | WS_VSCROLL)));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case kArrangeDue:
        Arrange(hwnd);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        Prune(st);
        ScrollDocuments(hwnd, st, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam, lParam);
        return 0;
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
        // A document's or the frame's new title, or a new frame menu for the Restore item.
        if ((st = States().Get(hwnd))) DecorateFrame(hwnd, st);
        return old;
    }
    case WM_SIZE:
        Prune(st);
        // A maximized document follows the client area; its frame stays outside it.
        if (st->maximized) PlaceMaximized(hwnd, st->maximized);
        if ((st = States().Get(hwnd))) ScheduleArrange(hwnd, st);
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
