#pragma once
// A window class for the window-manager tests that records every message it receives and
// lets a test take over single messages; windows are destroyed and the queue drained after
// each test so that tests never see each other's windows.

#include "harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zqtest {

struct Event {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Returns true when it handled the message (its result in *result).
using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;

class RecorderTest : public ::testing::Test {
  protected:
    static constexpr const char* kClass = "ZqTestRecorder";
    static constexpr int kExtra = 2 * (int)sizeof(LONG_PTR);

    void SetUp() override;
    void TearDown() override;

    // A visible top-level window (no frame unless style says so) or a child of `parent`.
    HWND Top(int w = 200, int h = 100, DWORD style = WS_POPUP | WS_VISIBLE, void* param = nullptr);
    HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_VISIBLE);

    // Messages recorded so far (optionally only `message`s, or only those of one window).
    std::vector<Event> Of(UINT message, HWND hwnd = 0) const;
    std::vector<UINT> Messages(HWND hwnd) const;
    void Clear() { events.clear(); }

    std::vector<HWND> made;

  public:
    std::vector<Event> events;
    Hook hook;
    static RecorderTest* current;
};

std::string Name(UINT message); // "WM_PAINT" for the messages the tests look at

} // namespace zqtest
