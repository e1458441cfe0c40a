// Reading bitmap headers: the colour count, header block, image size and palette of both header
// kinds, a bitmap inside a larger file, and a table of malformed files with what each shows.
#include "bmp_fixture.h"

#include <memory>

namespace {

using zqbt::BmpFile;
using zqbt::BmpWindow;
using zqbt::Picture;
using zqbt::TempDir;

// Holds copies of what ReadBitmapInfo returned, so the memory blocks can be freed before a test
// looks at them. For a refused file the header, colours and palette stay empty.
struct Info {
    WORD ok = 0;
    LONG image = 0;
    WORD infoSize = 0;
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colours;
    WORD paletteEntries = 0;
    std::vector<PALETTEENTRY> palette;
    LONG positionAfter = -1; // file position after the call
};

// Runs ReadBitmapInfo on a file through a picture object of the same file.
Info Read(const std::string& path, LONG offset = 0) {
    // No window is needed. The offset goes in through the constructor because ReadBitmapInfo has
    // no parameter for it, and the file handle opened below is still at byte 0.
    C_BMP reader(0, path.c_str(), offset);
    Info r;
    HFILE f = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    EXPECT_NE(f, HFILE_ERROR);
    // The header handle starts with a value other than zero, so the check for 0 after a refusal
    // shows that ReadBitmapInfo cleared it.
    HLOCAL info = 0xBEEF, palette = 0;
    r.ok = reader.ReadBitmapInfo(f, &info, &r.image, &palette, &r.infoSize);
    // Origin 1 is the current position, so a move by 0 only reports where the reader stopped.
    r.positionAfter = _llseek(f, 0, 1);
    _lclose(f);
    if (!r.ok) {
        EXPECT_EQ(info, 0) << "a refused file leaves no header block";
        EXPECT_EQ(palette, 0) << "a refused file leaves no palette";
        return r;
    }
    // The pointer is good only while the block is locked, so everything is copied out before the
    // unlock and free. On success the caller owns both blocks and must free them.
    const auto* bi = static_cast<const BITMAPINFO*>(LocalLock(info));
    r.header = bi->bmiHeader;
    // The number of entries is taken from the header that the reader built, not from the file's
    // own field.
    r.colours.assign(bi->bmiColors, bi->bmiColors + bi->bmiHeader.biClrUsed);
    EXPECT_EQ(LocalSize(info), r.infoSize);
    LocalUnlock(info);
    LocalFree(info);
    const auto* lp = static_cast<const LOGPALETTE*>(LocalLock(palette));
    r.paletteEntries = lp->palNumEntries;
    EXPECT_EQ(lp->palVersion, 0x300);
    r.palette.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    LocalUnlock(palette);
    LocalFree(palette);
    return r;
}

class BmpRead : public ::testing::Test {
  protected:
    TempDir dir;
};

TEST_F(BmpRead, TwoByTwoTrueColourWithoutColourTable) {
    // A row of two pixels is 6 bytes, padded to 8. Two rows make 16, and 54 + 16 = 70.
    BmpFile f = Picture(2, 2, 24);
    ASSERT_EQ(f.Bytes().size(), 70u);
    for (uint32_t sizeImage : {16u, 0u}) {
        SCOPED_TRACE(sizeImage);
        f.sizeImage = sizeImage; // 0: the file length gives it (70 - 54 = 16, a multiple of 2)
        const Info r = Read(dir.Write("a.bmp", f.Bytes()));
        ASSERT_EQ(r.ok, 1);
        EXPECT_EQ(r.image, 16);
        EXPECT_EQ(r.infoSize, 40);
        EXPECT_EQ(+r.header.biSize, 40u);
        EXPECT_EQ(+r.header.biClrUsed, 0u);
        EXPECT_EQ(r.paletteEntries, 0);
        // The reader leaves the file at the first pixel byte, so the caller can read on without a
        // seek.
        EXPECT_EQ(r.positionAfter, 54);

        DISPLAY_SETTINGS s{};
        // GetRecordLength writes its results through the pointer to s: row length, number of rows
        // and width. It is called directly here, with no window and no paint.
        C_BMP view(0, dir.Path("a.bmp").c_str(), &s, 4096, 0);
        view.GetRecordLength(r.header, r.image);
        EXPECT_EQ(+s.recordLength, 8);
        EXPECT_EQ(+s.lineCount, 2u);
        EXPECT_EQ(+s.leftColumn, 2);
    }
}

TEST_F(BmpRead, ColourTablesOfBothHeaderKinds) {
    struct Case {
        const char* name;
        BmpFile file;
        WORD colours;
        LONG pixelsAt;
    };
    BmpFile four = Picture(8, 4, 4);
    four.clrUsed = 4; // the file's own count is not used: 64 bytes of table are 16 entries
    // The last number is where the pixels begin: headers plus colour table. Windows headers end at
    // 54 and have 4-byte entries, 54 + 256 x 4 = 1078. OS/2 headers end at 26 and have 3-byte
    // entries, 26 + 256 x 3 = 794.
    Case cases[] = {{"windows8", Picture(16, 4, 8), 256, 1078},
                    {"os2_8", Picture(16, 4, 8, true), 256, 26 + 768},
                    {"windows4", four, 16, 54 + 64},
                    {"windows1", Picture(9, 3, 1), 2, 62},
                    {"os2_1", Picture(9, 3, 1, true), 2, 26 + 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Info r = Read(dir.Write("c.bmp", c.file.Bytes()));
        ASSERT_EQ(r.ok, 1);
        // The reader always hands out a Windows header. An OS/2 file's 12-byte header and 3-byte
        // colours are widened, so callers handle only one layout and the block is 40 + 4 bytes a
        // colour for both kinds.
        EXPECT_EQ(+r.header.biSize, 40u);
        EXPECT_EQ(+r.header.biClrUsed, c.colours);
        EXPECT_EQ(r.infoSize, 40 + 4 * c.colours);
        EXPECT_EQ(r.paletteEntries, c.colours);
        EXPECT_EQ(r.positionAfter, c.pixelsAt);
        EXPECT_EQ(+r.header.biWidth, c.file.width);
        EXPECT_EQ(+r.header.biHeight, c.file.height);
        EXPECT_EQ(+r.header.biBitCount, c.file.bitCount);
        EXPECT_EQ(r.image, LONG(c.file.pixels.size()));
        for (int i = 0; i < c.colours; ++i) {
            const COLORREF want = zqbt::PatternColour(i, i);
            EXPECT_EQ(RGB(r.colours[i].rgbRed, r.colours[i].rgbGreen, r.colours[i].rgbBlue), want);
            // This byte is checked because an OS/2 table has only three bytes a colour and the
            // fourth has to be filled in.
            EXPECT_EQ(r.colours[i].rgbReserved, 0);
            EXPECT_EQ(RGB(r.palette[i].peRed, r.palette[i].peGreen, r.palette[i].peBlue), want);
            EXPECT_EQ(r.palette[i].peFlags, 0);
        }
    }
}

TEST_F(BmpRead, ABitmapInsideALargerFile) {
    const std::string bmp = Picture(5, 3, 8).Bytes();
    const std::string path = dir.Write("inside.bin", std::string(512, 'x') + bmp + "trailing");
    const Info r = Read(path, 512);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(+r.header.biClrUsed, 256u);
    // The position is counted from the start of the outer file, so the bitmap's own 1078 is moved
    // by 512.
    EXPECT_EQ(r.positionAfter, 512 + 1078);
    EXPECT_EQ(r.image, 3 * 8);
    // Without its own image size the pixels run to the end of the bitmap, counted from its
    // start: 8 trailing bytes make 32, which is no multiple of 3, so bfSize decides.
    BmpFile noSize = Picture(5, 3, 8);
    noSize.sizeImage = 0;
    const Info n = Read(dir.Write("n.bin", std::string(512, 'x') + noSize.Bytes() + "tail"), 512);
    ASSERT_EQ(n.ok, 1);
    EXPECT_EQ(n.image, 24);
    // Neither start has the bitmap's type bytes: at 0 there is filler, and at 511 one filler byte
    // comes before the first of them.
    EXPECT_EQ(Read(path, 0).ok, 0);
    EXPECT_EQ(Read(path, 511).ok, 0);
}

// ---------------------------------------------------------------- malformed files

enum class Shows { NotBitmap, Picture, Rle8, Rle4, Nothing };

// Rows of the table fill this by position, so a new member belongs at the end with a default, or
// the existing rows shift.
struct Malformed {
    const char* name;
    std::string bytes;
    Shows shows;
    LONG offset = 0;
    // The pixel at the top left corner and at the bottom left one: the picture's pattern
    // unless given (CLR_INVALID), the background for a file that shows nothing.
    COLORREF topLeft = CLR_INVALID, bottomLeft = CLR_INVALID;
};

// GoogleTest prints a parameter through this operator, so a failure names the row.
std::ostream& operator<<(std::ostream& os, const Malformed& m) {
    return os << m.name;
}

// Rows of 6 x 3 = 18 bytes are padded to 20, so the four rows take 80 bytes and the file 134.
BmpFile Base() {
    return Picture(6, 4, 24);
}

// The picture is taken by value, so each row of the table changes its own fresh copy and no change
// reaches another row. Bytes() runs after the change and writes the altered fields.
template <typename Change> std::string With(Change change, BmpFile f = Base()) {
    change(f);
    return f.Bytes();
}

std::string Cut(const std::string& s, size_t n) {
    return s.substr(0, std::min(n, s.size()));
}

std::vector<Malformed> MalformedFiles() {
    // The first row of the table is this file unchanged. It shows that the others are judged by
    // their change and not by something in the base picture.
    const std::string good = Base().Bytes();
    // The colour table runs from byte 54 to 1078, so the cut at 54 + 100 further down leaves 25 of
    // its 256 entries.
    const std::string eight = Picture(6, 4, 8).Bytes();
    std::vector<Malformed> m = {
        {"good", good, Shows::Picture},
        {"typeBA", With([](BmpFile& f) { f.type = 0x4142; }), Shows::NotBitmap},
        {"empty", "", Shows::NotBitmap},
        {"cutInFileHeader", Cut(good, 13), Shows::NotBitmap},
        {"onlyFileHeader", Cut(good, 14), Shows::NotBitmap},
        {"cutInHeaderSize", Cut(good, 16), Shows::NotBitmap},
        {"cutInInfoHeader", Cut(good, 40), Shows::NotBitmap},
        {"cutInCoreHeader", Cut(Picture(6, 4, 24, true).Bytes(), 22), Shows::NotBitmap},
        {"headerSize0", With([](BmpFile& f) { f.headerSize = 0; }), Shows::NotBitmap},
        {"headerSize3", With([](BmpFile& f) { f.headerSize = 3; }), Shows::NotBitmap},
        {"headerSize15", With([](BmpFile& f) { f.headerSize = 15; }), Shows::NotBitmap},
        {"headerSizeHuge", With([](BmpFile& f) { f.headerSize = 0xFFFFFFFF; }), Shows::NotBitmap},
        {"headerPastFile", With([](BmpFile& f) {
             // The header claims to be longer than the whole file, while the pixel offset stays at
             // its usual place, so the header size alone has to be refused.
             f.headerSize = 5000;
             f.offBits = 54;
         }),
         Shows::NotBitmap},
        {"header64", With([](BmpFile& f) { f.headerSize = 64; }), Shows::Picture},
        {"header124", With([](BmpFile& f) { f.headerSize = 124; }), Shows::Picture},
        {"width0", With([](BmpFile& f) { f.width = 0; }), Shows::NotBitmap},
        {"widthNegative", With([](BmpFile& f) { f.width = -6; }), Shows::NotBitmap},
        {"height0", With([](BmpFile& f) { f.height = 0; }), Shows::NotBitmap},
        {"topDown", With([](BmpFile& f) { f.height = -4; }), Shows::NotBitmap},
        {"heightBeyond16Bits", With([](BmpFile& f) {
             // The width and image size are made to fit: 65536 rows of 4 bytes each. Only the
             // height, which no longer fits in 16 bits, is left to refuse.
             f.height = 65536;
             f.width = 1;
             f.sizeImage = 65536 * 4;
         }),
         Shows::NotBitmap},
        {"coreWidthNegative", With([](BmpFile& f) { f.width = 0xFFFF; }, Picture(6, 4, 24, true)),
         Shows::NotBitmap},
        {"coreHeight0", With([](BmpFile& f) { f.height = 0; }, Picture(6, 4, 24, true)),
         Shows::NotBitmap},
        {"offBits0", With([](BmpFile& f) { f.offBits = 0; }), Shows::NotBitmap},
        {"offBitsInsideHeader", With([](BmpFile& f) { f.offBits = 30; }), Shows::NotBitmap},
        {"offBitsHuge", With([](BmpFile& f) { f.offBits = 0xFFFFFFFF; }), Shows::NotBitmap},
        {"offBitsPastFile", With([](BmpFile& f) { f.offBits = 54 + 400; }), Shows::NotBitmap},
        {"cutMidPalette", Cut(eight, 54 + 100), Shows::NotBitmap},
        {"paletteBeyond16Bits", With([](BmpFile& f) {
             // The block would need 40 + 4 x 16374 = 65536 bytes, one more than a 16-bit size can
             // hold. One entry fewer gives 65532 and is accepted, as the last row of the table
             // shows.
             f.colours.assign(4 * 16374, '\0');
             f.bitCount = 8;
         }),
         Shows::NotBitmap},
        {"imageSize0NoFallback", With([](BmpFile& f) {
             // With an image size of 0 the reader turns to the file's length and then to bfSize.
             // The extra byte keeps the length from dividing into four rows, and a size of 10 ends
             // before the pixels, so both ways fail.
             f.sizeImage = 0;
             f.size = 10;
             f.pixels += "x"; // 97 bytes: not a multiple of 4 rows
         }),
         Shows::NotBitmap},
        {"imageSizeNegative", With([](BmpFile& f) { f.sizeImage = 0x80000000; }), Shows::NotBitmap},
        {"imageSizeMax", With([](BmpFile& f) { f.sizeImage = 0xFFFFFFFF; }), Shows::NotBitmap},
        {"rowLength0", With([](BmpFile& f) { f.sizeImage = 3; }), Shows::NotBitmap},
        {"rowBeyond16Bits", With([](BmpFile& f) {
             // A single row of 30000 x 3 = 90000 bytes, more than 16 bits can count. The image
             // size agrees with it, so only the row length is wrong.
             f.width = 30000;
             f.height = 1;
             f.sizeImage = 90000;
         }),
         Shows::NotBitmap},
        {"rowsLongerThanRecord", With([](BmpFile& f) { f.width = 100; }), Shows::NotBitmap},
        {"bitCount64", With([](BmpFile& f) { f.bitCount = 64; }), Shows::NotBitmap},
        {"widthHuge", With([](BmpFile& f) { f.width = 0x7FFFFFFF; }), Shows::NotBitmap},
        // A palette picture without its colour table: the driver has no colours to draw with.
        {"paletteMissing", With([](BmpFile& f) {
             // At 8 bits, 20 pixels take the same 20 bytes a row as the base picture, so the row
             // length is right and the missing colours are the only reason to refuse the file.
             f.bitCount = 8;
             f.width = 20;
         }),
         Shows::NotBitmap},
        {"bitCount0", With([](BmpFile& f) { f.bitCount = 0; }), Shows::NotBitmap},
        // An unknown depth with a colour table passes the reader; the driver draws nothing.
        {"bitCount3", With([](BmpFile& f) {
             // 32 bytes are 8 entries, the full table for 3 bits, so the size of the table gives
             // no reason to refuse the file.
             f.bitCount = 3;
             f.colours.assign(32, '\x40');
         }),
         Shows::Nothing},
        {"planes0", With([](BmpFile& f) { f.planes = 0; }), Shows::Picture},
        {"clrUsedHuge", With([](BmpFile& f) { f.clrUsed = 0xFFFFFFFF; }), Shows::Picture},
        {"rle8", With([](BmpFile& f) {
             // Compressed files pass the reader; the message comes when the view paints. So the
             // reader is expected to return 1 here, although the picture isn't shown.
             f.compression = 1;
             f.bitCount = 8;
         }),
         Shows::Rle8},
        {"rle4", With([](BmpFile& f) {
             f.compression = 2;
             f.bitCount = 4;
         }),
         Shows::Rle4},
        {"bitfields", With([](BmpFile& f) { f.compression = 3; }), Shows::Nothing},
        {"compressionHuge", With([](BmpFile& f) { f.compression = 0xFFFFFFFF; }), Shows::Nothing},
        // Only the bottom row arrived whole: it alone is drawn.
        {"cutMidRow", Cut(good, 54 + 24 + 10), Shows::Picture, 0, RGB(255, 255, 255),
         zqbt::PatternColour(0, 3)},
        {"cutAtPixels", Cut(good, 54), Shows::Nothing},
        {"offsetPastFile", good, Shows::NotBitmap, 100000},
        {"offsetNegative", good, Shows::NotBitmap, -1},
        // The header block's size is 16-bit: a table of 16373 entries is the most it holds.
        {"paletteAtLimit", With([](BmpFile& f) {
             f.colours.assign(4 * 16373, '\0');
             f.bitCount = 8;
             f.width = 20;
         }),
         Shows::Picture, 0, RGB(0, 0, 0), RGB(0, 0, 0)},
    };
    return m;
}

class BmpMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(BmpMalformed, ShowsItsDefinedPicture) {
    const Malformed& m = GetParam();
    TempDir dir;
    const std::string path = dir.Write("m.bmp", m.bytes);
    // The table's expectation is checked in three ways: by the reader alone, by a painted view and
    // by a picture object. Only NotBitmap means that the reader refuses the file.
    const Info r = Read(path, m.offset);
    EXPECT_EQ(r.ok, m.shows == Shows::NotBitmap ? 0 : 1);

    BmpWindow w(320, 32);
    DISPLAY_SETTINGS s{};
    // The buffer holds five of the base picture's 20-byte rows, so its four rows fit in one band.
    C_BMP view(w.hwnd, path.c_str(), &s, 100, m.offset);
    w.view = &view;
    w.Paint();
    const std::string row0 = w.Row0();
    switch (m.shows) {
    case Shows::NotBitmap:
        EXPECT_EQ(row0, "Not a Windows bitmap file");
        break;
    case Shows::Rle8:
        EXPECT_EQ(row0, "8 bit RLE is not currently supported");
        break;
    case Shows::Rle4:
        EXPECT_EQ(row0, "4 bit RLE is not currently supported");
        break;
    case Shows::Nothing:
    case Shows::Picture: {
        EXPECT_EQ(row0, "");
        const bool drawn = m.shows == Shows::Picture;
        const COLORREF white = RGB(255, 255, 255);
        // A corner colour given in the table wins. Without one, a drawn picture shows its pattern
        // and anything else the white background.
        EXPECT_EQ(w.Pixel(0, 0), m.topLeft != CLR_INVALID ? m.topLeft
                                 : drawn                  ? zqbt::PatternColour(0, 0)
                                                          : white);
        EXPECT_EQ(w.Pixel(0, 3), m.bottomLeft != CLR_INVALID ? m.bottomLeft
                                 : drawn                     ? zqbt::PatternColour(0, 3)
                                                             : white);
        EXPECT_EQ(w.Pixel(300, 0), white) << "nothing right of the picture";
        break;
    }
    }
    // Scrolling a view of any file stays within its ranges, and repaints safely.
    for (int i = 0; i < 3; ++i) {
        // The steps are sent without a repaint in between. The single Update at the end then
        // paints at whatever position they reached.
        view.Down(w.hwnd);
        view.Right(w.hwnd);
        view.PageDown(w.hwnd, 1);
        view.TabRight(w.hwnd, 1);
    }
    view.End(w.hwnd);
    view.EndOfRecord(w.hwnd);
    w.Update();

    // The same file as a picture object, stretched into the window.
    C_BMP picture(w.hwnd, path.c_str(), m.offset);
    if (m.shows == Shows::NotBitmap) {
        EXPECT_EQ(picture.hBits, 0);
    }
    HDC dc = GetDC(w.hwnd);
    picture.Display(dc, 0, RECT{0, 0, 64, 32});
    ReleaseDC(w.hwnd, dc);
    // Refused and compressed pictures give a picture object that draws no pixels. (One cut
    // before its pixels draws its zeroed block: black.)
    if (!r.ok || r.header.biCompression != BI_RGB) {
        EXPECT_EQ(w.Pixel(40, 20), RGB(255, 255, 255)) << "a picture object draws no pixels";
    }
    // The view was declared after the window and is destroyed before it. Clearing the pointer
    // keeps the window from using a dead view while it closes.
    w.view = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Table, BmpMalformed, ::testing::ValuesIn(MalformedFiles()),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                             // The row's name becomes part of the test's name, so it has to be
                             // unique and made of letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

TEST_F(BmpRead, APictureObjectRefusesAPictureLargerThanItsLimit) {
    // The header claims 16384 x 16384 at 24 bits (768 MiB); the file holds one row.
    BmpFile f = Picture(16, 1, 24);
    f.width = 16384;
    f.height = 16384;
    f.sizeImage = 16384u * 16384u * 3u;
    // One row of the claimed picture is 16384 x 3 = 49152 bytes. For the smaller picture below,
    // with rows of 12288 bytes, the same data makes four rows.
    f.pixels.assign(16384 * 3, '\x7F');
    const std::string path = dir.Write("huge.bmp", f.Bytes());
    C_BMP picture(0, path.c_str(), 0);
    EXPECT_EQ(picture.hBits, 0);
    // Just under the limit a short file is loaded, the missing rows zero.
    f.width = 4096;
    f.height = 4096;
    f.sizeImage = 4096u * 4096u * 3u;
    const std::string smaller = dir.Write("smaller.bmp", f.Bytes());
    C_BMP loaded(0, smaller.c_str(), 0);
    ASSERT_NE(loaded.hBits, 0);
    // The block holds the 40-byte header and the full size that the file claims, not just the
    // bytes that were there.
    EXPECT_EQ(GlobalSize(loaded.hBits), 40u + f.sizeImage);
    const auto* block = static_cast<const BYTE*>(GlobalLock(loaded.hBits));
    // The pixels start at byte 40. The file's 49152 bytes fill the block up to 40 + 49151, and
    // from the next byte to the end it has to be zero.
    EXPECT_EQ(block[40], 0x7F);
    EXPECT_EQ(block[40 + 16384 * 3 - 1], 0x7F);
    EXPECT_EQ(block[40 + 16384 * 3], 0);
    EXPECT_EQ(block[40 + f.sizeImage - 1], 0);
    GlobalUnlock(loaded.hBits);
}

} // namespace
