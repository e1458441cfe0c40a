// Fuzz target for drawing device-independent bitmaps: the input is a set of drawing arguments,
// a BITMAPINFO block (header and colour table) and pixel bytes, drawn with SetDIBitsToDevice or
// StretchDIBits into a memory DC (colour or monochrome) or a window DC, at times with a moved
// origin and a clip rectangle. The pixel buffer holds exactly the rows the call may read (for a
// run-length picture, exactly its stated image size), so a read past them, or a write outside
// the target surface, is a fault of the drawing code.
#include "harness.h"
#include "win16.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

HWND Window() {
    static HWND hwnd = [] {
        zqh::Init("zqfuzz", 320, 240);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = zqh::AppInstance();
        wc.lpszClassName = "ZqFuzzDib";
        RegisterClass(&wc);
        return CreateWindow("ZqFuzzDib", "fuzz", WS_POPUP | WS_VISIBLE, 10, 10, 64, 48, 0, 0,
                            zqh::AppInstance(), nullptr);
    }();
    return hwnd;
}

// Room for the longest header the drawing calls accept, three bit-field masks and a full
// colour table of 256 four-byte entries: the caller's part of the contract.
constexpr size_t kInfoBlock = 124 + 12 + 256 * 4;
// Pictures whose pixel rows would need more than this are not tried.
constexpr size_t kMaxBits = 8u << 20;

uint32_t Little(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct Shape {
    long long width = 0, height = 0, bpp = 0;
    bool valid = false;
    bool runLength = false; // RLE8 or RLE4: the bits are `imageSize` encoded bytes
    size_t imageSize = 0;
};

// Run-length pictures are decoded whole at every call; larger ones only make the runs slow.
constexpr long long kMaxRunLengthPixels = 1 << 20;

// The picture's size as the header states it, to size the pixel buffer.
Shape ShapeOf(const uint8_t* info) {
    Shape s;
    const uint32_t size = Little(info, 4);
    if (size == 12) {
        s.width = Little(info + 4, 2);
        s.height = Little(info + 6, 2);
        s.bpp = Little(info + 10, 2);
    } else if (size >= 40 && size <= 124) {
        s.width = int32_t(Little(info + 4, 4));
        s.height = int32_t(Little(info + 8, 4));
        s.bpp = Little(info + 14, 2);
        const uint32_t compression = Little(info + 16, 4);
        s.runLength = compression == 1 || compression == 2;
        s.imageSize = Little(info + 20, 4);
    } else {
        return s;
    }
    s.height = s.height < 0 ? -s.height : s.height;
    s.valid = s.width > 0 && s.height > 0 && s.width <= (1 << 20) && s.height <= (1 << 20) &&
              s.bpp > 0 && s.bpp <= 32;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kArgs = 1 + 10 * 4 + 1;
    if (size < kArgs + 4) return 0;
    const HWND hwnd = Window();
    const uint8_t flags = data[0];
    int args[10];
    for (int i = 0; i < 10; ++i) {
        const uint32_t v = Little(data + 1 + 4 * i, 4);
        // Mostly arguments near the surface; now and then the full 32-bit range.
        args[i] = flags & 8 ? int32_t(v) : int16_t(v);
    }
    static const DWORD kRops[] = {SRCCOPY,   SRCPAINT,  SRCAND,    SRCINVERT, PATCOPY,
                                  PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, NOTSRCCOPY};
    const DWORD rop = kRops[data[41] % (sizeof kRops / sizeof kRops[0])];

    std::vector<uint8_t> info(kInfoBlock, 0);
    const size_t infoBytes = std::min(size - kArgs, kInfoBlock);
    std::memcpy(info.data(), data + kArgs, infoBytes);
    const Shape shape = ShapeOf(info.data());
    if (!shape.valid) return 0;
    const size_t stride = size_t((shape.width * shape.bpp + 31) / 32 * 4);
    const bool stretch = flags & 1;
    const UINT startScan = UINT(args[6]) & 0xFFFF, numScans = UINT(args[7]) & 0xFFFF;
    size_t bitsSize;
    if (shape.runLength) {
        if (shape.imageSize == 0 || shape.imageSize > kMaxBits ||
            shape.width * shape.height > kMaxRunLengthPixels)
            return 0;
        bitsSize = shape.imageSize;
    } else {
        long long rows = shape.height;
        if (!stretch) rows = std::clamp<long long>(shape.height - startScan, 0, numScans);
        if (rows == 0 || stride * size_t(rows) > kMaxBits) return 0;
        bitsSize = stride * size_t(rows);
    }
    // The pixel bytes: what follows the info block in the input, repeated.
    std::vector<uint8_t> bits(bitsSize);
    const uint8_t* tail = data + kArgs + infoBytes;
    const size_t tailSize = size - kArgs - infoBytes;
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = tailSize ? tail[i % tailSize] : uint8_t(i * 37);

    HDC dc = 0;
    HDC screen = GetDC(0);
    HBITMAP bitmap = 0;
    HGDIOBJ oldBitmap = 0;
    if (flags & 2) {
        dc = GetDC(hwnd);
    } else {
        dc = CreateCompatibleDC(screen);
        bitmap = flags & 16 ? CreateBitmap(40, 30, 1, 1, nullptr)
                            : CreateCompatibleBitmap(screen, 40, 30);
        oldBitmap = SelectObject(dc, bitmap);
    }
    // Now and then a moved origin and a clip rectangle, which shift and cut what is drawn.
    if (flags & 64) SetViewportOrg(dc, int8_t(data[41]), int8_t(data[kArgs]));
    if (flags & 128) IntersectClipRect(dc, 3, 4, 20, 15);
    const UINT colorUse = flags & 4 ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    HBRUSH brush = CreateSolidBrush(RGB(data[1], data[2], data[3]));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());
    if (stretch) {
        SetStretchBltMode(dc, flags & 32 ? COLORONCOLOR : BLACKONWHITE);
        StretchDIBits(dc, args[0], args[1], args[2], args[3], args[4], args[5], args[8], args[9],
                      bits.data(), header, colorUse, rop);
    } else {
        SetDIBitsToDevice(dc, args[0], args[1], args[2], args[3], args[4], args[5], startScan,
                          numScans, bits.data(), header, colorUse);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    if (flags & 2) {
        ReleaseDC(hwnd, dc);
    } else {
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    ReleaseDC(0, screen);
    return 0;
}
