// The mode a new file gets, the mode names, and the views the modes make.
#include "modes.h"
#include "viewer_fixture.h"

namespace {

using Modes = zqvt::ViewerTest;

TEST_F(Modes, FirstGuessFromTheFilesContents) {
    // The zero byte at 66 KiB would make the file binary if it were seen, so Text here shows that
    // the guess reads only the start.
    std::string longText(70 * 1024, 'a');
    longText[66 * 1024] = '\0'; // beyond the 64 KiB looked at
    // Contains no zero byte, so the control characters alone must lead to Hex.
    std::string mostlyBinary(1000, '\x01');
    std::string latinText =
        "caf\xe9 au lait, na\xefve r\xe9sum\xe9 of a long enough sentence here.";
    // The names do not decide: a .bmp with only the two signature letters is Text. The nul.bin
    // length of 9 keeps the bytes after the zero.
    struct Case {
        const char* name;
        std::string bytes;
        Mode mode;
    } cases[] = {
        {"plain.txt", "line one\nline two\r\n\tindented\n", Mode::Text},
        {"utf8.txt", "gr\xc3\xbc\xc3\x9f dich \xe2\x82\xac\n", Mode::Text},
        {"empty", "", Mode::Text},
        {"nul.bin", std::string("text\0more", 9), Mode::Hex},
        {"controls.bin", mostlyBinary, Mode::Hex},
        {"late-nul.txt", longText, Mode::Text},
        {"latin1.txt", latinText, Mode::Text}, // 8-bit letters, not UTF-8
        {"picture.bmp", zqvt::BitmapFile(4, 3, 0x112233), Mode::Bitmap},
        {"notabitmap.bmp", "BM but nothing else", Mode::Text},
    };
    for (const Case& c : cases) {
        std::string path = dir.Write(c.name, c.bytes);
        EXPECT_EQ(DetectMode(path.c_str()), c.mode) << c.name;
    }
    // A file that cannot be opened gives Hex, unlike an empty one, which gives Text.
    EXPECT_EQ(DetectMode(dir.Path("missing").c_str()), Mode::Hex);
}

TEST(ModeNames, FromTheViewLibraryThenOurOwn) {
    // Must follow the order of ModeAt and have kModeCount entries, as the loop indexes both
    // together.
    const char* names[] = {"Text",  "Hex",          "ASCII Dump", "Binary",
                           "Fixed", "User records", "Bitmap"};
    for (int i = 0; i < kModeCount; ++i) {
        EXPECT_EQ(ModeName(ModeAt(i)), names[i]);
        Mode back{};
        // Each mode's word must parse back to the same mode.
        EXPECT_TRUE(ParseMode(ModeWord(ModeAt(i)), &back));
        EXPECT_EQ(back, ModeAt(i));
    }
    Mode m{};
    EXPECT_TRUE(ParseMode("User_Records", &m));
    EXPECT_EQ(m, Mode::User);
    // A known word with a letter added is refused, so a matching beginning is not enough.
    EXPECT_FALSE(ParseMode("hexx", &m));
}

} // namespace
