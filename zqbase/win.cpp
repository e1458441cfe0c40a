// C_WIN, C_CLIENT and C_WINFRAME: creation from the desk's registry, the close cascade, the
// frame's client and its layout pass, and the keys and focus changes it hands to the client.
#include "win.h"

#include "win_internal.h"

#include <new>

C_WIN::C_WIN(C_OBJ* owner, WORD classNumber, const char* text, DWORD windowStyle, SHORT left,
             SHORT top, SHORT w, SHORT h)
    : C_MSG(zqwin::Admitted(owner, classNumber)) {
    zqwin::FillCreationBlock(this, zqwin::RegisteredClass(this, classNumber), text);
    style = windowStyle;
    x = left;
    y = top;
    width = w;
    height = h;
    showCmd = SW_SHOWNORMAL;
}

LRESULT C_WIN::MessageHandler(UINT msg, WPARAM wp, LPARAM lp) {
    return C_MSG::MessageHandler(msg, wp, lp);
}

LONG C_WIN::Go() {
    C_OBJ* owner = parent;
    HWND h = CreateWindow(className, title, style, x, y, width, height, owner ? owner->hWnd : 0, 0,
                          Instance(), this);
    // NOTE: a window destroyed while it is being created takes its object with it.
    if (owner && !zqwin::InRing(owner, this)) return 0;
    hWnd = h;
    return ShowWindow(hWnd, showCmd);
}

LRESULT C_WIN::Close() {
    zqwin::CloseChildren(this);
    DestroyWindow(hWnd); // this object is gone afterwards
    return 0;
}

LRESULT C_WIN::Destroy() {
    PostQuitMessage(0);
    return 0;
}

C_CLIENT::C_CLIENT(C_OBJ* owner, WORD classNumber)
    : C_WIN(owner, classNumber, "C_WIN", 0, 0, 0, 0, 0) {
    id = 3;
    style = WS_CHILD | WS_CLIPSIBLINGS;
    x = y = width = height = (SHORT)CW_USEDEFAULT;
}

LONG C_CLIENT::Go() {
    C_OBJ* owner = parent;
    C_WIN::Go();
    if (!owner) return hWnd;
    if (!zqwin::InRing(owner, this)) return 0;
    owner->hWndClient = hWnd;
    return hWnd;
}

LRESULT C_CLIENT::Destroy() {
    return 0;
}

C_WINFRAME::C_WINFRAME(C_OBJ* owner, WORD classNumber, WORD clientClassNumber, DWORD windowStyle,
                       SHORT left, SHORT top, SHORT w, SHORT h)
    : C_WIN(owner, classNumber, "C_WINFRAME", windowStyle, left, top, w, h),
      clientClass(clientClassNumber), client(nullptr) {}

LRESULT C_WINFRAME::Create(tagCREATESTRUCT*) {
    // Without memory for the client the frame still opens; its layout passes then have no
    // client window to move.
    C_CLIENT* made = new (std::nothrow) C_CLIENT(this, clientClass);
    client = made;
    if (made) {
        made->Go();
        if (!zqwin::InRing(this, made)) client = nullptr;
    }
    return 1;
}

LRESULT C_WINFRAME::CharUp(UINT, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    if (hWndClient) PostMessage(hWndClient, message, wParam, lParam);
    return 0;
}

LRESULT C_WINFRAME::CharDown(UINT, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    if (hWndClient) PostMessage(hWndClient, message, wParam, lParam);
    return 0;
}

LRESULT C_WINFRAME::KillFocus(UINT) {
    if (hWndClient) SendMessage(hWndClient, message, wParam, lParam);
    return 0;
}

LRESULT C_WINFRAME::SetFocus(UINT) {
    if (hWndClient) SendMessage(hWndClient, message, wParam, lParam);
    return 0;
}

LRESULT C_WINFRAME::SizeWindow(UINT type, UINT, UINT) {
    // The layout runs once the size change is complete, from the posted request.
    if (type == SIZE_RESTORED || type == SIZE_MAXIMIZED) PostMessage(hWnd, WM_USER, 0, 0);
    return MSG_NOT_HANDLED;
}

LRESULT C_WINFRAME::OOPResize() {
    RECT area;
    GetClientRect(hWnd, &area);
    zqwin::PositionChildren(this, &area);
    zqwin::MoveClient(hWndClient, area);
    return 1;
}
