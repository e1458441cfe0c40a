// Fuzz target for the bitmap reader and painter: the input is a whole bitmap file, viewed at
// offset 0 and at the offset its first byte names, painted in bands, scrolled, and loaded as a
// picture object. Nothing may crash, read or write outside a buffer, or loop without end.
#include "harness.h"
#include "zqgrfx.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

HWND Window() {
    static HWND hwnd = [] {
        zqh::Init("zqfuzz", 320, 240);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = zqh::AppInstance();
        wc.lpszClassName = "ZqFuzzBitmap";
        RegisterClass(&wc);
        return CreateWindow("ZqFuzzBitmap", "fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, 0, 0,
                            zqh::AppInstance(), nullptr);
    }();
    return hwnd;
}

void Paint(C_BMP& view, HWND hwnd, RECT area) {
    HDC dc = GetDC(hwnd);
    view.Display(dc, hwnd, &area, 1, 0);
    ReleaseDC(hwnd, dc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const HWND hwnd = Window();
    const std::string path = "/tmp/zq-fuzz-bitmap-" + std::to_string(getpid()) + ".bmp";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    for (LONG offset : {LONG(0), LONG(size ? data[0] : 0)}) {
        DISPLAY_SETTINGS s{};
        C_BMP view(hwnd, path.c_str(), &s, 700, offset);
        Paint(view, hwnd, RECT{0, 0, 64, 48});
        view.End(hwnd);
        view.EndOfRecord(hwnd);
        view.PageDown(hwnd, 1);
        view.TabRight(hwnd, 1);
        view.Down(hwnd);
        view.Right(hwnd);
        Paint(view, hwnd, RECT{0, 40, 64, 48});
        view.SetRecord(hwnd, 0.5);
        view.SetColumn(hwnd, 0.5);
        view.Up(hwnd);
        view.Left(hwnd);
        view.PageUp(hwnd, 1);
        view.TabLeft(hwnd, 1);
        Paint(view, hwnd, RECT{3, 5, 30, 20});
        view.HaveFocus();

        C_BMP picture(hwnd, path.c_str(), offset);
        HDC dc = GetDC(hwnd);
        picture.Display(dc, 0, RECT{0, 0, 64, 48});
        picture.Display(dc, 0, RECT{5, 5, 9, 7});
        ReleaseDC(hwnd, dc);
        picture.HaveFocus();
    }
    unlink(path.c_str());
    return 0;
}
