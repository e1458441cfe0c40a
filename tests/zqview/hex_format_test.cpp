// The hex view's line layout and line geometry, as tables of cases, and agreement with xxd.
#include "view_fixture.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using zqvt::Settings;
using zqvt::TempDir;
using zqvt::ViewWindow;

struct LineCase {
    const char* what;
    WORD record;
    WORD radix;
    WORD mask;
    DWORD top;
    DWORD line;
    std::string bytes; // what GetRecord placed at the start of the buffer
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << c.what;
}

class HexLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(HexLine, FormatsOffsetDigitsAndMaskedCharacters) {
    const LineCase& c = GetParam();
    TempDir dir;
    DISPLAY_SETTINGS s = Settings(c.radix, c.mask, 0, c.record);
    s.topByte = c.top;
    ViewWindow w(80, 4);
    // The file only gives the constructor something to open. FormatLine works on the bytes in the
    // buffer, so the "x" in it appears in no expected line.
    C_HEX hex(w.hwnd, w.font, dir.Write("f", "x").c_str(), &s);
    const WORD length = hex.GetTotalLength(w.hwnd);
    // This has to stop the test on failure, because the buffer below is sized by length and
    // FormatLine writes into it.
    ASSERT_EQ(length, 4 * c.record + 13);
    // The '?' filling exposes cells that FormatLine leaves unwritten: blanks in the expected line
    // must be written as blanks, not merely skipped.
    std::string buffer(length, '?');
    // Input and output share one buffer. The record lies where the offset digits will go, so
    // FormatLine must not overwrite a byte before it has used it.
    c.bytes.copy(buffer.data(), c.bytes.size());
    hex.FormatLine(SHORT(c.bytes.size()), c.line, reinterpret_cast<unsigned char*>(buffer.data()),
                   SHORT(length));
    EXPECT_EQ(buffer, c.expected);
}

// Kept as a separate string because a hex escape takes in every hex digit that follows it: "\xFA"
// written directly before an "A" in the same literal would be read as one longer escape.
const std::string kFA = "\xFA";

// Strings with a zero byte are built with an explicit length, since the constructor from a plain
// literal would stop at the zero. In the short-record case two of four bytes are present: "41 42"
// is followed by eight blanks, so the characters still start at cell 25.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HexLine,
    ::testing::Values(
        LineCase{"record of four at position 32, hex offsets, masked", 4, 16, 1, 32, 0,
                 std::string("AB\0z", 4), "0000000020  41 42 00 7a  AB" + kFA + "z"},
        LineCase{"same bytes as window row 8, decimal offsets", 4, 10, 1, 0, 8,
                 std::string("AB\0z", 4), "0000000032  41 42 00 7a  AB" + kFA + "z"},
        LineCase{"any radix but 16 is decimal", 4, 8, 1, 16, 1, "abcd",
                 "0000000020  61 62 63 64  abcd"},
        LineCase{"mask 0 keeps tab, CR and high bytes, masks only 0x00", 4, 16, 0, 0, 0,
                 std::string("\t\r\x80\0", 4), "0000000000  09 0d 80 00  \t\r\x80" + kFA},
        LineCase{"mask 1 masks every byte outside 0x20..0x7e", 4, 16, 1, 0, 0,
                 std::string("\t\r\x80\x7f", 4),
                 "0000000000  09 0d 80 7f  " + kFA + kFA + kFA + kFA},
        LineCase{"short last record leaves missing cells blank", 4, 16, 1, 0, 3, "AB",
                 "000000000c  41 42        AB  "},
        LineCase{"no bytes: the whole line is blank, offset included", 4, 16, 1, 0, 5, "",
                 std::string(29, ' ')},
        LineCase{"record length 1 gives 17 characters", 1, 16, 1, 0, 0, "A", "0000000000  41  A"},
        LineCase{"largest offset fits ten digits in both radixes", 1, 10, 1, 0xFFFFFFFF, 0, "\xff",
                 "4294967295  ff  " + kFA},
        LineCase{"hex digits are lower case", 2, 16, 0, 0xABCDEF00, 0, "\xab\xcd",
                 "00abcdef00  ab cd  \xab\xcd"}));

// A request of 0 means fit the window: (columns - 13) / 4, rounded down and at least 1. So 21
// columns give 2, 80 give 67 / 4 = 16, and 16 give 1 although that line needs 17. Any other
// request is kept even when wider than the window, up to 16380: 4 * 16380 + 13 = 65533 fits 16
// bits, while 16381 would need 65537.
struct GeometryCase {
    int columns;
    WORD requested;
    WORD expected;
};

std::ostream& operator<<(std::ostream& os, const GeometryCase& c) {
    return os << c.columns << " columns, requested " << c.requested;
}

class HexRecordLength : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(HexRecordLength, FitsTheWindowOrKeepsTheRequest) {
    const GeometryCase& c = GetParam();
    TempDir dir;
    DISPLAY_SETTINGS s = Settings();
    ViewWindow w(c.columns, 3);
    C_HEX hex(w.hwnd, w.font, dir.Write("f", "x").c_str(), &s);
    EXPECT_EQ(hex.GetRecordLength(w.hwnd, c.requested), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Widths, HexRecordLength,
                         ::testing::Values(GeometryCase{16, 0, 1}, GeometryCase{17, 0, 1},
                                           GeometryCase{21, 0, 2}, GeometryCase{80, 0, 16},
                                           GeometryCase{3, 0, 1}, GeometryCase{80, 5, 5},
                                           // A line must fit its 16-bit count.
                                           GeometryCase{80, 16380, 16380},
                                           GeometryCase{80, 16381, 16380},
                                           GeometryCase{80, 65535, 16380}));

// Numbers are laid out as the C formatter lays out "%0*lx" and "%0*lu", for every width a
// caller may pass, a negative one (padding on the right) included.
TEST(HexNumber, AgreesWithTheFormatter) {
    TempDir dir;
    DISPLAY_SETTINGS s = Settings(16, 1);
    ViewWindow w(80, 4);
    C_HEX hex(w.hwnd, w.font, dir.Write("f", "x").c_str(), &s);
    // The values sit on both sides of the points where a digit is added, such as 9 and 10 in
    // decimal, 255 and 256 in hex, and 999999999 and 1000000000, and they run up to the largest
    // DWORD.
    for (DWORD value : {0u, 1u, 9u, 10u, 15u, 16u, 255u, 256u, 4095u, 65535u, 999999999u,
                        1000000000u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        // A width is a minimum and never cuts digits: 256 at width 2 stays "256". With a negative
        // width the formatter drops the zero padding, so 255 at -12 is "255" and nine blanks. The
        // widest result, 40 characters and a terminator, fits the 64-byte arrays.
        for (SHORT width : {-12, -1, 0, 1, 2, 3, 8, 10, 11, 20, 21, 40}) {
            for (SHORT radix : {16, 10, 8}) {
                char got[64], expected[64];
                const WORD n = hex.FormatNumber(got, width, value, radix);
                // Radix 8 takes the decimal branch on purpose, as only 16 selects hex. The casts
                // match the argument types that "*" and "l" require.
                const int e = radix == 16 ? std::snprintf(expected, sizeof expected, "%0*lx",
                                                          int(width), (unsigned long)value)
                                          : std::snprintf(expected, sizeof expected, "%0*lu",
                                                          int(width), (unsigned long)value);
                EXPECT_STREQ(got, expected) << value << " width " << width << " radix " << radix;
                // snprintf returns the length without the terminator, so FormatNumber must count
                // the same way, padding included.
                EXPECT_EQ(int(n), e) << value << " width " << width << " radix " << radix;
            }
        }
    }
}

TEST(HexGeometry, NumberOfRowsWidensThePaintRectangleToWholeRows) {
    TempDir dir;
    DISPLAY_SETTINGS s = Settings();
    ViewWindow w(40, 10);
    C_HEX hex(w.hwnd, w.font, dir.Write("f", "x").c_str(), &s);
    const int h = w.ch;
    // Rows are counted from the one holding the top edge to the one holding the last pixel above
    // the bottom edge. For h / 2 to 2 * h + 1 the top rounds down to row 0 and the bottom up to 3,
    // giving 3 rows.
    struct Case {
        RECT rect;
        SHORT rows;
        WORD first;
    } cases[] = {
        {{0, 3 * h, 100, 6 * h}, 3, 3},      // rows 3-5
        {{0, 0, 100, 10 * h}, 10, 0},        // the client area
        {{0, h / 2, 100, 2 * h + 1}, 3, 0},  // touches rows 0, 1 and 2
        {{0, 9 * h + 1, 100, 10 * h}, 1, 9}, // inside the last row
        {{0, 5 * h, 100, 5 * h}, 1, 5},      // empty: still one row
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rect " << c.rect.top << ".." << c.rect.bottom);
        EXPECT_EQ(hex.GetNumberLines(w.hwnd, &c.rect), c.rows);
        EXPECT_EQ(hex.GetStartingLine(&c.rect), c.first);
    }
}

TEST(HexGeometry, ClientSmallerThanOneCellHasOneRow) {
    TempDir dir;
    DISPLAY_SETTINGS s = Settings();
    ViewWindow w(40, 10);
    MoveWindow(w.hwnd, 0, 0, 3 * w.cw, w.ch / 2, TRUE);
    C_HEX hex(w.hwnd, w.font, dir.Write("f", "x").c_str(), &s);
    RECT client{};
    GetClientRect(w.hwnd, &client);
    // No whole row fits in half a cell, yet the count stays at 1. The same floor applies to the
    // record length: 3 columns are fewer than the 13 fixed cells.
    EXPECT_EQ(hex.GetNumberLines(w.hwnd, &client), 1);
    EXPECT_EQ(hex.GetRecordLength(w.hwnd, 0), 1);
}

TEST(HexGeometry, PartialLastRowIsNotAVisibleLine) {
    TempDir dir;
    DISPLAY_SETTINGS s = Settings();
    ViewWindow w(40, 10);
    MoveWindow(w.hwnd, 0, 0, 40 * w.cw, 10 * w.ch + w.ch / 2, TRUE);
    C_HEX hex(w.hwnd, w.font, dir.Write("f", "x").c_str(), &s);
    RECT client{};
    GetClientRect(w.hwnd, &client);
    // If the window had a frame that took up height, the half row would be gone and the next check
    // would prove nothing.
    ASSERT_EQ(client.bottom, 10 * w.ch + w.ch / 2);
    EXPECT_EQ(hex.GetNumberLines(w.hwnd, &client), 10);
}

// The lines the view shows for a file carry the same offsets, digits and characters as
// what xxd prints for it (xxd shows '.' where the view shows the masking byte).
TEST(HexLayout, AgreesWithXxd) {
    if (std::system("command -v xxd >/dev/null 2>&1") != 0) GTEST_SKIP() << "xxd not installed";
    TempDir dir;
    // The first 256 bytes fill 16 rows. The 25 after them make one full row and a last one of 9
    // bytes, so a short record is compared too.
    std::string bytes = zqvt::Counting(256) + "Hello, world.\n\x7f\x80 trailing";
    const std::string path = dir.Write("data.bin", bytes);
    DISPLAY_SETTINGS s = Settings(16, 1);
    s.recordLength = 16;
    ViewWindow w(80, 4);
    C_HEX hex(w.hwnd, w.font, path.c_str(), &s);

    // The pclose deleter also closes the pipe when one of the ASSERT lines below leaves the test
    // early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("xxd -c 16 -g 1 '" + path + "'").c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::vector<std::string> xxd;
    char line[512];
    while (fgets(line, sizeof line, pipe.get()))
        xxd.emplace_back(line);
    const size_t rows = (bytes.size() + 15) / 16;
    ASSERT_EQ(xxd.size(), rows);

    const WORD length = hex.GetTotalLength(w.hwnd);
    for (size_t r = 0; r < rows; ++r) {
        std::string record = bytes.substr(r * 16, 16);
        std::string ours(length, ' ');
        record.copy(ours.data(), record.size());
        hex.FormatLine(SHORT(record.size()), DWORD(r),
                       reinterpret_cast<unsigned char*>(ours.data()), SHORT(length));
        SCOPED_TRACE("row " + std::to_string(r) + "\n ours: " + ours + "\n xxd:  " + xxd[r]);

        // xxd: "OFFSET: hh hh ...  chars\n"
        const std::string& x = xxd[r];
        const size_t colon = x.find(':');
        ASSERT_NE(colon, std::string::npos);
        // Compared as numbers, because the view pads its offset to ten digits and xxd uses a
        // different width.
        EXPECT_EQ(std::stoul(ours.substr(0, 10), nullptr, 16),
                  std::stoul(x.substr(0, colon), nullptr, 16));
        std::istringstream digits(x.substr(colon + 1, 3 * 16));
        // The loop stops at the record's own size, so the blank cells of a short last row are
        // never extracted as digits.
        for (size_t i = 0; i < record.size(); ++i) {
            std::string d;
            digits >> d;
            EXPECT_EQ(ours.substr(12 + 3 * i, 2), d) << "byte " << i;
        }
        std::string chars = ours.substr(3 * 16 + 13, record.size());
        // A data byte 0xFA needs no special case: it lies outside the printable range, so xxd
        // prints '.' for it as well.
        for (char& ch : chars)
            if (ch == '\xFA') ch = '.';
        EXPECT_EQ(chars, x.substr(colon + 2 + 3 * 16 + 1, record.size()));
    }
}

} // namespace

// Declared between the two unnamed namespaces because inside one it would have internal linkage
// and name a different variable from the library's.
extern HINSTANCE ZQVIEW_hInstance;

namespace {

TEST(ViewLibrary, StringTableNamesTheFiveModes) {
    ASSERT_NE(ZQVIEW_hInstance, 0);
    const char* names[] = {"Text", "Hex", "ASCII Dump", "Binary", "Fixed"};
    for (UINT id = 1; id <= 5; ++id) {
        char text[32] = {};
        // LoadString returns the number of characters copied without the terminator, hence strlen.
        // String ids start at 1 and the array at 0.
        EXPECT_EQ(LoadString(ZQVIEW_hInstance, id, text, sizeof text), int(strlen(names[id - 1])));
        EXPECT_STREQ(text, names[id - 1]) << "string " << id;
    }
}

} // namespace
