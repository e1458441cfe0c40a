// Files the viewer refuses: one line naming the file and the reason, exit status 1, the same
// words in batch mode and in the window's message box; and the real size of a file larger
// than the views can count.
#include "file_check.h"
#include "viewer_fixture.h"

#include <sys/socket.h>
#include <sys/un.h>

namespace {

using Refusals = zqvt::ViewerTest;

struct Refused {
    std::string path, reason;
};

std::vector<Refused> RefusedFiles(zqvt::TempDir& dir) {
    std::vector<Refused> files = {
        {dir.Path("missing.txt"), "No such file or directory"},
        {dir.Path("missing/inside.txt"), "No such file or directory"},
        {dir.Path(""), "Is a directory"},
        {"/dev/null", "Not a regular file (a character device)"},
    };
    const std::string link = dir.Path("dangling");
    EXPECT_EQ(symlink(dir.Path("nowhere").c_str(), link.c_str()), 0);
    files.push_back({link, "A symbolic link to a file that does not exist"});
    const std::string socketPath = dir.Path("s.sock");
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(s);
    files.push_back({socketPath, "Not a regular file (a socket)"});
    // Mode bits do not hold the superuser back.
    if (geteuid() != 0) {
        const std::string locked = dir.Write("locked.txt", "secret\n");
        chmod(locked.c_str(), 0);
        files.push_back({locked, "Permission denied"});
    }
    return files;
}

TEST_F(Refusals, EachIsOneLineAndStatusOneInEveryBatchRun) {
    for (const Refused& f : RefusedFiles(dir)) {
        const std::string line = "zqviewer: " + f.path + ": " + f.reason + "\n";
        for (std::vector<std::string> args : {std::vector<std::string>{"--dump"},
                                              {"--dump", "--all"},
                                              {"--snapshot", dir.Path("x.png")},
                                              {"--find", "x"},
                                              {"--find-regex", "x+"},
                                              {"--dump", "--all", "--filter", "x"},
                                              {"--inspect", "0"},
                                              {"--extract", dir.Path("out.bin")}}) {
            args.push_back(f.path);
            zqvt::RunResult r = zqvt::Run(args);
            EXPECT_EQ(r.status, 1) << args[0] << " " << f.path;
            EXPECT_EQ(r.err, line) << args[0];
            EXPECT_EQ(r.out, "") << args[0];
        }
    }
    EXPECT_EQ(RefusalReason(EACCES), "Permission denied");
}

TEST_F(Refusals, TheWindowSaysTheSameInAMessageBox) {
    zqvt::Session s;
    for (const Refused& f : RefusedFiles(dir)) {
        zqh::ClearMessageBoxes();
        EXPECT_EQ(s.Open(f.path), nullptr) << f.path;
        ASSERT_EQ(zqh::MessageBoxes().size(), 1u) << f.path;
        EXPECT_EQ(zqh::MessageBoxes()[0].text, f.path + ": " + f.reason);
    }
    EXPECT_TRUE(s.Frame()->Documents().empty());
    // A disk (a block device) is a file the views read; a FIFO is a pipe.
    std::string why;
    const std::string fifo = dir.Path("f.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(CheckFile(fifo, &why), FileKind::Pipe);
    EXPECT_EQ(CheckFile("-", &why), FileKind::Pipe);
    EXPECT_EQ(CheckFile(dir.Write("ok.txt", "x"), &why), FileKind::Regular);
}

// The views count in 32 bits; the status bar gives the file's real size and says what is
// shown of it.
TEST_F(Refusals, AFileOf4GiBOrMoreShowsItsRealSize) {
    const std::string big = dir.Path("big.bin");
    {
        std::ofstream out(big, std::ios::binary);
        out << "start";
    }
    ASSERT_EQ(truncate(big.c_str(), 5ll << 30), 0); // sparse: takes no room
    zqvt::Session s;
    FileMemory hex;
    hex.mode = Mode::Hex;
    DocClient* d = s.Open(big, &hex);
    ASSERT_NE(d, nullptr);
    const std::string status = d->StatusText();
    EXPECT_NE(status.find("Size 5,368,709,120 bytes"), std::string::npos) << status;
    EXPECT_NE(status.find("only the first 4 GiB - 1 bytes are shown"), std::string::npos) << status;
}

} // namespace
