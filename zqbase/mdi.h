#pragma once
// The multiple-document windows: C_MDI, the frame that holds the "MDICLIENT" window, its bars
// and the documents; C_CHMDI, a document window made through the MDI client; and C_CHFRAME, a
// document that, like a framed window, lays out its own bars and a client window.
#include "win.h"

class C_MDI : public C_MSG {
  public:
    C_MDI(C_OBJ* parent, WORD classNumber, const char* title, DWORD style, SHORT windowMenuPos,
          SHORT x, SHORT y, SHORT width, SHORT height);
    ~C_MDI() override;

    // Unhandled messages go to DefFrameProc.
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Creates and shows the frame; answers ShowWindow's result.
    LONG Go() override;
    LRESULT Close() override;
    LRESULT Create(tagCREATESTRUCT* create) override;
    LRESULT Destroy() override;
    LRESULT SizeWindow(UINT type, UINT width, UINT height) override;
    LRESULT OOPResize() override;
};

class C_CHMDI : public C_MSG {
  public:
    C_CHMDI(C_OBJ* parent, WORD classNumber, const char* title, DWORD style);
    ~C_CHMDI() override;

    // Unhandled messages go to DefMDIChildProc.
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Creates the document through the frame's MDI client and shows it; answers ShowWindow's
    // result.
    LONG Go() override;
    LRESULT MessageFunction(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Close() override;

    // WM_MDIACTIVATE: (activation flag, window being activated, window being deactivated).
    virtual LRESULT MDIActivate(SHORT active, UINT activated, UINT deactivated);
};

class C_CHFRAME : public C_CHMDI {
  public:
    C_CHFRAME(C_OBJ* parent, WORD classNumber, WORD clientClass, DWORD style);
    ~C_CHFRAME() override;

    // Every command reaching the document is posted, unchanged, to its client window.
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;
    LRESULT Create(tagCREATESTRUCT* create) override;
    LRESULT SizeWindow(UINT type, UINT width, UINT height) override;
    LRESULT OOPResize() override;

    WORD clientClass;
    // Null when the client could not be made: the document then lives without one.
    C_CLIENT* client;
};
