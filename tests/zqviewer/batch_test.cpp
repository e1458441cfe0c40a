// Batch mode: the document's client area as text, its inverted cells, the screen as a PNG,
// and the first screen when there is no display.
#include "viewer_fixture.h"

#include <unistd.h>
#include <sys/wait.h>

#include <thread>

namespace {

using Batch = zqvt::ViewerTest;

TEST_F(Batch, DumpShowsTheClientAreaAfterTheKeys) {
    const std::string f = dir.Write("c.bin", zqvt::Counting(256));
    zqvt::RunResult r = zqvt::Run(
        {"--dump", "--record", "0", "--size", "45x3", "--keys", "Down Right*2", "--marks", f});
    ASSERT_EQ(r.status, 0) << r.err;
    // As many as fit in 45 columns: (45 - 13) / 4 = 8 bytes a line. The cursor's row is inverted,
    // and so are its byte's digits and character on every row (where they cross, twice: not
    // inverted).
    EXPECT_EQ(
        r.out,
        "0000000000  00 01 02 03 04 05 06 07  \u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\n"
        "..................##...................#\n"
        "0000000008  08 09 0a 0b 0c 0d 0e 0f  \u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\n"
        "##################..###################.#####\n"
        "0000000010  10 11 12 13 14 15 16 17  \u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\n"
        "..................##...................#\n");
}

TEST_F(Batch, SnapshotWritesTheScreen) {
    const std::string f = dir.Write("t.txt", "hello\n");
    const std::string png = dir.Path("shot.png");
    zqvt::RunResult r = zqvt::Run({"--snapshot", png, "--size", "30x5", f});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::string bytes = zqvt::ReadFile(png);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    zqvt::RunResult bad = zqvt::Run({"--snapshot", dir.Path("no/such/folder/x.png"), f});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("could not write the snapshot"), std::string::npos);
    zqvt::RunResult closed = zqvt::Run({"--snapshot", png + "2", "--keys", "Alt+F4", f});
    EXPECT_EQ(closed.status, 1);
    EXPECT_NE(closed.err.find("the keys closed the window"), std::string::npos) << closed.err;
    EXPECT_EQ(closed.err.find("could not write"), std::string::npos) << closed.err;
}

TEST_F(Batch, WithoutADisplayTheFirstScreenIsPrinted) {
    const std::string f = dir.Write("t.txt", "first\nsecond\n");
    const char* x = getenv("DISPLAY");
    const char* w = getenv("WAYLAND_DISPLAY");
    std::string oldX = x ? x : "", oldW = w ? w : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    zqvt::RunResult r = zqvt::Run({f});
    if (!oldX.empty()) setenv("DISPLAY", oldX.c_str(), 1);
    if (!oldW.empty()) setenv("WAYLAND_DISPLAY", oldW.c_str(), 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    // A new text file is read as UTF-8: its line ends take no cell.
    EXPECT_EQ(r.out.rfind("first\nsecond\n", 0), 0u) << r.out;
    // 25 rows of 80 columns.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 25);
}

// A name given on the command line is that file, however a DOS path would read it; the
// window, the stream and the search all open the same one. Decoys stand where a drive or a
// separator read into the name would lead.
TEST_F(Batch, AFileNameMeansThatFile) {
    const std::string own = dir.Write("back\\name.txt", "own bytes\n");
    dir.Write("c:x.txt", "own bytes\n");
    std::filesystem::create_directories(dir.Path("back"));
    dir.Write("back/name.txt", "decoy\n");
    dir.Write("x.txt", "decoy\n");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.Path("").c_str()), 0);
    for (const std::string& name : {std::string("back\\name.txt"), std::string("c:x.txt"), own}) {
        SCOPED_TRACE(name);
        zqvt::RunResult shown = zqvt::Run({"--dump", "--mode", "text", "--size", "20x2", name});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.out.rfind("own bytes", 0), 0u) << shown.out;
        zqvt::RunResult all = zqvt::Run({"--dump", "--all", "--mode", "text", name});
        EXPECT_EQ(all.status, 0) << all.err;
        EXPECT_EQ(all.out.rfind("own bytes", 0), 0u) << all.out;
        zqvt::RunResult found = zqvt::Run({"--find", "own", name});
        EXPECT_EQ(found.status, 0) << found.err;
        EXPECT_EQ(found.out, "0\n");
    }
    ASSERT_EQ(chdir(cwd), 0);
}

// The program itself, in a process of its own under `timeout`, with `home` as its folder and
// no display: its status (124 when it had to be stopped), stdout and stderr.
zqvt::RunResult RunProgram(const zqvt::TempDir& dir, const std::string& home,
                           const std::string& args) {
    const std::string out = dir.Path("program.out"), err = dir.Path("program.err");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY ZQ_DISPLAY=headless ZQ_HOME='" +
                                home + "' timeout 120 '" ZQ_BUILD_DIR "/apps/zqviewer/zqviewer' " +
                                args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    zqvt::RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = zqvt::ReadFile(out);
    r.err = zqvt::ReadFile(err);
    return r;
}

// A folder that anyone may write to is refused as the viewer's folder, so no index file can
// be made: every text run ends with what the view shows and status 1, never spinning.
TEST_F(Batch, TextRunsEndWhenNoIndexCanBeMade) {
    const std::string home = dir.Path("shared");
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0777), 0);
    const std::string f = dir.Write("t.txt", "first\nsecond\n");
    const std::string png = dir.Path("shot.png");
    for (const std::string& args :
         {"--dump --size 30x3 '" + f + "'", "--dump --keys 'Down PgDn' '" + f + "'",
          "--snapshot '" + png + "' '" + f + "'", "'" + f + "'"}) {
        SCOPED_TRACE(args);
        zqvt::RunResult r = RunProgram(dir, home, args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("Could not open index file"), std::string::npos) << r.err;
        if (args.rfind("--snapshot", 0) != 0) {
            EXPECT_EQ(r.out.rfind("Could not open index file", 0), 0u) << r.out;
        }
    }
}

// The index of a file of 4 GiB - 1 bytes or more stops short of its end on purpose (offsets
// are 32-bit); a run with keys waits for that end, not for the file's.
TEST_F(Batch, TextRunsWithKeysEndOnAFileOfFourGibibytes) {
    const std::string home = dir.Path("home");
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    for (long long size : {0xFFFFFFFFLL, (1LL << 32) + 100}) {
        SCOPED_TRACE(size);
        const std::string f = dir.Path("huge.txt");
        FILE* file = std::fopen(f.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(ftruncate(fileno(file), off_t(size)), 0);
        std::fclose(file);
        zqvt::RunResult r =
            RunProgram(dir, home, "--dump --size 20x2 --mode text --keys Down '" + f + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
        std::remove(f.c_str());
    }
}

// The same batch command twice shows the same screen: a run never moves the place that the
// next one (or the user's window) starts from, and leaves no profile behind.
TEST_F(Batch, ARunLeavesTheNextOneWhereItStarted) {
    const std::string home = dir.Path("home");
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    const std::string f = dir.Write("c.bin", zqvt::Counting(4096));
    for (const std::string& args : {std::string("--dump --size 40x4 --keys PgDn '") + f + "'",
                                    "--dump --size 40x4 --mode binary --header 3 '" + f + "'"}) {
        SCOPED_TRACE(args);
        zqvt::RunResult once = RunProgram(dir, home, args), twice = RunProgram(dir, home, args);
        ASSERT_EQ(once.status, 0) << once.err;
        EXPECT_EQ(once.out, twice.out);
    }
    zqvt::RunResult plain = RunProgram(dir, home, "--dump --size 40x2 '" + f + "'");
    EXPECT_EQ(plain.out.rfind("0000000000  00 01 02 03 04 05 06 07", 0), 0u) << plain.out;
    EXPECT_FALSE(std::filesystem::exists(home + "/zqviewer.INI"));
}

// A snapshot to a pipe: refused at once when no one reads it, written when someone does.
TEST_F(Batch, SnapshotToAPipeNeverWaitsForAReader) {
    const std::string f = dir.Write("t.txt", "hello\n");
    const std::string fifo = dir.Path("shot.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    zqvt::RunResult lonely = zqvt::Run({"--snapshot", fifo, "--size", "20x3", f});
    EXPECT_EQ(lonely.status, 1);
    EXPECT_NE(lonely.err.find("could not write the snapshot (a pipe with no reader)"),
              std::string::npos)
        << lonely.err;
    std::string received;
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char block[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, block, sizeof block)) > 0;)
            received.append(block, size_t(n));
        if (fd >= 0) ::close(fd);
    });
    // The reader's open waits for a writer, and the run's open needs the reader there: a
    // few tries let the reader come first.
    zqvt::RunResult read;
    for (int i = 0; i < 200; ++i) {
        read = zqvt::Run({"--snapshot", fifo, "--size", "20x3", f});
        if (read.status == 0) break;
        usleep(10000);
    }
    if (read.status != 0) ::close(::open(fifo.c_str(), O_WRONLY)); // lets the reader end
    reader.join();
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(received.substr(1, 3), "PNG");
}

} // namespace
