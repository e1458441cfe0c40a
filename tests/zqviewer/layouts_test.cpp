// The layouts file: the format, the errors with their line numbers, and the definitions the
// user view receives.
#include "layouts.h"
#include "user_view.h"
#include "viewer_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The five columns are type, count, size, bits and label, so "chars 1 11 0 Name" is one string of
// 11 bytes. The first layout is closed by "end", the second by the end of the text, so both
// endings are covered, and "align" is a line of its own that belongs to the layout it follows.
const char kGood[] = "# two layouts\n"
                     "layout Directory entry\n"
                     "  chars  1 11 0 Name\n"
                     "  uint8  1  0 0 Attributes\n"
                     "  hex    1 10 0 Reserved\n"
                     "  uint16 2  0 0 Time and date\n"
                     "  bits   1  0 4 Low\n"
                     "  bits   1  0 12 High\n"
                     "end\n"
                     "\n"
                     "layout Aligned\n"
                     "align\n"
                     "  int8   1 0 0 Tag\n"
                     "  int32  1 0 0 Value\n";

TEST(Layouts, ParsesNamedLayoutsOfTypedFields) {
    LayoutSet set = ParseLayouts(kGood, "good.layouts");
    // The message may index errors[0] because it is evaluated only when the expectation fails,
    // which is when an error exists.
    ASSERT_TRUE(set.errors.empty()) << set.errors[0].Text();
    ASSERT_EQ(set.layouts.size(), 2u);
    // The case differs from the file's on purpose: names are found without regard to case.
    const Layout* dir = set.Find("directory ENTRY");
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(dir->fields.size(), 6u);
    EXPECT_EQ(dir->fields[0].type, C_USER::typeChars);
    EXPECT_EQ(dir->fields[0].size, 11);
    EXPECT_EQ(dir->fields[3].count, 2);
    // The label is the rest of the line, spaces included, not only its next word.
    EXPECT_EQ(dir->fields[3].label, "Time and date");
    EXPECT_EQ(dir->fields[5].bits, 12);
    EXPECT_FALSE(dir->align);
    EXPECT_TRUE(set.Find("Aligned")->align);

    // The block the view gets lays out as the file says: 11 + 1 + 10 + 4 + one bit word.
    HGLOBAL block = MakeDefinitionBlock(*dir);
    // The block holds the six fields in file order and then a typeEnd entry at index 6, which is
    // why LayOut is given 7 entries below.
    auto* defs = static_cast<USERDEFINITION*>(GlobalLock(block));
    EXPECT_STREQ(defs[1].label, "Attributes");
    EXPECT_EQ(defs[6].fieldType, C_USER::typeEnd);
    WORD kept = 0;
    // The two uint16 take 4 bytes, and the bit fields of 4 and 12 bits fill one 16-bit word of 2
    // bytes: 11 + 1 + 10 + 4 + 2 = 28. The count handed back leaves out the end entry.
    EXPECT_EQ(C_USER::LayOut(defs, 7, 0, kept), 28);
    EXPECT_EQ(kept, 6);
    // The test owns the block that MakeDefinitionBlock returned, so it unlocks and frees it; defs
    // must not be used after this.
    GlobalUnlock(block);
    GlobalFree(block);
}

// Each bad line goes between two good layouts, to show that an error costs its own layout and no
// other. The expected messages are fragments, so the wording around them may change. In the last
// case the label and the bits are both absent, and the bits are what gets reported.
TEST(Layouts, MalformedLinesAreReportedAndTheirLayoutIsNotUsed) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"float4 1 0 0 X", "unknown field type"},
        {"uint8 0 0 0 X", "count"},
        {"uint8 one 0 0 X", "count"},
        {"uint8 1 2 0 X", "fixed"},
        {"chars 1 0 0 X", "size of 1 or more"},
        {"uint8 1 0 3 X", "only bit fields"},
        {"bits 1 0 0 X", "1 to 16 bits"},
        {"bits 1 0 17 X", "bits must be"},
        {"bits 2 0 3 X", "count of 1"},
        {"uint8 1 0 0", "needs a label"},
        {"uint8 1 0 0 A label of twenty", "longer than 14"},
        {"uint8 1 0", "bits must be"},
    };
    for (const Case& c : cases) {
        std::string text =
            std::string("layout Good\nuint8 1 0 0 A\n\nlayout Bad\nint16 1 0 0 B\n") + c.line +
            "\nlayout Also good\nuint32 1 0 0 C\n";
        LayoutSet set = ParseLayouts(text, "/x/my.layouts");
        ASSERT_EQ(set.errors.size(), 1u) << c.line;
        EXPECT_EQ(set.errors[0].line, 6) << c.line;
        EXPECT_EQ(set.errors[0].Text().rfind("/x/my.layouts:6: ", 0), 0u) << set.errors[0].Text();
        EXPECT_NE(set.errors[0].message.find(c.message), std::string::npos)
            << c.line << ": " << set.errors[0].message;
        // The valid int16 field does not save Bad: one wrong line drops the whole layout.
        EXPECT_EQ(set.Find("Bad"), nullptr) << c.line;
        EXPECT_NE(set.Find("Good"), nullptr);
        EXPECT_NE(set.Find("Also good"), nullptr);
    }
    LayoutSet stray =
        ParseLayouts("uint8 1 0 0 A\nlayout\nlayout X\nlayout X\nuint8 1 0 0 A\n", "f");
    ASSERT_EQ(stray.errors.size(), 4u);
    EXPECT_EQ(stray.errors[0].line, 1); // outside a layout
    EXPECT_EQ(stray.errors[1].line, 2); // no name
    EXPECT_EQ(stray.errors[2].line, 3); // no fields
    EXPECT_EQ(stray.errors[3].line, 4); // twice
    // A layout too long for a record of 65535 bytes cannot be shown.
    LayoutSet huge = ParseLayouts("layout Huge\nchars 2 40000 0 Text\n", "f");
    // Two strings of 40000 bytes make 80000, above the limit, although each of them alone would
    // fit.
    EXPECT_TRUE(huge.layouts.empty());
    EXPECT_EQ(huge.errors.size(), 1u);
}

using LayoutsFile = zqvt::ViewerTest;

TEST_F(LayoutsFile, MalformedFileIsAMessageBoxLiveAndStderrInBatchMode) {
    // The batch runs below find this file without a --layouts option, because it lies at the
    // default path.
    const std::string path = DefaultLayoutsPath();
    {
        std::ofstream out(path);
        out << "layout Point\nint16 1 0 0 X\nint16 1 0 0 Y\nlayout Broken\nint128 1 0 0 Z\n";
    }
    // The length is given because the data holds zero bytes: without it the string would end after
    // the first byte. The eight bytes are four little-endian int16 values, 1 to 4, so Point's
    // records of 4 bytes give two rows.
    std::string data = dir.Write("points.dat", std::string("\x01\x00\x02\x00\x03\x00\x04\x00", 8));
    {
        // The session has its own scope, so the live viewer is gone before the batch runs start.
        zqvt::Session live(ReadLayouts(path));
        ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
        EXPECT_EQ(zqh::MessageBoxes()[0].text, path + ":5: unknown field type \"int128\"");
    }
    zqvt::RunResult r = zqvt::Run({"--dump", "--mode", "user", "--size", "20x2", data});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("zqviewer: " + path + ":5: unknown field type"), std::string::npos);
    EXPECT_EQ(r.out, "     1     2\n     3     4\n");
    zqvt::RunResult broken =
        zqvt::Run({"--dump", "--all", "--mode", "user", "--layout", "Broken", data});
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("no usable layout \"Broken\""), std::string::npos);
    // A run with no --layouts option would pick up a file left here, and the test of user mode
    // without a layout needs there to be none.
    std::remove(path.c_str());
}

TEST(Layouts, LineEndsByteOrderMarkAndControlBytes) {
    const std::string lines[] = {"layout Pair", "uint16 1 0 0 Id", "chars 1 3 0 Name", "end"};
    // Both starts are tried with all three line ends. A byte order mark taken as part of the first
    // word would make "layout" unknown.
    for (const std::string& start : {std::string(), std::string("\xEF\xBB\xBF")})
        for (const char* end : {"\n", "\r\n", "\r"}) {
            std::string text = start;
            for (const std::string& l : lines)
                text += l + end;
            LayoutSet set = ParseLayouts(text, "f");
            EXPECT_TRUE(set.errors.empty()) << set.errors[0].Text();
            ASSERT_NE(set.Find("pair"), nullptr) << "line end " << int(end[0]);
            EXPECT_EQ(set.Find("pair")->fields.size(), 2u);
        }
    // A lone CR ends a line, so line numbers count it.
    LayoutSet cr = ParseLayouts("layout A\ruint8 1 0 0 X\rbogus 1 0 0 Y\r", "f");
    ASSERT_EQ(cr.errors.size(), 1u);
    EXPECT_EQ(cr.errors[0].line, 3);
    // The bytes of a bad line reach a terminal or a box only escaped.
    LayoutSet raw = ParseLayouts("layout B\n\x1b[2J\x07 1 0 0 Z\n", "f");
    ASSERT_EQ(raw.errors.size(), 1u);
    EXPECT_EQ(raw.errors[0].Text(), "f:2: unknown field type \"\\x1b[2J\\x07\"");
    // So do the C1 controls, raw (0x9B is CSI) or as UTF-8, and bytes of no character; the
    // characters of a name stay as they are.
    LayoutSet high = ParseLayouts("layout C\n\x9b"
                                  "2J\xc2\x9b\xff\xc3\xa9 1 0 0 Z\n",
                                  "f");
    ASSERT_EQ(high.errors.size(), 1u);
    // The UTF-8 form of the control, C2 9B, is escaped byte by byte, as is the lone FF, while C3
    // A9 is a printable letter and passes unchanged.
    EXPECT_EQ(high.errors[0].Text(), "f:2: unknown field type \"\\x9b"
                                     "2J\\xc2\\x9b\\xff\xc3\xa9\"");
}

TEST(Layouts, FilesThatAreNotRegularAreRefusedWithoutWaiting) {
    zqvt::TempDir dir;
    const std::string fifo = dir.Path("fifo"), big = dir.Path("big");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FILE* f = std::fopen(big.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Extending the file by ftruncate puts it one byte over the limit without writing 16 MiB of
    // data.
    ASSERT_EQ(ftruncate(fileno(f), off_t(kMostLayoutsBytes) + 1), 0);
    std::fclose(f);
    struct Case {
        std::string path;
        // True when the user asked for this path. It matters only for a missing file: the default
        // one may be absent without a word, a named one may not.
        bool named;
        const char* error; // null: no error
    } cases[] = {
        {dir.Path("missing"), false, nullptr},
        {dir.Path("missing"), true, "no such file"},
        {dir.Path(""), true, "is a folder, not a layouts file"},
        {dir.Path(""), false, "is a folder, not a layouts file"},
        {fifo, true, "is not a regular file (a device or a pipe is not read)"},
        {fifo, false, "is not a regular file (a device or a pipe is not read)"},
        {"/dev/zero", true, "is not a regular file (a device or a pipe is not read)"},
        {big, true, "is larger than 16 MiB: not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LayoutSet set = ReadLayouts(c.path, c.named);
        EXPECT_TRUE(set.layouts.empty());
        if (!c.error) {
            EXPECT_TRUE(set.errors.empty());
            continue;
        }
        ASSERT_EQ(set.errors.size(), 1u);
        // These errors concern the file as a whole, so the text has no line number between path
        // and message.
        EXPECT_EQ(set.errors[0].Text(), c.path + ": " + c.error);
    }
}

TEST_F(LayoutsFile, ManyBadLinesAreOneBoxLiveAndEveryLineInBatch) {
    const std::string path = DefaultLayoutsPath();
    {
        std::ofstream out(path);
        for (int i = 0; i < 764; ++i)
            out << "garbage " << i << "\n";
    }
    {
        zqvt::Session live(ReadLayouts(path));
        ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
        const std::string& text = zqh::MessageBoxes()[0].text;
        // Only the first word of the line is quoted, so "garbage 0" is reported as "garbage".
        EXPECT_EQ(text.rfind(path + ":1: \"garbage\" outside a layout\n", 0), 0u) << text;
        EXPECT_NE(text.find(path + ":5: "), std::string::npos) << text;
        EXPECT_EQ(text.find(path + ":6: "), std::string::npos) << text;
        // The box lists the first five errors and counts the others: 764 - 5 = 759.
        EXPECT_NE(text.find("... and 759 more errors"), std::string::npos) << text;
    }
    const std::string data = dir.Write("d.bin", "0123");
    zqvt::RunResult r = zqvt::Run({"--dump", "--size", "20x1", data});
    EXPECT_EQ(r.status, 0);
    // One line for each error and nothing more: stderr is neither shortened nor given a summary.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 764);
    std::remove(path.c_str());
}

// User records with no layout to show them: a batch run ends with a message, never Hex.
TEST_F(LayoutsFile, UserModeWithoutALayoutIsAnError) {
    const std::string data = dir.Write("d.bin", "0123");
    for (bool all : {false, true}) {
        std::vector<std::string> args = {"--dump", "--mode", "user", data};
        // The option goes in after --dump, so both ways of dumping are held to the same error.
        if (all) args.insert(args.begin() + 1, "--all");
        zqvt::RunResult r = zqvt::Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("no user layout"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    const std::string missing = dir.Path("none.layouts");
    zqvt::RunResult named = zqvt::Run({"--dump", "--layouts", missing, data});
    // A named file that is missing is reported, yet the run succeeds, because without user mode
    // the dump needs no layout.
    EXPECT_EQ(named.status, 0);
    EXPECT_NE(named.err.find(missing + ": no such file"), std::string::npos) << named.err;
}

} // namespace
