#pragma once
// Shared pieces of the dialog, control, menu, accelerator and MDI tests: a recording owner
// window, a recording dialog procedure, and clean-up that leaves no window, script or queued
// message behind for the next test.

#include "harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zqdlg {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window whose procedure records what it gets (then DefWindowProc).
    HWND Owner(int w = 600, int h = 400);
    // Creates a dialog from items laid out in dialog units, with the recording procedure.
    HWND Dialog(const std::vector<ZqDialogItem>& items, HWND owner, LPARAM init = 0,
                DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION);
    std::vector<Seen> Of(UINT message, HWND hwnd = 0) const;
    // Ids of the clicks, menu commands and accelerators that reached `hwnd` (no other notices).
    std::vector<int> Commands(HWND hwnd) const;
    void Drain();

  public:
    std::vector<Seen> seen;
    // The dialog procedure's answer to a message; return false to answer FALSE.
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> answer;
    std::vector<HWND> made;
    static DialogTest* current;
};

// The scripted KeyDown leaves its key down; lifts every key these tests press, so that the
// key state does not leak into the next test (whichever window has the focus gets the ups).
void ReleaseKeys();

// The owner and dialog procedures record here.
LRESULT RecordingWndProc(HWND, UINT, WPARAM, LPARAM);
BOOL RecordingDlgProc(HWND, UINT, WPARAM, LPARAM);

} // namespace zqdlg
