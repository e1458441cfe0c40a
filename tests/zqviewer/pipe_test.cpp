// Pipes, FIFOs and the standard input: streamed whole by --dump --all, shown in a window
// through a private copy that grows as they write, and gone when the viewer ends.
#include "pipe_copy.h"
#include "viewer_fixture.h"

#include <thread>

namespace {

using Pipes = zqvt::ViewerTest;

std::string Seq(int last) {
    std::string s;
    for (int i = 1; i <= last; ++i)
        s += std::to_string(i) + "\n";
    return s;
}

// Writes `bytes` into a descriptor on a thread of its own, then closes it.
std::thread Writer(int fd, std::string bytes) {
    return std::thread([fd, bytes = std::move(bytes)] {
        for (size_t at = 0; at < bytes.size();) {
            ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        ::close(fd);
    });
}

// The run with a pipe as its standard input.
zqvt::RunResult RunOnStdin(const std::vector<std::string>& args, const std::string& input) {
    int p[2];
    EXPECT_EQ(::pipe(p), 0);
    const int saved = ::dup(0);
    ::dup2(p[0], 0);
    ::close(p[0]);
    std::thread writer = Writer(p[1], input);
    zqvt::RunResult r = zqvt::Run(args);
    ::dup2(saved, 0); // the reader goes first: a writer still blocked sees the pipe close
    ::close(saved);
    writer.join();
    return r;
}

// Files in the viewer's folder whose names start with "pipe-".
int Copies() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(zqh::HomeFolder()))
        n += e.path().filename().string().rfind("pipe-", 0) == 0;
    return n;
}

TEST_F(Pipes, StandardInputStreamsWholeInItsMode) {
    const std::string seq = Seq(1000000);
    zqvt::RunResult r = RunOnStdin({"--dump", "--all", "-"}, seq);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == seq) << r.out.size() << " bytes instead of " << seq.size();
    EXPECT_EQ(r.err, "");
    // Bytes that are not text come out in hex, exactly as the same file's; a header is read
    // past.
    const std::string bytes = zqvt::Counting(1000);
    const std::string file = dir.Write("same.bin", bytes);
    for (const char* header : {"0", "3", "2000"}) {
        zqvt::RunResult piped = RunOnStdin({"--dump", "--all", "--header", header, "-"}, bytes);
        zqvt::RunResult direct = zqvt::Run({"--dump", "--all", "--header", header, file});
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.out, direct.out) << header;
        EXPECT_EQ(piped.out.rfind("0000000000  ", 0), header[0] == '2' ? std::string::npos : 0u);
    }
    // A range, alone and after a header, and the raw bytes of one.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--dump", "--all", "--range", "0x10:+40"},
          {"--dump", "--all", "--header", "3", "--range", "100:200"},
          {"--extract", "-", "--range", "10:20"}}) {
        zqvt::RunResult piped = RunOnStdin(
            [&] {
                auto a = args;
                a.push_back("-");
                return a;
            }(),
            bytes);
        args.push_back(file);
        zqvt::RunResult direct = zqvt::Run(args);
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_FALSE(piped.out.empty()) << args[0] << " " << args[2];
        EXPECT_EQ(piped.out, direct.out) << args[0] << " " << args[2];
    }
    // The first screen too, with its mode found from the bytes whatever else is given.
    zqvt::RunResult piped = RunOnStdin({"--dump", "--size", "70x4", "--header", "5", "-"}, bytes);
    zqvt::RunResult direct = zqvt::Run({"--dump", "--size", "70x4", "--header", "5", file});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, direct.out);
    EXPECT_NE(piped.out.find(" 05 06 07 "), std::string::npos) << piped.out;
    // Nothing at all is nothing to print.
    r = RunOnStdin({"--dump", "--all", "-"}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Copies(), 0);
}

TEST_F(Pipes, AFifoIsStreamedAndSearchedAndDumpedAsItsFirstScreen) {
    const std::string fifo = dir.Path("in.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto feed = [&](const std::string& bytes) {
        return std::thread([&fifo, bytes] {
            const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for the reader
            if (fd >= 0) Writer(fd, bytes).join();
        });
    };
    std::thread w = feed(Seq(5000));
    zqvt::RunResult r = zqvt::Run({"--dump", "--all", fifo});
    w.join();
    EXPECT_EQ(r.out, Seq(5000));
    w = feed(Seq(5000));
    r = zqvt::Run({"--find", "4999", fifo});
    w.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::to_string(Seq(4998).size()) + "\n");
    w = feed(Seq(5000));
    r = zqvt::Run({"--dump", "--all", "--filter", "4999", fifo});
    w.join();
    EXPECT_EQ(r.out, "4999\n") << r.err;
    w = feed(Seq(100));
    r = zqvt::Run({"--snapshot", dir.Path("s.png"), "--size", "20x3", fifo});
    w.join();
    EXPECT_EQ(r.status, 0) << r.err;
    w = feed(Seq(100));
    r = zqvt::Run({"--dump", "--size", "20x3", fifo});
    w.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n2\n3\n"); // read as UTF-8: the line ends take no cell
    EXPECT_EQ(Copies(), 0);
}

// A window on a pipe that keeps writing shows its new lines, following; the pipe's name is
// in the title and the status bar; the copy is private, has no name to leave behind, goes
// with the window, and nothing of it is remembered.
TEST_F(Pipes, AWindowFollowsAPipeThatKeepsWriting) {
    const std::string fifo = dir.Path("log.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string copy;
    struct stat copied {};
    {
        zqvt::Session s;
        DocClient* d = s.Open(fifo); // no writer yet: the window opens empty
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->Following());
        EXPECT_EQ(d->CurrentMode(), Mode::Text);
        EXPECT_NE(d->StatusText().find("Text   " + fifo + "   "), std::string::npos)
            << d->StatusText();
        char title[256] = "";
        GetWindowText(d->parent->hWnd, title, sizeof title);
        EXPECT_EQ(std::string(title), fifo + " - Text");
        copy = d->Path();
        ASSERT_EQ(stat(copy.c_str(), &copied), 0) << copy;
        EXPECT_TRUE(S_ISREG(copied.st_mode));
        EXPECT_EQ(copied.st_mode & 0777, 0600u);
        EXPECT_EQ(copied.st_nlink, 0u); // made in the viewer's folder, its name gone at once
        EXPECT_EQ(Copies(), 0);

        const int fd = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        auto waitFor = [&](const std::string& last) {
            for (int i = 0; i < 200; ++i) {
                zqh::AdvanceTime(600);
                s.Settle();
                for (const std::string& row : zqvt::Rows(d))
                    if (row.find(last) != std::string::npos) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return false;
        };
        ASSERT_EQ(::write(fd, "first\n", 6), 6);
        EXPECT_TRUE(waitFor("first"));
        std::string more;
        for (int i = 0; i < 300; ++i)
            more += "more " + std::to_string(i) + "\n";
        ASSERT_EQ(::write(fd, more.data(), more.size()), ssize_t(more.size()));
        EXPECT_TRUE(waitFor("more 299"));
        EXPECT_EQ(DWORD(d->Settings().currentLine), 300u); // at the end, following
        EXPECT_EQ(d->StatusText().find("(ended)"), std::string::npos) << d->StatusText();
        // Closing the window ends the copy, while the writer still writes.
        SendMessage(d->parent->hWnd, WM_CLOSE, 0, 0);
        s.Settle();
        EXPECT_TRUE(s.Frame()->Documents().empty());
        struct stat after {};
        EXPECT_FALSE(stat(copy.c_str(), &after) == 0 && after.st_ino == copied.st_ino)
            << copy << " is still open";
        ::close(fd);
    }
    EXPECT_EQ(zqvt::ReadFile(zqvt::ProfilePath()).find("pipe-"), std::string::npos);
}

// A pipe whose writer has gone says so in the status bar; its text stays shown.
TEST_F(Pipes, AnEndedPipeIsSaidSo) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ASSERT_EQ(::write(p[1], "last words\n", 11), 11);
    ::close(p[1]);
    zqvt::Session s;
    DocClient* d = s.Open("/proc/self/fd/" + std::to_string(p[0]));
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 200 && d->StatusText().find("(ended)") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        zqh::AdvanceTime(600);
        s.Settle();
    }
    EXPECT_NE(d->StatusText().find("/proc/self/fd/" + std::to_string(p[0]) + " (ended)"),
              std::string::npos)
        << d->StatusText();
    EXPECT_EQ(zqvt::Rows(d)[0], "last words"); // read as UTF-8: the line end takes no cell
    ::close(p[0]);
}

// A pipe that never writes leaves the copy empty and the viewer free to end.
TEST(PipeCopy, APipeThatNeverWritesEndsWithTheViewer) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    const std::string fd = "/proc/self/fd/" + std::to_string(p[0]);
    std::string error, path;
    {
        std::unique_ptr<PipeCopy> copy = PipeCopy::Start(fd, zqh::HomeFolder(), &error);
        ASSERT_NE(copy, nullptr) << error;
        path = copy->Path();
        EXPECT_EQ(Copies(), 0);
        copy->WaitForData(50);
        EXPECT_FALSE(copy->Finished());
        EXPECT_EQ(copy->Copied(), 0u);
    }
    EXPECT_EQ(Copies(), 0);
    ::close(p[0]);
    ::close(p[1]);
}

} // namespace
