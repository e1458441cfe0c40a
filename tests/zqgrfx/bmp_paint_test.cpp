// Painting bitmaps: the pixels of every depth and header kind, band painting against the
// picture object, what one paint reads, scrolling and the scroll bars, files that vanish or
// change, and pictures written by ImageMagick.
#include "bmp_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using zqbt::BmpFile;
using zqbt::BmpWindow;
using zqbt::Picture;
using zqbt::TempDir;

// The window class erases with WHITE_BRUSH, so a pixel that no paint has touched reads as this
// colour.
const COLORREF kWhite = RGB(255, 255, 255);

// The view and the tests share the settings `s`: the view holds its address, so a test scrolls by
// writing a field and reads the outcome of a call from the same place. Members go in reverse order
// of declaration, so the view is destroyed before the settings it points to and before its window.
class BmpPaint : public ::testing::Test {
  protected:
    // A view of `bytes` in a window of width x height pixels.
    void Open(const std::string& bytes, int width, int height, LONG buffer = 4096,
              LONG offset = 0) {
        // Each call writes the same file name, so a test that opens several pictures replaces the
        // file as well as the window and the view.
        path = dir.Write("p.bmp", bytes);
        w = std::make_unique<BmpWindow>(width, height);
        s = DISPLAY_SETTINGS{};
        s.currentLine = 77; // the constructor starts at the top left corner
        s.currentColumn = 77;
        view = std::make_unique<C_BMP>(w->hwnd, path.c_str(), &s, buffer, offset);
        // Until the view is attached, the window only paints its background. The Paint that
        // follows invalidates the whole client area, so every test starts from a complete picture.
        w->view = view.get();
        w->Paint();
    }
    // Every pixel of the client area: the picture moved by the scroll offsets, white elsewhere.
    void ExpectPicture(int bits, int width, int height, const char* what) {
        RECT client{};
        GetClientRect(w->hwnd, &client);
        int wrong = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                // Scrolling moves the picture up and left: with currentLine 20, window row 0 must
                // show picture row 20.
                const int px = x + s.currentColumn, py = y + int(s.currentLine);
                const COLORREF want =
                    px < width && py < height ? zqbt::Expected(bits, px, py) : kWhite;
                // The counter moves only on a mismatch, so the first five wrong pixels are
                // described and the rest are only counted for the total below.
                if (w->Pixel(x, y) != want && wrong++ < 5)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex
                                  << w->Pixel(x, y) << ", expected " << want;
            }
        EXPECT_EQ(wrong, 0) << what;
    }

    TempDir dir;
    std::string path;
    std::unique_ptr<BmpWindow> w;
    DISPLAY_SETTINGS s{};
    std::unique_ptr<C_BMP> view;
};

TEST_F(BmpPaint, EveryDepthAndHeaderKindDrawsItsPixels) {
    for (bool core : {false, true})
        for (int bits : {1, 4, 8, 24}) {
            const std::string what = std::to_string(bits) + (core ? " bits, OS/2" : " bits");
            // An odd width, so rows are padded; a small buffer, so the paint takes bands.
            Open(Picture(37, 23, bits, core).Bytes(), 64, 32, 200);
            // The unary plus hands EXPECT_EQ a promoted copy of the value instead of a reference
            // to the settings field.
            EXPECT_EQ(+s.currentLine, 0u);
            EXPECT_EQ(+s.currentColumn, 0);
            // For a bitmap the settings fields carry other meanings: lineCount is the height in
            // pixels, leftColumn the width, and recordLength the bytes of one stored row. A width
            // of 37 gives rows of 8, 20, 40 and 112 bytes at 1, 4, 8 and 24 bits, so the 200-byte
            // buffer takes all 23 rows at one bit but a single row at a time at 24.
            EXPECT_EQ(+s.lineCount, 23u);
            EXPECT_EQ(+s.leftColumn, 37);
            EXPECT_EQ(+s.recordLength, zqbt::Stride(37, bits));
            ExpectPicture(bits, 37, 23, what.c_str());
        }
}

TEST_F(BmpPaint, ABitmapStoredAtAnOffsetInsideALargerFile) {
    // The header's pixel offset counts from the start of the bitmap, not of the file. Here it is
    // 14 + 40 + 256 * 4 = 1078, so the pixels begin at file position 512 + 1078 = 1590. The filler
    // on both sides would show up if the view read outside the bitmap.
    Open(std::string(512, '\x55') + Picture(20, 9, 8).Bytes() + std::string(300, '\x66'), 40, 16,
         4096, 512);
    ExpectPicture(8, 20, 9, "at offset 512");
}

TEST_F(BmpPaint, BandsDrawWhatThePictureObjectDrawsUnstretched) {
    for (int bits : {4, 24}) {
        SCOPED_TRACE(bits);
        // The buffer forces several bands: rows take 28 bytes at 4 bits, so 35 fit, and 152 bytes
        // at 24 bits, so 6 fit.
        Open(Picture(50, 40, bits).Bytes(), 50, 40, 1000);
        BmpWindow other(50, 40);
        // This window has no view, so painting it only erases it. That has to happen before the
        // direct drawing below, which a later erase would wipe out.
        other.Paint();
        C_BMP picture(other.hwnd, path.c_str(), 0);
        ASSERT_NE(picture.hBits, 0);
        // The info block is the 40-byte header plus the colour table: 16 entries of 4 bytes at 4
        // bits, none at 24.
        EXPECT_EQ(picture.infoSize, 40 + (bits == 4 ? 64 : 0));
        HDC dc = GetDC(other.hwnd);
        picture.Display(dc, 0, RECT{0, 0, 50, 40});
        ReleaseDC(other.hwnd, dc);
        int differ = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x)
                differ += w->Pixel(x, y) != other.Pixel(x, y);
        EXPECT_EQ(differ, 0);
        // Two blank windows would also agree with each other, so one corner pixel ties the
        // comparison to the pattern.
        EXPECT_EQ(w->Pixel(49, 39), zqbt::Expected(bits, 49, 39));
    }
}

TEST_F(BmpPaint, ThePictureObjectStretchesIntoAnyRectangle) {
    path = dir.Write("p.bmp", Picture(10, 5, 24).Bytes());
    BmpWindow win(40, 20);
    win.Paint();
    C_BMP picture(win.hwnd, path.c_str(), 0);
    HDC dc = GetDC(win.hwnd);
    picture.Display(dc, 0, RECT{0, 0, 40, 20}); // four times in each direction
    ReleaseDC(win.hwnd, dc);
    // Each source pixel becomes a block of 4 x 4, sampled inside its edges: source (3, 2) covers
    // columns 12 to 15 and rows 8 to 11 and is read at (13, 10).
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(win.Pixel(4 * x + 1, 4 * y + 2), zqbt::PatternColour(x, y)) << x << "," << y;
}

TEST_F(BmpPaint, ARepaintReadsOnlyTheStoredRowsOfItsRectangle) {
    // 100 rows of 32 bytes in a window 40 rows high, shown from row 20.
    Open(Picture(10, 100, 24).Bytes(), 30, 40, 100000);
    // Writing the field moves the view without any scrolling call, so nothing is repainted until
    // the window is invalidated.
    s.currentLine = 20;
    InvalidateRect(w->hwnd, nullptr, TRUE);
    // The counts are cleared after the first paint made by Open and read straight after the next,
    // so they cover exactly one paint.
    zqh::ResetFileCounts();
    w->Update();
    const zqh::FileCounts c = zqh::GetFileCounts();
    // A paint opens the file once and has closed it again by the time it returns.
    EXPECT_EQ(c.opens, 1u);
    EXPECT_EQ(c.openNow, 0u);
    // The headers, then stored rows 40 to 79 (picture rows 59 up to 20) in one band.
    EXPECT_EQ(c.bytesRead, 54u + 40 * 32);
    EXPECT_EQ(c.reads, 3u + 1);
    ExpectPicture(24, 10, 100, "rows 20 to 59");
}

TEST_F(BmpPaint, ABufferOfThreeRowsPaintsTenRowsInFourBands) {
    // A row of 100 pixels takes 300 bytes, so 1000 bytes hold three whole rows. The window shows
    // only 10 of the 20 rows, and the other 10 must not be read.
    Open(Picture(100, 20, 24).Bytes(), 100, 10, 1000);
    zqh::ResetFileCounts();
    w->Paint();
    const zqh::FileCounts c = zqh::GetFileCounts();
    EXPECT_EQ(c.reads, 3u + 4); // headers, then bands of 3, 3, 3 and 1 rows
    EXPECT_EQ(c.bytesRead, 54u + 10 * 300);
    ExpectPicture(24, 100, 20, "four bands");
}

TEST_F(BmpPaint, ABufferSmallerThanARowDrawsNothing) {
    // The buffer is one byte short of the 300-byte row, so not even a band of one row fits. The
    // view then shows neither pixels nor a message.
    Open(Picture(100, 20, 24).Bytes(), 100, 10, 299);
    EXPECT_EQ(w->Pixel(0, 0), kWhite);
    EXPECT_EQ(w->Row0(), "");
}

TEST_F(BmpPaint, VerticalScrollingOfAPictureTallerThanTheWindow) {
    Open(Picture(30, 100, 24).Bytes(), 60, 40);
    // The last allowed top row is 100 - 40 = 60, which puts the picture's bottom row at the
    // window's bottom edge.
    view->End(w->hwnd);
    EXPECT_EQ(+s.currentLine, 60u);
    w->Update();
    ExpectPicture(24, 30, 100, "after End");
    view->Down(w->hwnd);
    EXPECT_EQ(+s.currentLine, 60u);
    // Here and at row 4 below, less than a page step is left, so the move must stop at the limit,
    // 60 or 0, instead of passing it.
    s.currentLine = 55;
    view->PageDown(w->hwnd, 3);
    EXPECT_EQ(+s.currentLine, 60u);
    s.currentLine = 4;
    view->PageUp(w->hwnd, 3);
    EXPECT_EQ(+s.currentLine, 0u);
    // A floating-point position is a fraction of the scrollable distance, not of the height: 0.5 *
    // 60 = 30, not 50. On the bar's range of 0 to 10000 that is 5000.
    view->SetRecord(w->hwnd, 0.5);
    EXPECT_EQ(+s.currentLine, 30u);
    w->Update();
    EXPECT_EQ(GetScrollPos(w->hwnd, SB_VERT), 5000);
    // Steps of one and ten pixels move the picture and repaint the strip they uncover.
    view->Down(w->hwnd);
    // Update, unlike Paint, invalidates nothing itself. The comparison below therefore also sees
    // the pixels that scrolling moved; a full repaint here would hide a wrong move.
    w->Update();
    view->PageDown(w->hwnd, 1);
    w->Update();
    EXPECT_EQ(+s.currentLine, 41u);
    ExpectPicture(24, 30, 100, "after Down and PageDown");
    view->Up(w->hwnd);
    w->Update();
    view->PageUp(w->hwnd, 1);
    w->Update();
    EXPECT_EQ(+s.currentLine, 30u);
    ExpectPicture(24, 30, 100, "after Up and PageUp");
    view->Home(w->hwnd);
    w->Update();
    EXPECT_EQ(+s.currentLine, 0u);
    EXPECT_EQ(GetScrollPos(w->hwnd, SB_VERT), 0);
}

TEST_F(BmpPaint, APictureLowerThanTheWindowDoesNotScroll) {
    Open(Picture(30, 20, 24).Bytes(), 60, 40);
    // Height less window is 20 - 40 = -20, so the limit has to be held at 0. Without that, End
    // would go to -20 and the fraction 0.7 to -14.
    view->End(w->hwnd);
    view->Down(w->hwnd);
    view->PageDown(w->hwnd, 1);
    view->SetRecord(w->hwnd, 0.7);
    EXPECT_EQ(+s.currentLine, 0u);
    w->Paint();
    EXPECT_EQ(GetScrollPos(w->hwnd, SB_VERT), 0);
    ExpectPicture(24, 30, 20, "picture lower than the window");
}

TEST_F(BmpPaint, HorizontalScrolling) {
    Open(Picture(300, 20, 24).Bytes(), 200, 20);
    // The scrollable distance is 300 - 200 = 100 columns, so the fraction 1.0 lands on 100.
    view->SetColumn(w->hwnd, 1.0);
    EXPECT_EQ(+s.currentColumn, 100);
    w->Update();
    EXPECT_EQ(GetScrollPos(w->hwnd, SB_HORZ), 10000);
    ExpectPicture(24, 300, 20, "right edge at the window's right edge");
    view->Right(w->hwnd);
    view->TabRight(w->hwnd, 5);
    EXPECT_EQ(+s.currentColumn, 100);
    // A tab step is ten pixels here although the argument is 5: 100 becomes 90, and Left then
    // makes it 89.
    view->TabLeft(w->hwnd, 5);
    w->Update();
    view->Left(w->hwnd);
    w->Update();
    EXPECT_EQ(+s.currentColumn, 89);
    ExpectPicture(24, 300, 20, "after TabLeft and Left");
    // Five columns from the right limit, and three from the left one further down, are less than a
    // tab step, so both moves are cut short at the edge.
    s.currentColumn = 95;
    view->TabRight(w->hwnd, 1);
    EXPECT_EQ(+s.currentColumn, 100);
    view->BegOfRecord(w->hwnd);
    EXPECT_EQ(+s.currentColumn, 0);
    view->EndOfRecord(w->hwnd);
    EXPECT_EQ(+s.currentColumn, 100);
    s.currentColumn = 3;
    view->TabLeft(w->hwnd, 1);
    EXPECT_EQ(+s.currentColumn, 0);
    w->Paint();
    EXPECT_EQ(GetScrollPos(w->hwnd, SB_HORZ), 0);
    ExpectPicture(24, 300, 20, "back at the left edge");
}

TEST_F(BmpPaint, OperationsThatDoNothing) {
    // The picture exceeds the window by 10 columns and 80 rows, so a call that did scroll would
    // have room to change the settings.
    Open(Picture(30, 100, 24).Bytes(), 20, 20);
    const DISPLAY_SETTINGS before = s;
    // The casts select the integer overloads; the floating-point ones, which do scroll, are
    // covered by the scrolling tests.
    view->SetRecord(w->hwnd, DWORD(50));
    view->SetColumn(w->hwnd, WORD(5));
    view->SetByte(w->hwnd, 99);
    view->SetHeader(w->hwnd, 10);
    view->Reestablish();
    view->HaveFocus();
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
}

TEST_F(BmpPaint, FilesThatVanishOrChangeBetweenPaints) {
    Open(Picture(12, 6, 8).Bytes(), 300, 20);
    ExpectPicture(8, 12, 6, "first paint");
    // Bad contents do not disable the view: the next paint reads the headers afresh, so a valid
    // picture draws again, even at 24 bits where the first had 8. A failed open is different,
    // because it sets fileError and that lasts.
    dir.Write("p.bmp", "BA this is no bitmap at all");
    w->Paint();
    EXPECT_EQ(w->Row0(), "Not a Windows bitmap file");
    dir.Write("p.bmp", Picture(12, 6, 24).Bytes());
    w->Paint();
    ExpectPicture(24, 12, 6, "replaced by another picture");
    unlink(path.c_str());
    w->Paint();
    EXPECT_EQ(w->Row0(), "Could not open file for reading");
    EXPECT_EQ(view->fileError, 1);
    // Nothing in the bitmap view clears the error: the file coming back changes nothing.
    dir.Write("p.bmp", Picture(12, 6, 24).Bytes());
    view->Reestablish();
    w->Paint();
    EXPECT_EQ(w->Row0(), "Could not open file for reading");
}

TEST_F(BmpPaint, AMissingFileAtConstruction) {
    // Open would create the file, so the window and the view are put together by hand here.
    w = std::make_unique<BmpWindow>(300, 40);
    view = std::make_unique<C_BMP>(w->hwnd, dir.Path("absent.bmp").c_str(), &s, 4096, 0);
    EXPECT_EQ(view->fileError, 1);
    EXPECT_EQ(view->hPalette, 0);
    w->view = view.get();
    w->Paint();
    EXPECT_EQ(w->Row0(), "Could not open file for reading");
    C_BMP picture(w->hwnd, dir.Path("absent.bmp").c_str(), 0);
    EXPECT_EQ(picture.hBits, 0);
    HDC dc = GetDC(w->hwnd);
    picture.Display(dc, 0, RECT{0, 0, 10, 10}); // draws nothing, safely
    ReleaseDC(w->hwnd, dc);
}

// ---------------------------------------------------------------- pictures written by convert

bool HaveConvert() {
    // This asks the shell to look the command up without running it; a result of 0 means it was
    // found.
    return std::system("command -v convert >/dev/null 2>&1") == 0;
}

// The picture's pixels as ImageMagick reads them: rows top first, three bytes a pixel.
std::string ConvertPixels(const std::string& bmp) {
    const std::string raw = bmp + ".rgb";
    // The rgb format has no header, so the output is exactly width * height * 3 bytes, which the
    // callers check before indexing into it.
    const std::string command = "convert '" + bmp + "' -depth 8 'rgb:" + raw + "'";
    // The empty string fails the callers' size checks, so a failed conversion ends the test there.
    if (std::system(command.c_str()) != 0) return "";
    std::ifstream in(raw, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The PNG of the window holds what the window shows: the picture's pixels, white around it.
TEST_F(BmpPaint, SnapshotHoldsTheWindowsPixels) {
    if (!HaveConvert()) GTEST_SKIP() << "convert (ImageMagick) is not installed";
    Open(Picture(90, 60, 8).Bytes(), 120, 80);
    ExpectPicture(8, 90, 60, "the window");
    const char* out = std::getenv("ZQ_TEST_OUTPUT");
    const std::string folder = out ? out : dir.Path("");
    std::filesystem::create_directories(folder);
    const std::string png = folder + "/bitmap_view.png";
    ASSERT_TRUE(zqh::WritePng(w->hwnd, png));
    // The PNG covers the whole window with its scroll bars, while the pixels to compare are
    // counted from the client area. dx and dy are the distance between the two corners.
    RECT outer{}, client{};
    GetWindowRect(w->hwnd, &outer);
    GetClientRect(w->hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(w->hwnd, &origin);
    const int width = outer.right - outer.left, dx = origin.x - outer.left,
              dy = origin.y - outer.top;
    const std::string rgb = ConvertPixels(png);
    ASSERT_EQ(rgb.size(), size_t(width) * size_t(outer.bottom - outer.top) * 3);
    int wrong = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const size_t at = (size_t(y + dy) * size_t(width) + size_t(x + dx)) * 3;
            // char may be signed, so each byte passes through uint8_t before it becomes a colour
            // component.
            const COLORREF got = RGB(uint8_t(rgb[at]), uint8_t(rgb[at + 1]), uint8_t(rgb[at + 2]));
            if (got != w->Pixel(x, y) && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got
                              << " in the PNG, " << w->Pixel(x, y) << " in the window";
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(BmpPaint, PicturesWrittenByImageMagick) {
    if (!HaveConvert()) GTEST_SKIP() << "convert (ImageMagick) is not installed";
    struct Case {
        const char* name;
        const char* options;
        const char* format;
        int bits;
        bool core;
    } cases[] = {{"truecolour", "-type TrueColor", "BMP3", 24, false},
                 {"palette8", "-colors 200 -type Palette", "BMP3", 8, false},
                 {"palette4", "-colors 16 -type Palette", "BMP3", 4, false},
                 {"bilevel", "-type Bilevel", "BMP3", 1, false},
                 {"os2palette8", "-colors 200 -type Palette", "BMP2", 8, true},
                 {"os2truecolour", "-type TrueColor", "BMP2", 24, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bmp = dir.Path(std::string(c.name) + ".bmp");
        // rose: is ImageMagick's built-in picture of 70 x 46 pixels. Compression is turned off
        // because the view answers run-length files with a message instead of pixels.
        const std::string command = std::string("convert rose: -compress None ") + c.options + " " +
                                    c.format + ":'" + bmp + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(bmp, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 30u);
        // These two checks make sure that convert wrote the intended kind of file, since otherwise
        // a case would test another format unnoticed. Byte 14 is the low byte of the header size;
        // the bit count is at 24 behind a 12-byte header and at 28 behind a 40-byte one.
        EXPECT_EQ(uint8_t(bytes[14]), c.core ? 12 : 40);
        EXPECT_EQ(uint8_t(bytes[c.core ? 24 : 28]), c.bits);
        // The expected pixels come from the written file, not from the source picture, because
        // reducing the colours has already changed them.
        const std::string rgb = ConvertPixels(bmp);
        ASSERT_EQ(rgb.size(), 70u * 46 * 3);

        // At 24 bits a row takes 212 bytes, so the buffer holds 7 rows and the 46 rows need 7
        // bands.
        Open(bytes, 80, 50, 1500);
        EXPECT_EQ(+s.leftColumn, 70);
        EXPECT_EQ(+s.lineCount, 46u);
        int wrong = 0;
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 70; ++x) {
                const char* p = rgb.data() + 3 * (70 * y + x);
                const COLORREF want = RGB(uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2]));
                if (w->Pixel(x, y) != want && wrong++ < 3)
                    ADD_FAILURE() << "(" << x << ", " << y << ") " << std::hex << w->Pixel(x, y)
                                  << " != " << want;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(w->Pixel(70, 0), kWhite);
    }
}

} // namespace

namespace {

TEST_F(BmpPaint, AnImageSizePaddedBeyondItsRowsDrawsUnsheared) {
    // Rows of 20 bytes, but an image size of 92 (23 a row): the rows are still 20 bytes long.
    BmpFile f = Picture(6, 4, 24);
    f.pixels += std::string(12, '\x7F');
    f.sizeImage = 92;
    // Taking 92 / 4 = 23 bytes as the row length would start each further row 3 bytes late, which
    // is one 24-bit pixel, and so slant the picture.
    Open(f.Bytes(), 6, 4, 50); // bands of two rows
    EXPECT_EQ(+s.recordLength, 20);
    ExpectPicture(24, 6, 4, "padded image size");
}

TEST_F(BmpPaint, ARunLengthPictureObjectDrawsItsPixelsWhileTheViewKeepsItsMessage) {
    for (int bits : {8, 4}) {
        SCOPED_TRACE(bits);
        // The pattern's rows, each stored as it is ("absolute" runs), then the end of picture.
        BmpFile f = Picture(6, 4, bits);
        f.compression = bits == 8 ? BI_RLE8 : BI_RLE4;
        f.pixels.clear();
        for (int stored = 0; stored < 4; ++stored) {
            const int y = 3 - stored;
            // A zero byte followed by a count of three or more starts an absolute run; smaller
            // values after the zero are escape codes. The braces keep the zero byte, at which a
            // string literal would end.
            f.pixels += std::string{'\0', '\6'};
            std::string run;
            for (int x = 0; x < 6; ++x) {
                // At 4 bits two pixels share a byte, the left one in the high half. The first
                // stored row is y = 3, with indices 9 to 14, and becomes the bytes 9A BC DE.
                const int i = (x + 3 * y) % (1 << bits);
                if (bits == 8)
                    run += char(i);
                else if (x % 2 == 0)
                    run += char(i << 4);
                else
                    run.back() = char(run.back() | i);
            }
            // Absolute runs must fill whole 16-bit words. Six pixels take 6 bytes at 8 bits and
            // need no filler, but 3 bytes at 4 bits and so get one zero.
            if (run.size() % 2) run += '\0';
            f.pixels += run + std::string(2, '\0'); // end of line
        }
        // Zero and one mark the end of the bitmap.
        f.pixels += std::string{'\0', '\1'};
        // Compressed rows have no fixed length, so the size cannot be worked out from the width
        // and height and must be stored: 42 bytes at 8 bits, 34 at 4.
        f.sizeImage = uint32_t(f.pixels.size());
        Open(f.Bytes(), 320, 32);
        EXPECT_EQ(w->Row0(), bits == 8 ? "8 bit RLE is not currently supported"
                                       : "4 bit RLE is not currently supported");

        // The picture object gets a window of its own, exactly the size of the picture, and
        // decodes the same file that the view has just refused.
        BmpWindow other(6, 4);
        other.Paint();
        C_BMP picture(other.hwnd, path.c_str(), 0);
        ASSERT_NE(picture.hBits, 0);
        HDC dc = GetDC(other.hwnd);
        picture.Display(dc, 0, RECT{0, 0, 6, 4});
        ReleaseDC(other.hwnd, dc);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(other.Pixel(x, y), zqbt::Expected(bits, x, y)) << x << "," << y;
    }
}

} // namespace
