// C_MDI, C_CHMDI and C_CHFRAME: the frame with its MDI client and layout, the documents made
// through the MDI client, and the close cascade that takes every document down before the
// frame.
#include "mdi.h"

#include "desk.h"
#include "win_internal.h"

#include <new>

namespace {

// Every child recomputes and redraws its frame where it stands.
constexpr UINT kFrameChanged =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

} // namespace

// ---------------------------------------------------------------- the frame

C_MDI::C_MDI(C_OBJ* owner, WORD classNumber, const char* text, DWORD windowStyle,
             SHORT windowMenuPos, SHORT left, SHORT top, SHORT w, SHORT h)
    : C_MSG(zqwin::Admitted(owner, classNumber)) {
    hWndClient = 0;
    zqwin::FillCreationBlock(this, zqwin::RegisteredClass(this, classNumber), text);
    style = windowStyle;
    x = left;
    y = top;
    width = w;
    height = h;
    createValue = windowMenuPos;
    showCmd = SW_SHOWNORMAL;
}

C_MDI::~C_MDI() {}

LRESULT C_MDI::MessageHandler(UINT msg, WPARAM wp, LPARAM lp) {
    message = msg;
    wParam = wp;
    lParam = lp;
    // A handler that closes the frame deletes this object; while the window lives, so does
    // the object (whose MDI client a handler may just have made).
    const HWND window = hWnd, client = hWndClient;
    LRESULT r = MessageFunction(msg, wp, lp);
    if (r == MSG_NOT_HANDLED)
        return DefFrameProc(window, IsWindow(window) ? hWndClient : client, msg, wp, lp);
    return r;
}

LONG C_MDI::Go() {
    // The frame's object travels where a document's does, in the lParam of an MDI record, so
    // one window procedure finds both.
    MDICREATESTRUCT rec{};
    rec.x = (SHORT)LOWORD(createValue);
    rec.lParam = reinterpret_cast<LPARAM>(this);
    C_OBJ* owner = parent;
    HWND h = CreateWindow(className, title, style, x, y, width, height, 0, 0, Instance(), &rec);
    if (owner && !zqwin::InRing(owner, this)) return 0;
    hWnd = h;
    return ShowWindow(hWnd, showCmd);
}

LRESULT C_MDI::Close() {
    zqwin::CloseChildren(this);
    DestroyWindow(hWnd); // this object is gone afterwards
    return 0;
}

LRESULT C_MDI::Create(tagCREATESTRUCT* cs) {
    auto* rec = cs ? static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
    int menuPos = rec ? rec->x : (SHORT)LOWORD(createValue);
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = GetSubMenu(GetMenu(hWnd), menuPos);
    ccs.idFirstChild = 1;
    // Created with no size: the first layout pass gives it its place.
    hWndClient =
        CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0,
                     0, 0, 0, hWnd, 0, Instance(), &ccs);
    ShowWindow(hWndClient, showCmd);
    return 0;
}

LRESULT C_MDI::Destroy() {
    PostQuitMessage(0);
    return 0;
}

LRESULT C_MDI::SizeWindow(UINT type, UINT, UINT) {
    if (type != SIZE_RESTORED && type != SIZE_MAXIMIZED) return MSG_NOT_HANDLED;
    // Kept from DefFrameProc, which would stretch the MDI client over the bars.
    PostMessage(hWnd, WM_USER, 0, 0);
    return 1;
}

LRESULT C_MDI::OOPResize() {
    RECT area;
    GetClientRect(hWnd, &area);
    zqwin::PositionChildren(this, &area);
    zqwin::MoveClient(hWndClient, area);
    if (C_OBJ* head = children) {
        C_OBJ* c = head;
        do {
            if (c->hWnd) SetWindowPos(c->hWnd, 0, 0, 0, 0, 0, kFrameChanged);
            c = c->next;
        } while (c != head);
    }
    return 1;
}

// ---------------------------------------------------------------- a document

C_CHMDI::C_CHMDI(C_OBJ* owner, WORD classNumber, const char* text, DWORD windowStyle)
    : C_MSG(zqwin::Admitted(owner, classNumber)) {
    zqwin::FillCreationBlock(this, zqwin::RegisteredClass(this, classNumber), text);
    style = windowStyle;
    x = y = width = height = (SHORT)CW_USEDEFAULT;
    showCmd = SW_SHOWNORMAL;
}

C_CHMDI::~C_CHMDI() {}

LRESULT C_CHMDI::MessageHandler(UINT msg, WPARAM wp, LPARAM lp) {
    message = msg;
    wParam = wp;
    lParam = lp;
    const HWND window = hWnd; // a handler that closes the document deletes this object
    LRESULT r = MessageFunction(msg, wp, lp);
    if (r == MSG_NOT_HANDLED) return DefMDIChildProc(window, msg, wp, lp);
    return r;
}

LONG C_CHMDI::Go() {
    MDICREATESTRUCT mcs{};
    mcs.szClass = className;
    mcs.szTitle = title;
    mcs.hOwner = Instance();
    mcs.x = x;
    mcs.y = y;
    mcs.cx = width;
    mcs.cy = height;
    mcs.style = style;
    mcs.lParam = reinterpret_cast<LPARAM>(this);
    C_OBJ* owner = parent;
    HWND mdiClient = owner ? owner->hWndClient : 0;
    HWND h = mdiClient ? (HWND)SendMessage(mdiClient, WM_MDICREATE, 0, (LPARAM)&mcs) : 0;
    if (owner && !zqwin::InRing(owner, this)) return 0;
    hWnd = h;
    // A document born maximized (the others are) keeps that state: SW_SHOWNORMAL would
    // restore it and take the MDI client out of its maximized mode.
    int show = showCmd;
    if (show == SW_SHOWNORMAL && hWnd && IsZoomed(hWnd)) show = SW_SHOW;
    return ShowWindow(hWnd, show);
}

LRESULT C_CHMDI::MessageFunction(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MDIACTIVATE) return MDIActivate((SHORT)wp, LOWORD(lp), HIWORD(lp));
    return C_MSG::MessageFunction(msg, wp, lp);
}

LRESULT C_CHMDI::Close() {
    zqwin::CloseChildren(this);
    HWND mdiClient = parent ? parent->hWndClient : 0;
    if (mdiClient) SendMessage(mdiClient, WM_MDIDESTROY, hWnd, 0); // this object is gone then
    return 0;
}

LRESULT C_CHMDI::MDIActivate(SHORT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}

// ---------------------------------------------------------------- a framed document

C_CHFRAME::C_CHFRAME(C_OBJ* owner, WORD classNumber, WORD clientClassNumber, DWORD windowStyle)
    : C_CHMDI(owner, classNumber, "C_CHFRAME", windowStyle), clientClass(clientClassNumber),
      client(nullptr) {}

C_CHFRAME::~C_CHFRAME() {}

LRESULT C_CHFRAME::Command(UINT, UINT, UINT, LONG) {
    // Posted, not sent: the client handles it from the queue, after this handler is done.
    if (hWndClient) PostMessage(hWndClient, message, wParam, lParam);
    return 0;
}

LRESULT C_CHFRAME::Create(tagCREATESTRUCT*) {
    C_CLIENT* made = new (std::nothrow) C_CLIENT(this, clientClass);
    client = made;
    if (made) {
        made->Go();
        if (!zqwin::InRing(this, made)) client = nullptr;
    }
    return 1;
}

LRESULT C_CHFRAME::SizeWindow(UINT type, UINT, UINT) {
    if (type == SIZE_RESTORED || type == SIZE_MAXIMIZED) PostMessage(hWnd, WM_USER, 0, 0);
    // A document must pass every WM_SIZE on to DefMDIChildProc.
    return MSG_NOT_HANDLED;
}

LRESULT C_CHFRAME::OOPResize() {
    RECT area;
    GetClientRect(hWnd, &area);
    zqwin::PositionChildren(this, &area);
    zqwin::MoveClient(hWndClient, area);
    return 1;
}
