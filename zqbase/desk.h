#pragma once
// The application object: root of the object tree, registry of window classes by number,
// the message loop with its translation step, the idle-task scheduler and the library table.
// C_DLGDESK and C_MDIDSK differ only in how a queued message is translated.
#include "obj.h"

// One idle task: the object whose ProcessingFunction runs and the id it is given.
// A null obj marks a free entry; used entries are packed at the front of the table.
struct TASK_ENTRY {
    C_OBJ* obj;
    WORD taskId;
};

// A library the application loaded, serving the identifiers firstId..lastId.
struct LIBRARY_ENTRY {
    HMODULE hLibrary;
    WORD firstId;
    WORD lastId;
};

// Message that asks the desk to start an idle task (wParam task id, lParam the object).
#define MSG_BEGIN_THREAD (WM_USER + 1)
#define DESK_MAX_TASKS 15
#define DESK_MAX_LIBRARIES 15
#define DESK_CLASS_NAME_SIZE 33

class C_DESK : public C_OBJ {
  public:
    C_DESK(SHORT classCount, HINSTANCE hInstance, HINSTANCE hPrevInstance, SHORT allowMultiple);
    ~C_DESK() override;

    HINSTANCE Instance() override;
    C_DESK* Desk() override;
    C_OBJ* Insert(C_OBJ* child) override;
    LONG Go() override;

    virtual SHORT MessageTranslated(tagMSG& msg);
    virtual void BeginThread(C_OBJ* obj, WORD taskId);
    virtual void ThreadProcessing();
    virtual void ThreadHook();
    virtual void EndThread(C_OBJ* obj, WORD taskId);
    virtual void ExecuteAThread();
    virtual HMODULE GetLibrary(WORD id);
    virtual void LoadLibraries();
    virtual char* GetClassByNum(WORD n);
    virtual void Register(SHORT n, const char* className, WNDPROC wndProc, const char* menuName,
                          const char* iconName, WORD classStyle, const char* cursor, WORD brush);
    virtual void SetAccelerator(const char* name);
    virtual DLGPROC GetDlgProc();

    TASK_ENTRY tasks[DESK_MAX_TASKS];
    DLGPROC dlgProc; // the dialog procedure's instance, as the dialog classes pass it
    HACCEL hAccel;
    WORD libCount;
    LIBRARY_ENTRY libraries[DESK_MAX_LIBRARIES];
    char (*classNames)[DESK_CLASS_NAME_SIZE];
    C_OBJ* msgFilter;
    HINSTANCE hInstance;
    SHORT nextTask;

  protected:
    // The main window's handle, or 0 while the desk has no child.
    HWND MainWindow() const;
    // The filter and translation steps shared by Go and ThreadProcessing.
    void FilterTranslateDispatch(tagMSG& msg);

  private:
    // Configuration errors end the application: the box, the desk destroyed, exit code 1.
    [[noreturn]] void Fatal(HWND owner, const char* text, const char* caption);
};

class C_DLGDESK : public C_DESK {
  public:
    C_DLGDESK(SHORT classCount, HINSTANCE hInstance, HINSTANCE hPrevInstance, SHORT allowMultiple);
    SHORT MessageTranslated(tagMSG& msg) override;
};

class C_MDIDSK : public C_DESK {
  public:
    C_MDIDSK(SHORT classCount, HINSTANCE hInstance, HINSTANCE hPrevInstance, SHORT allowMultiple);
    SHORT MessageTranslated(tagMSG& msg) override;
};
