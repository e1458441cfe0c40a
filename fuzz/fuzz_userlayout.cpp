// Fuzz target for the user-record layout: the input's first byte chooses the alignment flag and
// the window's width, the rest is the host's definition block (25 bytes a definition, with or
// without an end marker) and, at the same time, the file whose records are shown. The view is
// laid out, painted, and its cursor walked over fields and records in both directions.
#include "harness.h"
#include "zqview.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Register() {
    static bool done = [] {
        zqh::Init("zqfuzz", 640, 240);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = zqh::AppInstance();
        wc.lpszClassName = "ZqFuzzUser";
        return RegisterClass(&wc) != 0;
    }();
    (void)done;
}

void Paint(C_USER& view, HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
    view.Display(dc, hwnd, &client, 1, 0);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Register();
    const SHORT align = data[0] & 1;
    const int width = 8 * (1 + (data[0] >> 1) % 64); // 1 to 64 characters of 8 pixels
    HWND hwnd = CreateWindow("ZqFuzzUser", "fuzz", WS_POPUP | WS_VISIBLE, 0, 0, width, 64, 0, 0,
                             zqh::AppInstance(), nullptr);
    const std::string path = "/tmp/zq-fuzz-user-" + std::to_string(getpid()) + ".bin";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    // The block is exactly as long as the definitions the input holds.
    const size_t count = (size - 1) / sizeof(USERDEFINITION);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(count * sizeof(USERDEFINITION)));
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, data + 1, count * sizeof(USERDEFINITION));
        GlobalUnlock(block);
    }
    DISPLAY_SETTINGS s{};
    s.cursorByte = size > 1 ? data[1] : 0;
    s.maskMode = 1;
    {
        C_USER view(hwnd, HFONT(GetStockObject(OEM_FIXED_FONT)), &s, block, align, path.c_str());
        Paint(view, hwnd);
        for (int i = 0; i < 40; ++i)
            view.Right(hwnd);
        Paint(view, hwnd);
        for (int i = 0; i < 50; ++i)
            view.TabLeft(hwnd, 1);
        Paint(view, hwnd);
        view.End(hwnd);
        view.EndOfRecord(hwnd);
        Paint(view, hwnd);
        view.Left(hwnd);
        view.Down(hwnd);
        view.SetColumn(hwnd, 0.75);
        Paint(view, hwnd);
        WORD field = 0, element = 0;
        char name[sizeof s.fieldName];
        for (DWORD offset = 0; offset < s.recordLength && offset < 200; ++offset)
            view.SetCurrentField(offset, field, element, name);
        for (int i = 0; i < 30; ++i)
            view.PrevField(field, element);
    }
    DestroyWindow(hwnd);
    unlink(path.c_str());
    return 0;
}
