// The layouts file: the format, the errors with their line numbers, and the definitions the
// user view receives.
#include "layouts.h"
#include "user_view.h"
#include "viewer_fixture.h"

namespace {

// A field line gives type, count, size, bits and label, and the label may contain spaces. The
// second layout has no "end", so the end of the text must close it too.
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
    // The streamed errors[0] is evaluated only when the assertion fails, which is when there is an
    // error to index.
    ASSERT_TRUE(set.errors.empty()) << set.errors[0].Text();
    ASSERT_EQ(set.layouts.size(), 2u);
    // Differs from the file in case on purpose: lookup by name ignores it.
    const Layout* dir = set.Find("directory ENTRY");
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(dir->fields.size(), 6u);
    EXPECT_EQ(dir->fields[0].type, C_USER::typeChars);
    EXPECT_EQ(dir->fields[0].size, 11);
    EXPECT_EQ(dir->fields[3].count, 2);
    EXPECT_EQ(dir->fields[3].label, "Time and date");
    EXPECT_EQ(dir->fields[5].bits, 12);
    EXPECT_FALSE(dir->align);
    EXPECT_TRUE(set.Find("Aligned")->align);

    // The block the view gets lays out as the file says: 11 + 1 + 10 + 4 + one bit word.
    HGLOBAL block = MakeDefinitionBlock(*dir);
    // The block holds the six fields and a typeEnd entry after them, hence the 7 passed to LayOut
    // below. The pointer is valid only while the block is locked, so unlocking and freeing come
    // last.
    auto* defs = static_cast<USERDEFINITION*>(GlobalLock(block));
    EXPECT_STREQ(defs[1].label, "Attributes");
    EXPECT_EQ(defs[6].fieldType, C_USER::typeEnd);
    WORD kept = 0;
    // The bit fields of 4 and 12 bits fill one 16-bit word together, adding 2 bytes to the 26
    // before them. All six fields are kept, and the terminator is not counted.
    EXPECT_EQ(C_USER::LayOut(defs, 7, 0, kept), 28);
    EXPECT_EQ(kept, 6);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(Layouts, MalformedLinesAreReportedAndTheirLayoutIsNotUsed) {
    // Each line breaks a rule for one field, and the message need only contain the fragment beside
    // it. The twenty-letter label is really 17 characters, still over the limit of 14.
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
        // rfind with position 0 can match only at the start, so this checks the path and line
        // prefix.
        EXPECT_EQ(set.errors[0].Text().rfind("/x/my.layouts:6: ", 0), 0u) << set.errors[0].Text();
        EXPECT_NE(set.errors[0].message.find(c.message), std::string::npos)
            << c.line << ": " << set.errors[0].message;
        EXPECT_EQ(set.Find("Bad"), nullptr) << c.line;
        EXPECT_NE(set.Find("Good"), nullptr);
        EXPECT_NE(set.Find("Also good"), nullptr);
    }
    // The second X is a duplicate even though the first was rejected for having no fields. The
    // valid field after it adds no fifth error.
    LayoutSet stray =
        ParseLayouts("uint8 1 0 0 A\nlayout\nlayout X\nlayout X\nuint8 1 0 0 A\n", "f");
    ASSERT_EQ(stray.errors.size(), 4u);
    EXPECT_EQ(stray.errors[0].line, 1); // outside a layout
    EXPECT_EQ(stray.errors[1].line, 2); // no name
    EXPECT_EQ(stray.errors[2].line, 3); // no fields
    EXPECT_EQ(stray.errors[3].line, 4); // twice
    // A layout too long for a record of 65535 bytes cannot be shown.
    LayoutSet huge = ParseLayouts("layout Huge\nchars 2 40000 0 Text\n", "f");
    // Two items of 40000 bytes make 80000.
    EXPECT_TRUE(huge.layouts.empty());
    EXPECT_EQ(huge.errors.size(), 1u);
}

using LayoutsFile = zqvt::ViewerTest;

TEST_F(LayoutsFile, MalformedFileIsAMessageBoxLiveAndStderrInBatchMode) {
    // The batch runs below are given no layouts path, so the file has to be at the default one for
    // them to find it.
    const std::string path = DefaultLayoutsPath();
    {
        // The inner scope closes the stream, so the text is on disk before it is read.
        std::ofstream out(path);
        out << "layout Point\nint16 1 0 0 X\nint16 1 0 0 Y\nlayout Broken\nint128 1 0 0 Z\n";
    }
    // The explicit length of 8 keeps the zero bytes, at the first of which a plain literal would
    // end. Read as little-endian int16 pairs, the data is two Point records: 1, 2 and 3, 4.
    std::string data = dir.Write("points.dat", std::string("\x01\x00\x02\x00\x03\x00\x04\x00", 8));
    {
        zqvt::Session live(ReadLayouts(path));
        ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
        EXPECT_EQ(zqh::MessageBoxes()[0].text, path + ":5: unknown field type \"int128\"");
    }
    // An error in one layout does not fail the run: with no layout named, Point is used, and each
    // int16 prints six columns wide.
    zqvt::RunResult r = zqvt::Run({"--dump", "--mode", "user", "--size", "20x2", data});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("zqviewer: " + path + ":5: unknown field type"), std::string::npos);
    EXPECT_EQ(r.out, "     1     2\n     3     4\n");
    zqvt::RunResult broken =
        zqvt::Run({"--dump", "--all", "--mode", "user", "--layout", "Broken", data});
    // Asking for the rejected layout by name does fail the run.
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("no usable layout \"Broken\""), std::string::npos);
    std::remove(path.c_str());
}

} // namespace
