// The module table: the application module in the home folder, registered libraries, file
// names cut to the caller's buffer, and LoadLibrary/FreeLibrary results.
#include "harness.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HINSTANCE initSaw = 0;
int RecordInit(HINSTANCE instance) {
    initSaw = instance;
    return 1;
}

TEST(KernelModules, ApplicationFileLiesInTheHomeFolder) {
    HINSTANCE app = zqh::AppInstance();
    ASSERT_GE(app, 32);
    char name[256];
    int n = GetModuleFileName(app, name, sizeof name);
    EXPECT_EQ(std::string(name), zqh::HomeFolder() + "/zqtest");
    EXPECT_EQ(n, (int)strlen(name));
    EXPECT_EQ(access(zqh::HomeFolder().c_str(), W_OK), 0) << "the home folder exists";
    EXPECT_EQ(GetModuleHandle("ZQTEST"), app);
}

TEST(KernelModules, FileNameIsCutToTheBuffer) {
    char full[256];
    int n = GetModuleFileName(zqh::AppInstance(), full, sizeof full);
    ASSERT_GT(n, 5);
    for (int size : {1, 2, 5, n, n + 1}) {
        SCOPED_TRACE(size);
        char buf[260];
        memset(buf, 'X', sizeof buf);
        int got = GetModuleFileName(zqh::AppInstance(), buf, size);
        EXPECT_EQ(got, size - 1 < n ? size - 1 : n);
        EXPECT_EQ(std::string(buf), std::string(full, (size_t)got));
        EXPECT_EQ(buf[size], 'X') << "nothing written past the buffer";
    }
    char buf[8] = "keep";
    EXPECT_EQ(GetModuleFileName(zqh::AppInstance(), buf, 0), 0);
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(GetModuleFileName(0x0FFF, buf, sizeof buf), 0);
    EXPECT_EQ(GetModuleFileName(0xFFFF, buf, sizeof buf), 0);
}

TEST(KernelModules, RegisteredLibraryGetsItsInstanceAndFilePath) {
    HINSTANCE lib = ZqRegisterLibrary("TESTLIB", (const void*)&RecordInit, RecordInit);
    ASSERT_GE(lib, 32);
    EXPECT_EQ(initSaw, lib);
    char name[512];
    GetModuleFileName(lib, name, sizeof name);
    char self[512];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    EXPECT_STREQ(name, self) << "the file that holds the address";

    EXPECT_EQ(LoadLibrary("TESTLIB"), lib);
    EXPECT_EQ(LoadLibrary("testlib.dll"), lib);
    EXPECT_EQ(GetModuleHandle("TestLib"), lib);
    FreeLibrary(lib);
    FreeLibrary(lib);
    FreeLibrary(lib); // below zero is ignored
    EXPECT_EQ(GetModuleHandle("TESTLIB"), lib) << "code is never unloaded";
}

TEST(KernelModules, OtherSharedLibraryIsEnteredUnderItsFile) {
    Dl_info info;
    ASSERT_NE(dladdr((const void*)&GlobalAlloc, &info), 0);
    char real[PATH_MAX];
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

} // namespace
