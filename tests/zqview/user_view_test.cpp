// The user-record view in a window: the lines it paints, the cursor moving from element to
// element across records and the window's right edge, and the layouts a host should not send.
#include "view_fixture.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using zqvt::Settings;
using zqvt::TempDir;
using zqvt::Trim;
using zqvt::ViewWindow;

// For type 11 the size travels in bitMask as a bit count, which the layout turns into the real
// mask. A null label is replaced by "f" and the field's index.
struct Def {
    SHORT type;
    WORD count = 1;
    WORD size = 0; // types 6-8; bit count for type 11
    const char* label = nullptr;
};

// The definition list in global memory, as the host hands it over.
HGLOBAL Block(const std::vector<Def>& defs, bool endMarker = true) {
    const size_t n = defs.size() + (endMarker ? 1 : 0);
    // Zeroed memory leaves the fields not set below at 0. Asking for at least one entry keeps the
    // request from being empty when there are neither definitions nor an end marker.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(std::max<size_t>(n, 1) * 25));
    auto* list = static_cast<USERDEFINITION*>(GlobalLock(h));
    for (size_t i = 0; i < defs.size(); ++i) {
        list[i].fieldType = defs[i].type;
        list[i].elementCount = defs[i].count;
        if (defs[i].type == C_USER::typeBits)
            list[i].bitMask = defs[i].size;
        else
            list[i].elementSize = defs[i].size;
        // A label that fills the field is copied without a terminating zero, so a reader must stop
        // at the field's size.
        if (defs[i].label)
            std::memcpy(list[i].label, defs[i].label,
                        std::min(std::strlen(defs[i].label), sizeof list[i].label));
        else
            std::snprintf(list[i].label, sizeof list[i].label, "f%u", unsigned(i % 1000));
    }
    if (endMarker) list[defs.size()].fieldType = C_USER::typeEnd;
    GlobalUnlock(h);
    return h;
}

// Appending whole strings keeps zero bytes inside a record.
std::string Repeat(const std::string& record, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += record;
    return s;
}

// The fixture and the view share s: the test sets the starting cursor there, and the view reports
// its position, field name and record length back through it.
class UserView : public ::testing::Test {
  protected:
    void Open(int cols, int rows, const std::vector<Def>& defs, SHORT align,
              const std::string& bytes, DWORD cursor = 0) {
        Open(cols, rows, Block(defs), align, bytes, cursor);
    }
    // The order matters: the view is built from the window's handle and font and the path of a
    // file already written, and the window needs its view before it can paint. Fresh settings keep
    // one case of a loop from starting at the cursor of the previous one.
    void Open(int cols, int rows, HGLOBAL block, SHORT align, const std::string& bytes,
              DWORD cursor = 0) {
        w = std::make_unique<ViewWindow>(cols, rows);
        s = Settings();
        s.cursorByte = cursor;
        path = dir.Write("records.bin", bytes);
        view = std::make_unique<C_USER>(w->hwnd, w->font, &s, block, align, path.c_str());
        w->view = view.get();
        w->Paint();
    }
    // Leading blanks survive the trimming, so the padding of the first number in a row is compared
    // too.
    std::string Row(int row) { return Trim(w->Screen().text[row]); }
    // Gives '#' for an inverted cell and '.' for a normal one.
    std::string Inverted(int row) { return w->Screen().inverted[row]; }
    // Presses Right (or Left) and repaints, as the host does.
    void Right(int times = 1) {
        for (int i = 0; i < times; ++i)
            zqvt::Key(*w, VK_RIGHT);
    }
    void Left(int times = 1) {
        for (int i = 0; i < times; ++i)
            zqvt::Key(*w, VK_LEFT);
    }

    // Members are destroyed in reverse order, so the view goes before the settings and the window
    // it was given.
    TempDir dir;
    std::unique_ptr<ViewWindow> w;
    DISPLAY_SETTINGS s{};
    std::string path;
    std::unique_ptr<C_USER> view;
};

TEST_F(UserView, FieldsFollowOneAnotherWithoutSeparators) {
    // The literal is split because a hex escape would otherwise swallow the letters A to D as
    // further digits. 39 30 is 12345, and FF as a signed byte is -1 in four characters.
    const std::string record = "\x39\x30"
                               "ABCD\xFF";
    Open(40, 5, {{3, 1, 0, "count"}, {6, 1, 4, "name"}, {0, 1, 0, "delta"}}, 0, Repeat(record, 3));
    EXPECT_EQ(+s.recordLength, 7);
    EXPECT_EQ(+view->definitions[1].fieldOffset, 2);
    EXPECT_EQ(+view->definitions[2].fieldOffset, 6);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Row(row), "12345ABCD  -1") << row;
    EXPECT_EQ(Row(3), "");
    EXPECT_STREQ(+s.fieldName, "count");
    // The cursor: a band over the first element's five characters, and its row.
    EXPECT_EQ(Inverted(1).substr(0, 6), "#####.");
    // In the cursor's own row the bands swap: the row is inverted and the current element keeps
    // its normal colours.
    EXPECT_EQ(Inverted(0).substr(0, 14), ".....#########");
}

TEST_F(UserView, LinesOfBitFieldsHexAndReals) {
    struct Case {
        const char* name;
        int cols;
        std::vector<Def> defs;
        std::string record;
        std::string line;
    } cases[] = {
        // 0xA5: bits 0-2 give 5, bits 3-7 give 0xA0 >> 3 = 20; then a byte.
        {"bits",
         40,
         {{11, 1, 3}, {11, 1, 5}, {1}},
         std::string("\xA5\x00\x07", 3),
         "    5   20  7"},
        {"hex", 40, {{7, 1, 3}}, "\x01\xAB\xFF", "01abff"},
        {"hexNarrowWindow", 5, {{7, 1, 3}}, "\x01\xAB\xFF", "01abf"},
        {"reals",
         40,
         {{9}, {9}},
         std::string("\x00\x00\xC0\x3F\xEC\x78\xAD\x60", 8),
         "        1.50000***************"},
        // The text is cut at the line's end.
        {"cutAtLineEnd", 8, {{3}, {3}}, "\x39\x30\x39\x30", "12345123"},
    };
    // Each record is written twice, so the second row shows that the next line starts at the right
    // byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.cols, 3, c.defs, 0, c.record + c.record);
        EXPECT_EQ(Row(0), c.line);
        EXPECT_EQ(Row(1), c.line);
    }
}

TEST_F(UserView, MaskModeMasksTheFinishedLine) {
    // The text field's byte 01 is a control character and shows as FA, while byte 02 belongs to a
    // numeric field and appears as the digit 2.
    Open(20, 2, {{6, 1, 3}, {1}}, 0,
         std::string("A\x01"
                     "B\x02",
                     4));
    EXPECT_EQ(w->Screen().text[0].substr(0, 6), "A\xFA"
                                                "B  2");
}

TEST_F(UserView, RightAndLeftStepThroughFieldsAndRecords) {
    // Three byte fields per record, four records, a window of three rows.
    Open(40, 3, {{1}, {1}, {1}}, 0, zqvt::Counting(12));
    EXPECT_EQ(Row(0), "  0  1  2");
    struct Step {
        DWORD cursor;
        WORD field;
        DWORD top;
    } right[] = {{1, 1, 0}, {2, 2, 0}, {3, 0, 0}, {4, 1, 0},  {5, 2, 0}, {6, 0, 0},
                 {7, 1, 0}, {8, 2, 0}, {9, 0, 3}, {10, 1, 3}, {11, 2, 3}};
    // The window holds records 0 to 2, bytes 0 to 8. Stepping to byte 9 enters record 3, so the
    // top moves from 0 to 3, the start of record 1.
    for (const Step& step : right) {
        Right();
        EXPECT_EQ(+s.cursorByte, step.cursor);
        EXPECT_EQ(+s.currentField, step.field);
        EXPECT_EQ(+s.topByte, step.top) << "at " << step.cursor;
        EXPECT_EQ(+s.fieldName, "f" + std::to_string(step.field));
    }
    // Off the bottom row the window scrolled by one record.
    EXPECT_EQ(Row(0), "  3  4  5");
    EXPECT_EQ(Row(2), "  9 10 11");
    Right(); // the last element of the file: refused
    EXPECT_EQ(+s.cursorByte, 11u);
    // Eleven presses lead from byte 11 to byte 0; the twelfth is refused at the start of the file.
    Left(12);
    EXPECT_EQ(+s.cursorByte, 0u);
    EXPECT_EQ(+s.currentField, 0);
    EXPECT_EQ(+s.topByte, 0u);
    EXPECT_EQ(Row(0), "  0  1  2");
}

TEST_F(UserView, TheCursorBandCoversTheCurrentElement) {
    Open(40, 3, {{3}, {0}, {6, 1, 3}}, 0, Repeat(std::string("\x01\x00\x02xyz", 6), 3));
    Right(2);
    // u16 (5) + i8 (4): the text field starts in column 9 and is 3 wide.
    EXPECT_EQ(Inverted(1).substr(0, 13), ".........###.");
    Left();
    EXPECT_EQ(Inverted(1).substr(0, 10), ".....####.");
}

TEST_F(UserView, PastTheRightEdgeWholeElementsAreDroppedAtTheLeft) {
    // Five 16-bit fields of five characters each in a window twelve characters wide.
    std::string record;
    for (int v : {11111, 22222, 33333, 44444, 55555})
        record += {char(v & 0xFF), char(v >> 8)};
    // The third field would cover columns 10 to 14, past the edge at 12, so reaching it drops the
    // first field and moves it to columns 5 to 9. leftColumn is then 2, the byte offset of the
    // first field shown, not its character column. The fifth field needs two more dropped, which
    // makes firstField 3.
    Open(12, 3, {{3}, {3}, {3}, {3}, {3}}, 0, Repeat(record, 2));
    // A partly shown element is cut at the window's edge.
    EXPECT_EQ(Row(0), "111112222233");
    Right(2);
    EXPECT_EQ(view->firstField, 1);
    EXPECT_EQ(+s.leftColumn, 2);
    EXPECT_EQ(Row(0), "222223333344");
    EXPECT_EQ(Inverted(1).substr(0, 11), ".....#####.");
    Right(2);
    EXPECT_EQ(view->firstField, 3);
    EXPECT_EQ(Row(1), "4444455555");
    // The next record starts at its first element again.
    Right();
    EXPECT_EQ(view->firstField, 0);
    EXPECT_EQ(+s.leftColumn, 0);
    EXPECT_EQ(+s.cursorByte, 10u);
    EXPECT_EQ(Row(0), "111112222233");
    // Back across the record boundary: the last element is shown with its neighbour.
    Left();
    EXPECT_EQ(+s.cursorByte, 8u);
    EXPECT_EQ(view->firstField, 3);
}

TEST_F(UserView, LeftStepsBackOverAPadByte) {
    // With alignment the 16-bit field sits at offset 2 and byte 1 is padding.
    Open(40, 3, {{0}, {2}}, 1, Repeat(std::string("\x05\xEE\x07\x00", 4), 2));
    EXPECT_EQ(+s.recordLength, 4);
    EXPECT_EQ(Row(0), "   5     7");
    Right();
    EXPECT_EQ(+s.cursorByte, 2u);
    EXPECT_EQ(+s.currentField, 1);
    Left();
    EXPECT_EQ(+s.cursorByte, 0u);
    EXPECT_EQ(+s.currentField, 0);
    Right(2);
    EXPECT_EQ(+s.cursorByte, 4u);
    Left();
    EXPECT_EQ(+s.cursorByte, 2u);
    EXPECT_EQ(+s.currentField, 1);
}

TEST_F(UserView, TheCursorWalksRepeatedBitFieldsWordByWord) {
    // A (4 bits, 3 elements) and B (4 bits, 2 elements) share three words; then a byte.
    Open(60, 3, {{11, 3, 4}, {11, 2, 4}, {1}}, 0,
         Repeat(std::string("\x21\x00\x43\x00\x05\x00\x09", 7), 2));
    // The words are 0x0021, 0x0043 and 0x0005. A takes their low four bits, 1, 3 and 5, and B the
    // next four of the first two words, 2 and 4. The line shows all elements of A before those of
    // B, not word by word.
    EXPECT_EQ(+s.recordLength, 7);
    EXPECT_EQ(Row(0), "    1    3    5    2    4  9");
    struct {
        WORD field, element;
        DWORD cursor;
    } walk[] = {{0, 1, 2}, {0, 2, 4}, {1, 0, 0}, {1, 1, 2}, {2, 0, 6}, {0, 0, 7}};
    // Going from A's last element to B's first takes the cursor back from byte 4 to byte 0. One
    // byte can belong to elements of both fields, so field and element must be tracked beside the
    // byte. The last step enters the next record at byte 7.
    for (const auto& step : walk) {
        Right();
        EXPECT_EQ(+s.currentField, step.field);
        EXPECT_EQ(+s.currentElement, step.element);
        EXPECT_EQ(+s.cursorByte, step.cursor);
    }
    // The last step of the walk is where the cursor stands now, so the way back starts with the
    // one before it.
    for (int i = 4; i >= 0; --i) {
        Left();
        EXPECT_EQ(+s.currentField, walk[i].field) << i;
        EXPECT_EQ(+s.currentElement, walk[i].element) << i;
        EXPECT_EQ(+s.cursorByte, walk[i].cursor) << i;
    }
}

TEST_F(UserView, SetByteFindsTheElementOfARepeatedBitFieldWord) {
    // A (3 bits, 3 elements) shares its words with B (5 bits, 1 element): the third word is
    // A's alone; then a byte C at offset 6.
    Open(60, 3, {{11, 3, 3, "A"}, {11, 1, 5, "B"}, {1, 1, 0, "C"}}, 0, zqvt::Counting(21), 6);
    // Three words and one byte make 7. The byte offsets below are built on that length, so the
    // test stops here if it is wrong.
    ASSERT_EQ(+s.recordLength, 7);
    ASSERT_EQ(+s.currentField, 2);
    struct {
        DWORD byte;
        WORD field, element;
        DWORD cursor;
    } cases[] = {{7 + 4, 0, 2, 7 + 4}, {7 + 6, 2, 0, 7 + 6}, {7 + 5, 0, 2, 7 + 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        view->SetByte(w->hwnd, c.byte);
        w->Update();
        EXPECT_EQ(+s.currentField, c.field);
        EXPECT_EQ(+s.currentElement, c.element);
        EXPECT_EQ(+s.cursorByte, c.cursor);
    }
}

TEST_F(UserView, AFieldWithoutElementsTakesNoBytesAndIsNotShown) {
    Open(40, 3, {{1, 1, 0, "a"}, {3, 0, 0, "none"}, {1, 1, 0, "b"}}, 0, "\x01\x02\x03\x04");
    EXPECT_EQ(+s.recordLength, 2);
    EXPECT_EQ(Row(0), "  1  2");
    EXPECT_EQ(Row(1), "  3  4");
    // The empty field keeps its index though the cursor skips it, so b is field 2.
    Right();
    EXPECT_EQ(+s.currentField, 2);
    Left();
    EXPECT_EQ(+s.currentField, 0);
}

TEST_F(UserView, AStartingCursorIsMovedToTheStartOfItsElement) {
    // Records are 1 + 4 + 1 = 6 bytes, so byte 9 is offset 3 of the second record, inside the
    // 32-bit field at offsets 1 to 4. The cursor goes back to 6 + 1 = 7, and currentColumn is that
    // offset in the record, 1.
    Open(40, 3, {{1}, {4}, {1}}, 0, zqvt::Counting(18), 6 + 3);
    EXPECT_EQ(+s.currentField, 1);
    EXPECT_EQ(+s.cursorByte, 7u);
    EXPECT_EQ(+s.currentColumn, 1);
}

TEST_F(UserView, WithoutUsableDefinitionsEveryLineIsQuestionMarks) {
    struct Case {
        const char* name;
        std::vector<Def> defs;
    } cases[] = {{"none", {}}, {"onlyUnknownTypes", {{42}, {-7}}}};
    // An empty list and one holding just unknown types end alike: no definitions are kept, no
    // cursor is drawn, and the arrow keys leave the cursor byte as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(10, 3, c.defs, 0, "abcdef");
        EXPECT_EQ(view->definitions, nullptr);
        EXPECT_EQ(Row(0), "??????????");
        EXPECT_EQ(Row(2), "??????????");
        EXPECT_EQ(Inverted(0).find('#'), std::string::npos);
        const DWORD cursor = s.cursorByte;
        Right();
        Left();
        EXPECT_EQ(+s.cursorByte, cursor);
    }
}

TEST_F(UserView, LabelsOfAllFifteenBytesAreCutToTheNameBuffer) {
    // The label has 17 characters: Block copies 15 without a terminator, and the name keeps 14
    // plus its zero. The shorter second label must then leave no tail of the first.
    Open(40, 3, {{1, 1, 0, "abcdefghijklmnopq"}, {1, 1, 0, "second"}}, 0, "xy");
    EXPECT_STREQ(+s.fieldName, "abcdefghijklmn");
    Right();
    EXPECT_STREQ(+s.fieldName, "second");
}

TEST_F(UserView, ABlockWithoutEndMarkerEndsTheLayout) {
    // The handle is made here because the other overload of Open would append an end marker.
    Open(40, 3, Block({{1}, {1}}, false), 0, "\x01\x02\x03\x04");
    EXPECT_EQ(view->fieldCount, 2);
    EXPECT_EQ(+s.recordLength, 2);
    EXPECT_EQ(Row(1), "  3  4");
}

TEST_F(UserView, AThousandDefinitionsShowWhatTheWindowHolds) {
    Open(40, 3, std::vector<Def>(1000, Def{1}), 0, zqvt::Counting(2000));
    EXPECT_EQ(+s.recordLength, 1000);
    // Record 1 starts at byte 1000, whose value is 1000 - 3 * 256 = 232. Thirteen values of three
    // digits take 39 columns, and the last column gets the first digit of 245.
    EXPECT_EQ(Row(1), "2322332342352362372382392402412422432442");
    zqvt::Key(*w, VK_END);
    // End goes to the start of the last record, not to the last byte of the file.
    EXPECT_EQ(+s.cursorByte, 1000u);
}

TEST_F(UserView, AMissingFileShowsTheErrorLine) {
    w = std::make_unique<ViewWindow>(40, 3);
    s = Settings();
    // Built by hand because Open would write the file first.
    view =
        std::make_unique<C_USER>(w->hwnd, w->font, &s, Block({{1}}), 0, dir.Path("absent").c_str());
    w->view = view.get();
    w->Paint();
    EXPECT_EQ(Row(0), "Could not open file for reading");
}

TEST_F(UserView, Snapshot) {
    std::string record;
    for (int i = 0; i < 12; ++i) {
        char r[16] = {};
        r[0] = char(i * 7);
        r[1] = char(0x30 + i);
        r[2] = 0;
        // The terminator lands in r[7] and is overwritten by the first byte of the real, so the
        // real must be stored after the text.
        std::snprintf(r + 3, 5, "N%03d", i);
        const uint32_t f = std::bit_cast<uint32_t>(1.25f * i - 3);
        for (int b = 0; b < 4; ++b)
            r[7 + b] = char(f >> (8 * b));
        r[11] = char(0xA0 | i);
        // The length is explicit because r[2] is zero.
        record.append(r, 12);
    }
    // A record is 1 + 2 + 4 + 4 + 1 = 12 bytes, so the cursor starts in record 3 and the three
    // steps take it to the real.
    Open(60, 8, {{0}, {3}, {6, 1, 4}, {9}, {7, 1, 1}}, 0, record, 12 * 3);
    Right(3);
    const char* out = std::getenv("ZQ_TEST_OUTPUT");
    const std::string folder = out ? out : dir.Path("");
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(zqh::WritePng(w->hwnd, folder + "/user_view.png"));
    // For i = 3 the fields are 3 * 7 = 21, 0x33 = 51, N003, 1.25 * 3 - 3 = 0.75 and 0xA0 | 3 = a3.
    EXPECT_EQ(Row(3), "  21   51N003        0.75000a3");
}

} // namespace
