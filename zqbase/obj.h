#pragma once
// C_OBJ: the root of every framework object and every file view. It holds the object's place
// in the ownership tree (parent and a circular ring of children), its window handle, the
// creation block the window classes fill, and the small services that all subclasses share.
#include "win16.h"

class C_DESK;

class C_OBJ {
  public:
    C_OBJ();

    // The order of these operations is part of the interface: descendants in other libraries
    // add theirs after them.
    virtual HINSTANCE Instance();
    virtual C_DESK* Desk();
    virtual LONG AddToCBox(char* text, WORD itemId, SHORT caseSensitive);
    virtual LONG AddToCBox(DWORD value, WORD itemId, SHORT flag);
    virtual C_OBJ* Insert(C_OBJ* child);
    virtual void DeleteMe(C_OBJ* child);
    virtual LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void PositionWindow(tagRECT* area);
    virtual void ProcessingFunction(WORD taskId);
    virtual HWND FindID(WORD id);
    virtual C_OBJ* FindWin(HWND h);
    virtual SHORT TheGrapeVine(WORD code, LONG value);
    virtual void GetInfo(WORD code, LONG value);
    virtual void RedrawWindow();
    virtual void ConvertToClient(HWND h, tagRECT* rect);
    virtual SHORT ResMessageBox(SHORT textId, SHORT captionId, WORD type);
    virtual SHORT ResMessageBox(const char* text, SHORT captionId, WORD type);
    // The window and dialog classes answer with what creating or running their window gave
    // (ShowWindow's result, a window handle, a dialog's result); the base answers 0.
    virtual LONG Go();
    virtual SHORT FilterMessage(tagMSG& msg);
    // Invariant: neither unlinks this object nor deletes its children; an object in a ring
    // goes only through its parent's DeleteMe.
    virtual ~C_OBJ();

    // Tree and binding (zeroed by the constructor).
    C_OBJ* next;
    C_OBJ* prev;
    C_OBJ* children;
    C_OBJ* parent;
    WORD classCount;
    HWND hWnd;
    HWND hWndClient;
    WORD id;

    // Creation block: left alone here; window and dialog constructors zero it and fill it.
    char className[32];
    char title[128];
    const char* templateName;
    DWORD style;
    SHORT x, y;
    SHORT width, height;
    SHORT showCmd;
    LONG createValue;
};
