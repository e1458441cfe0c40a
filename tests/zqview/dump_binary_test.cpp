// The dump and binary views: their line layouts, record lengths and cursor columns.
#include "view_fixture.h"

#include <memory>

namespace {

using zqvt::Settings;
using zqvt::TempDir;
using zqvt::ViewWindow;

// The byte the expected lines show where a character is masked. It is a std::string, so + can join
// it to the literals beside it, and its hex escape stands alone and cannot swallow a following
// letter such as A or B as another hex digit.
const std::string kFA = "\xFA";

// One formatted line: bytes are the raw data, record is how many of them a full line holds, and
// top is the position the offset column must print. Fewer bytes than record make a short line,
// whose missing cells are expected as blanks.
struct LineCase {
    const char* what;
    bool binary;
    WORD record;
    WORD radix;
    WORD mask;
    DWORD top;
    std::string bytes;
    std::string expected;
};

// gtest prints a parameter through this operator, so a failing case is reported by its title
// instead of by a dump of the struct's raw memory.
std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << c.what;
}

class VariantLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(VariantLine, Layout) {
    const LineCase& c = GetParam();
    TempDir dir;
    DISPLAY_SETTINGS s = Settings(c.radix, c.mask, 0, c.record);
    s.topByte = c.top;
    ViewWindow w(80, 3);
    // The file's content plays no part here, since the bytes to format are handed to FormatLine
    // directly; the view only needs a path.
    const std::string path = dir.Write("f", "x");
    std::unique_ptr<C_HEX> view;
    if (c.binary)
        view = std::make_unique<C_BINARY>(w.hwnd, w.font, path.c_str(), &s);
    else
        view = std::make_unique<C_DUMP>(w.hwnd, w.font, path.c_str(), &s);
    const WORD length = view->GetTotalLength(w.hwnd);
    // Twelve cells go to the offset (ten digits and two blanks); a byte then takes one cell in the
    // dump and eight in the binary view. Two binary bytes thus need 8 * 2 + 12 = 28 cells.
    ASSERT_EQ(length, c.binary ? 8 * c.record + 12 : c.record + 12);
    // The filler is a character no expected line contains, so a cell that FormatLine forgets to
    // write shows up in the comparison.
    std::string buffer(length, '?');
    // The raw bytes lie at the start of the same buffer that receives the finished line.
    // FormatLine must therefore expand them in place without overwriting bytes it has yet to read.
    c.bytes.copy(buffer.data(), c.bytes.size());
    view->FormatLine(SHORT(c.bytes.size()), 0, reinterpret_cast<unsigned char*>(buffer.data()),
                     SHORT(length));
    EXPECT_EQ(buffer, c.expected);
}

// Strings holding a zero byte are built with an explicit length, because a plain literal would end
// at the zero. The same top of 32 is expected as 20 in hex and as 32 in decimal. With no bytes
// even the offset is left out and the line is entirely blank.
INSTANTIATE_TEST_SUITE_P(
    Layouts, VariantLine,
    ::testing::Values(
        LineCase{"dump, hex offset, masked", false, 4, 16, 1, 32, std::string("AB\0z", 4),
                 "0000000020  AB" + kFA + "z"},
        LineCase{"dump, decimal offset", false, 4, 10, 1, 32, "abcd", "0000000032  abcd"},
        LineCase{"dump masks like the hex view: mode 0 only 0x00", false, 4, 16, 0, 0,
                 std::string("\t\x80\x7f\0", 4), "0000000000  \t\x80\x7f" + kFA},
        LineCase{"dump, mode 1 masks control and high bytes", false, 4, 16, 1, 0,
                 std::string("\t\x80\x7f\0", 4), "0000000000  " + kFA + kFA + kFA + kFA},
        LineCase{"dump, short last line", false, 4, 16, 1, 8, "ab", "0000000008  ab  "},
        LineCase{"dump, no bytes", false, 4, 16, 1, 8, "", std::string(16, ' ')},
        LineCase{"binary, two bytes at 16", true, 2, 16, 1, 16, "\x41\x05",
                 "0000000010  0100000100000101"},
        LineCase{"binary, top and bottom bits, zero shown as digits", true, 3, 10, 1, 0,
                 std::string("\x80\x01\0", 3), "0000000000  100000000000000100000000"},
        LineCase{"binary, short last line", true, 2, 16, 1, 0, "\xff",
                 "0000000000  11111111        "},
        LineCase{"binary, no bytes", true, 2, 16, 1, 0, "", std::string(28, ' ')}));

// A request of 0 means as many bytes as fit after the 12 offset cells: 80 columns give 68 in the
// dump and 68 / 8 = 8 in the binary view. At 19 columns only 7 cells remain, less than one binary
// byte, yet the result is 1. Other requests ignore the window width and are limited only by the
// view's maximum.
TEST(VariantGeometry, RecordLengthsFromTheWindowWidth) {
    struct Case {
        bool binary;
        int columns;
        WORD requested;
        WORD record;
    } cases[] = {
        {false, 80, 0, 68},
        {false, 12, 0, 1},
        {false, 5, 0, 1},
        {false, 80, 9, 9},
        {false, 80, 65535, C_DUMP::maxDumpRecord},
        {true, 80, 0, 8},
        {true, 19, 0, 1},
        {true, 28, 0, 2},
        {true, 5, 0, 1},
        {true, 80, 65535, C_BINARY::maxBinaryRecord},
        {true, 80, 100, 100}, // more than 80 bytes per line is laid out in full
    };
    TempDir dir;
    const std::string path = dir.Write("f", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.binary ? "binary " : "dump ") << c.columns
                                        << " columns, requested " << c.requested);
        ViewWindow w(c.columns, 3);
        DISPLAY_SETTINGS s = Settings();
        std::unique_ptr<C_HEX> view;
        if (c.binary)
            view = std::make_unique<C_BINARY>(w.hwnd, w.font, path.c_str(), &s);
        else
            view = std::make_unique<C_DUMP>(w.hwnd, w.font, path.c_str(), &s);
        EXPECT_EQ(view->GetRecordLength(w.hwnd, c.requested), c.record);
    }
}

// Paints a whole view and checks rows and the cursor's column band on the screen.
template <class View> struct Painted {
    // The settings are filled before the view is built on their address, and the window must know
    // the view before Paint. A requested length of 0 lets the paint choose the record length,
    // which the tests then read back from s.
    Painted(const std::string& bytes, WORD requested, DWORD cursor, int cols = 80) : w(cols, 6) {
        s = Settings(16, 1);
        s.cursorByte = cursor;
        path = dir.Write("f", bytes);
        view = std::make_unique<View>(w.hwnd, w.font, path.c_str(), &s);
        w.view = view.get();
        w.requested = requested;
        w.Paint();
    }
    // Members are destroyed in reverse order, so the view goes first, while its settings, window,
    // path and directory still exist.
    TempDir dir;
    std::string path;
    ViewWindow w;
    DISPLAY_SETTINGS s{};
    std::unique_ptr<View> view;
};

// Columns of row `row` that are inverted, as a string of '#' and '.'.
std::string Inverted(const ViewWindow& w, int row, size_t from, size_t count) {
    return w.Screen().inverted[row].substr(from, count);
}

TEST(DumpView, PaintsEightyColumnLinesAndACursorOfOneCell) {
    Painted<C_DUMP> p("The quick brown fox jumps over the lazy dog. " + zqvt::Counting(200), 0, 70);
    EXPECT_EQ(+p.s.recordLength, 68);
    EXPECT_EQ(+p.s.lineWidth, 80);
    zqh::TextScreen t = p.w.Screen();
    EXPECT_EQ(t.text[0].substr(0, 24), "0000000000  The quick br");
    // Row 1 begins at byte 68, which is 0x44.
    EXPECT_EQ(t.text[1].substr(0, 10), "0000000044");
    // Cursor 70: row 1, column 2 -> cell 14; the crossing shows normally.
    EXPECT_EQ(Inverted(p.w, 0, 13, 3), ".#.");
    EXPECT_EQ(Inverted(p.w, 1, 13, 3), "#.#");
    // The row band runs across the full width, from the offset's first cell to the last column.
    EXPECT_EQ(Inverted(p.w, 1, 0, 1), "#");
    EXPECT_EQ(Inverted(p.w, 1, 79, 1), "#");
    // The immediate moves keep the cross one cell wide.
    p.view->Right(p.w.hwnd);
    // Cursor 71 belongs in cell 15. The screen is read without an Update in between, so Right
    // itself must have moved the band.
    EXPECT_EQ(Inverted(p.w, 0, 13, 4), "..#.");
}

TEST(BinaryView, PaintsDigitsAndACursorOfEightCells) {
    Painted<C_BINARY> p(std::string("\x80\x01\x41\x05", 4) + zqvt::Counting(60), 0, 9);
    EXPECT_EQ(+p.s.recordLength, 8);
    // Eight bytes use 12 + 8 * 8 = 76 cells; the 4 left over in the 80-column window cannot hold
    // another byte.
    EXPECT_EQ(+p.s.lineWidth, 76);
    zqh::TextScreen t = p.w.Screen();
    EXPECT_EQ(t.text[0].substr(0, 44), "0000000000  10000000000000010100000100000101");
    // Cursor 9: row 1, column 1 -> cells 20..27.
    EXPECT_EQ(Inverted(p.w, 0, 19, 10), ".########.");
    EXPECT_EQ(Inverted(p.w, 1, 19, 10), "#........#");
}

TEST(BinaryView, LongRecordsAreLaidOutWithoutAWorkingCopyLimit) {
    // A 700-column window asks for 86 bytes per line, beyond the 80 a fixed copy would hold.
    Painted<C_BINARY> p(zqvt::Counting(300), 0, 0, 700);
    EXPECT_EQ(+p.s.recordLength, 86);
    zqh::TextScreen t = p.w.Screen();
    // (700 - 12) / 8 gives 86 bytes, so byte 85 is the last of row 0. Its value is 0x55, hence the
    // alternating digits, and row 1 starts at 86, or 0x56.
    EXPECT_EQ(t.text[0].substr(12 + 8 * 85, 8), "01010101"); // byte 85
    EXPECT_EQ(t.text[1].substr(0, 10), "0000000056");
}

} // namespace
