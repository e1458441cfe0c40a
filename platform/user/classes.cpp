// Window classes: registration per module, global classes (instance 0) that every module
// sees, and the class slots a window can read.
#include "user/wm_state.h"

#include <cstring>
#include <list>
#include <strings.h>

namespace zqu {

namespace {

// A list, so that windows can keep pointers to their class.
std::list<WindowClass>& Classes() {
    static std::list<WindowClass> classes;
    return classes;
}

// Atoms start at 0xC000 and count up; RegisterClass brings the counter back here when it wraps.
WORD g_nextAtom = 0xC000;

// A name that is really an integer in pointer form, such as 32770, becomes "#32770", so numbered
// and textual names can share one string comparison. Callers sort out null first, since null would
// pass as the integer 0.
std::string ClassKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD(name));
    return name;
}

// Class names compare without regard to case: "Button" and "BUTTON" are the same class.
bool SameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Looks under exactly this instance, with no fallback. RegisterClass relies on that: a module may
// register a name that a global class already has, and its own class then hides the global one.
WindowClass* FindExact(const std::string& key, HINSTANCE instance) {
    for (WindowClass& c : Classes())
        if (c.instance == instance && SameName(c.name, key)) return &c;
    return nullptr;
}

} // namespace

// Searches from near to far: the module's own class, then the global one under instance 0, then
// the first class of that name from another module.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    std::string key = ClassKey(name);
    if (WindowClass* c = FindExact(key, instance)) return c;
    if (WindowClass* c = FindExact(key, 0)) return c;
    // A module may create windows of a class another module registered (the host creates
    // windows of the framework's classes with its own instance handle).
    for (WindowClass& c : Classes())
        if (SameName(c.name, key)) return &c;
    return nullptr;
}

} // namespace zqu

using namespace zqu;

WORD RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    if (!IS_INTRESOURCE(wc->lpszClassName) && !*wc->lpszClassName) return 0;
    // The upper bound keeps the extra blocks small; a negative count would turn into a huge size
    // in the assign below.
    if (wc->cbWndExtra < 0 || wc->cbClsExtra < 0 || wc->cbWndExtra > 4096 || wc->cbClsExtra > 4096)
        return 0;
    std::string key = ClassKey(wc->lpszClassName);
    // Only a duplicate under the same instance is refused.
    if (FindExact(key, wc->hInstance)) return 0;
    WindowClass c;
    c.atom = g_nextAtom++;
    // After 0xFFFF the WORD wraps to 0, which is the failure result, so it must not be given out
    // as an atom.
    if (g_nextAtom == 0) g_nextAtom = 0xC000;
    c.name = key;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.clsExtra = wc->cbClsExtra;
    c.wndExtra = wc->cbWndExtra;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    if (wc->lpszMenuName) {
        c.menuName = ClassKey(wc->lpszMenuName);
        // NOTE: the name is kept as the caller gave it for LoadMenu; string names are
        // pointed to, so they must outlive the class (string literals and static tables do).
        c.menuNameArg = wc->lpszMenuName;
    }
    // One zeroed block per class, shared by its windows through the class word and long functions.
    c.classExtra.assign((size_t)wc->cbClsExtra, 0);
    Classes().push_back(std::move(c));
    return Classes().back().atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance) {
    if (!className) return FALSE;
    std::string key = ClassKey(className);
    for (auto it = Classes().begin(); it != Classes().end(); ++it) {
        if (it->instance == hInstance && SameName(it->name, key)) {
            // Windows hold a pointer to their class, so erasing it while some remain would leave
            // them dangling.
            if (it->windows > 0) return FALSE;
            Classes().erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* out) {
    WindowClass* c = FindClass(className, hInstance);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->clsExtra;
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = c->menuNameArg;
    // The caller's own pointer goes back, while hInstance above is that of the class found, which
    // may be global or another module's.
    out->lpszClassName = className;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = Find(hwnd);
    if (!w || !buffer || maxCount < 1) return 0;
    // Leaves room for the closing zero: with maxCount 5, "BUTTON" comes back as "BUTT" and the
    // result is 4.
    size_t n = std::min(w->cls->name.size(), (size_t)(maxCount - 1));
    memcpy(buffer, w->cls->name.data(), n);
    buffer[n] = 0;
    return (int)n;
}

// The whole value must fit: in a 4-byte block a WORD at offset 2 passes (2 + 2 = 4) and one at
// offset 3 does not.
static bool ClassBytes(WindowClass* c, int index, size_t size) {
    return index >= 0 && (size_t)index + size <= c->classExtra.size();
}

WORD GetClassWord(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    WindowClass* c = w->cls;
    switch (index) {
    case GCW_HBRBACKGROUND:
        return c->background;
    case GCW_HCURSOR:
        return c->cursor;
    case GCW_HICON:
        return c->icon;
    case GCW_STYLE:
        return c->style;
    case GCW_CBWNDEXTRA:
        return (WORD)c->wndExtra;
    case GCW_CBCLSEXTRA:
        return (WORD)c->clsExtra;
    case GCW_HMODULE:
        return c->instance;
    default:
        break;
    }
    if (!ClassBytes(c, index, 2)) return 0;
    WORD v;
    // Copied bytewise, because the offset may be odd.
    memcpy(&v, c->classExtra.data() + index, 2);
    return v;
}

// A change reaches the whole class, since the fields belong to the shared WindowClass. The size
// and module slots can be read but not set: they reach ClassBytes, which rejects negative offsets.
WORD SetClassWord(HWND hwnd, int index, WORD value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    WindowClass* c = w->cls;
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HBRBACKGROUND:
        c->background = value;
        return old;
    case GCW_HCURSOR:
        c->cursor = value;
        return old;
    case GCW_HICON:
        c->icon = value;
        return old;
    case GCW_STYLE:
        c->style = value;
        return old;
    default:
        break;
    }
    if (!ClassBytes(c, index, 2)) return 0;
    memcpy(c->classExtra.data() + index, &value, 2);
    return old;
}

LONG GetClassLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // Tested before the general negative case, as GetClassWord has no slot for the procedure.
    if (index == GCL_WNDPROC) return (LONG)(intptr_t)w->cls->proc;
    if (index < 0) return GetClassWord(hwnd, index);
    if (!ClassBytes(w->cls, index, 4)) return 0;
    LONG v;
    memcpy(&v, w->cls->classExtra.data() + index, 4);
    return v;
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index < 0) return SetClassWord(hwnd, index, (WORD)value);
    if (!ClassBytes(w->cls, index, 4)) return 0;
    LONG old;
    memcpy(&old, w->cls->classExtra.data() + index, 4);
    memcpy(w->cls->classExtra.data() + index, &value, 4);
    return old;
}
