// The byte modes' character column in OEM, Latin-1 or ASCII glyphs: with no choice made the
// window draws exactly what the view draws; a choice redraws only the column's cells, one byte
// a cell, under the cursor and the tints as before; the choice is remembered, set from the
// View menu and the Options dialog, and goes with the batch dumps and --find.
#include "commands.h"
#include "resources/resources.h"
#include "selection/copy_formats.h"
#include "viewer_fixture.h"
#include "window/byte_colours.h"
#include "window/char_column.h"
#include "zqtools.h"

#include <algorithm>
#include <sstream>

namespace {

using CharColumns = zqvt::ViewerTest;

std::vector<COLORREF> Pixels(HWND w, int x0, int y0, int x1, int y1) {
    std::vector<COLORREF> p;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            p.push_back(zqh::ClientPixel(w, x, y));
    return p;
}

// The pixels of a rectangle of cells (columns [c0, c1), rows [r0, r1)).
std::vector<COLORREF> CellPixels(DocClient* d, int c0, int r0, int c1, int r1) {
    const auto* v = static_cast<const C_HEX*>(d->View());
    return Pixels(d->hWnd, c0 * v->charWidth, r0 * v->charHeight, c1 * v->charWidth,
                  r1 * v->charHeight);
}

void Roomy(zqvt::Session& s) {
    MoveWindow(s.Frame()->hWnd, 0, 0, 1024, 768, TRUE);
    s.Settle();
}

TEST(CharColumn, EachChoiceShowsEachByte) {
    struct Case {
        unsigned char byte;
        DWORD oem, latin1, ascii;
    } cases[] = {
        {'A', 'A', 'A', 'A'},        {' ', ' ', ' ', ' '},        {'~', '~', '~', '~'},
        {0x00, ' ', '.', '.'},       {0x01, 0x263A, '.', '.'},    {0x1B, 0x2190, '.', '.'},
        {0x7F, 0x2302, '.', '.'},    {0x80, 0x00C7, 0x20AC, '.'}, {0x81, 0x00FC, '.', '.'},
        {0x8D, 0x00EC, '.', '.'},    {0x93, 0x00F4, 0x201C, '.'}, {0x9D, 0x00A5, '.', '.'},
        {0xA0, 0x00E1, 0x00A0, '.'}, {0xE9, 0x0398, 0x00E9, '.'}, {0xFF, 0x00A0, 0x00FF, '.'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharColumnCharacter(CHAR_COLUMN_OEM, c.byte), c.oem) << int(c.byte);
        EXPECT_EQ(CharColumnCharacter(CHAR_COLUMN_LATIN1, c.byte), c.latin1) << int(c.byte);
        EXPECT_EQ(CharColumnCharacter(CHAR_COLUMN_ASCII, c.byte), c.ascii) << int(c.byte);
    }
    // One byte a cell: what the Windows-1252 font draws is the byte or a dot.
    for (int b = 0; b < 256; ++b) {
        const unsigned char shown = CharColumnByte(CHAR_COLUMN_LATIN1, BYTE(b));
        EXPECT_TRUE(shown == b || shown == '.') << b;
    }
    WORD choice = 9;
    const struct {
        const char* word;
        bool ok;
        WORD choice;
    } words[] = {{"oem", true, CHAR_COLUMN_OEM},
                 {"Latin-1", true, CHAR_COLUMN_LATIN1},
                 {"latin1", true, CHAR_COLUMN_LATIN1},
                 {"cp1252", true, CHAR_COLUMN_LATIN1},
                 {"ASCII", true, CHAR_COLUMN_ASCII},
                 {"utf-8", false, 0},
                 {"", false, 0}};
    for (const auto& w : words) {
        EXPECT_EQ(ParseCharColumn(w.word, &choice), w.ok) << w.word;
        if (w.ok) {
            EXPECT_EQ(choice, w.choice) << w.word;
        }
    }
    // Typed text in a byte mode: the column's Latin-1 when it shows it, else the file's set.
    EXPECT_EQ(FindCharset(Mode::Hex, CHAR_COLUMN_LATIN1, CHARSET_UTF8), CHARSET_LATIN1);
    EXPECT_EQ(FindCharset(Mode::Dump, CHAR_COLUMN_ASCII, CHARSET_UTF8), CHARSET_UTF8);
    EXPECT_EQ(FindCharset(Mode::Text, CHAR_COLUMN_LATIN1, CHARSET_UTF8), CHARSET_UTF8);
    EXPECT_EQ(FindCharset(Mode::Binary, CHAR_COLUMN_LATIN1, CHARSET_UTF16LE), CHARSET_UTF16LE);
}

TEST_F(CharColumns, NoChoiceIsTheViewsDrawingAndAChoiceRedrawsOnlyTheColumn) {
    zqvt::Session s;
    Roomy(s);
    FileMemory forced;
    forced.mode = Mode::Hex;
    forced.record = 16;
    DocClient* d = s.Open(dir.Write("all.bin", zqvt::Counting(256)), &forced);
    ASSERT_NE(d, nullptr);
    d->MoveCursorToByte(0x35); // the cursor's bands cross row 3 and byte 5 of every row
    s.Settle();
    auto* hex = static_cast<C_HEX*>(d->View());
    const int columns = 4 * 16 + 13, rows = 16, chars = 3 * 16 + 13;
    for (bool colours : {false, true}) {
        d->SetColourBytes(colours);
        s.Settle();
        ASSERT_EQ(d->CharColumn(), CHAR_COLUMN_OEM);
        const std::vector<COLORREF> window = CellPixels(d, 0, 0, columns, rows);
        {
            // The view alone (in colour as the host colours it) on a cleared client area.
            HDC dc = GetDC(d->hWnd);
            RECT client{};
            GetClientRect(d->hWnd, &client);
            FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
            HGDIOBJ old = SelectObject(dc, d->Font());
            if (colours)
                DisplayInColour(dc, d->hWnd, hex, Mode::Hex, &client, 0, d->RequestedRecord());
            else
                hex->Display(dc, d->hWnd, &client, 0, d->RequestedRecord());
            SelectObject(dc, old);
            ReleaseDC(d->hWnd, dc);
        }
        EXPECT_TRUE(CellPixels(d, 0, 0, columns, rows) == window) << "colours " << colours;
        InvalidateRect(d->hWnd, nullptr, TRUE);
        s.Settle();

        const zqh::TextScreen oem = zqh::ReadTextWithFont(d->hWnd, d->Font());
        for (WORD choice : {CHAR_COLUMN_LATIN1, CHAR_COLUMN_ASCII}) {
            s.Command(IDM_CHAR_COLUMN_FIRST + choice);
            ASSERT_EQ(d->CharColumn(), choice);
            EXPECT_TRUE(MenuIsChecked(s.Frame()->Menu(), IDM_CHAR_COLUMN_FIRST + choice));
            EXPECT_FALSE(MenuIsChecked(s.Frame()->Menu(), IDM_CHAR_COLUMN_FIRST));
            const zqh::TextScreen now = zqh::ReadTextWithFont(d->hWnd, d->Font());
            EXPECT_EQ(now.inverted, oem.inverted) << "the cursor is where it was";
            for (int r = 0; r < rows; ++r) {
                // The offsets and hex digits as they were; the column one byte a cell.
                EXPECT_EQ(now.text[r].substr(0, chars), oem.text[r].substr(0, chars)) << r;
                for (int i = 0; i < 16; ++i)
                    EXPECT_EQ((unsigned char)now.text[r][size_t(chars + i)],
                              CharColumnByte(choice, BYTE(16 * r + i)))
                        << r << " " << i;
            }
            // Pixels: all but the column as with OEM, and in the column the rows of printable
            // ASCII (0x20-0x7E) too: the glyphs of both fonts sit in the same cells.
            s.Command(IDM_CHAR_COLUMN_FIRST);
            const std::vector<COLORREF> left = CellPixels(d, 0, 0, chars, rows),
                                        ascii = CellPixels(d, chars, 2, chars + 16, 7),
                                        high = CellPixels(d, chars, 12, chars + 16, 16);
            s.Command(IDM_CHAR_COLUMN_FIRST + choice);
            EXPECT_TRUE(CellPixels(d, 0, 0, chars, rows) == left) << choice;
            EXPECT_TRUE(CellPixels(d, chars, 2, chars + 16, 7) == ascii) << choice;
            EXPECT_FALSE(CellPixels(d, chars, 12, chars + 16, 16) == high) << choice;
        }
        s.Command(IDM_CHAR_COLUMN_FIRST);
    }
}

TEST_F(CharColumns, DumpAndFixedShowTheChoiceAndTintsLandOverIt) {
    const struct {
        Mode mode;
        int first; // the column's first cell
    } cases[] = {{Mode::Dump, 12}, {Mode::Fixed, 0}, {Mode::Hex, 3 * 16 + 13}};
    zqvt::Session s;
    Roomy(s);
    const std::string path = dir.Write("w.bin", "Caf\xe9 \x80\x93\x81\x01 ok, and more text..");
    for (const auto& c : cases) {
        FileMemory forced;
        forced.mode = c.mode;
        forced.record = 16;
        forced.colours = false;
        forced.charColumn = CHAR_COLUMN_LATIN1;
        DocClient* d = s.Open(path, &forced);
        ASSERT_NE(d, nullptr);
        d->MoveCursorToByte(20); // row 1: out of the way of row 0's marks
        s.Settle();
        const zqh::TextScreen t = zqh::ReadTextWithFont(d->hWnd, d->Font());
        EXPECT_EQ(t.text[0].substr(size_t(c.first), 16), "Caf\xe9 \x80\x93.. ok, an")
            << ModeWord(c.mode);
        // The selection's tint covers the cells of the bytes selected, glyphs kept.
        d->Select(1, 4);
        s.Settle();
        for (int i = 1; i < 4; ++i) {
            const std::vector<COLORREF> cell = CellPixels(d, c.first + i, 0, c.first + i + 1, 1);
            size_t tinted = 0, ink = 0;
            for (COLORREF p : cell) {
                tinted += p == RGB(0xB4, 0xD5, 0xFE);
                ink += GetRValue(p) < 100;
            }
            EXPECT_GT(tinted, cell.size() / 2) << ModeWord(c.mode) << " " << i;
            EXPECT_GT(ink, 0u) << ModeWord(c.mode) << " " << i;
        }
        // Copy as the lines shown gives the column as it is shown.
        std::string lines, error;
        ASSERT_TRUE(d->SelectionText(int(CopyFormat::Lines), &lines, &error)) << error;
        EXPECT_NE(lines.find("Caf\xc3\xa9 \xe2\x82\xac\xe2\x80\x9c.. ok"), std::string::npos)
            << ModeWord(c.mode) << ": " << lines;
        const std::vector<COLORREF> unselected = CellPixels(d, c.first + 5, 0, c.first + 6, 1);
        EXPECT_EQ(std::count(unselected.begin(), unselected.end(), RGB(0xB4, 0xD5, 0xFE)), 0);
        EXPECT_EQ(d->Memory().charColumn, CHAR_COLUMN_LATIN1);
        SendMessage(d->parent->hWnd, WM_CLOSE, 0, 0);
        s.Settle();
    }
}

TEST_F(CharColumns, TheOptionsDialogSetsItAndTheProfileKeepsIt) {
    zqvt::Session s;
    FileMemory forced;
    forced.mode = Mode::Dump;
    DocClient* d = s.Open(dir.Write("a.bin", "Caf\xe9\n"), &forced);
    ASSERT_NE(d, nullptr);
    zqh::Script([&]() {
        HWND box = GetDlgItem(GetActiveWindow(), IDC_OPT_CHAR_COLUMN);
        EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), CHAR_COLUMN_OEM);
        EXPECT_EQ(SendMessage(box, CB_GETCOUNT, 0, 0), kCharColumnCount);
        SendMessage(box, CB_SETCURSEL, CHAR_COLUMN_ASCII, 0);
        SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    s.Command(IDM_OPTIONS);
    zqh::ClearScript();
    EXPECT_EQ(d->CharColumn(), CHAR_COLUMN_ASCII);
    EXPECT_EQ(zqvt::Rows(d)[0].substr(12, 5), "Caf..");
    // Text mode has no such column: the items are greyed there.
    s.Command(IDM_MODE_FIRST + UINT(ModeIndex(Mode::Text)));
    EXPECT_FALSE(MenuIsSelectable(s.Frame()->Menu(), IDM_CHAR_COLUMN_FIRST));
    // The text options' value carries the choice only when one was made.
    FileMemory m;
    m.charset = CHARSET_UTF8;
    EXPECT_EQ(FormatTextOptions(m), "1 8 0");
    m.charColumn = CHAR_COLUMN_ASCII;
    EXPECT_EQ(FormatTextOptions(m), "1 8 0 2");
    FileMemory back;
    ASSERT_TRUE(ParseTextOptions("1 8 0 2", &back));
    EXPECT_EQ(back.charColumn, CHAR_COLUMN_ASCII);
    ASSERT_TRUE(ParseTextOptions("1 8 0", &back));
    EXPECT_EQ(back.charColumn, CHAR_COLUMN_OEM);
    EXPECT_FALSE(ParseTextOptions("1 8 0 3", &back));
    EXPECT_FALSE(ParseTextOptions("1 8 0 1 1", &back));
    // Closed and opened again, the file shows its column as it was left.
    const std::string path = d->Path();
    s.Command(IDM_MODE_FIRST + UINT(ModeIndex(Mode::Dump)));
    SendMessage(d->parent->hWnd, WM_CLOSE, 0, 0);
    s.Settle();
    DocClient* again = s.Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CharColumn(), CHAR_COLUMN_ASCII);
}

TEST_F(CharColumns, BatchDumpsAndFindFollowTheChoice) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::string f = dir.Write("all.bin", all);
    // ASCII: the column xxd prints.
    zqvt::RunResult r =
        zqvt::Run({"--dump", "--all", "--mode", "hex", "--char-column", "ascii", f});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    for (int row = 0; std::getline(lines, line); ++row) {
        std::string want;
        for (int i = 0; i < 16; ++i) {
            const int b = 16 * row + i;
            want += b >= 0x20 && b < 0x7F ? char(b) : '.';
        }
        ASSERT_GE(line.size(), size_t(3 * 16 + 13 + 16)) << row;
        EXPECT_EQ(line.substr(3 * 16 + 13), want) << row;
    }
    // Latin-1: each byte's Windows-1252 character in UTF-8, in the stream, the first screen
    // and ASCII Dump alike.
    const std::string row8 = "\xe2\x82\xac.\xe2\x80\x9a\xc6\x92\xe2\x80\x9e\xe2\x80\xa6\xe2\x80"
                             "\xa0\xe2\x80\xa1\xcb\x86\xe2\x80\xb0\xc5\xa0\xe2\x80\xb9\xc5\x92.\xc5"
                             "\xbd.";
    r = zqvt::Run({"--dump", "--all", "--mode", "hex", "--char-column", "latin-1", f});
    EXPECT_NE(
        r.out.find("0000000080  80 81 82 83 84 85 86 87 88 89 8a 8b 8c 8d 8e 8f  " + row8 + "\n"),
        std::string::npos)
        << r.out;
    r = zqvt::Run({"--dump", "--mode", "hex", "--size", "80x12", "--char-column", "latin-1", f});
    EXPECT_NE(r.out.find(row8 + "\n"), std::string::npos) << r.out;
    r = zqvt::Run(
        {"--dump", "--all", "--mode", "dump", "--record", "16", "--char-column", "latin-1", f});
    EXPECT_NE(r.out.find("0000000080  " + row8 + "\n"), std::string::npos) << r.out;
    r = zqvt::Run({"--dump", "--char-column", "ebcdic", f});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("--char-column wants oem, latin-1 or ascii"), std::string::npos);

    // --find in a byte mode whose column shows Latin-1 looks for the Latin-1 bytes.
    const std::string words = dir.Write("w.txt", "caf\xc3\xa9 caf\xe9\n");
    const std::vector<std::string> find{"--find", "caf\xc3\xa9", "--charset", "utf-8"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = find;
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(words);
        return zqvt::Run(args).out;
    };
    EXPECT_EQ(with({"--mode", "hex"}), "0\n");
    EXPECT_EQ(with({"--mode", "hex", "--char-column", "latin-1"}), "6\n");
    EXPECT_EQ(with({"--mode", "dump", "--char-column", "ascii"}), "0\n");
    EXPECT_EQ(with({"--mode", "text", "--char-column", "latin-1"}), "0\n");
}

} // namespace
