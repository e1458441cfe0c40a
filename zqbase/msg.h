/*
 * Lets a window class be written by overriding only the reactions it needs. A message enters at
 * MessageHandler, which records it in the three fields and hands it to MessageFunction, which
 * calls one handler with the parameters unpacked. The handler's result travels back the same way,
 * and MessageHandler runs the default procedure when it is MSG_NOT_HANDLED. Derived classes can
 * step in at each level: at MessageHandler to change the default procedure, at MessageFunction to
 * add messages, or at a single handler.
 */
#pragma once
// Message dispatch: C_MSG turns each window message into a call of one virtual handler with
// the message's parameters taken apart, and the four exported procedures bind windows and
// dialogs to their objects. A handler's -1 means "not handled": the class's default runs.
#include "obj.h"

// Handlers run inside the window procedure, on the window's thread, and may be re-entered: a call
// that sends a message to the same window comes back through MessageHandler before it returns.
class C_MSG : public C_OBJ {
  public:
    explicit C_MSG(C_OBJ* parent);
    ~C_MSG() override;

    // An override has to repeat the storing of the three fields, as C_MDI and C_CHMDI do, and then
    // replace DefWindowProc with the procedure its kind of window needs.
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The value -1 is reserved on the whole path. A Create handler that answers it therefore gets
    // the default's result and does not cancel the creation.
    virtual LRESULT MessageFunction(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DeactivateWin(UINT minimized);
    virtual LRESULT ActivateWin(UINT minimized);
    virtual LRESULT ActivateApp(UINT task);
    virtual LRESULT DeactivateApp(UINT task);
    // The key handlers share this parameter list; the four SHORT values are single bits, 0 or 1.
    // Here key is a character code, in CharDown and CharUp a virtual-key code.
    virtual LRESULT Char(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27, SHORT bit28,
                         SHORT context);
    virtual LRESULT Close();
    virtual LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam);
    virtual LRESULT CompareItems(UINT id, tagCOMPAREITEMSTRUCT* item);
    virtual LRESULT Create(tagCREATESTRUCT* create);
    // A handler that sets colours answers with the brush for the control's background, and that
    // brush must stay alive while the control uses it.
    virtual LRESULT SetCtlColor(UINT control, UINT hdc, UINT type);
    virtual LRESULT DeleteItem(UINT id, tagDELETEITEMSTRUCT* item);
    // The window and its child windows still exist at this point, but the object's idle tasks have
    // already been ended.
    virtual LRESULT Destroy();
    virtual LRESULT DrawItem(UINT id, tagDRAWITEMSTRUCT* item);
    virtual LRESULT DropFiles(UINT hDrop);
    virtual LRESULT EndSession(SHORT ending);
    // An override that does not call the base version stops the desk's idle tasks for as long as a
    // dialog or menu owned by this window waits for input.
    virtual LRESULT IdleTime(UINT owner, UINT reason);
    virtual LRESULT EraseBackground(UINT hdc);
    virtual LRESULT FontChanged();
    virtual LRESULT SetWindowMinMax(tagMINMAXINFO* info);
    virtual LRESULT HScrollBarHomeKey(UINT control);
    virtual LRESULT HScrollBarEndKey(UINT control);
    virtual LRESULT HEndScrolling(UINT control);
    virtual LRESULT HScrollLineRight(UINT control);
    virtual LRESULT HScrollLineLeft(UINT control);
    virtual LRESULT HScrollPgRight(UINT control);
    virtual LRESULT HScrollPgLeft(UINT control);
    virtual LRESULT HScrollNewThumbPos(UINT control, UINT position);
    virtual LRESULT HScrollBarTracking(UINT control, UINT position);
    virtual LRESULT EraseIconBkGnd(UINT hdc);
    virtual LRESULT InitMenu(UINT menu);
    virtual LRESULT InitMenuPopup(UINT menu, SHORT index, SHORT systemMenu);
    virtual LRESULT CharUp(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27,
                           SHORT bit28, SHORT context);
    virtual LRESULT CharDown(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27,
                             SHORT bit28, SHORT context);
    virtual LRESULT KillFocus(UINT other);
    // Mouse coordinates arrive as unsigned words. With the mouse captured they can be negative in
    // the client area, so cast them to SHORT before comparing.
    virtual LRESULT LButtonDblClk(UINT keys, UINT x, UINT y);
    virtual LRESULT LButtonDown(UINT keys, UINT x, UINT y);
    virtual LRESULT LButtonUp(UINT keys, UINT x, UINT y);
    virtual LRESULT MeasureItem(UINT id, tagMEASUREITEMSTRUCT* item);
    virtual LRESULT MenuChar(UINT menu, UINT flags, UINT character);
    virtual LRESULT MenuSelect(UINT menu, UINT item, UINT flags);
    virtual LRESULT MouseActivate(UINT topLevel, UINT mouseMessage, BYTE hitTest, BYTE hitHigh);
    virtual LRESULT MouseMove(UINT keys, UINT x, UINT y);
    virtual LRESULT MovedWindow(SHORT x, SHORT y);
    virtual LRESULT NCActivate(SHORT active);
    virtual LRESULT NCCalcSize(SHORT validate, tagNCCALCSIZE_PARAMS* params);
    virtual LRESULT NCCreate(tagCREATESTRUCT* create);
    virtual LRESULT NCDestroy();
    virtual LRESULT NCHitTest(UINT x, UINT y);
    virtual LRESULT NCLDblClick(UINT hitTest, UINT x, UINT y);
    virtual LRESULT NCLButtonDn(UINT hitTest, UINT x, UINT y);
    virtual LRESULT NCLButtonUp(UINT hitTest, UINT x, UINT y);
    virtual LRESULT NCMouseMove(UINT hitTest, UINT x, UINT y);
    virtual LRESULT NCPaint();
    virtual LRESULT NCRDblClick(UINT hitTest, UINT x, UINT y);
    virtual LRESULT NCRButtonDn(UINT hitTest, UINT x, UINT y);
    virtual LRESULT NCRButtonUp(UINT hitTest, UINT x, UINT y);
    virtual LRESULT Paint(tagPAINTSTRUCT* ps);
    virtual LRESULT PaletteHasChanged(UINT changer);
    virtual LRESULT PaletteIsChanging(UINT changer);
    virtual LRESULT Notification(UINT event, UINT low, UINT high);
    virtual LRESULT DragIcon();
    // Answering 0 refuses the end of the Windows session; a nonzero answer allows it.
    virtual LRESULT EndSessionOK();
    virtual LRESULT QueryNewPalette();
    // Answering 0 keeps a minimized window an icon.
    virtual LRESULT OpenIconOK();
    virtual LRESULT RButtonDblClk(UINT keys, UINT x, UINT y);
    virtual LRESULT RButtonDown(UINT keys, UINT x, UINT y);
    virtual LRESULT RButtonUp(UINT keys, UINT x, UINT y);
    virtual LRESULT SetCursor(UINT window, UINT hitTest, UINT mouseMessage);
    virtual LRESULT SetFocus(UINT other);
    virtual LRESULT SetRedrawState(UINT redraw);
    virtual LRESULT SetText(const char* text);
    virtual LRESULT Show_Window(SHORT show, UINT status);
    virtual LRESULT SizeWindow(UINT type, UINT width, UINT height);
    virtual LRESULT SysChar(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27,
                            SHORT bit28, SHORT context);
    virtual LRESULT SysColorChange();
    virtual LRESULT SysCommand(UINT id, UINT control, UINT notification, LONG lParam);
    virtual LRESULT SysCharUp(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27,
                              SHORT bit28, SHORT context);
    virtual LRESULT SysCharDown(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27,
                                SHORT bit28, SHORT context);
    virtual LRESULT SystemError(UINT code);
    virtual LRESULT Timer(UINT id, TIMERPROC callback);
    virtual LRESULT VScrollBarHomeKey(UINT control);
    virtual LRESULT VScrollBarEndKey(UINT control);
    virtual LRESULT VEndScrolling(UINT control);
    virtual LRESULT VScrollLineDn(UINT control);
    virtual LRESULT VScrollLineUp(UINT control);
    virtual LRESULT VScrollPgDn(UINT control);
    virtual LRESULT VScrollPgUp(UINT control);
    virtual LRESULT VScrollNewThumbPos(UINT control, UINT position);
    virtual LRESULT VScrollBarTracking(UINT control, UINT position);
    virtual LRESULT WindowPosChanged(tagWINDOWPOS* pos);
    virtual LRESULT WindowPosChanging(tagWINDOWPOS* pos);
    // Layout hook reached through a posted WM_USER, so it runs from the queue after the size
    // change has been dealt with, and not inside it.
    virtual LRESULT OOPResize();

    // The message that entered MessageHandler last; nested messages overwrite it.
    UINT message;
    // Kept raw so that a handler given only the unpacked values can pass the message on, as
    // C_CHFRAME::Command does. Read the fields before making calls that may send this window
    // another message.
    WPARAM wParam;
    LPARAM lParam;
};

// The result a handler gives for "not handled".
#define MSG_NOT_HANDLED ((LRESULT)-1)

// The exported procedures. The object pointer lives in the window's extra bytes at offset 0
// (windows) or at DWLP_USER (dialogs and the open-file dialog), pointer-sized.
LRESULT GLOBALMSGHANDLER(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Serves the frame and its documents alike: both Go methods put the object in the lParam of an
// MDICREATESTRUCT.
LRESULT MDIGLOBALMSGHANDLER(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog manager reads a dialog procedure's answer as processed or not processed, which is why
// the type is BOOL and not LRESULT.
BOOL DLGGLOBALMSGHANDLER(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
// For a common-dialog hook, 0 lets the dialog's own processing go on and a nonzero answer stops
// it.
UINT OFNGLOBALMSGHANDLER(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
