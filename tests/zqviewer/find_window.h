#pragma once
// A headless window for the navigator tests: its WM_PAINT hands BeginPaint's DC (the view's
// font selected) and paint rectangle to the view, and its arrow, Home, End and page keys call
// the navigation operations, as a document window does.
#include "harness.h"
#include "zqview.h"

#include <gtest/gtest.h>

namespace zqft {

class ViewWindow {
  public:
    // A borderless window whose client area is cols x rows cells of the stock OEM fixed font.
    ViewWindow(int cols, int rows, DWORD extraStyle = 0) {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = &ViewWindow::Proc;
            wc.cbWndExtra = sizeof(void*);
            wc.hInstance = zqh::AppInstance();
            wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = "ZqFindTestWindow";
            registered = RegisterClass(&wc) != 0;
        }
        font = HFONT(GetStockObject(OEM_FIXED_FONT));
        HDC dc = GetDC(0);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(0, dc);
        cw = tm.tmAveCharWidth;
        ch = tm.tmHeight;
        hwnd = CreateWindow("ZqFindTestWindow", "view", WS_POPUP | WS_VISIBLE | extraStyle, 0, 0,
                            cols * cw, rows * ch, 0, 0, zqh::AppInstance(), this);
        // Scroll bars take room from the client area: grow the window until it is exact.
        RECT client{}, frame{};
        GetClientRect(hwnd, &client);
        GetWindowRect(hwnd, &frame);
        const int w = cols * cw + (frame.right - frame.left) - client.right;
        const int h = rows * ch + (frame.bottom - frame.top) - client.bottom;
        MoveWindow(hwnd, 0, 0, w, h, TRUE);
    }
    ~ViewWindow() {
        view = nullptr;
        DestroyWindow(hwnd);
    }
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    // Repaints the whole client area now.
    void Paint() {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
    // Paints whatever is invalid now (after a deferred move or a scroll).
    void Update() { UpdateWindow(hwnd); }
    // Invalidates rows first..last (inclusive) only and paints them.
    void PaintRows(int first, int last) {
        RECT r{0, first * ch, 4096, (last + 1) * ch};
        InvalidateRect(hwnd, &r, FALSE);
        UpdateWindow(hwnd);
    }
    zqh::TextScreen Screen() const { return zqh::ReadText(hwnd, cw, ch); }

    HWND hwnd = 0;
    HFONT font = 0;
    int cw = 0, ch = 0;
    C_DISPLAY* view = nullptr;
    WORD requested = 0; // Display's requested record length
    SHORT scrollBars = 1;

  private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_CREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            SetWindowLongPtr(hwnd, 0, LONG_PTR(cs->lpCreateParams));
            return 0;
        }
        auto* self = reinterpret_cast<ViewWindow*>(GetWindowLongPtr(hwnd, 0));
        C_DISPLAY* v = self ? self->view : nullptr;
        if (msg == WM_PAINT && v) {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            HGDIOBJ old = SelectObject(dc, self->font);
            v->Display(dc, hwnd, &ps.rcPaint, self->scrollBars, self->requested);
            SelectObject(dc, old);
            EndPaint(hwnd, &ps);
            return 0;
        }
        if (msg == WM_KEYDOWN && v) {
            const SHORT page = v->settings->visibleLines;
            switch (wParam) {
            case VK_UP:
                v->Up(hwnd);
                return 0;
            case VK_DOWN:
                v->Down(hwnd);
                return 0;
            case VK_LEFT:
                v->Left(hwnd);
                return 0;
            case VK_RIGHT:
                v->Right(hwnd);
                return 0;
            case VK_HOME:
                v->Home(hwnd);
                return 0;
            case VK_END:
                v->End(hwnd);
                return 0;
            case VK_PRIOR:
                v->PageUp(hwnd, page);
                return 0;
            case VK_NEXT:
                v->PageDown(hwnd, page);
                return 0;
            default:
                break;
            }
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
};

// Sends one key to the window and lets it paint what the key invalidated.
inline void Key(ViewWindow& w, WORD vk) {
    SendMessage(w.hwnd, WM_KEYDOWN, vk, 1);
    w.Update();
}

} // namespace zqft
