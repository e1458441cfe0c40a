// BuildPath and SplitPathAndName over a drive C: mapped to a temporary folder holding
// WORK\SUB, WORK\OTHER and WORK\SUB\A.TXT, with C:\WORK\SUB current; D: holds DATA.
#include "harness.h"
#include "zqtools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class Paths : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zq-paths-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/c/WORK/SUB");
        std::filesystem::create_directories(root + "/c/WORK/OTHER");
        std::filesystem::create_directories(root + "/d/DATA");
        std::ofstream(root + "/c/WORK/SUB/A.TXT") << "a";
        zqh::MapDrive('C', root + "/c");
        zqh::MapDrive('D', root + "/d");
        ASSERT_EQ(_chdir("C:\\WORK\\SUB"), 0);
        ASSERT_EQ(_chdir("D:\\DATA"), 0);
        ASSERT_EQ(_chdrive(3), 0);
    }
    void TearDown() override {
        zqh::ResetDrives();
        std::filesystem::remove_all(root);
    }
    std::string root;
};

TEST_F(Paths, BuildPath) {
    struct Case {
        const char* path;
        int result;
        const char* drive; // afterwards; unchanged ("C:") on failure
        const char* dir;   // afterwards; unchanged ("\WORK\SUB") on failure
    } cases[] = {
        {"..", 1, "C:", "\\WORK"},
        {"...", 1, "C:", "\\"},
        {"....", 1, "C:", "\\"},
        {".", 1, "C:", "\\WORK\\SUB"},
        {"..\\OTHER", 1, "C:", "\\WORK\\OTHER"},
        {"..\\other", 1, "C:", "\\WORK\\other"}, // found without regard to case, kept as typed
        {"\\WORK", 1, "C:", "\\WORK"},
        {"\\", 1, "C:", "\\"},
        {"", 1, "C:", "\\WORK\\SUB"},
        {"C:", 1, "C:", "\\WORK\\SUB"}, // C:'s current directory
        {"C:\\", 1, "C:", "\\"},
        {"C:..", 1, "C:", "\\WORK"},
        {"D:", 1, "D:", "\\DATA"},
        {"d:\\", 1, "d:", "\\"},
        {"D:..", 1, "D:", "\\"},
        {".X", 0, "C:", "\\WORK\\SUB"}, // a name starting with a dot
        {"..X", 0, "C:", "\\WORK\\SUB"},
        {"A.TXT", 0, "C:", "\\WORK\\SUB"}, // a file, not a directory
        {"*.*", 0, "C:", "\\WORK\\SUB"},
        {"..\\OTH?R", 0, "C:", "\\WORK\\SUB"},
        {"NOPE", 0, "C:", "\\WORK\\SUB"},
        {"E:", 0, "C:", "\\WORK\\SUB"}, // no drive E:
        {"E:\\", 0, "C:", "\\WORK\\SUB"},
        {"1:", 0, "C:", "\\WORK\\SUB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char drive[3] = "C:";
        char dir[128] = "\\WORK\\SUB";
        char path[128];
        strcpy(path, c.path);
        EXPECT_EQ(BuildPath(drive, dir, path), c.result);
        EXPECT_STREQ(drive, c.drive);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(path, c.path) << "the path is not changed";
        EXPECT_EQ(_getdrive(), 3) << "the current drive is selected again";
    }
}

TEST_F(Paths, BuildPathResolvesEveryDotStepWhereItStands) {
    std::filesystem::create_directories(root + "/c/TOP");
    struct Case {
        const char* drive; // before
        const char* dir;   // before
        const char* path;
        int result;
        const char* after; // dir afterwards; unchanged on failure
    } cases[] = {
        {"C:", "\\WORK", "..\\TOP", 1, "\\TOP"},
        {"C:", "\\WORK\\SUB", "...\\TOP", 1, "\\TOP"},
        {"C:", "\\WORK\\SUB", "..\\..\\TOP", 1, "\\TOP"},
        {"C:", "\\WORK\\SUB", "C:..\\..\\TOP", 1, "\\TOP"},
        {"C:", "\\WORK", "SUB\\..", 1, "\\WORK"},
        {"C:", "\\WORK", "SUB\\.\\..\\OTHER", 1, "\\WORK\\OTHER"},
        {"C:", "\\WORK", "..\\", 1, "\\"},
        // Never above the root, wherever the steps stand.
        {"C:", "\\WORK", "..\\..\\..\\TOP", 1, "\\TOP"},
        {"C:", "\\WORK", "\\WORK\\SUB\\....\\..\\TOP", 1, "\\TOP"},
        // A drive that is not a letter and a colon names nothing.
        {"", "\\WORK", "SUB", 0, "\\WORK"},
        {"1:", "\\WORK", "SUB", 0, "\\WORK"},
        {"CX", "\\WORK", "", 0, "\\WORK"},
        {"C:", "\\WORK", "?:\\WORK", 0, "\\WORK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drive) + " " + c.dir + " + " + c.path);
        char drive[3] = {};
        strcpy(drive, c.drive);
        char dir[128];
        strcpy(dir, c.dir);
        char path[128];
        strcpy(path, c.path);
        EXPECT_EQ(BuildPath(drive, dir, path), c.result);
        EXPECT_STREQ(dir, c.after);
        EXPECT_STREQ(drive, c.drive);
    }
}

TEST_F(Paths, BuildPathRefusesWhatDoesNotFitTheWorkBuffer) {
    char drive[3] = "C:";
    char dir[128] = "\\WORK\\SUB";
    // "C:\WORK\SUB" (11) + "\" + 115 = 127 characters still fit; one more does not.
    std::string fits(115, 'A'), tooLong(116, 'A');
    std::filesystem::create_directories(root + "/c/WORK/SUB/" + fits);
    char path[300];
    strcpy(path, fits.c_str());
    EXPECT_EQ(BuildPath(drive, dir, path), 1);
    EXPECT_EQ(strlen(dir), 125u);
    strcpy(dir, "\\WORK\\SUB");
    strcpy(path, tooLong.c_str());
    EXPECT_EQ(BuildPath(drive, dir, path), 0);
    EXPECT_STREQ(dir, "\\WORK\\SUB");
    std::string huge(250, 'B');
    strcpy(path, huge.c_str());
    EXPECT_EQ(BuildPath(drive, dir, path), 0);
    char longDir[200];
    strcpy(longDir, ("\\" + std::string(150, 'D')).c_str());
    strcpy(path, "");
    EXPECT_EQ(BuildPath(drive, longDir, path), 0) << "drive and directory together too long";
}

TEST_F(Paths, SplitPathAndName) {
    struct Case {
        const char* path;
        int result;
        const char* dirSpec; // afterwards
        const char* name;    // afterwards ("-" = untouched)
        const char* trimmed; // the caller's path afterwards
    } cases[] = {
        {"A.TXT", 1, "C:\\WORK\\SUB", "A.TXT", ""},
        {"C:\\WORK\\OTHER\\*.TXT", 1, "C:\\WORK\\OTHER", "\\*.TXT", "C:\\WORK\\OTHER"},
        {"..\\OTHER   ", 1, "C:\\WORK\\OTHER", "-", "..\\OTHER"},
        {"  ..", 1, "C:\\WORK", "-", "  .."},
        {"*.*", 1, "C:\\WORK\\SUB", "*.*", ""},
        // A name right after the root's backslash lies in the root, not the current directory.
        {"\\A.TXT", 1, "C:\\", "\\A.TXT", "\\"},
        {"C:\\A.TXT", 1, "C:\\", "\\A.TXT", "C:\\"},
        {"D:\\A.TXT", 1, "D:\\", "\\A.TXT", "D:\\"},
        {"D:X.DAT", 1, "C:\\WORK\\SUB", "D:X.DAT", ""}, // taken whole as the name
        {"NOPE\\X.TXT", 0, "C:\\WORK\\SUB", "\\X.TXT", "NOPE"},
        {"E:\\X.TXT", 0, "C:\\WORK\\SUB", "\\X.TXT", "E:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char dirSpec[128] = "C:\\WORK\\SUB";
        char name[128] = "-";
        char path[128];
        strcpy(path, c.path);
        EXPECT_EQ(SplitPathAndName(dirSpec, name, path), c.result);
        EXPECT_STREQ(dirSpec, c.dirSpec);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(path, c.trimmed);
    }
}

TEST_F(Paths, SplitPathAndNameRefusesBadInput) {
    char name[128] = "-";
    char path[300] = "A.TXT";
    char noColon[128] = "CX\\WORK";
    EXPECT_EQ(SplitPathAndName(noColon, name, path), 0);
    char empty[128] = "";
    EXPECT_EQ(SplitPathAndName(empty, name, path), 0);
    // A name that would not fit the 128-byte name buffer is refused before it is copied.
    char dirSpec[128] = "C:\\WORK\\SUB";
    std::string longName = "X\\" + std::string(200, 'N');
    strcpy(path, longName.c_str());
    EXPECT_EQ(SplitPathAndName(dirSpec, name, path), 0);
    EXPECT_STREQ(name, "-");
    EXPECT_STREQ(dirSpec, "C:\\WORK\\SUB");
}

} // namespace
