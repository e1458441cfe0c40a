#pragma once
// Helpers of the drawing tests: a memory DC over a fresh colour bitmap, a bare popup window
// whose client area is the whole window, and pixel blocks to compare what was drawn.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace gditest {

// A memory DC holding a w x h true-colour bitmap filled with `fill`.
struct MemDC {
    HDC dc = 0;
    HBITMAP bm = 0, old = 0;
    MemDC(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
        dc = CreateCompatibleDC(0);
        bm = CreateBitmap(w, h, 1, 24, nullptr);
        old = (HBITMAP)SelectObject(dc, bm);
        Fill(RECT{0, 0, w, h}, fill);
    }
    ~MemDC() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bm);
    }
    MemDC(const MemDC&) = delete;
    MemDC& operator=(const MemDC&) = delete;
    void Fill(RECT r, COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // The pixels of a rectangle, row by row.
    std::vector<COLORREF> Block(int x, int y, int w, int h) const {
        std::vector<COLORREF> v;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                v.push_back(GetPixel(dc, x + i, y + j));
        return v;
    }
};

inline LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(hwnd, msg, wp, lp);
}

// A visible popup window without border, with a white class brush, painted once.
inline HWND Popup(int w, int h) {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = zqh::AppInstance();
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "gditest";
        registered = RegisterClass(&wc) != 0;
    }
    HWND hwnd = CreateWindow("gditest", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, 0, 0,
                             zqh::AppInstance(), nullptr);
    zqh::RunUntilIdle();
    return hwnd;
}

// Where tests may leave files for a person to look at.
inline std::string OutputFolder() {
    const char* env = std::getenv("ZQ_TEST_OUTPUT");
    std::string dir = env && *env ? env : std::string(ZQ_BUILD_DIR) + "/test-output";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return ec ? std::string(ZQ_BUILD_DIR) : dir;
}

} // namespace gditest
