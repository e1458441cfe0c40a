#pragma once
// Shared pieces of the view tests: a temporary folder for the files a test writes itself, and a
// headless window whose WM_PAINT hands BeginPaint's DC (the view's font selected) and paint
// rectangle to the view, and whose arrow and page keys call the navigation operations.
#include "harness.h"
#include "zqview.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zqvt {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zqview-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    // Writes `bytes` to `name` (replacing it) and returns the full path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return Path(name);
    }

  private:
    std::string path_;
};

// Bytes 0, 1, 2, ... n-1 (mod 256): every position shows which byte it is.
inline std::string Counting(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(i & 0xFF);
    return s;
}

// A sparse file of 4 GiB + 64 bytes, zero but for "A" to "Z" from 0xFFFFFFF0: the last bytes
// a 32-bit offset reaches, and some that it does not.
inline void WriteSparsePast4GiB(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(0, ftruncate(fileno(f), (1LL << 32) + 64));
    std::fseek(f, 0xFFFFFFF0L, SEEK_SET);
    std::fwrite("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 26, f);
    std::fclose(f);
}

// Settings as a host fills them before it constructs a view.
inline DISPLAY_SETTINGS Settings(WORD radix = 16, WORD mask = 1, DWORD header = 0,
                                 WORD record = 0) {
    DISPLAY_SETTINGS s{};
    s.offsetRadix = radix;
    s.maskMode = mask;
    s.headerLength = header;
    s.recordLength = record;
    return s;
}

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
            wc.lpszClassName = "ZqViewTestWindow";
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
        hwnd = CreateWindow("ZqViewTestWindow", "view", WS_POPUP | WS_VISIBLE | extraStyle, 0, 0,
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

// Trailing spaces off, for comparing a row with its expected text.
inline std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace zqvt
