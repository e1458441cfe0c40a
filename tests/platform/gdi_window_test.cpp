// Drawing into windows: the clip a window DC gets, DCs that outlive their window, bitmaps
// and icons from a module's resources, and a PNG of a window with text, an inverted band
// and a bitmap for a person to look at.
#include "gdi_fixture.h"

#include "internal/surface.h"
#include "resource/resource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// A 24-bit .bmp file: a w x h picture of four coloured quarters.
std::vector<uint8_t> BmpFile(int w, int h) {
    // Each row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (15 + 3)
    // / 4 * 4 = 16. A width of 8 needs exactly 24 and gets no padding.
    size_t stride = ((size_t)w * 3 + 3) / 4 * 4;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    // A 24-bit picture needs no colour table, so the pixels follow the two headers directly.
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = (DWORD)(fh.bfOffBits + stride * h);
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    // Starting from zeros also fills the row padding, which the loops below never write.
    std::vector<uint8_t> f(fh.bfSize, 0);
    std::memcpy(f.data(), &fh, sizeof fh);
    std::memcpy(f.data() + sizeof fh, &ih, sizeof ih);
    for (int r = 0; r < h; ++r) {
        int y = h - 1 - r; // file rows run bottom-up
        for (int x = 0; x < w; ++x) {
            uint8_t* p = f.data() + fh.bfOffBits + r * stride + 3 * x;
            // For w = 8 the right half is x 4..7. bottom uses the picture row y and not the file
            // row r, so the quarters are described as they appear on screen.
            bool right = x >= w / 2, bottom = y >= h / 2;
            COLORREF c = !right && !bottom  ? RGB(255, 0, 0)
                         : right && !bottom ? RGB(0, 160, 0)
                         : !right           ? RGB(0, 0, 255)
                                            : RGB(255, 200, 0);
            // The format stores each pixel as blue, green, red, the reverse of the order of RGB's
            // arguments.
            p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        }
    }
    return f;
}

TEST(GdiWindow, DcsAreClippedToThePaintRegionAndDieWithTheWindow) {
    HWND w = gditest::Popup(40, 40);
    ASSERT_NE(w, 0);
    // The region covers 10..19 on both axes; the checks below take its first and last pixel and
    // the neighbours just outside.
    zqp::Region clip(RECT{10, 10, 20, 20});
    HDC dc = zqp::CreateWindowDC(w, true, &clip);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(WindowFromDC(dc), w);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(zqh::ClientPixel(w, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(zqh::ClientPixel(w, 19, 19), RGB(0, 0, 0));
    EXPECT_EQ(zqh::ClientPixel(w, 9, 10), RGB(255, 255, 255));
    EXPECT_EQ(zqh::ClientPixel(w, 20, 20), RGB(255, 255, 255));
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 20);
    // The window goes first while dc is deliberately kept, so the calls that follow meet a DC
    // without a window.
    DestroyWindow(w);
    // The DC of a dead window draws nothing and fails quietly.
    EXPECT_FALSE(PatBlt(dc, 0, 0, 10, 10, BLACKNESS));
    EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    zqp::DestroyWindowDC(dc);
    zqp::DestroyWindowDC(dc); // twice is harmless
    // w is a stale handle by now: no new DC can be made for it, and the read-back helpers report
    // an invalid colour and no text.
    EXPECT_EQ(zqp::CreateWindowDC(w, true, nullptr), 0);
    EXPECT_EQ(zqh::ClientPixel(w, 0, 0), CLR_INVALID);
    EXPECT_TRUE(zqh::ReadText(w).text.empty());
}

TEST(GdiWindow, ResourceBitmapsAndIcons) {
    // Static storage keeps the bytes valid for the rest of the run, whether or not the
    // registration keeps the pointers it is given.
    static std::vector<uint8_t> bmp = BmpFile(8, 8);
    // It begins with the two signature bytes of a .bmp file but holds no usable headers, so the
    // loader must look beyond the signature to reject it.
    static const uint8_t junk[20] = {'B', 'M', 1, 2, 3};
    HINSTANCE inst = zqh::AppInstance();
    ZqRegisterBitmap(inst, MAKEINTRESOURCE(701), bmp.data(), bmp.size());
    ZqRegisterBitmap(inst, MAKEINTRESOURCE(702), junk, sizeof junk);
    ZqRegisterIcon(inst, MAKEINTRESOURCE(703), bmp.data(), bmp.size());
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(702)), 0); // not a picture
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(799)), 0); // not there
    HBITMAP bm = LoadBitmap(inst, MAKEINTRESOURCE(701));
    ASSERT_NE(bm, 0);
    BITMAP info{};
    ASSERT_GT(GetObject(bm, 14, &info), 0); // the callers' 14-byte record holds the size
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 8);

    gditest::MemDC m(40, 40);
    HDC src = CreateCompatibleDC(m.dc);
    HGDIOBJ old = SelectObject(src, bm);
    // Doubling 8 x 8 to 16 x 16 makes each coloured quarter 8 x 8. The four samples, one near each
    // corner, would also show a picture that was flipped or had red and blue swapped.
    EXPECT_TRUE(StretchBlt(m.dc, 0, 0, 16, 16, src, 0, 0, 8, 8, SRCCOPY));
    EXPECT_EQ(m.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(m.At(14, 1), RGB(0, 160, 0));
    EXPECT_EQ(m.At(1, 14), RGB(0, 0, 255));
    EXPECT_EQ(m.At(14, 14), RGB(255, 200, 0));
    // The bitmap is taken out of src first, so that neither the DC nor the bitmap is deleted while
    // they are still joined.
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bm);

    HICON icon = LoadIcon(inst, MAKEINTRESOURCE(703));
    ASSERT_NE(icon, 0);
    // The icon is drawn at its own size of 8 x 8, covering 20..27 on both axes, so (28, 28) is the
    // first pixel outside it.
    EXPECT_TRUE(DrawIcon(m.dc, 20, 20, icon));
    EXPECT_EQ(m.At(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(m.At(28, 28), RGB(255, 255, 255));
    EXPECT_TRUE(DestroyIcon(icon));
    // A registered icon's handle is dead once destroyed, in contrast to the predefined ones below.
    EXPECT_FALSE(DrawIcon(m.dc, 0, 0, icon));

    // Predefined icons are shared pictures; destroying them leaves them usable.
    HICON app = LoadIcon(0, IDI_APPLICATION);
    ASSERT_NE(app, 0);
    EXPECT_EQ(LoadIcon(0, IDI_APPLICATION), app);
    EXPECT_TRUE(DestroyIcon(app));
    // The odd background colour lets any pixel the icon paints, black and white included, be
    // counted as changed.
    gditest::MemDC a(40, 40, RGB(1, 2, 3));
    EXPECT_TRUE(DrawIcon(a.dc, 5, 5, app));
    int changed = 0;
    for (COLORREF c : a.Block(0, 0, 40, 40))
        changed += c != RGB(1, 2, 3);
    EXPECT_GT(changed, 100);
    for (COLORREF c : a.Block(0, 0, 40, 5))
        EXPECT_EQ(c, RGB(1, 2, 3)); // nothing above y 5
    for (LPCSTR id : {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK})
        EXPECT_NE(LoadIcon(0, id), 0);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1234)), 0);
    EXPECT_NE(LoadCursor(0, IDC_ARROW), 0);
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(5)), 0);
}

TEST(GdiWindow, PngOfTextAnInvertedBandAndABitmap) {
    static std::vector<uint8_t> bmp = BmpFile(32, 32);
    HINSTANCE inst = zqh::AppInstance();
    ZqRegisterBitmap(inst, MAKEINTRESOURCE(711), bmp.data(), bmp.size());
    // 40 columns by 12 rows of the OEM font's cells, so the grid positions below are multiples of
    // 8 and 16.
    const int W = 40 * 8, H = 12 * 16;
    HWND w = gditest::Popup(W, H);
    ASSERT_NE(w, 0);
    HDC dc = GetDC(w);
    SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
    // Each string is broken after \xFA because the b or c that follows is a hex digit and would be
    // taken into the escape.
    const char* lines[] = {"00000000  48 65 6C 6C 6F 0D 0A 00",
                           "Text in the OEM font: a\xFA"
                           "b\xFA"
                           "c (middle dots)",
                           "\xC9\xCD\xCD\xCD\xBB box \xB0\xB1\xB2\xDB shades", "Caf\x82 na\x8Bve"};
    for (int i = 0; i < 4; ++i)
        TextOut(dc, 0, i * 16, lines[i], (int)std::strlen(lines[i]));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetTextColor(dc, RGB(0, 0, 160));
    TextOut(dc, 0, 5 * 16, "System font, variable pitch: WWWiii", 35);
    // PatBlt paints with the selected brush, and PATINVERT XORs it in, so this brush sets the
    // colour of both bands.
    HBRUSH red = CreateSolidBrush(RGB(127, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    PatBlt(dc, 0, 16, W, 16, PATINVERT);         // the cursor band over row 1
    // The bands cross at column 10 of row 1. That cell is inverted twice and so ends up normal,
    // which is the single dot among the marks expected for row 1.
    PatBlt(dc, 10 * 8, 0, 8, 4 * 16, PATINVERT); // and a column band
    HBITMAP bm = LoadBitmap(inst, MAKEINTRESOURCE(711));
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ oldBm = SelectObject(mem, bm);
    StretchBlt(dc, W - 70, H - 70, 64, 64, mem, 0, 0, 32, 32, SRCCOPY);
    DrawIcon(dc, W - 110, H - 40, LoadIcon(0, IDI_APPLICATION));
    // Everything borrowed is undone in order: the bitmap leaves mem before both are deleted, and
    // the brush leaves dc before it is deleted and dc is released.
    SelectObject(mem, oldBm);
    DeleteDC(mem);
    DeleteObject(bm);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    ReleaseDC(w, dc);

    zqh::TextScreen s = zqh::ReadText(w);
    // The first 25 characters reach through the b after the first middle dot, so the comparison
    // includes a high byte in an inverted row.
    EXPECT_EQ(s.text[1].substr(0, 25), std::string(lines[1]).substr(0, 25)) << s.Dump();
    EXPECT_EQ(s.inverted[1], std::string(10, '#') + "." + std::string(29, '#')) << s.Dump();
    EXPECT_EQ(s.inverted[0].substr(9, 3), ".#.") << s.Dump();
    // The picture starts at (W - 70, H - 70), so this is 10 pixels in, or 5 in the unscaled
    // source, well inside the red upper left quarter.
    EXPECT_EQ(zqh::ClientPixel(w, W - 60, H - 60), RGB(255, 0, 0));

    std::string path = gditest::OutputFolder() + "/gdi_window.png";
    ASSERT_TRUE(zqh::WritePng(w, path)) << path;
    std::ifstream in(path, std::ios::binary);
    // These 24 bytes hold the 8-byte signature, the first chunk's length and type, and then the
    // width at offset 16 and the height at offset 20.
    std::vector<uint8_t> head(24);
    in.read((char*)head.data(), 24);
    ASSERT_EQ(in.gcount(), 24);
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::memcmp(head.data(), sig, 8), 0);
    // PNG stores numbers with the high byte first. The cast on the top byte keeps its shift by 24
    // out of signed arithmetic.
    auto be32 = [&](int at) {
        return (uint32_t)head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    RECT wr;
    // The picture's size is checked against the whole window rectangle and not the client area.
    GetWindowRect(w, &wr);
    EXPECT_EQ(be32(16), (uint32_t)(wr.right - wr.left));
    EXPECT_EQ(be32(20), (uint32_t)(wr.bottom - wr.top));
    EXPECT_FALSE(zqh::WritePng(w, "/nonexistent-folder/x.png"));
    // A window of 0 is accepted here, whereas the destroyed window below must fail.
    EXPECT_TRUE(zqh::WritePng(0, gditest::OutputFolder() + "/gdi_screen.png"));
    DestroyWindow(w);
    EXPECT_FALSE(zqh::WritePng(w, path + ".dead.png"));
}

} // namespace
