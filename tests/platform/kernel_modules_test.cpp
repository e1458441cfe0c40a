// The module table: the application module in the home folder, registered libraries, file
// names cut to the caller's buffer, and LoadLibrary/FreeLibrary results.
#include "harness.h"
#include "kernel/kernel_internal.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Compares what the module calls report with what the system says: paths from readlink and dladdr,
// permissions from access, the user's entry from the password database. RecordInit leaves the
// instance it was given in initSaw, which is how a test sees that registering a library ran its
// start routine. HomeEnvironment changes variables of the whole process, so it saves them first
// and puts them back in its destructor. The home folder test sets them anew for each case before
// it asks for the folder.
HINSTANCE initSaw = 0;
int RecordInit(HINSTANCE instance) {
    initSaw = instance;
    return 1;
}

TEST(KernelModules, ApplicationFileLiesInTheHomeFolder) {
    HINSTANCE app = zqh::AppInstance();
    // Module handles start at 32; LoadLibrary uses the values below that as error codes.
    ASSERT_GE(app, 32);
    char name[256];
    int n = GetModuleFileName(app, name, sizeof name);
    EXPECT_EQ(std::string(name), zqh::HomeFolder() + "/zqtest");
    EXPECT_EQ(n, (int)strlen(name));
    EXPECT_EQ(access(zqh::HomeFolder().c_str(), W_OK), 0) << "the home folder exists";
    EXPECT_EQ(GetModuleHandle("ZQTEST"), app);
}

// A name cut to the buffer would be another file: one that does not fit is an error.
TEST(KernelModules, FileNameThatDoesNotFitIsAnError) {
    char full[256];
    int n = GetModuleFileName(zqh::AppInstance(), full, sizeof full);
    ASSERT_GT(n, 5);
    // A name of n characters needs n + 1 bytes with its zero, so n is the largest size that must
    // fail and n + 1 the smallest that succeeds. As n is at most 255, buf[n + 2] still lies inside
    // buf.
    for (int size : {1, 2, 5, n, n + 1, n + 2}) {
        SCOPED_TRACE(size);
        char buf[260];
        memset(buf, 'X', sizeof buf);
        int got = GetModuleFileName(zqh::AppInstance(), buf, size);
        EXPECT_EQ(got, size > n ? n : 0);
        EXPECT_EQ(std::string(buf), size > n ? std::string(full) : std::string());
        EXPECT_EQ(buf[size], 'X') << "nothing written past the buffer";
    }
    // With a size of 0 not even the ending zero may be written.
    char buf[8] = "keep";
    EXPECT_EQ(GetModuleFileName(zqh::AppInstance(), buf, 0), 0);
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(GetModuleFileName(0x0FFF, buf, sizeof buf), 0);
    EXPECT_EQ(GetModuleFileName(0xFFFF, buf, sizeof buf), 0);
}

TEST(KernelModules, RegisteredLibraryGetsItsInstanceAndFilePath) {
    // RecordInit is code of the test program, so its address leads to the running executable.
    HINSTANCE lib = ZqRegisterLibrary("TESTLIB", (const void*)&RecordInit, RecordInit);
    ASSERT_GE(lib, 32);
    EXPECT_EQ(initSaw, lib);
    char name[512];
    GetModuleFileName(lib, name, sizeof name);
    char self[512];
    // readlink writes no ending zero, hence the byte kept free for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    EXPECT_STREQ(name, self) << "the file that holds the address";

    EXPECT_EQ(LoadLibrary("TESTLIB"), lib);
    EXPECT_EQ(LoadLibrary("testlib.dll"), lib);
    EXPECT_EQ(GetModuleHandle("TestLib"), lib);
    // The first two calls match the two loads above; the third is one too many.
    FreeLibrary(lib);
    FreeLibrary(lib);
    FreeLibrary(lib); // below zero is ignored
    EXPECT_EQ(GetModuleHandle("TESTLIB"), lib) << "code is never unloaded";
}

TEST(KernelModules, OtherSharedLibraryIsEnteredUnderItsFile) {
    Dl_info info;
    ASSERT_NE(dladdr((const void*)&GlobalAlloc, &info), 0);
    char real[PATH_MAX];
    // Resolved first, because the name is compared as a string and dladdr may give a relative or
    // linked path.
    ASSERT_NE(realpath(info.dli_fname, real), nullptr);
    HINSTANCE lib = LoadLibrary(real);
    ASSERT_GE(lib, 32);
    char name[PATH_MAX];
    GetModuleFileName(lib, name, sizeof name);
    EXPECT_STREQ(name, real);
    EXPECT_EQ(LoadLibrary(real), lib) << "loaded once";
}

TEST(KernelModules, FailuresAreBelow32) {
    for (const char* name : {"NO_SUCH_LIBRARY", "/no/such/lib.so", ""}) {
        SCOPED_TRACE(name);
        EXPECT_LT(LoadLibrary(name), 32);
    }
    EXPECT_LT(LoadLibrary(nullptr), 32);
    EXPECT_EQ(GetModuleHandle("NO_SUCH_LIBRARY"), 0);
    // Neither value is a module; the calls only have to return.
    FreeLibrary(0);
    FreeLibrary(0xFFFF);
}

intptr_t Answer() {
    return 42;
}

TEST(KernelModules, ProcInstanceIsTheProcedure) {
    FARPROC p = MakeProcInstance((FARPROC)Answer, zqh::AppInstance());
    EXPECT_EQ(p, (FARPROC)Answer);
    FreeProcInstance(p);
}

// The environment variables a home folder is found from, restored when the test ends.
class HomeEnvironment {
  public:
    HomeEnvironment() {
        // nullopt marks a variable that was not set, so the destructor can unset it rather than
        // leave it empty.
        for (const char* name : kNames) {
            const char* v = getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~HomeEnvironment() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    // The arguments come in the order of kNames; nullptr unsets the variable.
    void Set(const char* zqHome, const char* xdg, const char* home) {
        const char* values[] = {zqHome, xdg, home};
        for (size_t i = 0; i < 3; ++i) {
            if (values[i])
                setenv(kNames[i], values[i], 1);
            else
                unsetenv(kNames[i]);
        }
    }

  private:
    static constexpr const char* kNames[3] = {"ZQ_HOME", "XDG_STATE_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved_;
};

TEST(KernelModules, HomeFolderIsTheUsersOwnAndNeverShared) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zq-homes-XXXXXX").string();
    // mkdtemp puts the real name into pattern, so root is copied only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string root = pattern;
    auto folder = [&](const char* name, mode_t mode) {
        std::string p = root + "/" + name;
        // The umask cuts the mode given to mkdir, but not the one given to chmod.
        mkdir(p.c_str(), 0700);
        chmod(p.c_str(), mode);
        return p;
    };
    const std::string own = folder("own", 0755), planted = folder("planted", 0777),
                      group = folder("group", 0770), other = folder("other", 0700);
    ASSERT_EQ(symlink(planted.c_str(), (root + "/link").c_str()), 0);
    // Only root can give a folder away. For another user `other` stays their own with mode 0700,
    // and the table expects it to be accepted.
    const bool root_user = geteuid() == 0;
    if (root_user) {
        ASSERT_EQ(chown(other.c_str(), 65534, 65534), 0);
    }
    struct passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // A program name of its own, so that the folder made in the user's home can be removed.
    const std::string program = "zqhome" + std::to_string(getpid());
    const std::string fromPasswd = std::string(entry->pw_dir) + "/.local/state/" + program;
    // Folders of the user's home that the test makes are removed again.
    std::vector<std::string> made;
    // Each missing part goes to the front, so the list ends up deepest first and /.local/state is
    // removed before /.local.
    for (const char* part : {"/.local", "/.local/state"})
        if (!std::filesystem::exists(std::string(entry->pw_dir) + part))
            made.insert(made.begin(), std::string(entry->pw_dir) + part);

    struct Case {
        const char* what;
        std::string zqHome, xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"own folder", own, "", "/nowhere", own},
        {"planted folder anyone may write", planted, "", "/nowhere", ""},
        {"group may write", group, "", "/nowhere", ""},
        {"a link to a planted folder", root + "/link", "", "/nowhere", ""},
        {"folder of another user", other, "", "/nowhere", root_user ? "" : other},
        {"state folder", "", root, "/nowhere", root + "/" + program},
        {"no HOME: the password database's home", "", "", nullptr, fromPasswd},
    };
    HomeEnvironment environment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        environment.Set(c.zqHome.empty() ? nullptr : c.zqHome.c_str(),
                        c.xdg.empty() ? nullptr : c.xdg.c_str(), c.home);
        const std::string got = zqp::ApplicationHomeFor(program.c_str());
        std::string expected = c.expected;
        char resolved[PATH_MAX];
        // Resolved after the call, which may have just made the folder; the temporary folder may
        // itself be reached through a link.
        if (!expected.empty() && realpath(expected.c_str(), resolved)) expected = resolved;
        EXPECT_EQ(got, expected);
    }
    std::error_code ignored;
    // remove takes a folder only when it is empty, so other contents stay; errors land in
    // `ignored` instead of throwing.
    std::filesystem::remove(fromPasswd, ignored);
    for (const std::string& m : made)
        std::filesystem::remove(m, ignored);
    std::filesystem::remove_all(root, ignored);
}

} // namespace
