// The steps the window classes share: the creation block, the close cascade, the layout walk
// over the children, and the ring test that tells whether a call deleted an object.
#include "win_internal.h"

#include "desk.h"
#include "wndprocs_internal.h"

#include <cstring>

namespace zqwin {

namespace {

void CopyCut(char* to, size_t size, const char* from) {
    size_t n = from ? std::strlen(from) : 0;
    if (n > size - 1) n = size - 1;
    if (n) std::memcpy(to, from, n);
    to[n] = 0;
}

} // namespace

const char* RegisteredClass(C_OBJ* owner, WORD classNumber) {
    C_DESK* desk = owner ? owner->Desk() : nullptr;
    return desk ? desk->GetClassByNum(classNumber) : "";
}

void FillCreationBlock(C_OBJ* obj, const char* className, const char* title) {
    std::memset(obj->className, 0, sizeof obj->className);
    std::memset(obj->title, 0, sizeof obj->title);
    obj->templateName = nullptr;
    obj->style = 0;
    obj->x = obj->y = obj->width = obj->height = 0;
    obj->showCmd = 0;
    obj->createValue = 0;
    CopyCut(obj->className, sizeof obj->className, className);
    CopyCut(obj->title, sizeof obj->title, title);
}

bool InRing(C_OBJ* owner, C_OBJ* child) {
    C_OBJ* c = owner->children;
    if (!c) return false;
    do {
        if (c == child) return true;
        c = c->next;
    } while (c != owner->children);
    return false;
}

void CloseChildren(C_OBJ* owner) {
    for (;;) {
        // A child inside its own WM_DESTROY (its Destroy closed this owner), or one that goes
        // once its running handler returns, is on its way out already.
        C_OBJ* child = owner->children;
        if (!child) return;
        while (zqdispatch::Going(child) && child->next != owner->children)
            child = child->next;
        if (zqdispatch::Going(child)) return;
        child->MessageHandler(WM_CLOSE, 0, 0);
        if (!InRing(owner, child) || zqdispatch::Going(child)) continue;
        // It refused, or it has no window whose end would take it out of the ring.
        HWND h = child->hWnd;
        if (h && IsWindow(h)) DestroyWindow(h);
        if (!InRing(owner, child) || zqdispatch::Going(child)) continue;
        if (zqdispatch::DeleteWhenIdle(child)) continue;
        owner->DeleteMe(child);
        // A DeleteMe that keeps the child would otherwise make this loop endless.
        if (InRing(owner, child)) return;
    }
}

void MoveClient(HWND client, const RECT& area) {
    if (client)
        MoveWindow(client, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   TRUE);
}

void PositionChildren(C_OBJ* owner, RECT* area) {
    C_OBJ* head = owner->children;
    if (!head) return;
    C_OBJ* c = head;
    do {
        c->PositionWindow(area);
        c = c->next;
    } while (c != head);
}

} // namespace zqwin
