// Files held as a process's own: another process removes one only once its owner has ended,
// and a quit signal reaches the message loop as WM_QUIT.
#include "harness.h"
#include "kernel_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using OwnedFiles = TempFolder;

// Runs `body` in a child that then waits for its parent's word on `go` before it ends.
pid_t Child(int ready, int go, void (*body)(const std::string&), const std::string& path) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    body(path);
    char c = 'r';
    if (write(ready, &c, 1) != 1) _exit(2);
    if (read(go, &c, 1) != 1) _exit(3);
    _exit(0);
}

TEST_F(OwnedFiles, RemovedOnlyOnceTheirOwnerIsGone) {
    const std::string mine = Path("00000000.tmp"), theirs = Path("00000001.tmp");
    ASSERT_TRUE(ZqCreateOwnedFile(mine.c_str()));
    EXPECT_FALSE(ZqCreateOwnedFile(mine.c_str())) << "exclusive";
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(ZqRemoveAbandonedFile(mine.c_str())) << "this process holds it";

    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t owner = Child(
        ready[1], go[0],
        [](const std::string& p) {
            if (!ZqCreateOwnedFile(p.c_str())) _exit(1);
        },
        theirs);
    ASSERT_GT(owner, 0);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_FALSE(ZqRemoveAbandonedFile(theirs.c_str())) << "its owner runs";
    EXPECT_TRUE(Exists("00000001.tmp"));
    kill(owner, SIGKILL); // killed: it leaves the file behind
    int status = 0;
    ASSERT_EQ(waitpid(owner, &status, 0), owner);
    EXPECT_TRUE(Exists("00000001.tmp"));
    EXPECT_TRUE(ZqRemoveAbandonedFile(theirs.c_str()));
    EXPECT_FALSE(Exists("00000001.tmp"));

    // A file never held, and one that is a link: the first is removed, the link never is.
    Write("00000002.tmp", "old");
    EXPECT_TRUE(ZqRemoveAbandonedFile(Path("00000002.tmp").c_str()));
    Write("target", "keep");
    ASSERT_EQ(symlink(Path("target").c_str(), Path("00000003.tmp").c_str()), 0);
    EXPECT_FALSE(ZqRemoveAbandonedFile(Path("00000003.tmp").c_str()));
    EXPECT_TRUE(Exists("target"));

    OFSTRUCT of;
    EXPECT_NE(OpenFile(mine.c_str(), &of, OF_DELETE), HFILE_ERROR);
    EXPECT_TRUE(ZqCreateOwnedFile(mine.c_str())) << "deleting let it go; the name is free";
    OpenFile(mine.c_str(), &of, OF_DELETE);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

// In a child: a quit signal becomes WM_QUIT with 128 + the signal as its code.
TEST(QuitSignals, ATermSignalIsAQuit) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ZqQuitOnSignals();
        raise(SIGTERM);
        MSG msg;
        bool quit = PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && msg.message == WM_QUIT &&
                    msg.wParam == WPARAM(128 + SIGTERM);
        _exit(quit && ZqQuitSignal() == SIGTERM ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "the signal did not end the process";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
