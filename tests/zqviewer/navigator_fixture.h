#pragma once
// A document as the viewer has one, for the find, go-to and follow tests: a desk, a headless
// window painting a hex or text view of a file the test writes, and a navigator on them; the
// desk's loop is run here a message or an idle step at a time, as its Go and ThreadProcessing
// run it.
#include "navigator.h"
#include "find_window.h"
#include "viewer_fixture.h"
#include "desk.h"

#include <memory>

namespace zqft {

using zqvt::TempDir;

template <typename T> T V(T value) {
    return value;
}

class NavigatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        desk = new C_DESK(1, zqh::AppInstance(), 0, 1);
        window = std::make_unique<ViewWindow>(40, 10, WS_VSCROLL | WS_HSCROLL);
        SetScrollRange(window->hwnd, SB_VERT, 0, 10000, FALSE);
        SetScrollRange(window->hwnd, SB_HORZ, 0, 10000, FALSE);
        s = DISPLAY_SETTINGS{};
        s.offsetRadix = 16;
        s.maskMode = 1;
    }
    void TearDown() override {
        nav.reset();
        Close();
        window.reset();
        delete desk;
        MSG m;
        while (PeekMessage(&m, 0, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE)) {
        }
    }
    void Close() {
        if (nav) nav->SetView(nullptr);
        if (window) window->view = nullptr;
        delete view;
        view = nullptr;
    }
    // Writes the file and opens a view of it: text when `text`, else hex.
    void Open(const std::string& content, bool text) {
        // The navigator keeps the path's text, as the document keeps it alive.
        const std::string written = dir.Write("doc.txt", content);
        if (path != written) path = written;
        Close();
        if (text)
            view = new C_TEXT(desk, window->hwnd, window->font, path.c_str(), &s);
        else
            view = new C_HEX(window->hwnd, window->font, path.c_str(), &s);
        window->view = view;
        if (!nav) {
            nav = std::make_unique<NAVIGATOR>(desk, window->hwnd, path.c_str());
            nav->onStatus = [this] { statuses.push_back(nav->Status()); };
        }
        nav->SetView(view);
    }
    C_TEXT* Text() { return dynamic_cast<C_TEXT*>(view); }

    // One pass of the desk's loop: a waiting message (task starts taken as the desk takes
    // them), else one idle step. False when there was nothing to do.
    bool Pass() {
        MSG m;
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == MSG_BEGIN_THREAD)
                desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
            else if (m.message != WM_TIMER) // ticks are the tests' to give
                DispatchMessage(&m);
            return true;
        }
        if (!desk->tasks[0].obj) return false;
        desk->ExecuteAThread();
        return true;
    }
    // Runs passes until `done` holds or nothing is left; the passes taken.
    template <typename F> int RunUntil(F done, int maxPasses = 200000) {
        int n = 0;
        while (!done() && n < maxPasses && Pass())
            ++n;
        return n;
    }
    int RunIdle() {
        return RunUntil([] { return false; });
    }
    bool Registered(C_OBJ* obj) const {
        for (const TASK_ENTRY& t : desk->tasks)
            if (t.obj == obj) return true;
        return false;
    }
    DWORD Cursor() const { return s.cursorByte; }

    C_DESK* desk = nullptr;
    std::unique_ptr<ViewWindow> window;
    TempDir dir;
    std::string path;
    DISPLAY_SETTINGS s{};
    C_DISPLAY* view = nullptr;
    std::unique_ptr<NAVIGATOR> nav;
    std::vector<std::string> statuses;
};

inline FIND_REQUEST Request(const std::string& pattern, bool ignoreCase = false,
                            bool backward = false) {
    FIND_REQUEST r;
    r.pattern = pattern;
    r.ignoreCase = ignoreCase;
    r.backward = backward;
    return r;
}

// Lines "line 1", "line 2", ... each ended by a line feed.
inline std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Offset of the first byte of line n (from 1) of NumberedLines.
inline DWORD LineStart(int n) {
    return DWORD(NumberedLines(n - 1).size());
}

} // namespace zqft
