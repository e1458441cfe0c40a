// C_MSG's entry and its dispatcher: MessageHandler stores the message and runs the class's
// default processing for whatever the handlers leave unhandled; MessageFunction takes each
// message's parameters apart and calls the one handler that belongs to it.
#include "msg.h"
#include "desk.h"
#include "wndprocs_internal.h"

C_MSG::C_MSG(C_OBJ* owner) {
    zqdispatch::Born(this);
    parent = owner;
    if (parent) parent->Insert(this);
}

C_MSG::~C_MSG() {
    zqdispatch::Died(this);
    zqdispatch::ForgetDeferredDeletion(this);
}

LRESULT C_MSG::MessageHandler(UINT msg, WPARAM wp, LPARAM lp) {
    message = msg;
    wParam = wp;
    lParam = lp;
    // A handler that closes its own window deletes this object: what comes after it uses only
    // what was kept before it ran.
    const HWND window = hWnd;
    LRESULT r = MessageFunction(msg, wp, lp);
    if (r == MSG_NOT_HANDLED) return DefWindowProc(window, msg, wp, lp);
    return r;
}

namespace {

// The word comes out unsigned: a coordinate of -5 travels as 0xFFFB and arrives as 65531. Where
// the sign matters, the caller casts to SHORT.
inline UINT Low(LPARAM lp) {
    return LOWORD(lp);
}
inline UINT High(LPARAM lp) {
    return HIWORD(lp);
}
// Goes through DWORD so that the shift brings in zeros and no copies of a sign bit; the answer is
// 0 or 1. Example: bit 29 of 0x20000000 gives 1.
inline SHORT Bit(LPARAM lp, int n) {
    return (SHORT)(((DWORD)lp >> n) & 1);
}
// Only six bits of the scan code travel to the key handlers.
inline UINT Scan6(LPARAM lp) {
    // Example: lp 0x001E0001 shifts to 0x001E and stays 0x1E after the mask, while a scan code of
    // 0x48 comes out as 0x08.
    return ((DWORD)lp >> 16) & 0x3F;
}

} // namespace

LRESULT C_MSG::MessageFunction(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        return Create(reinterpret_cast<tagCREATESTRUCT*>(lp));
    case WM_DESTROY:
        // Invariant: the object's idle tasks are gone before its Destroy runs, so no step can
        // reach an object that is about to be deleted.
        if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
        return Destroy();
    case WM_MOVE:
        return MovedWindow((SHORT)Low(lp), (SHORT)High(lp));
    case WM_SIZE:
        return SizeWindow(wp, Low(lp), High(lp));
    case WM_ACTIVATE:
        if (wp == WA_INACTIVE) return DeactivateWin(High(lp));
        if (wp == WA_ACTIVE || wp == WA_CLICKACTIVE) return ActivateWin(High(lp));
        return MSG_NOT_HANDLED;
    case WM_SETFOCUS:
        return SetFocus(wp);
    case WM_KILLFOCUS:
        return KillFocus(wp);
    case WM_SETREDRAW:
        return SetRedrawState(wp);
    case WM_SETTEXT:
        return SetText(reinterpret_cast<const char*>(lp));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HWND window = hWnd; // a Paint that closes the window takes this object with it
        BeginPaint(window, &ps);
        LRESULT r = Paint(&ps);
        EndPaint(window, &ps);
        return r;
    }
    case WM_CLOSE:
        return Close();
    case WM_QUERYENDSESSION:
        return EndSessionOK();
    case WM_QUIT:
        return 0;
    case WM_QUERYOPEN:
        return OpenIconOK();
    case WM_ERASEBKGND:
        return EraseBackground(wp);
    case WM_SYSCOLORCHANGE:
        return SysColorChange();
    case WM_ENDSESSION:
        return EndSession((SHORT)wp);
    case WM_SYSTEMERROR:
        return SystemError(wp);
    case WM_SHOWWINDOW:
        return Show_Window((SHORT)wp, Low(lp));
    case WM_CTLCOLOR:
        return SetCtlColor(Low(lp), wp, High(lp));
    case WM_ACTIVATEAPP:
        return wp ? ActivateApp(Low(lp)) : DeactivateApp(Low(lp));
    case WM_FONTCHANGE:
        return FontChanged();
    case WM_SETCURSOR:
        return SetCursor(wp, Low(lp), High(lp));
    case WM_MOUSEACTIVATE:
        return MouseActivate(wp, High(lp), LOBYTE(Low(lp)), HIBYTE(Low(lp)));
    case WM_GETMINMAXINFO:
        return SetWindowMinMax(reinterpret_cast<tagMINMAXINFO*>(lp));
    case WM_ICONERASEBKGND:
        return EraseIconBkGnd(wp);
    case WM_DRAWITEM:
        return DrawItem(wp, reinterpret_cast<tagDRAWITEMSTRUCT*>(lp));
    case WM_MEASUREITEM:
        return MeasureItem(wp, reinterpret_cast<tagMEASUREITEMSTRUCT*>(lp));
    case WM_DELETEITEM:
        return DeleteItem(wp, reinterpret_cast<tagDELETEITEMSTRUCT*>(lp));
    case WM_QUERYDRAGICON:
        return DragIcon();
    case WM_COMPAREITEM:
        return CompareItems(wp, reinterpret_cast<tagCOMPAREITEMSTRUCT*>(lp));
    case WM_WINDOWPOSCHANGING:
        return WindowPosChanging(reinterpret_cast<tagWINDOWPOS*>(lp));
    case WM_WINDOWPOSCHANGED:
        return WindowPosChanged(reinterpret_cast<tagWINDOWPOS*>(lp));
    case WM_POWER:
        return 0;
    case WM_NCCREATE:
        return NCCreate(reinterpret_cast<tagCREATESTRUCT*>(lp));
    case WM_NCDESTROY:
        return NCDestroy();
    case WM_NCCALCSIZE:
        return NCCalcSize((SHORT)wp, reinterpret_cast<tagNCCALCSIZE_PARAMS*>(lp));
    case WM_NCHITTEST:
        return NCHitTest(Low(lp), High(lp));
    case WM_NCPAINT:
        return NCPaint();
    case WM_NCACTIVATE:
        return NCActivate((SHORT)wp);
    case WM_NCMOUSEMOVE:
        return NCMouseMove(wp, Low(lp), High(lp));
    case WM_NCLBUTTONDOWN:
        return NCLButtonDn(wp, Low(lp), High(lp));
    case WM_NCLBUTTONUP:
        return NCLButtonUp(wp, Low(lp), High(lp));
    case WM_NCLBUTTONDBLCLK:
        return NCLDblClick(wp, Low(lp), High(lp));
    case WM_NCRBUTTONDOWN:
        return NCRButtonDn(wp, Low(lp), High(lp));
    case WM_NCRBUTTONUP:
        return NCRButtonUp(wp, Low(lp), High(lp));
    case WM_NCRBUTTONDBLCLK:
        return NCRDblClick(wp, Low(lp), High(lp));
    case WM_KEYDOWN:
        return CharDown(wp, Low(lp), Scan6(lp), Bit(lp, 22), Bit(lp, 27), Bit(lp, 28), Bit(lp, 29));
    case WM_KEYUP:
        return CharUp(wp, Low(lp), Scan6(lp), Bit(lp, 22), Bit(lp, 27), Bit(lp, 28), Bit(lp, 29));
    case WM_CHAR:
        return Char(wp, Low(lp), Scan6(lp), Bit(lp, 22), Bit(lp, 27), Bit(lp, 28), Bit(lp, 29));
    case WM_SYSKEYDOWN:
        return SysCharDown(wp, Low(lp), Scan6(lp), Bit(lp, 22), Bit(lp, 27), Bit(lp, 28),
                           Bit(lp, 29));
    case WM_SYSKEYUP:
        return SysCharUp(wp, Low(lp), Scan6(lp), Bit(lp, 22), Bit(lp, 27), Bit(lp, 28),
                         Bit(lp, 29));
    case WM_SYSCHAR:
        return SysChar(wp, Low(lp), Scan6(lp), Bit(lp, 22), Bit(lp, 27), Bit(lp, 28), Bit(lp, 29));
    case WM_COMMAND:
        return Command(wp, Low(lp), High(lp), (LONG)lp);
    case WM_SYSCOMMAND:
        return SysCommand(wp, Low(lp), High(lp), (LONG)lp);
    case WM_TIMER:
        return Timer(wp, reinterpret_cast<TIMERPROC>(lp));
    case WM_HSCROLL:
        switch (wp) {
        case SB_LINEUP:
            return HScrollLineLeft(High(lp));
        case SB_LINEDOWN:
            return HScrollLineRight(High(lp));
        case SB_PAGEUP:
            return HScrollPgLeft(High(lp));
        case SB_PAGEDOWN:
            return HScrollPgRight(High(lp));
        case SB_THUMBPOSITION:
            return HScrollNewThumbPos(High(lp), Low(lp));
        case SB_THUMBTRACK:
            return HScrollBarTracking(High(lp), Low(lp));
        case SB_TOP:
            return HScrollBarHomeKey(High(lp));
        case SB_BOTTOM:
            return HScrollBarEndKey(High(lp));
        case SB_ENDSCROLL:
            return HEndScrolling(High(lp));
        }
        return MSG_NOT_HANDLED;
    case WM_VSCROLL:
        switch (wp) {
        case SB_LINEUP:
            return VScrollLineUp(High(lp));
        case SB_LINEDOWN:
            return VScrollLineDn(High(lp));
        case SB_PAGEUP:
            return VScrollPgUp(High(lp));
        case SB_PAGEDOWN:
            return VScrollPgDn(High(lp));
        case SB_THUMBPOSITION:
            return VScrollNewThumbPos(High(lp), Low(lp));
        case SB_THUMBTRACK:
            return VScrollBarTracking(High(lp), Low(lp));
        case SB_TOP:
            return VScrollBarHomeKey(High(lp));
        case SB_BOTTOM:
            return VScrollBarEndKey(High(lp));
        case SB_ENDSCROLL:
            return VEndScrolling(High(lp));
        }
        return MSG_NOT_HANDLED;
    case WM_INITMENU:
        return InitMenu(wp);
    case WM_INITMENUPOPUP:
        return InitMenuPopup(wp, (SHORT)Low(lp), (SHORT)High(lp));
    case WM_MENUSELECT:
        return MenuSelect(High(lp), wp, Low(lp));
    case WM_MENUCHAR:
        return MenuChar(High(lp), Low(lp), wp);
    case WM_ENTERIDLE:
        return IdleTime(Low(lp), wp);
    case WM_MOUSEMOVE:
        return MouseMove(wp, Low(lp), High(lp));
    case WM_LBUTTONDOWN:
        return LButtonDown(wp, Low(lp), High(lp));
    case WM_LBUTTONUP:
        return LButtonUp(wp, Low(lp), High(lp));
    case WM_LBUTTONDBLCLK:
        return LButtonDblClk(wp, Low(lp), High(lp));
    case WM_RBUTTONDOWN:
        return RButtonDown(wp, Low(lp), High(lp));
    case WM_RBUTTONUP:
        return RButtonUp(wp, Low(lp), High(lp));
    case WM_RBUTTONDBLCLK:
        return RButtonDblClk(wp, Low(lp), High(lp));
    case WM_PARENTNOTIFY:
        return Notification(wp, Low(lp), High(lp));
    case WM_DROPFILES:
        return DropFiles(wp);
    case WM_QUERYNEWPALETTE:
        return QueryNewPalette();
    case WM_PALETTEISCHANGING:
        return PaletteIsChanging(wp);
    case WM_PALETTECHANGED:
        return PaletteHasChanged(wp);
    case WM_USER:
        return OOPResize();
    }
    return MSG_NOT_HANDLED;
}
