// The window table and tree: creation with its message order, destruction, the extra bytes
// and slots, window text, and the tree queries (parent, children, z-order, enumeration).
#include "user/wm_state.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <strings.h>

// The menu side may not be linked into every build of the platform.
__attribute__((weak)) HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name);

namespace zqu {

namespace {

// The table owns the windows. Each sits behind its own unique_ptr, so a Window* stays good while
// other windows come and go, and dies when Free erases its entry. Being a local static, the map is
// built on first use.
std::map<HWND, std::unique_ptr<Window>>& Table() {
    static std::map<HWND, std::unique_ptr<Window>> table;
    return table;
}

HWND g_desktop = 0;
HWND g_nextHandle = 0x0100;
// Counts the top-level windows placed by CW_USEDEFAULT; the position uses it modulo 8.
int g_cascade = 0;

HWND AllocateHandle() {
    // Handles are not reused soon, so a stale handle of a destroyed window stays invalid.
    for (int tries = 0; tries < 0x10000; ++tries) {
        // Handles run from 0x0100 to 0xFF00 and then wrap. The loop has more tries than that range
        // has values, so 0 comes back only when all of them are taken.
        HWND h = g_nextHandle;
        g_nextHandle = (HWND)(g_nextHandle >= 0xFF00 ? 0x0100 : g_nextHandle + 1);
        if (!Table().count(h)) return h;
    }
    return 0;
}

// Lists a window before its children. DestroyWindow walks the list forwards for WM_DESTROY and
// backwards for WM_NCDESTROY. It holds handles, not pointers, so a caller can check each again
// after sending messages.
void CollectPreOrder(Window* w, std::vector<HWND>& out) {
    out.push_back(w->handle);
    for (HWND c : w->children)
        if (Window* cw = Find(c)) CollectPreOrder(cw, out);
}

void Unlink(Window* w) {
    // Must come while the window is still in its old place. The parent field is left alone: the
    // caller either frees the window or sets a new parent next.
    NoteWindowArea(w);
    if (Window* p = Find(w->parent)) {
        auto& v = p->children;
        v.erase(std::remove(v.begin(), v.end(), w->handle), v.end());
    }
}

// Frees a window and whatever children are left under it, without sending anything.
void Free(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    // A copy, because each child's Unlink erases it from this window's own list.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        Free(c);
    Unlink(w);
    KillTimersOf(hwnd);
    DropMessagesFor(hwnd);
    ForgetWindow(hwnd);
    // Pairs with the increment in CreateWindowEx.
    if (w->cls) w->cls->windows--;
    // Destroys the Window itself, so this has to come last: the steps above still use it.
    Table().erase(hwnd);
}

// The window must be alive at the call but may be gone on return, since its procedure can destroy
// it. Callers look the handle up again before touching the pointer.
LRESULT Send(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    return SendMessage(w->handle, msg, wp, lp);
}

} // namespace

// A null text becomes empty and an integer resource becomes its number, so MAKEINTRESOURCE(5)
// gives "#5". Window creation and FindWindow both use this, so titles are compared in the same
// form.
std::string TextOf(LPCSTR text) {
    if (!text) return "";
    if (IS_INTRESOURCE(text)) return "#" + std::to_string(LOWORD(text));
    return text;
}

// Null for 0 and for handles no longer in the table. A window being destroyed is still found until
// Free removes it; code that must refuse such a window tests its dying flag.
Window* Find(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = Table().find(hwnd);
    return it == Table().end() ? nullptr : it->second.get();
}

Window* Desktop() {
    return Find(g_desktop);
}
HWND DesktopHandle() {
    return g_desktop;
}

std::vector<Window*> AllWindows() {
    std::vector<Window*> out;
    std::vector<HWND> order;
    // The desktop comes first, then its windows from the top down, each followed by its
    // descendants. Before CreateDesktop the list is empty.
    if (Window* d = Desktop()) CollectPreOrder(d, order);
    for (HWND h : order)
        if (Window* w = Find(h)) out.push_back(w);
    return out;
}

Window* TopLevelOf(Window* w) {
    // Climbs past child windows to the first one without WS_CHILD, which may be the window itself;
    // null when the parent chain breaks on the way.
    while (w && (w->style & WS_CHILD))
        w = Find(w->parent);
    return w;
}

RECT ScreenRect(const Window* w) {
    // The rectangle is relative to the parent's client area, so this and ClientOrigin call each
    // other up the tree. A child at (10, 10) in a top-level window at (100, 50) whose client
    // starts at (4, 24) lands at (114, 84). Under the desktop nothing is added.
    RECT r = w->rect;
    const Window* p = Find(w->parent);
    if (p && p->handle != g_desktop) {
        POINT o = ClientOrigin(p);
        r.left += o.x;
        r.right += o.x;
        r.top += o.y;
        r.bottom += o.y;
    }
    return r;
}

POINT ClientOrigin(const Window* w) {
    RECT r = ScreenRect(w);
    return POINT{r.left + w->client.left, r.top + w->client.top};
}

bool IsVisibleOnScreen(const Window* w) {
    // One hidden ancestor hides the window. The walk has to end at the desktop; a chain that
    // breaks earlier counts as not visible.
    while (w) {
        if (w->handle == g_desktop) return true;
        if (!(w->style & WS_VISIBLE)) return false;
        w = Find(w->parent);
    }
    return false;
}

HWND CreateDesktop(int width, int height) {
    // Static because the desktop window keeps a plain pointer to it.
    static WindowClass desktopClass = [] {
        WindowClass c;
        c.name = "#32769";
        c.proc = DefWindowProc;
        c.background = COLOR_BACKGROUND + 1;
        return c;
    }();
    auto w = std::make_unique<Window>();
    w->handle = AllocateHandle();
    w->cls = &desktopClass;
    w->proc = DefWindowProc;
    w->style = WS_VISIBLE | WS_CLIPCHILDREN;
    w->rect = RECT{0, 0, width, height};
    w->client = w->rect;
    w->created = true;
    // CreateWindowEx returns 0 until this is set, so the desktop has to be made before other
    // windows.
    g_desktop = w->handle;
    Table()[w->handle] = std::move(w);
    return g_desktop;
}

} // namespace zqu

using namespace zqu;

// ---------------------------------------------------------------- creation

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE hInstance, void* param) {
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menu, hInstance,
                          param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                    void* param) {
    Window* desktop = Desktop();
    WindowClass* cls = FindClass(className, hInstance);
    if (!desktop || !cls) return 0;

    Window* parentW = nullptr;
    HWND owner = 0;
    if (style & WS_CHILD) {
        parentW = Find(parent);
        // A child needs a living parent, and one already being destroyed is refused, so that a
        // subtree cannot grow while DestroyWindow walks it.
        if (!parentW || parentW->dying) return 0;
    } else {
        if (parent && parent != g_desktop) {
            Window* o = Find(parent);
            if (!o) return 0;
            // For a window without WS_CHILD the parent argument names an owner, raised to its
            // top-level window: given a button, the window that holds the button becomes the
            // owner. In the tree the new window hangs under the desktop.
            owner = TopLevelOf(o)->handle;
        }
        parentW = desktop;
    }

    // CW_USEDEFAULT places top-level windows in a cascade and gives them 3/4 of the screen.
    if (x == CW_USEDEFAULT) {
        if (parentW == desktop) {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            // The default in x replaces y as well. With a caption of 20 and a frame of 4, windows
            // go to 0, 24, 48 and so on up to 168, and the ninth starts at 0 again.
            x = y = step * (g_cascade++ % 8);
        } else {
            x = y = 0;
        }
    }
    // The default in width decides the height too, whatever was passed for it. On a 1024 by 768
    // desktop that gives 768 by 576; a child gets an empty rectangle.
    if (width == CW_USEDEFAULT) {
        if (parentW == desktop) {
            width = desktop->rect.right * 3 / 4;
            height = desktop->rect.bottom * 3 / 4;
        } else {
            width = height = 0;
        }
    }
    RECT clamped = ClampWindowRect(x, y, width, height);
    x = clamped.left;
    y = clamped.top;
    width = clamped.right - clamped.left;
    height = clamped.bottom - clamped.top;

    HWND hwnd = AllocateHandle();
    if (!hwnd) return 0;
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->handle = hwnd;
    w->cls = cls;
    w->proc = cls->proc;
    // The window stays hidden while its creation messages run; ShowWindow at the end deals with a
    // requested WS_VISIBLE. The CREATESTRUCT below still carries the style as asked for.
    w->style = style & ~(DWORD)WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = hInstance;
    w->parent = parentW->handle;
    w->owner = owner;
    w->text = TextOf(title);
    // The spare bytes at the end let the pointer functions copy a whole LONG_PTR from a slot with
    // only 4 reserved bytes: with wndExtra 4, index 0 reads bytes 0 to 7 of a 12 byte buffer.
    w->extra.assign((size_t)cls->wndExtra + sizeof(LONG_PTR), 0);
    if (style & WS_CHILD) {
        // For a child the menu argument is its control id, kept to 16 bits.
        w->id = (WORD)menu;
    } else {
        w->menu = menu;
        // LoadMenu is a weak symbol, null when the menu side is not linked, so it must be tested
        // before the call. A global class has instance 0 and takes its menu from the creator's
        // module.
        if (!menu && !cls->menuName.empty() && LoadMenu)
            w->menu = LoadMenu(cls->instance ? cls->instance : hInstance, cls->menuNameArg);
    }
    if (style & WS_VSCROLL) w->bars[SB_VERT].max = 100;
    if (style & WS_HSCROLL) w->bars[SB_HORZ].max = 100;
    // From here on the window is counted, in the table and soon in the tree, so a failure has to
    // go through Free or DestroyWindow to undo all three.
    cls->windows++;
    Table()[hwnd] = std::move(owned);
    // Top-level windows open on top; children join at the bottom, so GW_CHILD/GW_HWNDNEXT
    // walk them in creation order (the dialog manager's tab order relies on it).
    zqp::NoteScreenChange();
    if (parentW == desktop)
        parentW->children.insert(parentW->children.begin(), hwnd);
    else
        parentW->children.push_back(hwnd);

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = hInstance;
    cs.hMenu = menu;
    // The parent as the caller passed it, not the owner or desktop worked out above. The same
    // structure goes out with WM_NCCREATE and WM_CREATE.
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = (LONG)style;
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!(style & WS_CHILD) || (style & WS_THICKFRAME)) {
        MINMAXINFO mmi{};
        int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
        // A maximized window is larger than the screen by one frame on each side, which puts its
        // frame out of sight: with a 1024 wide desktop and a frame of 4 it is 1032 wide and starts
        // at -4.
        mmi.ptMaxSize = POINT{desktop->rect.right + 2 * fx, desktop->rect.bottom + 2 * fy};
        mmi.ptMaxPosition = POINT{-fx, -fy};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        Send(w, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
        if (!Find(hwnd)) return 0;
        // Of the answer only the largest tracking size is used here, to shrink the window; a zero
        // or negative limit leaves the size as it was.
        if (mmi.ptMaxTrackSize.x > 0) width = std::min(width, mmi.ptMaxTrackSize.x);
        if (mmi.ptMaxTrackSize.y > 0) height = std::min(height, mmi.ptMaxTrackSize.y);
        cs.cx = width;
        cs.cy = height;
    }
    // Set only now, so a procedure that asks for its rectangle during WM_GETMINMAXINFO does not
    // see the new one yet.
    w->rect = ClampWindowRect(x, y, width, height);

    // A zero answer refuses the window. It then gets WM_NCDESTROY but no WM_DESTROY, as WM_CREATE
    // was never sent.
    if (!Send(w, WM_NCCREATE, 0, (LPARAM)&cs)) {
        if (Find(hwnd)) {
            Send(w, WM_NCDESTROY, 0, 0);
            Free(hwnd);
        }
        return 0;
    }
    if (!Find(hwnd)) return 0;
    RecalcClient(w);
    if (!Find(hwnd)) return 0;
    // Here the procedure may already have made children, so -1 takes the full DestroyWindow path.
    // If the window has destroyed itself meanwhile, that call just returns FALSE.
    if (Send(w, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    w = Find(hwnd);
    if (!w) return 0;
    w->created = true;
    int cw = w->client.right - w->client.left, ch = w->client.bottom - w->client.top;
    Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cw, ch));
    if (!(w = Find(hwnd))) return 0;
    // WM_MOVE carries the client area's corner, not the window's: a window at x 10 whose client
    // starts at 4 reports 14.
    Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    if (!(w = Find(hwnd))) return 0;
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(w->parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd, w->id));
    if (!Find(hwnd)) return 0;
    if (style & WS_VISIBLE) {
        // When both styles are set, maximize wins over minimize.
        int cmd = (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                  : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                          : SW_SHOW;
        ShowWindow(hwnd, cmd);
    }
    // Showing the window runs procedures too, so the caller gets 0 if it did not survive.
    return Find(hwnd) ? hwnd : 0;
}

// ---------------------------------------------------------------- destruction

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    // The dying test makes a second DestroyWindow from inside WM_DESTROY do nothing.
    if (!w || w->dying || hwnd == g_desktop) return FALSE;
    if ((w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd, w->id));
    // The parent may have destroyed the window, or begun to, while it handled the notification.
    if (!(w = Find(hwnd)) || w->dying) return FALSE;

    std::vector<HWND> subtree;
    CollectPreOrder(w, subtree);
    // The whole subtree is marked before more messages go out, so nested DestroyWindow calls on
    // its members fail and CreateWindowEx and SetParent refuse them as parents. Nothing has been
    // sent since the list was made, so each handle is still found.
    for (HWND h : subtree)
        Find(h)->dying = true;
    // Hide first: focus, capture and activation leave the subtree while it is still whole.
    if (w->style & WS_VISIBLE) ShowWindow(hwnd, SW_HIDE);
    for (HWND h : subtree)
        ForgetWindow(h);

    for (HWND h : subtree) {
        if (Window* x = Find(h)) {
            // Timers go before WM_DESTROY, and Free drops them once more, which also catches one
            // set by the procedure while it handles that message.
            KillTimersOf(h);
            SendMessage(h, WM_DESTROY, 0, 0);
            (void)x;
        }
    }
    // For A with children B and D, where B holds C, WM_DESTROY went to A, B, C, D; WM_NCDESTROY
    // now goes to D, C, B, A. Each window is freed right after its own message, so a parent
    // outlives its children.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        if (!Find(*it)) continue;
        SendMessage(*it, WM_NCDESTROY, 0, 0);
        Free(*it);
    }
    return TRUE;
}

// ---------------------------------------------------------------- queries

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && IsVisibleOnScreen(w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->iconic;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->zoomed;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // WM_ENABLE is sent only when the state really changes; the result tells the earlier state
    // either way.
    if (enable && wasDisabled) {
        w->style &= ~(DWORD)WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        // The focus leaves a disabled window or its descendants before WM_ENABLE is sent. Moving
        // it can run procedures, hence the new lookup on the next line.
        if (GetFocus() && (GetFocus() == hwnd || IsChild(hwnd, GetFocus()))) SetFocus(0);
        if (Find(hwnd)) SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (w->style & WS_CHILD) return w->parent;
    // A top-level window answers with its owner, or 0 when it has none or the owner is gone.
    return Find(w->owner) ? w->owner : 0;
}

HWND SetParent(HWND child, HWND newParent) {
    Window* w = Find(child);
    if (!w || child == g_desktop) return 0;
    Window* p = newParent ? Find(newParent) : Desktop();
    if (!p || p->dying) return 0;
    // A window cannot become a child of its own descendant.
    for (Window* a = p; a; a = Find(a->parent))
        if (a == w) return 0;
    HWND old = w->parent;
    // Has to precede the change of parent, because Unlink finds the old sibling list through that
    // field. It also notes the area at the old place; the call further down notes it at the new
    // one.
    Unlink(w);
    // Rectangle and style stay as they are, so the same coordinates now count from the new
    // parent's client area.
    w->parent = p->handle;
    if (p == Desktop())
        p->children.insert(p->children.begin(), child);
    else
        p->children.push_back(child);
    NoteWindowArea(w);
    Invalidate(w, nullptr, true);
    return old == g_desktop ? GetDesktopWindow() : old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return (w->style & WS_CHILD) ? 0 : (Find(w->owner) ? w->owner : 0);
    Window* p = Find(w->parent);
    if (!p) return 0;
    // The sibling list runs from the top of the z-order to the bottom, so GW_HWNDNEXT goes down
    // and GW_HWNDPREV up, with 0 past either end.
    const auto& v = p->children;
    auto it = std::find(v.begin(), v.end(), hwnd);
    if (it == v.end()) return 0;
    switch (relation) {
    case GW_HWNDFIRST:
        return v.front();
    case GW_HWNDLAST:
        return v.back();
    case GW_HWNDNEXT:
        return it + 1 == v.end() ? 0 : *(it + 1);
    case GW_HWNDPREV:
        return it == v.begin() ? 0 : *(it - 1);
    default:
        return 0;
    }
}

HWND GetNextWindow(HWND hwnd, UINT relation) {
    return GetWindow(hwnd, relation);
}

HWND GetTopWindow(HWND hwnd) {
    Window* w = hwnd ? Find(hwnd) : Desktop();
    if (!w || w->children.empty()) return 0;
    return w->children.front();
}

HWND GetDesktopWindow() {
    return g_desktop;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !Find(parent)) return FALSE;
    // Climbs only through WS_CHILD windows, so an owned popup is not a child of its owner, and a
    // window is not a child of itself.
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND FindWindow(LPCSTR className, LPCSTR title) {
    Window* d = Desktop();
    if (!d) return 0;
    for (HWND h : d->children) {
        Window* w = Find(h);
        if (!w) continue;
        if (className) {
            // The name is looked up for each window's own instance, since two modules may have
            // different classes under one name.
            WindowClass* c = FindClass(className, w->instance);
            if (c != w->cls) continue;
        }
        // The title must match exactly, case included. Windows are tried from the top down, so the
        // uppermost match is returned.
        if (title && w->text != TextOf(title)) continue;
        return h;
    }
    return 0;
}

static BOOL EnumChildren(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* p = Find(parent);
    if (!p) return TRUE;
    std::vector<HWND> kids = p->children; // a callback may create or destroy windows
    for (HWND h : kids) {
        // An earlier callback may have destroyed this sibling. A window destroyed by its own
        // callback is harmless too: the recursion finds nothing and the walk goes on.
        if (!Find(h)) continue;
        if (!proc(h, lParam)) return FALSE;
        if (!EnumChildren(h, proc, lParam)) return FALSE;
    }
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc || !Find(parent)) return FALSE;
    // The callback's FALSE ends the walk at all levels but is not passed on; the result here only
    // tells that the arguments were usable.
    EnumChildren(parent, proc, lParam);
    return TRUE;
}

static HWND ChildAt(Window* w, POINT screen) {
    // Children show only inside the client area: over the frame and the scroll bars the
    // point is the window's own.
    if (w->handle != g_desktop) {
        POINT o = ClientOrigin(w);
        int cw = w->client.right - w->client.left, ch = w->client.bottom - w->client.top;
        if (screen.x < o.x || screen.y < o.y || screen.x >= o.x + cw || screen.y >= o.y + ch)
            return w->handle;
    }
    for (HWND h : w->children) {
        Window* c = Find(h);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT r = ScreenRect(c);
        // Left and top edges belong to the child, right and bottom do not. The first visible child
        // hit, the topmost, decides: if it is disabled the point goes to its parent, and siblings
        // beneath it are not tried.
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
            return (c->style & WS_DISABLED) ? w->handle : ChildAt(c, screen);
    }
    return w->handle;
}

HWND WindowFromPoint(POINT screenPoint) {
    Window* d = Desktop();
    if (!d) return 0;
    HWND h = ChildAt(d, screenPoint);
    // Over the bare desktop the answer is 0, not the desktop's handle.
    return h == g_desktop ? 0 : h;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    Window* p = Find(parent);
    if (!p) return 0;
    int cw = p->client.right - p->client.left, ch = p->client.bottom - p->client.top;
    if (clientPoint.x < 0 || clientPoint.y < 0 || clientPoint.x >= cw || clientPoint.y >= ch)
        return 0;
    // Looks at direct children only, and unlike WindowFromPoint counts hidden and disabled ones.
    // Child rectangles are already in the parent's client coordinates, so the point needs no
    // conversion.
    for (HWND h : p->children) {
        Window* c = Find(h);
        if (!c) continue;
        const RECT& r = c->rect;
        if (clientPoint.x >= r.left && clientPoint.x < r.right && clientPoint.y >= r.top &&
            clientPoint.y < r.bottom)
            return h;
    }
    return parent;
}

// ---------------------------------------------------------------- slots and extra bytes

static bool ExtraFits(const Window* w, int index, size_t size) {
    // The sign is tested first, as a negative index would turn into a huge size_t. With wndExtra
    // 4, a 4 byte value fits at index 0 but not at 2, where it would end at 6.
    return index >= 0 && (size_t)index + size <= (size_t)w->cls->wndExtra;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC:
        return (LONG_PTR)w->proc;
    case GWL_STYLE:
        // Goes through LONG so that a style with its top bit set, such as WS_POPUP, comes back
        // negative here just as it does from GetWindowLong.
        return (LONG_PTR)(LONG)w->style;
    case GWL_EXSTYLE:
        return (LONG_PTR)(LONG)w->exStyle;
    case GWW_ID:
        return w->id;
    case GWW_HINSTANCE:
        return w->instance;
    case GWW_HWNDPARENT:
        return GetParent(hwnd);
    case GWLP_USERDATA:
        return w->userData;
    default:
        break;
    }
    // A pointer slot needs only its first 32 bits inside cbWndExtra: classes that reserve
    // 4 bytes for an object pointer keep working on 64 bits (the rest is padding).
    if (!ExtraFits(w, index, 4)) return 0;
    LONG_PTR v;
    memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // Read before the switch changes anything, since the old value is the result.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored, so the window keeps one that can be called.
        if (value) w->proc = (WNDPROC)value;
        return old;
    case GWL_STYLE:
        // Noted before the style changes. Setting the bit this way sends no message, unlike the
        // usual route through ShowWindow.
        if (((DWORD)value ^ w->style) & WS_VISIBLE) NoteWindowArea(w);
        w->style = (DWORD)value;
        return old;
    case GWL_EXSTYLE:
        w->exStyle = (DWORD)value;
        return old;
    case GWW_ID:
        w->id = (WORD)value;
        return old;
    case GWW_HINSTANCE:
        w->instance = (HINSTANCE)value;
        return old;
    case GWLP_USERDATA:
        w->userData = value;
        return old;
    case GWW_HWNDPARENT:
        // The parent cannot be changed through this slot; SetParent also has to move the window
        // between child lists.
        return 0;
    default:
        break;
    }
    if (!ExtraFits(w, index, 4)) return 0;
    // Writes all of a LONG_PTR, so on 64 bits a pointer at index 0 covers bytes 0 to 7, and
    // another value kept at index 4 would be overwritten.
    memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // Negative indexes name the fixed slots, cut down to a LONG here; a pointer kept in one needs
    // GetWindowLongPtr to come back whole.
    if (index < 0) return (LONG)GetWindowLongPtr(hwnd, index);
    if (!ExtraFits(w, index, 4)) return 0;
    LONG v;
    memcpy(&v, w->extra.data() + index, 4);
    return v;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index < 0) return (LONG)SetWindowLongPtr(hwnd, index, value);
    if (!ExtraFits(w, index, 4)) return 0;
    LONG old;
    memcpy(&old, w->extra.data() + index, 4);
    // Replaces 4 bytes only. Over a stored pointer this would leave its other half behind, so
    // pointers go through SetWindowLongPtr.
    memcpy(w->extra.data() + index, &value, 4);
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index < 0) return (WORD)GetWindowLongPtr(hwnd, index);
    // Words need 2 bytes, so with wndExtra 4 index 2 is still allowed, where a long is not.
    if (!ExtraFits(w, index, 2)) return 0;
    WORD v;
    memcpy(&v, w->extra.data() + index, 2);
    return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index < 0) return (WORD)SetWindowLongPtr(hwnd, index, value);
    if (!ExtraFits(w, index, 2)) return 0;
    WORD old;
    memcpy(&old, w->extra.data() + index, 2);
    memcpy(w->extra.data() + index, &value, 2);
    return old;
}

// ---------------------------------------------------------------- text

void SetWindowText(HWND hwnd, LPCSTR text) {
    // Text travels as a message, so the window's procedure decides what is stored. Null is sent as
    // an empty string.
    if (Find(hwnd)) SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount < 1) return 0;
    // Emptied first, so the caller has a terminated string even when the window is gone or its
    // procedure writes nothing.
    buffer[0] = 0;
    if (!Find(hwnd)) return 0;
    return (int)SendMessage(hwnd, WM_GETTEXT, (WPARAM)std::min(maxCount, 0xFFFF), (LPARAM)buffer);
}

int GetWindowTextLength(HWND hwnd) {
    if (!Find(hwnd)) return 0;
    return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

// ---------------------------------------------------------------- child controls by id

HWND GetDlgItem(HWND dialog, int id) {
    Window* d = Find(dialog);
    if (!d) return 0;
    for (HWND h : d->children) {
        Window* c = Find(h);
        // Ids compare as 16 bits, so -1 finds a control whose id is 0xFFFF. Only direct children
        // are searched, and with duplicate ids the first in z-order wins.
        if (c && c->id == (WORD)id) return h;
    }
    return 0;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_CHILD) ? w->id : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    // A missing control gives 0, which cannot be told from a control that answered 0.
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    if (HWND item = GetDlgItem(dialog, id)) SetWindowText(item, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // A missing control reads as empty text instead of leaving old bytes in the buffer.
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(item, buffer, maxCount);
}
