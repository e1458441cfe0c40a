// The byte-to-cell layout of a line in the Unicode character sets: what each character's bytes
// are, where it stands and how many cells it takes, and the text it shows.
#include "text_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "column:length@cell+cells" for each unit, and the line's text as shown.
std::string Describe(const TEXT_LINE_LAYOUT& l) {
    std::string out;
    for (const TEXT_UNIT& u : l.units) {
        if (!out.empty()) out += ' ';
        out += std::to_string(u.column) + ":" + std::to_string(u.length) + "@" +
               std::to_string(u.cell) + "+" + std::to_string(u.cells);
        if (u.kind == UNIT_INVALID) out += "!";
        if (u.kind == UNIT_LINE_END) out += "$";
        if (u.kind == UNIT_BOM) out += "bom";
    }
    return out + " | " + l.Text();
}

struct Case {
    const char* name;
    std::string bytes; // the file's bytes around the line
    size_t begin, end; // the line within them
    DWORD lineOffset;  // the file offset of bytes[begin]
    WORD charset;
    WORD tab;
    bool lineEnds;
    const char* expected;
};

const Case kCases[] = {
    {"multi-byte and wide",
     "a\xc3\xa9\xe6\x97\xa5"
     "b\n",
     0, 8, 0, CHARSET_UTF8, 8, false,
     "0:1@0+1 1:2@1+1 3:3@2+2 6:1@4+1 7:1@5+0$ | a\xc3\xa9\xe6\x97\xa5"
     "b"},
    {"combining mark goes with its letter", "e\xcc\x81x", 0, 4, 0, CHARSET_UTF8, 8, false,
     "0:3@0+1 3:1@1+1 | e\xcc\x81x"},
    {"invalid bytes one cell each", "a\xff\xc3(", 0, 4, 0, CHARSET_UTF8, 8, false,
     "0:1@0+1 1:1@1+1! 2:1@2+1! 3:1@3+1 | a\xef\xbf\xbd\xef\xbf\xbd("},
    {"truncated sequence at the end", "ab\xe6\x97", 0, 4, 0, CHARSET_UTF8, 8, false,
     "0:1@0+1 1:1@1+1 2:1@2+1! 3:1@3+1! | ab\xef\xbf\xbd\xef\xbf\xbd"},
    {"tab after a wide character", "\xe6\x97\xa5\tx", 0, 5, 0, CHARSET_UTF8, 8, false,
     "0:3@0+2 3:1@2+6 4:1@8+1 | \xe6\x97\xa5      x"},
    {"tab width 0 shows the tab", "a\tb", 0, 3, 0, CHARSET_UTF8, 0, false,
     "0:1@0+1 1:1@1+1 2:1@2+1 | a\xe2\x86\x92"
     "b"},
    {"CR LF is one hidden line end", "ab\r\n", 0, 4, 0, CHARSET_UTF8, 8, false,
     "0:1@0+1 1:1@1+1 2:2@2+0$ | ab"},
    {"shown line ends", "ab\r\n", 0, 4, 0, CHARSET_UTF8, 8, true,
     "0:1@0+1 1:1@1+1 2:2@2+3$ | ab^M\xe2\x86\xb5"},
    {"a lone CR is a control", "a\rb", 0, 3, 0, CHARSET_UTF8, 8, false,
     "0:1@0+1 1:1@1+2 2:1@3+1 | a^Mb"},
    {"byte-order mark at the file's start", "\xef\xbb\xbfhi", 0, 5, 0, CHARSET_UTF8, 8, false,
     "0:3@0+0bom 3:1@0+1 4:1@1+1 | hi"},
    {"a character cut by the index belongs to the line it starts in", "x\xe6\x97\xa5y", 1, 3, 1,
     CHARSET_UTF8, 8, false, "0:3@0+2 | \xe6\x97\xa5"},
    {"and the next line skips its rest", "x\xe6\x97\xa5y", 3, 5, 3, CHARSET_UTF8, 8, false,
     "1:1@0+1 | y"},
    {"UTF-16 LE line: the LF's second byte is read on", std::string("h\0i\0\n\0", 6), 0, 5, 0,
     CHARSET_UTF16LE, 8, false, "0:2@0+1 2:2@1+1 4:2@2+0$ | hi"},
    {"UTF-16 LE next line: its first byte is the LF's", std::string("\n\0o\0k\0", 6), 1, 6, 5,
     CHARSET_UTF16LE, 8, false, "1:2@0+1 3:2@1+1 | ok"},
    {"UTF-16 LE surrogate pair", std::string("\x3d\xd8\x00\xde", 4), 0, 4, 2, CHARSET_UTF16LE, 8,
     false, "0:4@0+2 | \xf0\x9f\x98\x80"},
    {"UTF-16 lone surrogate",
     std::string("\x00\xdc"
                 "a\0",
                 4),
     0, 4, 0, CHARSET_UTF16LE, 8, false,
     "0:2@0+1! 2:2@1+1 | \xef\xbf\xbd"
     "a"},
    {"UTF-16 BE with its mark", std::string("\xfe\xff\x00\x41\x00\n", 6), 0, 6, 0, CHARSET_UTF16BE,
     8, false, "0:2@0+0bom 2:2@0+1 4:2@1+0$ | A"},
    {"Latin-1", "caf\xe9\x80\x81", 0, 6, 0, CHARSET_LATIN1, 8, false,
     "0:1@0+1 1:1@1+1 2:1@2+1 3:1@3+1 4:1@4+1 5:1@5+1! | caf\xc3\xa9\xe2\x82\xac\xef\xbf\xbd"},
    {"control characters in caret notation", "\x1b[1m\x7f\xc2\x85", 0, 7, 0, CHARSET_UTF8, 8, false,
     "0:1@0+2 1:1@2+1 2:1@3+1 3:1@4+1 4:1@5+2 5:2@7+2 | ^[[1m^?~E"},
};

TEST(TextLayout, BytesToCells) {
    for (const Case& c : kCases) {
        TEXT_LINE_LAYOUT l;
        TEXT_LAYOUT_OPTIONS o{c.charset, c.tab, c.lineEnds};
        l.LayOut(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size(), c.begin, c.end,
                 c.lineOffset, o);
        EXPECT_EQ(Describe(l), c.expected) << c.name;
    }
}

TEST(TextLayout, CellsOfAWindowAndTheUnitUnderACell) {
    const std::string line = "ab\xe6\x97\xa5\xe6\x9c\xac"
                             "c"; // a b 日 本 c: cells 0 1 2-3 4-5 6
    TEXT_LINE_LAYOUT l;
    l.LayOut(reinterpret_cast<const BYTE*>(line.data()), line.size(), 0, line.size(), 0, {});
    EXPECT_EQ(l.units[size_t(l.UnitAtCell(3))].column, 2u); // the second cell of 日
    EXPECT_EQ(l.units[size_t(l.UnitAtCell(4))].column, 5u);
    EXPECT_EQ(l.units[size_t(l.UnitAtCell(40))].column, 8u);  // past the end: the last
    EXPECT_EQ(l.units[size_t(l.UnitAtColumn(3))].column, 2u); // a byte inside 日
    int lead = 0;
    // From cell 3, the window starts on the second half of 日, drawn one cell to the left.
    EXPECT_EQ(l.Cells(3, 4, &lead), "\xe6\x97\xa5\xe6\x9c\xac"
                                    "c");
    EXPECT_EQ(lead, 1);
    // A wide character at the right edge is drawn whole (it overhangs the window).
    EXPECT_EQ(l.Cells(0, 3, &lead), "ab\xe6\x97\xa5");
    EXPECT_EQ(lead, 0);
    EXPECT_EQ(l.Cells(6, 3, &lead), "c  ");
}

// Symbols of one cell each (a control's caret and letter, a shown CR LF's ^M and arrow) cut by
// the window's left edge: only the ones from its first cell on, none drawn to its left.
TEST(TextLayout, CellsFromInsideASymbolUnit) {
    const std::string line = "a\x1b\r\n"; // a ^[ ^M<arrow>: cells 0, 1-2, 3-5
    TEXT_LINE_LAYOUT l;
    TEXT_LAYOUT_OPTIONS o;
    o.showLineEnds = true;
    l.LayOut(reinterpret_cast<const BYTE*>(line.data()), line.size(), 0, line.size(), 0, o);
    ASSERT_EQ(l.cells, 6);
    int lead = 9;
    EXPECT_EQ(l.Cells(2, 3, &lead),
              "[^M\xe2\x86\xb5"); // the last one overhangs, as a wide one does
    EXPECT_EQ(lead, 0);
    EXPECT_EQ(l.Cells(4, 3, &lead), "M\xe2\x86\xb5 ");
    EXPECT_EQ(lead, 0);
    EXPECT_EQ(l.Cells(5, 2, &lead), "\xe2\x86\xb5 ");
    EXPECT_EQ(lead, 0);
}

TEST(TextLayout, Detection) {
    struct D {
        std::string bytes;
        WORD expected;
    };
    const D cases[] = {
        {"plain ascii\n", CHARSET_UTF8},
        {"caf\xc3\xa9\n", CHARSET_UTF8},
        {"caf\xe9\n", CHARSET_LATIN1},
        {"\xef\xbb\xbfx", CHARSET_UTF8},
        {std::string("\xff\xfe"
                     "a\0",
                     4),
         CHARSET_UTF16LE},
        {std::string("\xfe\xff\0a", 4), CHARSET_UTF16BE},
        {std::string("h\0e\0l\0l\0o\0", 10), CHARSET_UTF16LE},
        {std::string("\0h\0e\0l\0l\0o", 10), CHARSET_UTF16BE},
        {"\xe6\x97", CHARSET_UTF8}, // cut off by the sample's end
    };
    for (const D& d : cases)
        EXPECT_EQ(DetectCharset(reinterpret_cast<const BYTE*>(d.bytes.data()), d.bytes.size()),
                  d.expected)
            << d.bytes;
}

TEST(TextLayout, TypedTextInTheFilesCharacterSet) {
    std::string out;
    EXPECT_TRUE(EncodeText("K\xc3\xb6ln", CHARSET_UTF8, &out));
    EXPECT_EQ(out, "K\xc3\xb6ln");
    EXPECT_TRUE(EncodeText("K\xc3\xb6ln", CHARSET_LATIN1, &out));
    EXPECT_EQ(out, "K\xf6ln");
    EXPECT_TRUE(EncodeText("K\xc3\xb6", CHARSET_UTF16LE, &out));
    EXPECT_EQ(out, std::string("K\0\xf6\0", 4));
    EXPECT_TRUE(EncodeText("\xf0\x9f\x98\x80", CHARSET_UTF16BE, &out));
    EXPECT_EQ(out, std::string("\xd8\x3d\xde\x00", 4));
    EXPECT_TRUE(EncodeText("\xe2\x82\xac", CHARSET_LATIN1, &out)); // the euro sign is 0x80
    EXPECT_EQ(out, "\x80");
    EXPECT_FALSE(EncodeText("\xe6\x97\xa5", CHARSET_LATIN1, &out));
    EXPECT_FALSE(EncodeText("\xff", CHARSET_UTF8, &out)); // not UTF-8 to begin with
}

} // namespace

namespace {

TEST(TextLayout, DecodedTextOfASelection) {
    const std::string utf8 = "a\xc3\xa9\xff";
    EXPECT_EQ(DecodeText(reinterpret_cast<const BYTE*>(utf8.data()), utf8.size(), CHARSET_UTF8),
              "a\xc3\xa9\xef\xbf\xbd");
    const std::string latin = "caf\xe9\x80";
    EXPECT_EQ(DecodeText(reinterpret_cast<const BYTE*>(latin.data()), latin.size(), CHARSET_LATIN1),
              "caf\xc3\xa9\xe2\x82\xac");
    // A UTF-16 selection that starts on a unit's second byte: that byte is one U+FFFD.
    const std::string wide("\0a\0b\0", 5);
    EXPECT_EQ(
        DecodeText(reinterpret_cast<const BYTE*>(wide.data()), wide.size(), CHARSET_UTF16LE, 3),
        "\xef\xbf\xbd"
        "ab");
}

} // namespace
