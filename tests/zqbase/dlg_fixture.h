#pragma once
// Pieces of the dialog and bar tests: a desk with a main window object bound to a plain
// window, dialog templates registered in the application's module, objects that count their
// deletions, and clean-up that leaves no window, script or queued message behind.
#include "harness.h"
#include "zqbase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zqdt {

// Where the PNGs of a test run go.
inline std::string OutputFolder() {
    const char* env = std::getenv("ZQ_TEST_OUTPUT");
    std::string dir = env && *env ? env : std::string(ZQ_BUILD_DIR) + "/test-output";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// The main window's object: records the commands it receives.
class Main : public C_MSG {
  public:
    explicit Main(C_OBJ* owner) : C_MSG(owner) {}
    LRESULT Command(UINT id, UINT, UINT, LONG lp) override {
        commands.push_back({id, lp});
        return 0;
    }
    struct Cmd {
        UINT id;
        LONG lParam;
        bool operator==(const Cmd&) const = default;
    };
    std::vector<Cmd> commands;
};

// Counts live objects of the dialog classes under test.
inline int& Alive() {
    static int n = 0;
    return n;
}

template <typename Base> class Counted : public Base {
  public:
    template <typename... A> explicit Counted(A&&... args) : Base(std::forward<A>(args)...) {
        ++Alive();
    }
    ~Counted() override { --Alive(); }
};

// Whether `obj` is among `owner`'s children (by address only).
inline bool InRing(C_OBJ* owner, C_OBJ* obj) {
    C_OBJ* c = owner->children;
    if (!c) return false;
    do {
        if (c == obj) return true;
        c = c->next;
    } while (c != owner->children);
    return false;
}

inline std::string Text(HWND h) {
    char buffer[256] = "";
    GetWindowText(h, buffer, sizeof buffer);
    return buffer;
}

inline std::string ItemText(HWND dlg, int id) {
    char buffer[256] = "";
    GetDlgItemText(dlg, id, buffer, sizeof buffer);
    return buffer;
}

inline RECT WindowRectIn(HWND h, HWND parent) {
    RECT r{};
    GetWindowRect(h, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

// Registers a dialog template with the given items in the application's module.
inline void RegisterTemplate(WORD id, std::vector<ZqDialogItem> items, DWORD style, int cx,
                             int cy) {
    ZqDialogTemplate t{style, 20, 20, cx, cy, "Test", nullptr, 0, items.data(), items.size()};
    ZqRegisterDialog(zqh::AppInstance(), MAKEINTRESOURCE(id), &t);
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zqh::ClearScript();
        zqh::ClearMessageBoxes();
        Alive() = 0;
        desk = new C_DESK(4, zqh::AppInstance(), 0, 1);
        desk->Register(0, "ZqDlgMain", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0, IDC_ARROW,
                       WHITE_BRUSH);
        main = new Main(desk);
        CreateWindow("ZqDlgMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500, 400, 0, 0,
                     zqh::AppInstance(), main);
        hwnd = main->hWnd;
        zqh::RunUntilIdle();
    }
    void TearDown() override {
        zqh::ClearScript();
        // Lifts the keys the tests pressed, so no key state leaks into the next test.
        for (WORD vk : {VK_RETURN, VK_ESCAPE, VK_TAB, VK_SPACE})
            zqh::KeyUp(vk);
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        delete desk;
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }
    // One step of the user, run when the modal loop waits for input.
    void Then(std::function<void(HWND active)> step) {
        zqh::Script([step] { step(GetActiveWindow()); });
    }
    static void Template(WORD id, std::vector<ZqDialogItem> items,
                         DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME,
                         int cx = 160, int cy = 80) {
        RegisterTemplate(id, std::move(items), style, cx, cy);
    }

    C_DESK* desk = nullptr;
    Main* main = nullptr;
    HWND hwnd = 0;
};

} // namespace zqdt
