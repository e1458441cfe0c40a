// Byte classes in colour: off draws exactly what the view draws; on, the same glyphs and cursor
// take their classes' colours; the palette reads on white and under the cursor's inversion.
// And the record-length guess as the user meets it: the command, the idle task, the dialog.
#include "analyse/record_guess.h"
#include "commands.h"
#include "viewer_fixture.h"
#include "window/byte_colours.h"
#include "zqtools.h"

#include <cmath>
#include <set>

namespace {

using Colours = zqvt::ViewerTest;

std::vector<COLORREF> Pixels(HWND w, int width, int height) {
    std::vector<COLORREF> p;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.push_back(zqh::ClientPixel(w, x, y));
    return p;
}

std::set<COLORREF> CellColours(DocClient* d, int col, int row) {
    const auto* hex = static_cast<const C_HEX*>(d->View());
    std::set<COLORREF> out;
    for (int y = row * hex->charHeight; y < (row + 1) * hex->charHeight; ++y)
        for (int x = col * hex->charWidth; x < (col + 1) * hex->charWidth; ++x)
            out.insert(zqh::ClientPixel(d->hWnd, x, y));
    return out;
}

// The frame at a size of its own: a batch run earlier in the process leaves the screen at its
// size, and the frame takes its default size from the screen.
void Roomy(zqvt::Session& s) {
    MoveWindow(s.Frame()->hWnd, 0, 0, 1024, 768, TRUE);
    s.Settle();
}

COLORREF Inverted(COLORREF c) {
    return c ^ RGB(127, 0, 0); // the views' cursor brush, drawn with PATINVERT
}

double Luminance(COLORREF c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) +
           0.0722 * channel(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b) {
    double x = Luminance(a), y = Luminance(b);
    if (x < y) std::swap(x, y);
    return (x + 0.05) / (y + 0.05);
}

TEST(ByteClasses, EveryByteHasItsClass) {
    EXPECT_EQ(ClassOfByte(0x00), ByteClass::Nul);
    for (unsigned char b : {' ', '\t', '\n', '\r', '\v', '\f'})
        EXPECT_EQ(ClassOfByte(b), ByteClass::Whitespace) << int(b);
    for (unsigned char b : {0x01, 0x08, 0x1B, 0x1F, 0x7F})
        EXPECT_EQ(ClassOfByte(b), ByteClass::Control) << int(b);
    for (unsigned char b : {'!', 'A', 'z', '~', '0'})
        EXPECT_EQ(ClassOfByte(b), ByteClass::Printable) << int(b);
    for (unsigned char b : {0x80, 0xA0, 0xFF})
        EXPECT_EQ(ClassOfByte(b), ByteClass::High) << int(b);
}

TEST(ByteClasses, ThePaletteReadsOnWhiteAndUnderTheCursor) {
    const COLORREF white = RGB(255, 255, 255);
    std::set<COLORREF> seen;
    for (int c = 0; c < kByteClassCount; ++c) {
        const COLORREF colour = ByteClassColour(ByteClass(c));
        EXPECT_GE(Contrast(colour, white), 4.4) << c;
        EXPECT_GE(Contrast(Inverted(colour), Inverted(white)), 3.5) << c;
        seen.insert(colour);
    }
    EXPECT_EQ(seen.size(), size_t(kByteClassCount));
}

TEST_F(Colours, OffIsTheViewsOwnDrawingAndOnRecoloursTheSameGlyphs) {
    zqvt::Session s;
    Roomy(s);
    FileMemory forced;
    forced.mode = Mode::Hex;
    forced.record = 16;
    DocClient* d = s.Open(dir.Write("all.bin", zqvt::Counting(256)), &forced);
    ASSERT_NE(d, nullptr);
    d->MoveCursorToByte(0x35); // the cursor's bands cross row 3 and byte 5 of every row
    s.Settle();
    const int width = 80 * 8, height = 10 * 16;

    d->SetColourBytes(false);
    s.Settle();
    EXPECT_FALSE(MenuIsChecked(s.Frame()->Menu(), IDM_COLOUR_BYTES));
    const std::vector<COLORREF> off = Pixels(d->hWnd, width, height);
    const zqh::TextScreen offText = zqh::ReadTextWithFont(d->hWnd, d->Font());
    {
        // What the view alone draws on a cleared client area: the drawing without colours.
        HDC dc = GetDC(d->hWnd);
        RECT client{};
        GetClientRect(d->hWnd, &client);
        FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
        HGDIOBJ old = SelectObject(dc, d->Font());
        d->View()->Display(dc, d->hWnd, &client, 0, d->RequestedRecord());
        SelectObject(dc, old);
        ReleaseDC(d->hWnd, dc);
    }
    EXPECT_TRUE(Pixels(d->hWnd, width, height) == off) << "colours off differ from the view's";

    s.Command(IDM_COLOUR_BYTES);
    ASSERT_TRUE(d->ColourBytes());
    EXPECT_TRUE(MenuIsChecked(s.Frame()->Menu(), IDM_COLOUR_BYTES));
    const std::vector<COLORREF> on = Pixels(d->hWnd, width, height);
    EXPECT_FALSE(on == off);
    const zqh::TextScreen onText = zqh::ReadTextWithFont(d->hWnd, d->Font());
    EXPECT_EQ(onText.text, offText.text);
    EXPECT_EQ(onText.inverted, offText.inverted) << "the cursor is where it was";

    auto inks = [&](int col, int row) { return CellColours(d, col, row); };
    const COLORREF black = RGB(0, 0, 0);
    // Row 0: NUL then controls; row 2 starts with the space; row 4 is letters; row 8 high.
    EXPECT_TRUE(inks(12, 0).count(ByteClassColour(ByteClass::Nul)));
    EXPECT_TRUE(inks(15, 0).count(ByteClassColour(ByteClass::Control)));
    EXPECT_TRUE(inks(12 + 3 * 9, 0).count(ByteClassColour(ByteClass::Whitespace))); // tab
    EXPECT_TRUE(inks(12, 2).count(ByteClassColour(ByteClass::Whitespace)));
    EXPECT_TRUE(inks(15, 4).count(black));
    EXPECT_FALSE(inks(15, 4).count(ByteClassColour(ByteClass::High)));
    EXPECT_TRUE(inks(12, 8).count(ByteClassColour(ByteClass::High)));
    // The character column: 0x80's glyph in the high bytes' colour.
    EXPECT_TRUE(inks(3 * 16 + 13, 8).count(ByteClassColour(ByteClass::High)));
    // Under the cursor's column band (byte 5 of row 0, a control) the colour is inverted.
    EXPECT_TRUE(inks(12 + 3 * 5, 0).count(Inverted(ByteClassColour(ByteClass::Control))));
    // Remembered with the file.
    EXPECT_TRUE(d->Memory().colours);
}

TEST_F(Colours, DumpBinaryAndFixedColourTheirCellsAlike) {
    const struct {
        Mode mode;
        int nulColumn, highColumn; // row 0's first byte, row 8's first byte
    } cases[] = {
        {Mode::Dump, 12, 12},
        {Mode::Binary, 12, 12},
        {Mode::Fixed, 0, 0},
    };
    zqvt::Session s;
    Roomy(s);
    const std::string path = dir.Write("all.bin", zqvt::Counting(256));
    for (const auto& c : cases) {
        FileMemory forced;
        forced.mode = c.mode;
        forced.record = 16;
        DocClient* d = s.Open(path, &forced);
        ASSERT_NE(d, nullptr);
        d->MoveCursorToByte(0x35);
        s.Settle();
        const zqh::TextScreen on = zqh::ReadTextWithFont(d->hWnd, d->Font());
        EXPECT_TRUE(CellColours(d, c.nulColumn, 0).count(ByteClassColour(ByteClass::Nul)))
            << ModeWord(c.mode);
        EXPECT_TRUE(CellColours(d, c.highColumn, 8).count(ByteClassColour(ByteClass::High)))
            << ModeWord(c.mode);
        d->SetColourBytes(false);
        s.Settle();
        const zqh::TextScreen off = zqh::ReadTextWithFont(d->hWnd, d->Font());
        EXPECT_EQ(on.text, off.text) << ModeWord(c.mode);
        EXPECT_EQ(on.inverted, off.inverted) << ModeWord(c.mode);
        EXPECT_FALSE(CellColours(d, c.nulColumn, 0).count(ByteClassColour(ByteClass::Nul)));
        d->SetColourBytes(true);
        SendMessage(d->parent->hWnd, WM_CLOSE, 0, 0);
        s.Settle();
    }
}

TEST_F(Colours, GuessRecordLengthOffersTheBestThreeAndSetsTheChoice) {
    std::string file;
    for (int r = 0; r < 3000; ++r) {
        char record[101];
        std::snprintf(record, sizeof record, "ID%06d %-40s%050d", r, r % 3 ? "alpha" : "beta",
                      r * 7);
        file += std::string(record, 100);
    }
    zqvt::Session s;
    FileMemory forced;
    forced.mode = Mode::Fixed;
    forced.record = 80;
    DocClient* d = s.Open(dir.Write("table.dat", file), &forced);
    ASSERT_NE(d, nullptr);
    // Escape stops a guess that runs: no dialog, nothing changed.
    SendMessage(d->hWnd, WM_COMMAND, IDM_GUESS_RECORD, 0); // the document's own, at once
    EXPECT_NE(d->StatusText().find("Guessing the record length"), std::string::npos);
    s.Key(VK_ESCAPE);
    EXPECT_EQ(d->StatusText().find("Guessing"), std::string::npos);
    EXPECT_EQ(d->RequestedRecord(), 80);

    std::vector<std::string> lines;
    zqh::Script([&]() {
        HWND list = GetDlgItem(GetActiveWindow(), IDC_GUESS_LIST);
        const int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = "";
            SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
            lines.push_back(text);
        }
        SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    s.Command(IDM_GUESS_RECORD);
    zqh::ClearScript();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 10), "100 bytes:") << lines[0];
    EXPECT_EQ(d->RequestedRecord(), 100);
    EXPECT_EQ(+d->Settings().recordLength, 100u);
    // Only Fixed mode guesses.
    s.Key('2', false, true);
    EXPECT_FALSE(MenuIsSelectable(s.Frame()->Menu(), IDM_GUESS_RECORD));
}

} // namespace
