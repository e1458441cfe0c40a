// Private profile strings: look-up rules, key and section lists, cut results, and the exact
// bytes of a file after each kind of write, including malformed files.
#include "harness.h"
#include "kernel_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using KernelProfile = TempFolder;

// The tests compare whole files byte for byte, so the details count: CR LF line ends, a blank
// after 640, a key with an empty value and a blank line that closes [Main].
const char kFile[] = "; settings\r\n"
                     "[Main]\r\n"
                     "Width = 640 \r\n"
                     "height=480\r\n"
                     "Empty=\r\n"
                     "\r\n"
                     "[Recent]\r\n"
                     "File0=C:\\A.TXT\r\n"
                     "File1=C:\\B.TXT\r\n";

// Reads one profile value, or a list when key or section is null, and returns exactly the bytes
// the call reports. The size must stay below 256, because buf[size] is the guard byte checked
// after the call.
std::string Get(const std::string& file, const char* section, const char* key,
                const char* def = "dflt", int size = 128) {
    char buf[256];
    memset(buf, '#', sizeof buf);
    int n = GetPrivateProfileString(section, key, def, buf, size, file.c_str());
    // The buffer was filled with '#', so the byte just past the allowed size shows whether the
    // call kept to its limit. With size 4, buf[4] must still be '#'.
    EXPECT_EQ(buf[size], '#') << "written past the buffer";
    // The length comes from the return value and not from strlen, since key and section lists hold
    // zero bytes between their names.
    return std::string(buf, (size_t)n);
}

TEST_F(KernelProfile, LookUp) {
    Write("a.ini", kFile);
    std::string f = Path("a.ini");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Main", "Width", "640"},     // blanks around key and value are not part of them
        {"MAIN", "HEIGHT", "480"},    // names compared without regard to case
        {" main ", " width ", "640"}, // nor the caller's blanks
        {"Main", "Empty", ""},        // present and empty is not the default
        {"Main", "File0", "dflt"},    // a key of another section
        {"Recent", "File1", "C:\\B.TXT"},
        {"Nope", "Width", "dflt"},
        {"Main", "Nope", "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(Get(f, c.section, c.key), c.expected);
    }
    EXPECT_EQ(Get(Path("missing.ini"), "Main", "Width"), "dflt");
    // A null default counts as an empty string.
    EXPECT_EQ(Get(f, "Main", "Nope", nullptr), "");
    EXPECT_EQ(GetPrivateProfileInt("Main", "Width", 7, f.c_str()), 640);
    EXPECT_EQ(GetPrivateProfileInt("Main", "Nope", 7, f.c_str()), 7);
}

TEST_F(KernelProfile, ListsAndCutResults) {
    Write("a.ini", kFile);
    std::string f = Path("a.ini");
    // The count is 6 + 7 + 6 = 19: each name with its own zero. The extra zero that closes the
    // list is not part of the returned length. Names keep the spelling and order of the file.
    EXPECT_EQ(Get(f, "Main", nullptr), std::string("Width\0height\0Empty\0", 19));
    EXPECT_EQ(Get(f, nullptr, nullptr), std::string("Main\0Recent\0", 12));
    // A key list for a missing section gives the default, not an empty list.
    EXPECT_EQ(Get(f, "Nope", nullptr, "NADA"), "NADA");
    // Cut lists end with two zeros inside the buffer.
    char buf[9];
    // A cut list returns size - 2, here 9 - 2 = 7: "Width", its zero and the "h" of "height",
    // followed by the two closing zeros.
    EXPECT_EQ(GetPrivateProfileString("Main", nullptr, "", buf, 9, f.c_str()), 7);
    EXPECT_EQ(std::string(buf, 9), std::string("Width\0h\0\0", 9));
    EXPECT_EQ(Get(f, "Recent", "File0", "", 4), "C:\\");
    EXPECT_EQ(Get(f, "Recent", "File0", "", 1), "");
    EXPECT_EQ(GetPrivateProfileString("Main", "Width", "", buf, 0, f.c_str()), 0);
}

// The steps run on one file that is not reset between them, so each expected text contains the
// results of the steps before it. Moving or adding a step changes the bytes of all that follow.
TEST_F(KernelProfile, ExactBytesAfterEachWrite) {
    Write("a.ini", kFile);
    std::string file = Path("a.ini");
    const char* f = file.c_str();
    // Replacing takes the caller's spelling of the key (WIDTH) and drops the old blanks, while the
    // header keeps its own spelling. A new section gets a blank line before it, and deleting a
    // section takes its trailing blank line along, so one blank line remains between the
    // neighbours.
    struct Step {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
        const char* bytes;
    } steps[] = {
        {"replace", "main", "WIDTH", "800",
         "; settings\r\n[Main]\r\nWIDTH=800\r\nheight=480\r\nEmpty=\r\n\r\n"
         "[Recent]\r\nFile0=C:\\A.TXT\r\nFile1=C:\\B.TXT\r\n"},
        {"add to a section, before its blank line", "Main", "Depth", "8",
         "; settings\r\n[Main]\r\nWIDTH=800\r\nheight=480\r\nEmpty=\r\nDepth=8\r\n\r\n"
         "[Recent]\r\nFile0=C:\\A.TXT\r\nFile1=C:\\B.TXT\r\n"},
        {"delete a key", "Recent", "File0", nullptr,
         "; settings\r\n[Main]\r\nWIDTH=800\r\nheight=480\r\nEmpty=\r\nDepth=8\r\n\r\n"
         "[Recent]\r\nFile1=C:\\B.TXT\r\n"},
        {"add a section", "New", "K", "v",
         "; settings\r\n[Main]\r\nWIDTH=800\r\nheight=480\r\nEmpty=\r\nDepth=8\r\n\r\n"
         "[Recent]\r\nFile1=C:\\B.TXT\r\n\r\n[New]\r\nK=v\r\n"},
        {"delete a section", "Recent", nullptr, nullptr,
         "; settings\r\n[Main]\r\nWIDTH=800\r\nheight=480\r\nEmpty=\r\nDepth=8\r\n\r\n"
         "[New]\r\nK=v\r\n"},
        {"delete a missing key changes nothing", "New", "Nope", nullptr,
         "; settings\r\n[Main]\r\nWIDTH=800\r\nheight=480\r\nEmpty=\r\nDepth=8\r\n\r\n"
         "[New]\r\nK=v\r\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Deleting a key that is not there also returns TRUE.
        EXPECT_TRUE(WritePrivateProfileString(s.section, s.key, s.value, f));
        EXPECT_EQ(Read("a.ini"), s.bytes);
    }
    // Nothing but the profile and the writers' lock file is left in the folder: the temporary
    // file was renamed.
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(root))
        names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".a.ini.lock", "a.ini"}));
}

TEST_F(KernelProfile, NewFileAndFileWithoutFinalLineEnd) {
    std::string f = Path("new.ini");
    // A file created by the write has no line end to follow and gets CR LF.
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", f.c_str()));
    EXPECT_EQ(Read("new.ini"), "[S]\r\nk=v\r\n");
    Write("unix.ini", "[S]\nk=v");
    f = Path("unix.ini");
    // The last line lacks a line end, so one must be added before the new key; otherwise the
    // result would be "k=vj=w".
    EXPECT_TRUE(WritePrivateProfileString("S", "j", "w", f.c_str()));
    EXPECT_EQ(Read("unix.ini"), "[S]\nk=v\nj=w\n") << "the file's own line end is kept";
    // Mixed line ends: the new line ends like its neighbour, so "\r" + "\n" never merge.
    Write("mixed.ini", "; c\r[A]\nk=1\n\n[B]\nx=2\n");
    f = Path("mixed.ini");
    EXPECT_TRUE(WritePrivateProfileString("A", "j", "2", f.c_str()));
    EXPECT_EQ(Read("mixed.ini"), "; c\r[A]\nk=1\nj=2\n\n[B]\nx=2\n");
    // The delete still reports success, since there is nothing to remove.
    EXPECT_TRUE(WritePrivateProfileString("Gone", nullptr, nullptr, Path("none.ini").c_str()));
    EXPECT_FALSE(Exists("none.ini")) << "deleting from a missing file creates nothing";
}

TEST_F(KernelProfile, MalformedFilesReadSafelyAndKeepTheirLines) {
    // The zero byte is appended as a char because a C string literal would end there when
    // converted. The line ends are mixed too: "k=1" ends in a lone CR, which must not become part
    // of its value.
    std::string junk = std::string("no equals sign\n[Broken\nk=1\r[S]\r\nx") + '\0' + "y=2\n" +
                       std::string(100000, 'L') + "\n" + "long=" + std::string(5000, 'v') + "\n";
    Write("m.ini", junk);
    std::string f = Path("m.ini");
    EXPECT_EQ(Get(f, "Broken", "k"), "1") << "a header without ] names the rest of its line";
    EXPECT_EQ(Get(f, "S", "x"), "dflt") << "a key holding a zero byte is its whole name";
    // The 5000-character value is cut to 127 characters plus the terminator for the default size
    // of 128.
    EXPECT_EQ(Get(f, "S", "long").size(), 127u);
    // [S] is the last section, so its new key lands at the very end of the file, which lets the
    // next checks split the result at the old length.
    EXPECT_TRUE(WritePrivateProfileString("S", "new", "1", f.c_str()));
    std::string after = Read("m.ini");
    EXPECT_EQ(after.substr(0, junk.size()), junk) << "every existing byte stays";
    EXPECT_EQ(after.substr(junk.size()), "new=1\n");
}

TEST_F(KernelProfile, RefusesWritesThatWouldBreakTheFile) {
    Write("a.ini", kFile);
    std::string f = Path("a.ini");
    // Each text would be read back as something else: a "]" or line break ends the header early, a
    // "=" splits the key, a leading "[" or ";" turns the key into a header or comment, and a line
    // break in the value starts a new line.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {nullptr, "k", "v"}, {"a]b", "k", "v"}, {"a\nb", "k", "v"}, {"S", "a=b", "v"},
        {"S", "a\rb", "v"},  {"S", "[x", "v"},  {"S", ";x", "v"},   {"S", "k", "two\nlines"},
    };
    for (const Case& c : cases) {
        // The null section needs a substitute here, as std::string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.section ? c.section : "(null)") + "/" + c.key + "/" + c.value);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, f.c_str()));
    }
    EXPECT_EQ(Read("a.ini"), kFile);
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", root.c_str())) << "a folder";
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", nullptr));
}

// Permissions do not bind root, so as root the write runs in a child that is "nobody".
// Returns what the write returned (1 or 0), or 3 when the child could not drop its rights.
int WriteAsUser(const std::string& folder, const std::string& file) {
    if (geteuid() == 0) {
        // Done while still root, so that the new user can create files in the folder.
        chmod(folder.c_str(), 0777);
        if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
    }
    return WritePrivateProfileString("Main", "Width", "1", file.c_str()) ? 1 : 0;
}

TEST_F(KernelProfile, UnreadableFileIsNeverReplaced) {
    Write("a.ini", kFile);
    chmod(Path("a.ini").c_str(), 0200);
    // The folder is writable, so only the failed read stops the file from being replaced.
    EXPECT_EXIT(std::exit(WriteAsUser(root, Path("a.ini"))), ::testing::ExitedWithCode(0), "");
    // Without root rights the test itself could not read the file back in mode 0200.
    chmod(Path("a.ini").c_str(), 0600);
    EXPECT_EQ(Read("a.ini"), kFile);
}

TEST_F(KernelProfile, ReadOnlyFolderFailsAndKeepsTheFile) {
    Write("ro/a.ini", kFile);
    // The file is writable for everyone and the folder is not, so a refusal can come from the
    // folder alone.
    chmod(Path("ro/a.ini").c_str(), 0666);
    chmod(Path("ro").c_str(), 0555);
    EXPECT_EXIT(
        {
            chmod(root.c_str(), 0755); // reachable, so that the folder's own mode decides
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(3);
            std::exit(WritePrivateProfileString("Main", "Width", "1", Path("ro/a.ini").c_str()));
        },
        ::testing::ExitedWithCode(0), "");
    // Gives the owner write access again, without which a user other than root could not remove
    // the file from the folder.
    chmod(Path("ro").c_str(), 0700);
    EXPECT_EQ(Read("ro/a.ini"), kFile);
}

// Each write adds a key to the same file. If two processes read the same old content, the later
// one to replace the file would drop the other's key, so the 600 distinct keys reveal a lost
// update.
TEST_F(KernelProfile, TwoWriterProcessesLoseNoUpdate) {
    const std::string f = Path("shared.ini");
    constexpr int kWrites = 300;
    auto key = [](int writer, int i) {
        return std::string(1, char('A' + writer)) + std::to_string(i);
    };
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failed = 0;
            for (int i = 0; i < kWrites; ++i)
                if (!WritePrivateProfileString("Keys", key(w, i).c_str(), "1", f.c_str())) ++failed;
            // _exit skips the exit handlers and buffered output copied from the parent, which
            // would otherwise run or print twice.
            _exit(failed ? 1 : 0);
        }
    }
    for (pid_t p : writers) {
        int status = 0;
        // Both children must have ended before the keys are counted.
        ASSERT_EQ(waitpid(p, &status, 0), p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    int lost = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kWrites; ++i) {
            char value[8];
            // A lost key yields the empty default and so differs from "1".
            GetPrivateProfileString("Keys", key(w, i).c_str(), "", value, sizeof value, f.c_str());
            if (std::strcmp(value, "1") != 0) ++lost;
        }
    EXPECT_EQ(lost, 0);
}

// Reads come from the parsed file kept in memory, so they must see every change of the file:
// another program's rewrite of the same length within the same second, a replacement, a
// removal.
TEST_F(KernelProfile, ReadsSeeEveryChangeOfTheFile) {
    const std::string f = Path("a.ini");
    Write("a.ini", "[S]\r\nk=one\r\n");
    EXPECT_EQ(Get(f, "S", "k"), "one");
    struct stat before {};
    ASSERT_EQ(stat(f.c_str(), &before), 0);
    {
        std::ofstream out(f, std::ios::binary | std::ios::in | std::ios::out);
        out << "[S]\r\nk=two\r\n";
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0); // only the change time tells
    EXPECT_EQ(Get(f, "S", "k"), "two");
    Write("b.ini", "[S]\r\nk=six\r\n");
    ASSERT_EQ(rename(Path("b.ini").c_str(), f.c_str()), 0);
    EXPECT_EQ(Get(f, "S", "k"), "six");
    ASSERT_EQ(unlink(f.c_str()), 0);
    EXPECT_EQ(Get(f, "S", "k"), "dflt");
}

// An update holds the lock from its first read to its last write: a writer of another process
// waits for it, and the update's own writes do not wait for themselves.
TEST_F(KernelProfile, AnUpdateKeepsOtherWritersOut) {
    const std::string f = Path("a.ini");
    ASSERT_TRUE(ZqBeginProfileUpdate(f.c_str()));
    ASSERT_TRUE(ZqBeginProfileUpdate(f.c_str())) << "updates nest";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        close(ready[0]);
        if (write(ready[1], "x", 1) != 1) _exit(2);
        _exit(WritePrivateProfileString("S", "n", "other", f.c_str()) ? 0 : 1);
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    usleep(100000); // the other writer is waiting for the lock by now
    EXPECT_EQ(Get(f, "S", "n"), "dflt") << "nothing fell into the update";
    EXPECT_TRUE(WritePrivateProfileString("S", "n", "mine", f.c_str()));
    EXPECT_EQ(Get(f, "S", "n"), "mine");
    ZqEndProfileUpdate(f.c_str());
    EXPECT_EQ(Get(f, "S", "n"), "mine") << "still held by the outer update";
    ZqEndProfileUpdate(f.c_str());
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Get(f, "S", "n"), "other") << "the other writer went after the update";
}

// A profile that is a link to a file elsewhere stays a link; the lock file lies beside the
// link, in the folder of the name the caller gave, not beside the link's target.
TEST_F(KernelProfile, ALinkedProfileKeepsItsLockBesideTheLink) {
    std::filesystem::create_directories(Path("home"));
    std::filesystem::create_directories(Path("elsewhere"));
    Write("elsewhere/target.ini", "[S]\r\nk=v\r\n");
    ASSERT_EQ(symlink(Path("elsewhere/target.ini").c_str(), Path("home/a.ini").c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "w", Path("home/a.ini").c_str()));
    EXPECT_EQ(Read("elsewhere/target.ini"), "[S]\r\nk=w\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("home/a.ini")));
    EXPECT_TRUE(Exists("home/.a.ini.lock"));
    EXPECT_FALSE(Exists("elsewhere/.target.ini.lock"));
}

TEST_F(KernelProfile, ReadOnlyProfileIsRefusedAndLeftoversAreRemoved) {
    Write("a.ini", kFile);
    Write(".a.ini.Xy12ab", "[Half"); // what a writer killed before its rename left behind
    Write(".b.ini.Xy12ab", "[Other");
    EXPECT_TRUE(WritePrivateProfileString("Main", "K", "v", Path("a.ini").c_str()));
    EXPECT_FALSE(Exists(".a.ini.Xy12ab"));
    EXPECT_TRUE(Exists(".b.ini.Xy12ab")) << "another profile's file is not ours to remove";

    const std::string before = Read("a.ini");
    // As root the mode does not stop a write by itself, and the folder is still writable, so the
    // refusals below depend on the call looking at the file's mode.
    ASSERT_EQ(chmod(Path("a.ini").c_str(), 0444), 0);
    EXPECT_FALSE(WritePrivateProfileString("Main", "K", "w", Path("a.ini").c_str()));
    // K exists since the write above, so carrying out this delete would change the bytes.
    EXPECT_FALSE(WritePrivateProfileString("Main", "K", nullptr, Path("a.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileString("Main", nullptr, nullptr, Path("a.ini").c_str()));
    EXPECT_EQ(Read("a.ini"), before);
    struct stat st;
    ASSERT_EQ(stat(Path("a.ini").c_str(), &st), 0);
    // The mask removes the file type bits, leaving the permissions to compare.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

} // namespace
