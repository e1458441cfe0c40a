#pragma once
// A bitmap file of one colour, as the tests of the bars, the About box and the viewer need for
// button faces, icons and files to open.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zqtest {

// A 24-bit .bmp file (BITMAPINFOHEADER, bottom-up, rows padded to 4 bytes) of w x h pixels,
// every one of them (red, green, blue).
inline std::string SolidBmp(int w, int h, uint8_t red, uint8_t green, uint8_t blue) {
    const int stride = (w * 3 + 3) & ~3;
    std::string f(size_t(54 + stride * h), '\0');
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            f[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, uint32_t(f.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(w), 4);
    put(22, uint32_t(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, uint32_t(stride * h), 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(54 + y * stride + x * 3);
            f[at] = char(blue);
            f[at + 1] = char(green);
            f[at + 2] = char(red);
        }
    return f;
}

} // namespace zqtest
