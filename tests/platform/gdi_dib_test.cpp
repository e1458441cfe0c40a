// Device-independent bitmaps of every depth, banded drawing with a start scan line, reads
// bounded by the rows asked for, headers that make no sense, stretching, and palettes.
#include "gdi_fixture.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using gditest::MemDC;

namespace {

// Four row colours, bottom row first as the file stores them.
const COLORREF kRows[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};

// A DIB header with a colour table and its bits, width 3, four rows of kRows.
struct Dib {
    std::vector<uint8_t> info; // header + masks + colour table
    std::vector<uint8_t> bits;
    size_t stride = 0;
    const BITMAPINFO* Info() const { return (const BITMAPINFO*)info.data(); }
};

Dib MakeDib(int bpp, DWORD compression = BI_RGB, int width = 3) {
    Dib d;
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = 4;
    h.biPlanes = 1;
    h.biBitCount = (WORD)bpp;
    h.biCompression = compression;
    d.info.resize(sizeof h);
    std::memcpy(d.info.data(), &h, sizeof h);
    if (compression == BI_BITFIELDS) {
        const DWORD masks565[3] = {0xF800, 0x07E0, 0x001F};
        const DWORD masks32[3] = {0x0000FF00, 0x00FF0000, 0xFF000000}; // a shuffled layout
        const DWORD* m = bpp == 16 ? masks565 : masks32;
        d.info.insert(d.info.end(), (const uint8_t*)m, (const uint8_t*)m + 12);
    }
    if (bpp <= 8) {
        // Table entries in reverse so that index and row differ: row r uses index 3 - r.
        int n = 1 << bpp;
        for (int i = 0; i < n; ++i) {
            COLORREF c = i < 4 ? kRows[3 - i] : RGB(1, 2, 3);
            RGBQUAD q{GetBValue(c), GetGValue(c), GetRValue(c), 0};
            d.info.insert(d.info.end(), (const uint8_t*)&q, (const uint8_t*)&q + 4);
        }
    }
    d.stride = (((size_t)width * bpp + 31) / 32) * 4;
    d.bits.assign(d.stride * 4, 0);
    for (int r = 0; r < 4; ++r) {
        uint8_t* row = d.bits.data() + r * d.stride;
        COLORREF c = kRows[r];
        BYTE R = GetRValue(c), G = GetGValue(c), B = GetBValue(c);
        for (int x = 0; x < width; ++x) {
            int index = 3 - r;
            switch (bpp) {
            case 1:
                // Only two entries: rows 0 and 1 use indexes 1 and 0 of kRows[3], kRows[2].
                if ((index & 1)) row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
                break;
            case 4:
                row[x / 2] |= (uint8_t)(index << ((x % 2) ? 0 : 4));
                break;
            case 8:
                row[x] = (uint8_t)index;
                break;
            case 16: {
                uint16_t v = compression == BI_BITFIELDS
                                 ? (uint16_t)(((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3))
                                 : (uint16_t)(((R >> 3) << 10) | ((G >> 3) << 5) | (B >> 3));
                std::memcpy(row + 2 * x, &v, 2);
                break;
            }
            case 24:
                row[3 * x] = B, row[3 * x + 1] = G, row[3 * x + 2] = R;
                break;
            case 32:
                if (compression == BI_BITFIELDS) {
                    uint32_t v = ((uint32_t)B << 24) | ((uint32_t)G << 16) | ((uint32_t)R << 8);
                    std::memcpy(row + 4 * x, &v, 4);
                } else {
                    row[4 * x] = B, row[4 * x + 1] = G, row[4 * x + 2] = R;
                }
                break;
            }
        }
    }
    return d;
}

COLORREF Expected(int bpp, int fileRow) {
    if (bpp == 1) return (3 - fileRow) & 1 ? kRows[2] : kRows[3]; // two-colour table
    return kRows[fileRow];
}

TEST(GdiDib, EveryDepthDrawsItsRowsBottomFirst) {
    struct Case {
        int bpp;
        DWORD compression;
    } cases[] = {{1, BI_RGB},        {4, BI_RGB},  {8, BI_RGB},  {16, BI_RGB},
                 {16, BI_BITFIELDS}, {24, BI_RGB}, {32, BI_RGB}, {32, BI_BITFIELDS}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bpp " + std::to_string(c.bpp) + (c.compression ? " bitfields" : ""));
        Dib d = MakeDib(c.bpp, c.compression);
        MemDC m(5, 6, RGB(7, 7, 7));
        EXPECT_EQ(SetDIBitsToDevice(m.dc, 1, 1, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(),
                                    DIB_RGB_COLORS),
                  4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x)
                ASSERT_EQ(m.At(1 + x, 1 + y), Expected(c.bpp, 3 - y)) << "x " << x << " y " << y;
        EXPECT_EQ(m.At(0, 0), RGB(7, 7, 7));
        EXPECT_EQ(m.At(4, 5), RGB(7, 7, 7));
        // The same through StretchDIBits at twice the size.
        MemDC s(6, 8);
        EXPECT_GT(StretchDIBits(s.dc, 0, 0, 6, 8, 0, 0, 3, 4, d.bits.data(), d.Info(),
                                DIB_RGB_COLORS, SRCCOPY),
                  0);
        for (int y = 0; y < 8; ++y)
            ASSERT_EQ(s.At(5, y), Expected(c.bpp, 3 - y / 2)) << y;
    }
}

TEST(GdiDib, BandsWithStartScanStackFromTheBottom) {
    Dib d = MakeDib(24);
    MemDC whole(3, 4), banded(3, 4, RGB(7, 7, 7));
    SetDIBitsToDevice(whole.dc, 0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS);
    // Two bands of two scan lines each; each call's bits hold only its own rows.
    EXPECT_EQ(SetDIBitsToDevice(banded.dc, 0, 0, 3, 4, 0, 0, 0, 2, d.bits.data(), d.Info(),
                                DIB_RGB_COLORS),
              2);
    EXPECT_EQ(banded.At(0, 0), RGB(7, 7, 7)); // top rows not drawn yet
    EXPECT_EQ(banded.At(0, 3), kRows[0]);
    EXPECT_EQ(SetDIBitsToDevice(banded.dc, 0, 0, 3, 4, 0, 0, 2, 2, d.bits.data() + 2 * d.stride,
                                d.Info(), DIB_RGB_COLORS),
              2);
    EXPECT_EQ(banded.Block(0, 0, 3, 4), whole.Block(0, 0, 3, 4));
    // The whole picture placed at a negative offset (a scrolled view): row 0 at y 3 - 1.
    MemDC scrolled(3, 4, RGB(7, 7, 7));
    SetDIBitsToDevice(scrolled.dc, -1, -1, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(),
                      DIB_RGB_COLORS);
    EXPECT_EQ(scrolled.At(0, 2), kRows[0]);
    EXPECT_EQ(scrolled.At(0, 0), kRows[2]);
    EXPECT_EQ(scrolled.At(2, 0), RGB(7, 7, 7));
    // A negative height means the rows run top-down: the same bits upside down.
    Dib top = MakeDib(24);
    ((BITMAPINFOHEADER*)top.info.data())->biHeight = -4;
    MemDC down(3, 4), stretched(3, 4);
    SetDIBitsToDevice(down.dc, 0, 0, 3, 4, 0, 0, 0, 4, top.bits.data(), top.Info(), DIB_RGB_COLORS);
    StretchDIBits(stretched.dc, 0, 0, 3, 4, 0, 0, 3, 4, top.bits.data(), top.Info(), DIB_RGB_COLORS,
                  SRCCOPY);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(down.At(1, y), kRows[y]) << y;
        EXPECT_EQ(stretched.At(1, y), kRows[y]) << y;
    }
    // Asking for lines beyond the picture draws what exists and says so.
    MemDC more(3, 4);
    EXPECT_EQ(SetDIBitsToDevice(more.dc, 0, 0, 3, 4, 0, 0, 3, 100, d.bits.data() + 3 * d.stride,
                                d.Info(), DIB_RGB_COLORS),
              1);
    EXPECT_EQ(more.At(0, 0), kRows[3]);
    EXPECT_EQ(
        SetDIBitsToDevice(more.dc, 0, 0, 3, 4, 0, 0, 4, 1, d.bits.data(), d.Info(), DIB_RGB_COLORS),
        0);
}

// Bits that end exactly at an unreadable page: reading one byte too many faults.
struct GuardedBits {
    uint8_t* base = nullptr;
    size_t total = 0;
    uint8_t* data = nullptr;
    GuardedBits(const uint8_t* src, size_t n) {
        size_t page = (size_t)sysconf(_SC_PAGESIZE);
        size_t body = (n + page - 1) / page * page;
        total = body + page;
        void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        base = (uint8_t*)p;
        mprotect(base + body, page, PROT_NONE);
        data = base + body - n;
        std::memcpy(data, src, n);
    }
    ~GuardedBits() {
        if (base) munmap(base, total);
    }
};

TEST(GdiDib, ReadsOnlyTheRowsItDraws) {
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bpp);
        Dib d = MakeDib(bpp, BI_RGB, 5);
        // One band of the two top scan lines, in a buffer of exactly two rows.
        GuardedBits g(d.bits.data() + 2 * d.stride, 2 * d.stride);
        ASSERT_NE(g.data, nullptr);
        MemDC m(5, 4, RGB(7, 7, 7));
        EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 5, 4, 0, 0, 2, 2, g.data, d.Info(), DIB_RGB_COLORS),
                  2);
        EXPECT_EQ(m.At(4, 0), Expected(bpp, 3));
        EXPECT_EQ(m.At(4, 2), RGB(7, 7, 7));
        // The last row of a whole picture, stretched.
        GuardedBits all(d.bits.data(), d.bits.size());
        EXPECT_GT(StretchDIBits(m.dc, 0, 0, 10, 8, 0, 0, 5, 4, all.data, d.Info(), DIB_RGB_COLORS,
                                SRCCOPY),
                  0);
    }
}

// A run-length picture 5 x 4 with runs, pixels stored as they are, a delta, ends of line and
// of picture, drawn by both calls from bits of exactly its image size.
TEST(GdiDib, RunLengthPicturesDrawWithinTheirBits) {
    const COLORREF colours[4] = {RGB(9, 9, 9), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    // Stored rows, bottom first; row 2 is skipped by the delta and keeps index 0.
    const int whole[4][5] = {{1, 1, 1, 1, 1}, {2, 3, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 3, 3, 3}};
    // Cut inside row 1's stored pixels: only what the bytes hold is drawn.
    const int cut8[4][5] = {{1, 1, 1, 1, 1}, {2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    const int cut4[4][5] = {{1, 1, 1, 1, 1}, {2, 3, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    struct Case {
        const char* what;
        DWORD compression;
        std::vector<uint8_t> bits;
        const int (*rows)[5];
        bool stretch;
    } cases[] = {
        {"RLE8",
         BI_RLE8,
         {5, 1, 0, 0, 0, 3, 2, 3, 1, 0, 2, 0, 0, 0, 0, 2, 2, 1, 3, 3, 0, 1},
         whole,
         false},
        {"RLE8 cut", BI_RLE8, {5, 1, 0, 0, 0, 3, 2}, cut8, false},
        {"RLE4",
         BI_RLE4,
         {5, 0x11, 0, 0, 0, 3, 0x23, 0x10, 2, 0, 0, 0, 0, 2, 2, 1, 3, 0x33, 0, 1},
         whole,
         true},
        {"RLE4 cut", BI_RLE4, {5, 0x11, 0, 0, 0, 3, 0x23}, cut4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * sizeof(RGBQUAD));
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = 5;
        h.biHeight = 4;
        h.biPlanes = 1;
        h.biBitCount = c.compression == BI_RLE8 ? 8 : 4;
        h.biCompression = c.compression;
        h.biSizeImage = (DWORD)c.bits.size();
        h.biClrUsed = 4;
        std::memcpy(info.data(), &h, sizeof h);
        for (int i = 0; i < 4; ++i) {
            RGBQUAD q{GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0};
            std::memcpy(info.data() + sizeof h + 4 * i, &q, 4);
        }
        GuardedBits g(c.bits.data(), c.bits.size()); // a read past the image size faults
        ASSERT_NE(g.data, nullptr);
        MemDC m(5, 4, RGB(7, 7, 7));
        const auto* bi = (const BITMAPINFO*)info.data();
        if (c.stretch)
            EXPECT_GT(
                StretchDIBits(m.dc, 0, 0, 5, 4, 0, 0, 5, 4, g.data, bi, DIB_RGB_COLORS, SRCCOPY),
                0);
        else
            EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 5, 4, 0, 0, 0, 4, g.data, bi, DIB_RGB_COLORS),
                      4);
        for (int r = 0; r < 4; ++r)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(m.At(x, 3 - r), colours[c.rows[r][x]])
                    << "stored row " << r << " x " << x;
    }
}

TEST(GdiDib, HeadersThatMakeNoSenseDrawNothing) {
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"width 0", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"height 0", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -3; }},
        {"3 bits per pixel", [](BITMAPINFOHEADER& h) { h.biBitCount = 3; }},
        {"0 bits per pixel", [](BITMAPINFOHEADER& h) { h.biBitCount = 0; }},
        {"RLE8", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
        {"RLE4", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }},
        {"bitfields on 24 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; }},
        {"header size 20", [](BITMAPINFOHEADER& h) { h.biSize = 20; }},
        {"header size huge", [](BITMAPINFOHEADER& h) { h.biSize = 0x7FFFFFFF; }},
        {"width overflows", [](BITMAPINFOHEADER& h) { h.biWidth = 0x7FFFFFFF; }},
        {"height overflows", [](BITMAPINFOHEADER& h) { h.biHeight = (LONG)0x80000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dib d = MakeDib(24);
        c.spoil(*(BITMAPINFOHEADER*)d.info.data());
        MemDC m(3, 4, RGB(7, 7, 7));
        EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(),
                                    DIB_RGB_COLORS),
                  0);
        EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 3, 4, 0, 0, 3, 4, d.bits.data(), d.Info(),
                                DIB_RGB_COLORS, SRCCOPY),
                  0);
        for (COLORREF px : m.Block(0, 0, 3, 4))
            ASSERT_EQ(px, RGB(7, 7, 7));
        EXPECT_EQ(CreateDIBitmap(m.dc, &d.Info()->bmiHeader, CBM_INIT, d.bits.data(), d.Info(),
                                 DIB_RGB_COLORS),
                  0);
    }
    MemDC m(3, 4);
    Dib d = MakeDib(24);
    EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 3, 4, 0, 0, 0, 4, nullptr, d.Info(), DIB_RGB_COLORS),
              0);
    EXPECT_EQ(
        SetDIBitsToDevice(m.dc, 0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(), nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBitsToDevice(0, 0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS),
              0);
}

TEST(GdiDib, ColourTableShorterThanTheIndexes) {
    // biClrUsed 2 on an 8-bit picture: index 3 has no entry and draws black, and only two
    // entries are read from the table.
    Dib d = MakeDib(8);
    ((BITMAPINFOHEADER*)d.info.data())->biClrUsed = 2;
    d.info.resize(sizeof(BITMAPINFOHEADER) + 2 * 4);
    GuardedBits info(d.info.data(), d.info.size());
    MemDC m(3, 4, RGB(7, 7, 7));
    EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(),
                                (const BITMAPINFO*)info.data, DIB_RGB_COLORS),
              4);
    EXPECT_EQ(m.At(0, 0), kRows[3]);     // index 0
    EXPECT_EQ(m.At(0, 3), RGB(0, 0, 0)); // index 3
}

TEST(GdiDib, BitmapsFromDibsAndBack) {
    Dib d = MakeDib(24);
    MemDC m(1, 1);
    HBITMAP bm = CreateDIBitmap(m.dc, &d.Info()->bmiHeader, CBM_INIT, d.bits.data(), d.Info(),
                                DIB_RGB_COLORS);
    ASSERT_NE(bm, 0);
    BITMAPINFO out{};
    out.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_EQ(GetDIBits(m.dc, bm, 0, 4, nullptr, &out, DIB_RGB_COLORS), 4);
    EXPECT_EQ(out.bmiHeader.biWidth, 3);
    EXPECT_EQ(out.bmiHeader.biHeight, 4);
    std::vector<uint8_t> back(out.bmiHeader.biSizeImage);
    EXPECT_EQ(GetDIBits(m.dc, bm, 0, 4, back.data(), &out, DIB_RGB_COLORS), 4);
    EXPECT_EQ(back, d.bits);
    DeleteObject(bm);
}

TEST(GdiPalettes, BookkeepingAndIndexedColours) {
    struct {
        WORD version, count;
        PALETTEENTRY e[3];
    } lp{0x300, 3, {{10, 20, 30, 0}, {200, 0, 0, 0}, {0, 0, 250, 0}}};
    HPALETTE pal = CreatePalette((const LOGPALETTE*)&lp);
    ASSERT_NE(pal, 0);
    EXPECT_EQ(CreatePalette(nullptr), 0);
    MemDC m(4, 4);
    HPALETTE old = SelectPalette(m.dc, pal, FALSE);
    EXPECT_EQ(old, (HPALETTE)GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(m.dc), 3u);
    PALETTEENTRY got[3];
    EXPECT_EQ(GetPaletteEntries(pal, 1, 5, got), 2u);
    EXPECT_EQ(got[0].peRed, 200);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(190, 10, 0)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 0, 255)), 2u);
    WORD entries = 0;
    EXPECT_EQ(GetObject(pal, sizeof entries, &entries), 2);
    EXPECT_EQ(entries, 3);
    // PALETTEINDEX colours and DIB_PAL_COLORS tables use the selected palette.
    HBRUSH b = CreateSolidBrush(PALETTEINDEX(2));
    RECT r{0, 0, 1, 1};
    FillRect(m.dc, &r, b);
    EXPECT_EQ(m.At(0, 0), RGB(0, 0, 250));
    DeleteObject(b);
    struct {
        BITMAPINFOHEADER h;
        WORD idx[2];
    } pinfo{};
    pinfo.h.biSize = sizeof pinfo.h;
    pinfo.h.biWidth = 2;
    pinfo.h.biHeight = 1;
    pinfo.h.biPlanes = 1;
    pinfo.h.biBitCount = 1;
    pinfo.idx[0] = 0;
    pinfo.idx[1] = 1;
    const uint8_t bits[4] = {0x40, 0, 0, 0}; // pixel 0 index 0, pixel 1 index 1
    SetDIBitsToDevice(m.dc, 0, 1, 2, 1, 0, 0, 0, 1, bits, (const BITMAPINFO*)&pinfo,
                      DIB_PAL_COLORS);
    EXPECT_EQ(m.At(0, 1), RGB(10, 20, 30));
    EXPECT_EQ(m.At(1, 1), RGB(200, 0, 0));
    EXPECT_TRUE(DeleteObject(pal)); // selected: freed when deselected
    SelectPalette(m.dc, old, FALSE);
    EXPECT_EQ(GetObjectType(pal), 0u);
    EXPECT_EQ(RealizePalette(m.dc), 0u); // the default palette is always realized
}

} // namespace
