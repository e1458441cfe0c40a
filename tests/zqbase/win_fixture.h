#pragma once
// Shared pieces of the window, MDI and destruction tests: a desk with the window classes
// registered, a frame menu with a window pop-up, a log that the test classes write (which
// object deleted which child, which handlers ran), and strip bars of a given height that take
// their strip from the top or the bottom in the layout pass, as the real bars do.
#include "harness.h"
#include "zqbase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zqwt {

// Class numbers of the fixture's registry.
enum : WORD { kFrame = 0, kClient = 1, kStrip = 2, kMdiFrame = 3, kDoc = 4, kMdiBare = 5 };
constexpr SHORT kWindowMenuPos = 1; // "&Window" in the frame menu

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
inline void Note(const std::string& s) {
    Log().push_back(s);
}
inline int Count(const std::string& s) {
    int n = 0;
    for (const std::string& e : Log())
        n += e == s;
    return n;
}
inline int IndexOf(const std::string& s) {
    for (size_t i = 0; i < Log().size(); ++i)
        if (Log()[i] == s) return int(i);
    return -1;
}

// Logs "<owner> deletes <child>" (titles) before the base deletion, so each deletion shows.
template <class Base> class Deleting : public Base {
  public:
    using Base::Base;
    void DeleteMe(C_OBJ* child) override {
        Note(std::string(this->title) + " deletes " + child->title);
        Base::DeleteMe(child);
    }
};

// An MDI frame of 640 x 480 titled "mdi" that notes its own deletion.
class NotedMdi : public Deleting<C_MDI> {
  public:
    explicit NotedMdi(C_OBJ* owner)
        : Deleting<C_MDI>(owner, kMdiFrame, "mdi", WS_OVERLAPPEDWINDOW, kWindowMenuPos, 0, 0, 640,
                          480) {}
    ~NotedMdi() override { Note("~mdi"); }
};

class TestDesk : public C_DESK {
  public:
    using C_DESK::C_DESK;
    void DeleteMe(C_OBJ* child) override {
        Note(std::string("desk deletes ") + child->title);
        C_DESK::DeleteMe(child);
    }
};

// A bar stand-in: a child window `thickness` pixels high along the top or the bottom edge.
class Strip : public C_WIN {
  public:
    Strip(C_OBJ* owner, const char* name, int thickness, bool atTop)
        : C_WIN(owner, kStrip, name, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0), thickness_(thickness),
          atTop_(atTop) {}
    void PositionWindow(tagRECT* area) override {
        Note(std::string("position ") + title);
        int w = area->right - area->left;
        if (atTop_) {
            MoveWindow(hWnd, area->left, area->top, w, thickness_, TRUE);
            area->top += thickness_;
        } else {
            MoveWindow(hWnd, area->left, area->bottom - thickness_, w, thickness_, TRUE);
            area->bottom -= thickness_;
        }
    }
    LRESULT Close() override {
        Note(std::string("close ") + title);
        return C_WIN::Close();
    }
    LRESULT Destroy() override {
        Note(std::string("destroy ") + title);
        return 0;
    }

  private:
    int thickness_;
    bool atTop_;
};

// Replaces a window's procedure with one that logs "<name> <msg> <wParam> <lParam>" (hex
// message number) for the messages in `watched`, then calls the original procedure.
struct Recorded {
    HWND hWnd;
    WNDPROC original;
    std::string name;
    std::vector<UINT> watched;
};
inline std::vector<Recorded>& RecordedWindows() {
    static std::vector<Recorded> list;
    return list;
}
inline LRESULT RecordingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    for (const Recorded& r : RecordedWindows()) {
        if (r.hWnd != h) continue;
        for (UINT m : r.watched) {
            if (m != msg) continue;
            char text[96];
            std::snprintf(text, sizeof text, "%s 0x%04x %u %ld", r.name.c_str(), msg, unsigned(wp),
                          long(lp));
            Note(text);
        }
        return CallWindowProc(r.original, h, msg, wp, lp);
    }
    return DefWindowProc(h, msg, wp, lp);
}
inline void Record(HWND h, const std::string& name, std::vector<UINT> watched) {
    auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
    RecordedWindows().push_back(Recorded{h, original, name, std::move(watched)});
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc));
}

// A window's rectangle in its parent's client coordinates.
inline RECT InParent(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(GetParent(h), &tl);
    ScreenToClient(GetParent(h), &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

inline std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Dispatches what is queued; true when a WM_QUIT was among it (the quit is consumed).
inline bool DrainSawQuit() {
    zqh::RunUntilIdle();
    MSG m;
    bool quit = false;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            quit = true;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return quit;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log().clear();
        RecordedWindows().clear();
        zqh::ClearScript();
        static const ZqMenuItem kMenu[] = {
            {MF_POPUP, 0, "&File"},
            {MF_END, 100, "&Open"},
            {MF_POPUP, 0, "&Window"},
            {MF_END, 200, "&Cascade"},
            {MF_END | MF_STRING, 300, "&Help"},
        };
        ZqRegisterMenu(zqh::AppInstance(), "ZQWTMENU", kMenu, sizeof kMenu / sizeof kMenu[0]);
        desk = new TestDesk(6, zqh::AppInstance(), 0, 1);
        RegisterClasses();
        desk->Register(kMdiBare, "ZqWtMdiBare", MDIGLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0,
                       IDC_ARROW, WHITE_BRUSH);
    }
    // The framed, client, strip, MDI frame and document classes, in the desk's slots.
    void RegisterClasses() {
        desk->Register(kFrame, "ZqWtFrame", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0,
                       IDC_ARROW, WHITE_BRUSH);
        desk->Register(kClient, "ZqWtClient", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0,
                       IDC_ARROW, WHITE_BRUSH);
        desk->Register(kStrip, "ZqWtStrip", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0,
                       IDC_ARROW, LTGRAY_BRUSH);
        desk->Register(kMdiFrame, "ZqWtMdiFrame", MDIGLOBALMSGHANDLER, "ZQWTMENU", IDI_APPLICATION,
                       0, IDC_ARROW, WHITE_BRUSH);
        desk->Register(kDoc, "ZqWtDoc", MDIGLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0, IDC_ARROW,
                       WHITE_BRUSH);
    }
    void TearDown() override {
        // Whatever a test left open goes with the desk; the quit it posted goes too.
        if (desk->children && IsWindow(desk->children->hWnd)) DestroyWindow(desk->children->hWnd);
        DrainSawQuit();
        delete desk;
    }

    TestDesk* desk = nullptr;
};

} // namespace zqwt
