#pragma once
// Plain windows: C_WIN, an ordinary window made from the desk's class registry that ends the
// application when it goes; C_CLIENT, the child that fills its parent's client area; and
// C_WINFRAME, a main window that lays out its bars and a client after every size change.
#include "msg.h"

class C_CLIENT;

class C_WIN : public C_MSG {
  public:
    C_WIN(C_OBJ* parent, WORD classNumber, const char* title, DWORD style, SHORT x, SHORT y,
          SHORT width, SHORT height);

    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Creates and shows the window; answers ShowWindow's result.
    LONG Go() override;
    // Closes the children first, then destroys the window.
    LRESULT Close() override;
    // The main window's end is the application's end: posts WM_QUIT.
    LRESULT Destroy() override;
};

class C_CLIENT : public C_WIN {
  public:
    C_CLIENT(C_OBJ* parent, WORD classNumber);

    // C_WIN::Go, then tells the parent that this window is its client; answers the handle.
    LONG Go() override;
    // A client's end is not the application's.
    LRESULT Destroy() override;
};

class C_WINFRAME : public C_WIN {
  public:
    C_WINFRAME(C_OBJ* parent, WORD classNumber, WORD clientClass, DWORD style, SHORT x, SHORT y,
               SHORT width, SHORT height);

    LRESULT Create(tagCREATESTRUCT* create) override;
    LRESULT CharUp(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27, SHORT bit28,
                   SHORT context) override;
    LRESULT CharDown(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27, SHORT bit28,
                     SHORT context) override;
    LRESULT KillFocus(UINT other) override;
    LRESULT SetFocus(UINT other) override;
    LRESULT SizeWindow(UINT type, UINT width, UINT height) override;
    LRESULT OOPResize() override;

    WORD clientClass;
    // Null when the client could not be made: the frame then lives without one.
    C_CLIENT* client;
};
