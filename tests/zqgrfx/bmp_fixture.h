#pragma once
// Shared pieces of the bitmap tests: bitmap files built byte by byte (so that any header field
// can be made wrong), their expected pixels, and a headless window of an exact client size whose
// WM_PAINT hands BeginPaint's DC and rectangle to a C_BMP view.
#include "../zqview/view_fixture.h"
#include "harness.h"
#include "zqgrfx.h"

#include <cstring>
#include <string>
#include <vector>

namespace zqbt {

using zqvt::TempDir;

inline void Put16(std::string& s, size_t at, uint32_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

// Every field of a bitmap file as it will be written, right or wrong.
struct BmpFile {
    uint16_t type = 0x4D42;
    uint32_t size = 0;    // bfSize; 0 = the real length
    int64_t offBits = -1; // bfOffBits; -1 = where the pixels start
    uint32_t headerSize = 40;
    int32_t width = 0, height = 0;
    uint16_t planes = 1, bitCount = 24;
    uint32_t compression = 0, sizeImage = 0, clrUsed = 0;
    std::string colours; // the colour table as stored (4 or 3 bytes an entry)
    std::string pixels;  // the rows as stored, bottom row first

    std::string Bytes() const {
        const bool core = headerSize == 12;
        // Header sizes from 40 to 124 are written at their size; any other (wrong) size has
        // the 40 bytes of a BITMAPINFOHEADER behind it.
        const size_t header = core ? 12 : headerSize >= 40 && headerSize <= 124 ? headerSize : 40;
        std::string h(14 + header, '\0');
        const uint32_t start = uint32_t(14 + header + colours.size());
        const uint32_t total = uint32_t(start + pixels.size());
        Put16(h, 0, type);
        Put32(h, 2, size ? size : total);
        Put32(h, 10, offBits >= 0 ? uint32_t(offBits) : start);
        Put32(h, 14, headerSize);
        if (core) {
            Put16(h, 18, uint32_t(width));
            Put16(h, 20, uint32_t(height));
            Put16(h, 22, planes);
            Put16(h, 24, bitCount);
        } else {
            Put32(h, 18, uint32_t(width));
            Put32(h, 22, uint32_t(height));
            Put16(h, 26, planes);
            Put16(h, 28, bitCount);
            Put32(h, 30, compression);
            Put32(h, 34, sizeImage);
            Put32(h, 46, clrUsed);
        }
        return h + colours + pixels;
    }
};

inline size_t Stride(int width, int bits) {
    return size_t((int64_t(width) * bits + 31) / 32 * 4);
}

// The test pattern: every pixel's colour, for pictures whose palette the test also makes.
inline COLORREF PatternColour(int x, int y) {
    return RGB((x * 37 + y * 5) & 0xFF, (y * 53 + 20) & 0xFF, ((x + y) * 11 + 90) & 0xFF);
}

// A picture of width x height with `bits` per pixel (1, 4, 8 or 24): truecolour pixels show
// PatternColour; palette pictures show palette entry (x + 3y) mod n, entry i being
// PatternColour(i, i).
inline COLORREF Expected(int bits, int x, int y) {
    if (bits == 24) return PatternColour(x, y);
    const int n = 1 << bits;
    const int i = (x + 3 * y) % n;
    return PatternColour(i, i);
}

inline BmpFile Picture(int width, int height, int bits, bool core = false) {
    BmpFile f;
    f.headerSize = core ? 12 : 40;
    f.width = width;
    f.height = height;
    f.bitCount = uint16_t(bits);
    if (bits <= 8) {
        for (int i = 0; i < (1 << bits); ++i) {
            const COLORREF c = PatternColour(i, i);
            f.colours += char(GetBValue(c));
            f.colours += char(GetGValue(c));
            f.colours += char(GetRValue(c));
            if (!core) f.colours += '\0';
        }
    }
    const size_t stride = Stride(width, bits);
    f.pixels.assign(stride * size_t(height), '\0');
    for (int s = 0; s < height; ++s) {
        const int y = height - 1 - s; // stored bottom row first
        char* row = f.pixels.data() + stride * size_t(s);
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                const COLORREF c = PatternColour(x, y);
                row[3 * x] = char(GetBValue(c));
                row[3 * x + 1] = char(GetGValue(c));
                row[3 * x + 2] = char(GetRValue(c));
                continue;
            }
            const int i = (x + 3 * y) % (1 << bits);
            const int perByte = 8 / bits;
            const int shift = 8 - bits * (1 + x % perByte);
            row[x / perByte] = char(row[x / perByte] | (i << shift));
        }
    }
    if (!core) f.sizeImage = uint32_t(f.pixels.size());
    return f;
}

// A window whose client area is exactly width x height pixels, with both scroll bars, painting
// through a C_BMP view when one is attached.
class BmpWindow {
  public:
    BmpWindow(int width, int height) {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = &BmpWindow::Proc;
            wc.cbWndExtra = sizeof(void*);
            wc.hInstance = zqh::AppInstance();
            wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = "ZqBmpTestWindow";
            registered = RegisterClass(&wc) != 0;
        }
        // Made large first, so that the scroll bars leave a client area to measure them by.
        const int outerWidth = width + 200, outerHeight = height + 200;
        hwnd = CreateWindow("ZqBmpTestWindow", "bitmap",
                            WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, outerWidth,
                            outerHeight, 0, 0, zqh::AppInstance(), this);
        RECT client{};
        GetClientRect(hwnd, &client);
        MoveWindow(hwnd, 0, 0, width + outerWidth - client.right,
                   height + outerHeight - client.bottom, TRUE);
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, width);
        EXPECT_EQ(client.bottom, height);
        SetScrollRange(hwnd, SB_VERT, 0, 10000, FALSE);
        SetScrollRange(hwnd, SB_HORZ, 0, 10000, FALSE);
    }
    ~BmpWindow() { DestroyWindow(hwnd); }
    BmpWindow(const BmpWindow&) = delete;
    BmpWindow& operator=(const BmpWindow&) = delete;

    void Paint() {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
    void Update() { UpdateWindow(hwnd); }
    zqh::TextScreen Screen() const { return zqh::ReadText(hwnd); }
    // The first text row; "" for a window lower than one character cell.
    std::string Row0() const {
        const zqh::TextScreen t = Screen();
        return t.text.empty() ? std::string() : zqvt::Trim(t.text[0]);
    }
    COLORREF Pixel(int x, int y) const { return zqh::ClientPixel(hwnd, x, y); }

    HWND hwnd = 0;
    C_BMP* view = nullptr;
    SHORT updateBars = 1;

  private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_CREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            SetWindowLongPtr(hwnd, 0, LONG_PTR(cs->lpCreateParams));
            return 0;
        }
        auto* self = reinterpret_cast<BmpWindow*>(GetWindowLongPtr(hwnd, 0));
        if (msg == WM_PAINT && self && self->view) {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            HGDIOBJ old = SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
            self->view->Display(dc, hwnd, &ps.rcPaint, self->updateBars, 0);
            SelectObject(dc, old);
            EndPaint(hwnd, &ps);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
};

} // namespace zqbt
