// The drive table: mapped and missing drives, current directories, find-first with and
// without the directory attribute, and names matched without regard to case.
#include "harness.h"
#include "kernel_fixture.h"

#include <unistd.h>

#include <climits>
#include <set>

namespace {

// Exercises DOS-style drive, directory and find-first calls against a temporary host folder that
// is mapped as drive C. The fixture builds the tree before each test and resets the drive table
// before the folder goes, so no drive outlives the folder behind it. Current drive and directory
// are shared state, so the order of steps within a test matters.
class DosDrives : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        Write("Work/Sub/A.TXT", "12345");
        Write("Work/Sub/b.dat", "");
        Write("Work/Other/.hidden", "");
        zqh::MapDrive('C', root);
    }
    void TearDown() override {
        zqh::ResetDrives();
        TempFolder::TearDown();
    }
};

// Turns a failed lookup into a marker that cannot be mistaken for the empty string, which is the
// valid answer for a drive at its root.
std::string CurDir(int drive) {
    char dir[MAXDIR];
    return getcurdir(drive, dir) == 0 ? std::string(dir) : std::string("<error>");
}

TEST_F(DosDrives, CurrentDriveAndDirectory) {
    // The two calls count differently: _getdrive has 1 for A, so C is 3, while getdisk has 0 for
    // A, so C is 2.
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(getdisk(), 2);
    EXPECT_EQ(CurDir(3), "") << "a mapped drive starts at its root";
    EXPECT_EQ(_chdir("C:\\WORK\\SUB"), 0);
    EXPECT_EQ(CurDir(3), "Work\\Sub") << "the host's spelling";
    EXPECT_EQ(_chdir("..\\other"), 0);
    EXPECT_EQ(CurDir(0), "Work\\Other");
    EXPECT_EQ(_chdir("\\Work\\Sub\\A.TXT"), -1) << "a file";
    EXPECT_EQ(_chdir("C:\\NOPE"), -1);
    EXPECT_EQ(CurDir(3), "Work\\Other") << "unchanged after a failure";

    EXPECT_EQ(CurDir(4), "<error>") << "no drive D:";
    EXPECT_EQ(CurDir(27), "<error>");
    EXPECT_EQ(_chdrive(4), -1);
    EXPECT_EQ(_chdrive(0), -1);
    EXPECT_EQ(_getdrive(), 3);
    // A lower-case letter maps the same drive, so number 4, refused just above, now works.
    zqh::MapDrive('d', Path("Work"));
    EXPECT_EQ(_chdrive(4), 0);
    EXPECT_EQ(getdisk(), 3);
    EXPECT_EQ(CurDir(0), "");
}

TEST_F(DosDrives, DefaultTableIsTheHostRootAndWorkingDirectory) {
    zqh::ResetDrives();
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Skips the leading slash, since getcurdir reports paths without the root: /home/x is expected
    // as home\x.
    std::string expected = cwd + 1;
    for (char& c : expected)
        if (c == '/') c = '\\';
    // A longer working directory would not fit the MAXDIR buffer with its terminator, so the
    // comparison is left out.
    if (expected.size() < MAXDIR) {
        EXPECT_EQ(CurDir(3), expected);
    }
    EXPECT_EQ(_chdrive(4), -1);
}

// Folders get a trailing slash so the tables can tell them from files, and the set makes the
// host's listing order irrelevant. A failed search and an empty one both give an empty set.
std::set<std::string> FindAll(const char* pattern, int attributes) {
    std::set<std::string> names;
    ffblk f;
    for (int r = findfirst(pattern, &f, attributes); r == 0; r = findnext(&f))
        names.insert(std::string(f.ff_name) + ((f.ff_attrib & FA_DIREC) ? "/" : ""));
    return names;
}

TEST_F(DosDrives, FindFirst) {
    using Names = std::set<std::string>;
    struct Case {
        const char* pattern;
        int attributes;
        Names expected;
    } cases[] = {
        {"C:\\WORK", FA_DIREC, {"Work/"}},
        {"C:\\WORK", 0, {}}, // a folder needs the directory attribute
        {"C:\\work\\sub\\*.*", 0, {"A.TXT", "b.dat"}},
        {"C:\\WORK\\SUB\\*.*", FA_DIREC, {"A.TXT", "b.dat"}},
        {"C:\\WORK\\*", FA_DIREC, {"Other/", "Sub/"}},
        {"C:\\WORK\\SUB\\?.TXT", 0, {"A.TXT"}},
        {"C:\\WORK\\SUB\\a.txt", 0, {"A.TXT"}},
        {"C:\\WORK\\OTHER\\*.*", FA_DIREC, {}}, // dot names are hidden
        {"C:\\WORK\\OTHER\\*.*", FA_DIREC | FA_HIDDEN, {".hidden"}},
        {"C:\\NOPE\\*.*", FA_DIREC, {}},
        {"C:\\WORK\\", FA_DIREC, {}},
        {"Q:\\*.*", FA_DIREC, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FindAll(c.pattern, c.attributes), c.expected);
    }
    ffblk f;
    ASSERT_EQ(findfirst("C:\\WORK\\SUB\\A.TXT", &f, 0), 0);
    EXPECT_EQ(f.ff_fsize, 5u);
    EXPECT_EQ(f.ff_attrib & FA_DIREC, 0);
    EXPECT_NE(f.ff_fdate, 0);
    // findnext carries on from what findfirst left in the block, so garbage there must be refused
    // rather than followed.
    memset(&f, 0x55, sizeof f);
    EXPECT_EQ(findnext(&f), -1) << "a block findfirst did not fill";
}

TEST_F(DosDrives, LongHostNamesAreCutToTwelve) {
    Write("averyveryverylongname.txt", "");
    ffblk f;
    // The pattern is matched against the full host name, yet the name returned is cut to twelve
    // characters, the length of an 8.3 name with its dot.
    ASSERT_EQ(findfirst("C:\\AVERYVERYVERYLONGNAME.TXT", &f, 0), 0);
    EXPECT_STREQ(f.ff_name, "averyveryver");
}

} // namespace
