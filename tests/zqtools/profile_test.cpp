// The profile functions over the application's INI file in the test home folder: every value
// type written and read back, indexed keys, defaults, the file's name and its cache.
#include "harness.h"
#include "kernel/kernel_internal.h"
#include "zqtools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Every test starts with no INI file: SetUp removes one left by an earlier run, and removing a
// file that is not there is no error. The path is put together here, not asked of the profile
// functions, so File() also shows that they chose that very name. Tests either write through
// WriteProfile and compare the raw bytes, or lay down bytes with SetFile and read them back
// through GetProfile.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override {
        app = zqh::AppInstance();
        ini = zqh::HomeFolder() + "/zqtest.INI";
        std::filesystem::remove(ini);
    }
    void TearDown() override { std::filesystem::remove(ini); }
    // Binary mode keeps the CR LF pairs, which the expected strings spell out. A missing file
    // reads as an empty string.
    std::string File() const {
        std::ifstream in(ini, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // bytes are on disk before the next profile call reads them.
    void SetFile(const std::string& bytes) const { std::ofstream(ini, std::ios::binary) << bytes; }

    HINSTANCE app = 0;
    std::string ini;
};

// The casts choose the overload, so each number passes through the formatting and parsing of its
// own type.
TEST_F(Profile, EveryValueTypeRoundTrips) {
    EXPECT_EQ(WriteProfile(app, "S", "Text", "hello world"), 1);
    EXPECT_EQ(WriteProfile(app, "S", "L", (LONG)-5), 1);
    EXPECT_EQ(WriteProfile(app, "S", "DW", (DWORD)4294967295u), 1);
    EXPECT_EQ(WriteProfile(app, "S", "I", (SHORT)-1), 1);
    EXPECT_EQ(WriteProfile(app, "S", "W", (WORD)65535), 1);
    EXPECT_EQ(WriteProfile(app, "S", "R", tagRECT{10, 20, 630, 470}), 1);
    // Index 0 is a real index and gives the key File0; -1 means no index and leaves the key as
    // File.
    EXPECT_EQ(WriteProfile(app, "Recent", "File", "C:\\A.TXT", 0), 1);
    EXPECT_EQ(WriteProfile(app, "Recent", "File", "C:\\B.TXT", -1), 1);
    EXPECT_EQ(File(), "[S]\r\nText=hello world\r\nL=-5\r\nDW=4294967295\r\nI=-1\r\nW=65535\r\n"
                      "R=10,20,630,470\r\n\r\n[Recent]\r\nFile0=C:\\A.TXT\r\nFile=C:\\B.TXT\r\n");

    char text[128];
    // Section and key were written as "S" and "Text": the lookup ignores case.
    EXPECT_EQ(GetProfile(app, "s", "text", text, "x"), 1);
    EXPECT_STREQ(text, "hello world");
    LONG l = 0;
    EXPECT_EQ(GetProfile(app, "S", "L", l, (LONG)0), 1);
    EXPECT_EQ(l, -5);
    DWORD dw = 0;
    EXPECT_EQ(GetProfile(app, "S", "DW", dw, (DWORD)0), 1);
    EXPECT_EQ(dw, 4294967295u);
    EXPECT_EQ(GetProfile(app, "S", "DW", l, (LONG)0), 1);
    EXPECT_EQ(l, -1) << "the same text read signed";
    SHORT i = 0;
    EXPECT_EQ(GetProfile(app, "S", "I", i, (SHORT)0), 1);
    EXPECT_EQ(i, -1);
    WORD w = 0;
    EXPECT_EQ(GetProfile(app, "S", "W", w, (WORD)0), 1);
    EXPECT_EQ(w, 65535);
    tagRECT r{};
    EXPECT_EQ(GetProfile(app, "S", "R", r, tagRECT{1, 2, 3, 4}), 1);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{10, 20, 630, 470}));
    EXPECT_EQ(GetProfile(app, "Recent", "File", text, "", 0), 1);
    EXPECT_STREQ(text, "C:\\A.TXT");
}

// The result tells where the value came from: 1 for stored text, 0 for the default. A key that is
// present with nothing after its "=" counts as missing, and a null default gives an empty string.
TEST_F(Profile, MissingOrEmptyGivesTheDefault) {
    SetFile("[S]\r\nEmpty=\r\n");
    char text[128];
    EXPECT_EQ(GetProfile(app, "S", "Empty", text, "dflt"), 0);
    EXPECT_STREQ(text, "dflt");
    EXPECT_EQ(GetProfile(app, "S", "Nope", text, "d2"), 0);
    EXPECT_STREQ(text, "d2");
    EXPECT_EQ(GetProfile(app, "Nope", "Nope", text, nullptr), 0);
    EXPECT_STREQ(text, "");
    LONG l = 0;
    EXPECT_EQ(GetProfile(app, "S", "Empty", l, (LONG)77), 0);
    EXPECT_EQ(l, 77);
    tagRECT r{};
    EXPECT_EQ(GetProfile(app, "S", "R", r, tagRECT{1, 2, 3, 4}), 0);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{1, 2, 3, 4}));
    std::filesystem::remove(ini);
    EXPECT_EQ(GetProfile(app, "S", "Empty", text, "nofile"), 0);
    EXPECT_STREQ(text, "nofile");
    std::string longDefault(300, 'd');
    EXPECT_EQ(GetProfile(app, "S", "Empty", text, longDefault.c_str()), 0);
    EXPECT_EQ(strlen(text), 127u) << "the default is cut to the 128-byte buffer";
}

TEST_F(Profile, StoredTextReadAsNumbers) {
    SetFile("[N]\r\nbig=70000\r\nneg=-70000\r\njunk=abc\r\ntail=12abc\r\nblank=  +42\r\n"
            "huge=12345678901234567890123456789012345678901234567890\r\n"
            "r5=1,2,3,4,5\r\nr2=7, 8\r\nrblank=-1, -2 ,3,4\r\nrbig=70000,0,0,0\r\n");
    struct Case {
        const char* key;
        LONG asLong;
        SHORT asShort;
    } cases[] = {
        {"big", 70000, 4464},                   // 16-bit forms take the low 16 bits
        {"neg", -70000, -4464}, {"junk", 0, 0}, // no digits: 0, and still found
        {"tail", 12, 12},       {"blank", 42, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // 99 is neither the default (1) nor an expected value, so the 0 for "junk" can only have
        // been stored by the call.
        LONG l = 99;
        SHORT s = 99;
        EXPECT_EQ(GetProfile(app, "N", c.key, l, (LONG)1), 1);
        EXPECT_EQ(GetProfile(app, "N", c.key, s, (SHORT)1), 1);
        EXPECT_EQ(l, c.asLong);
        EXPECT_EQ(s, c.asShort);
    }
    // Only the result is checked, since the 50 digits stand for no value that a DWORD could hold.
    DWORD dw;
    EXPECT_EQ(GetProfile(app, "N", "huge", dw, (DWORD)0), 1) << "cut to 31 characters, no overrun";
    struct RectCase {
        const char* key;
        std::vector<int> fields;
    } rects[] = {
        {"r5", {1, 2, 3, 4}}, // more than four numbers: the rest is ignored
        {"r2", {7, 8, 0, 0}}, // fewer: the fields after the missing comma stay 0
        {"rblank", {-1, -2, 3, 4}},
        {"rbig", {4464, 0, 0, 0}},
    };
    for (const RectCase& c : rects) {
        SCOPED_TRACE(c.key);
        // The nines show that the zeros of "r2" are written by the call and not left over. As the
        // default rectangle is all zeros too, it takes the result 1 to show that the stored text
        // was used.
        tagRECT r{9, 9, 9, 9};
        EXPECT_EQ(GetProfile(app, "N", c.key, r, tagRECT{}), 1);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), c.fields);
    }
}

// The steps build on each other: each delete works on the file the one before it left, and the
// whole file is compared to show that neighbouring keys survive.
TEST_F(Profile, SectionsAndDeletes) {
    SetFile("[A]\r\nKey=1\r\nKey2=2\r\nKey-1=3\r\n\r\n[NADAFIRST]\r\nNADA=x\r\n");
    EXPECT_EQ(SectionExists(app, "A"), 1);
    EXPECT_EQ(SectionExists(app, "a"), 1);
    EXPECT_EQ(SectionExists(app, "B"), 0);
    EXPECT_EQ(SectionExists(app, "NADAFIRST"), 0) << "the sentinel, as designed";
    // The index is joined to the key, so this removes Key2 and leaves the bare Key alone.
    EXPECT_EQ(DeleteEntry(app, "A", "Key", (WORD)2), 1);
    EXPECT_EQ(File(), "[A]\r\nKey=1\r\nKey-1=3\r\n\r\n[NADAFIRST]\r\nNADA=x\r\n");
    // As a signed 16-bit number 65535 is -1, so the key becomes "Key-1". Unlike the -1 given to
    // WriteProfile it does not mean "no index"; for that, the argument is left out as in the next
    // delete.
    EXPECT_EQ(DeleteEntry(app, "A", "Key", (WORD)65535), 1);
    EXPECT_EQ(File(), "[A]\r\nKey=1\r\n\r\n[NADAFIRST]\r\nNADA=x\r\n");
    EXPECT_EQ(DeleteEntry(app, "A", "Key"), 1);
    EXPECT_EQ(File(), "[A]\r\n\r\n[NADAFIRST]\r\nNADA=x\r\n");
    EXPECT_EQ(SectionExists(app, "A"), 1) << "a section without keys exists";
    EXPECT_EQ(DeleteSection(app, "A"), 1);
    EXPECT_EQ(File(), "[NADAFIRST]\r\nNADA=x\r\n");
    // WritePrivateProfileString takes a null key as a request to delete the whole section, so
    // DeleteEntry has to turn it down itself.
    EXPECT_EQ(DeleteEntry(app, "A", nullptr), 0) << "a null key never deletes a section";
}

TEST_F(Profile, IndexedKeyMustFitThirtyOneCharacters) {
    // With the index 10 these make 29 + 2 = 31 characters, which fit, and 30 + 2 = 32, which do
    // not. A key that does not fit is refused by write, read and delete alike, since a shortened
    // one would name another entry.
    std::string key29(29, 'k'), key30(30, 'k'), key40(40, 'k');
    EXPECT_EQ(WriteProfile(app, "S", key29.c_str(), "ok", 10), 1);
    EXPECT_EQ(WriteProfile(app, "S", key30.c_str(), "no", 10), 0);
    EXPECT_EQ(WriteProfile(app, "S", key40.c_str(), "plain", -1), 1) << "no index, no buffer";
    char text[128];
    EXPECT_EQ(GetProfile(app, "S", key30.c_str(), text, "d", 10), 0);
    EXPECT_STREQ(text, "d");
    EXPECT_EQ(DeleteEntry(app, "S", key30.c_str(), (WORD)10), 0);
    EXPECT_EQ(File(), "[S]\r\n" + key29 + "10=ok\r\n" + key40 + "=plain\r\n");
}

TEST_F(Profile, FileNameFollowsTheModuleAndIsCached) {
    std::string dotted = zqh::HomeFolder() + "/with.dot";
    std::filesystem::create_directories(dotted);
    struct Case {
        std::string module, ini;
    } cases[] = {
        {dotted + "/APP.EXE", dotted + "/APP.INI"},
        {dotted + "/app", dotted + "/app.INI"}, // no extension: the folder's dot is not one
        {dotted + "/app.", dotted + "/app.INI"},
        {dotted + "/a.b.c", dotted + "/a.b.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        // Only the folder exists; the module files are never created, as the INI name is derived
        // from the path text alone.
        HINSTANCE m = zqp::AddModuleFile("T", c.module.c_str());
        ASSERT_NE(m, 0);
        EXPECT_EQ(WriteProfile(m, "S", "k", "v"), 1);
        EXPECT_TRUE(std::filesystem::exists(c.ini));
        // Two of the cases lead to the same app.INI, so a file left behind would let the second
        // pass without writing anything.
        std::filesystem::remove(c.ini);
    }
    // The module name itself fits with 126 characters, but the 4 of ".INI" make 130.
    std::string tooLong = "/" + std::string(125, 'x');
    HINSTANCE m = zqp::AddModuleFile("T", tooLong.c_str());
    EXPECT_EQ(WriteProfile(m, "S", "k", "v"), 0) << "no room for .INI in 128 bytes";
    char text[128];
    EXPECT_EQ(GetProfile(m, "S", "k", text, "d"), 0);
    EXPECT_STREQ(text, "d");
    // Longer than the 128 bytes: never the profile of the name's first 127 characters, which
    // here would be "a.INI" in the folder above the module's.
    const std::string deep = dotted + "/a.b" + std::string(150, 'x') + "/app";
    m = zqp::AddModuleFile("T", deep.c_str());
    EXPECT_EQ(WriteProfile(m, "S", "k", "v"), 0);
    EXPECT_FALSE(std::filesystem::exists(dotted + "/a.INI"));

    // Makes another module the latest one asked for, so that the first write for app has to fetch
    // its file name again. The second write reuses it: one call for two writes.
    WriteProfile(m, "S", "k", "v");
    unsigned before = zqp::ModuleFileNameCalls();
    WriteProfile(app, "S", "k", "v");
    WriteProfile(app, "S", "k", "w");
    EXPECT_EQ(zqp::ModuleFileNameCalls() - before, 1u);
    EXPECT_EQ(File(), "[S]\r\nk=w\r\n");
}

} // namespace
