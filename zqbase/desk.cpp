// C_DESK's set-up and tear-down, its class registry, library table and message loop.
// Configuration errors are fatal: a message box, the desk destroyed, exit code 1.
#include "desk.h"
#include "msg.h"

#include <cstdlib>
#include <cstring>

C_DESK::C_DESK(SHORT count, HINSTANCE hInst, HINSTANCE hPrevInstance, SHORT allowMultiple) {
    hAccel = 0;
    libCount = 0;
    classNames = nullptr;
    msgFilter = nullptr;
    nextTask = 0;
    for (TASK_ENTRY& t : tasks)
        t = TASK_ENTRY{nullptr, 0};
    dlgProc = nullptr;
    parent = nullptr;
    hWnd = GetDesktopWindow();
    hInstance = hInst;
    // The cast turns a negative count into a large one, -1 into 65535, so lookups also test
    // classNames for null instead of relying on this bound alone.
    classCount = (WORD)count;
    children = nullptr;
    if (allowMultiple == 0 && hPrevInstance != 0) {
        // Nothing is allocated yet, so ending here leaks nothing.
        MessageBox(0, "Only one instance of application is allowed", "", MB_ICONEXCLAMATION);
        std::exit(1);
    }
    // A count of 0 or less leaves no slots; every Register and GetClassByNum then fails.
    if (count > 0) classNames = new char[count][DESK_CLASS_NAME_SIZE]();
    dlgProc = MakeProcInstance(&DLGGLOBALMSGHANDLER, Instance());
}

C_DESK::~C_DESK() {
    // Children go first, while their window classes, the dialog procedure and the libraries still
    // exist; a class can't be unregistered while a window of it remains. The loop ends once
    // DeleteMe has emptied `children`.
    while (children)
        DeleteMe(children);
    if (dlgProc) FreeProcInstance(dlgProc);
    if (classNames) {
        for (WORD n = 0; n < classCount; ++n)
            if (classNames[n][0]) UnregisterClass(classNames[n], Instance());
        delete[] classNames;
        classNames = nullptr;
    }
    for (WORD i = 0; i < libCount && i < DESK_MAX_LIBRARIES; ++i)
        FreeLibrary(libraries[i].hLibrary);
}

// Runs the destructor through `delete this`, so the desk must come from `new`, and no member may
// be touched afterwards. As it never returns, callers carry on as if their check had passed.
void C_DESK::Fatal(HWND owner, const char* text, const char* caption) {
    MessageBox(owner, text, caption, MB_ICONEXCLAMATION);
    delete this;
    std::exit(1);
}

HINSTANCE C_DESK::Instance() {
    return hInstance;
}

C_DESK* C_DESK::Desk() {
    return this;
}

C_OBJ* C_DESK::Insert(C_OBJ* child) {
    if (children) Fatal(hWnd, "Only one window at a time may be attached to a Desk", "Error");
    // The single child forms a ring of one, so sibling walks that stop on returning to the first
    // child end after one step.
    children = child;
    child->next = child;
    child->prev = child;
    return child;
}

HWND C_DESK::MainWindow() const {
    return children ? children->hWnd : 0;
}

void C_DESK::FilterTranslateDispatch(tagMSG& msg) {
    // A filter result of 0 means the message is consumed; any other value lets it go on to
    // translation.
    if (msgFilter && msgFilter->FilterMessage(msg) == 0) return;
    if (MessageTranslated(msg) == 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

LONG C_DESK::Go() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        // Start requests are taken out before filtering and dispatch. ThreadProcessing then pumps
        // messages itself until no task is left or a quit arrives, which it posts again for this
        // loop to end on.
        if (msg.message == MSG_BEGIN_THREAD) {
            BeginThread(reinterpret_cast<C_OBJ*>(msg.lParam), msg.wParam);
            ThreadProcessing();
            continue;
        }
        FilterTranslateDispatch(msg);
    }
    return 0;
}

SHORT C_DESK::MessageTranslated(tagMSG& msg) {
    HWND main = MainWindow();
    if (hAccel == 0 || main == 0) return 0;
    return (SHORT)TranslateAccelerator(main, hAccel, &msg);
}

HMODULE C_DESK::GetLibrary(WORD libId) {
    // Both ends of a range count, and the first matching entry wins if ranges overlap.
    for (WORD i = 0; i < libCount && i < DESK_MAX_LIBRARIES; ++i)
        if (libraries[i].firstId <= libId && libId <= libraries[i].lastId)
            return libraries[i].hLibrary;
    return 0;
}

void C_DESK::LoadLibraries() {}

char* C_DESK::GetClassByNum(WORD n) {
    if (n >= classCount || !classNames) Fatal(0, "Requested class number is too large", "");
    return classNames[n];
}

void C_DESK::Register(SHORT n, const char* name, WNDPROC wndProc, const char* menuName,
                      const char* iconName, WORD classStyle, const char* cursor, WORD brush) {
    // A negative number wraps and fails the range test: with 3 classes, -1 becomes 65535.
    WORD slot = (WORD)n;
    if (slot >= classCount || !classNames) Fatal(0, "Class number is too large", "");
    if (classNames[slot][0]) Fatal(0, "Class number has already been registered", "");
    // At most 32 characters fit beside the terminator.
    if (name && std::strlen(name) > DESK_CLASS_NAME_SIZE - 1)
        Fatal(0, "Class name is too long", "");

    WNDCLASS wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = classStyle;
    wc.lpfnWndProc = wndProc;
    wc.cbClsExtra = 0;
    // The object pointer is pointer-sized, so the slot at offset 0 is too.
    wc.cbWndExtra = (int)sizeof(LPARAM);
    wc.hInstance = Instance();
    wc.hIcon = (iconName == IDI_APPLICATION) ? LoadIcon(0, IDI_APPLICATION)
                                             : LoadIcon(Instance(), iconName);
    // `cursor` is only a flag: any non-null value gives the arrow.
    wc.hCursor = cursor ? LoadCursor(0, IDC_ARROW) : 0;
    wc.hbrBackground = (HBRUSH)GetStockObject(brush);
    wc.lpszMenuName = menuName;
    wc.lpszClassName = name;
    if (RegisterClass(&wc) == 0) Fatal(0, "Class registration failed", "");
    // Stored only after registration succeeds, because the destructor unregisters each non-empty
    // slot.
    std::strcpy(classNames[slot], name ? name : "");
}

void C_DESK::SetAccelerator(const char* name) {
    hAccel = LoadAccelerators(Instance(), name);
}

DLGPROC C_DESK::GetDlgProc() {
    return dlgProc;
}
