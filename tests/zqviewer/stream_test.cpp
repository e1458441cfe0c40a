// --dump --all: every line of a file in a mode, as the views format them, streamed.
#include "stream.h"
#include "viewer_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

namespace {

using Stream = zqvt::ViewerTest;

TEST_F(Stream, HexLinesLikeTheWindowsWithAShortLastLine) {
    std::string bytes = "AB";
    bytes += '\0';
    bytes += "z0123456789abcdefghij"; // 25 bytes
    const std::string f = dir.Write("h.bin", bytes);
    zqvt::RunResult r = zqvt::Run({"--dump", "--all", "--mode", "hex", f});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "0000000000  41 42 00 7a 30 31 32 33 34 35 36 37 38 39 61 62  AB\u00b7z0123456789ab\n"
              "0000000010  63 64 65 66 67 68 69 6a                          cdefghij\n");
    zqvt::RunResult dec = zqvt::Run({"--dump", "--all", "--mode", "hex", "--record", "4",
                                     "--header", "20", "--mode", "hex", f});
    EXPECT_EQ(dec.out, "0000000000  67 68 69 6a  ghij\n");
}

TEST_F(Stream, EveryRecordModeAndText) {
    const std::string bin = dir.Write("b.bin", std::string("\x01\x80\xff", 3));
    EXPECT_EQ(zqvt::Run({"--dump", "--all", "--mode", "binary", bin}).out,
              "0000000000  000000011000000011111111\n");
    EXPECT_EQ(zqvt::Run({"--dump", "--all", "--mode", "dump", "--record", "2", bin}).out,
              "0000000000  \u00b7\u00b7\n0000000002  \u00b7\n");
    const std::string rec = dir.Write("r.dat", "abcdefghij");
    EXPECT_EQ(zqvt::Run({"--dump", "--all", "--mode", "fixed", "--record", "4", rec}).out,
              "abcd\nefgh\nij\n");
    // Text: lines end at line feeds (CR LF too), the view masks the tab, a line longer than the
    // view's longest is cut where the view cuts it, and a last line needs no line feed.
    std::string longLine(40000, 'x');
    const std::string txt = dir.Write("t.txt", "one\r\ntwo\tthree\n\n" + longLine + "\nend");
    zqvt::RunResult t = zqvt::Run({"--dump", "--all", "--mode", "text", "--charset", "oem", txt});
    const std::string cut = std::string(32768, 'x');
    EXPECT_EQ(t.out,
              "one\ntwo\u00b7three\n\n" + cut + "\n" + std::string(40000 - 32768, 'x') + "\nend\n");
    // Read as UTF-8 (the guess for this file) the tab expands to its stop; lines cut alike.
    zqvt::RunResult u = zqvt::Run({"--dump", "--all", "--mode", "text", txt});
    EXPECT_EQ(u.out,
              "one\ntwo     three\n\n" + cut + "\n" + std::string(40000 - 32768, 'x') + "\nend\n");
}

TEST_F(Stream, UserRecordsThroughTheLayout) {
    std::ofstream(DefaultLayoutsPath()) << "layout Pair\nint16 1 0 0 A\nuint8 2 0 0 B\n";
    const std::string f = dir.Write("p.dat", std::string("\xff\xff\x01\x02\x10\x00\x03\x04", 8));
    zqvt::RunResult r = zqvt::Run({"--dump", "--all", "--mode", "user", f});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "    -1  1  2\n    16  3  4\n");
    std::remove(DefaultLayoutsPath().c_str());
    EXPECT_EQ(zqvt::Run({"--dump", "--all", "--mode", "user", f}).status, 2);
}

TEST_F(Stream, FilesOfFourGibibytesStopAtTheirLastShownByte) {
    // Sparse: no disk space is used. The header skips all but the last 15 shown bytes.
    const std::string f = dir.Path("huge.bin");
    int fd = ::open(f.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(0x100000010ll)), 0);
    ::close(fd);
    zqvt::RunResult r =
        zqvt::Run({"--dump", "--all", "--mode", "hex", "--header", "4294967280", f});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0000000000  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00     "
                     "\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7"
                     "\u00b7\u00b7\u00b7\n");
    EXPECT_NE(r.err.find("only its first 4294967295 bytes are shown"), std::string::npos);
}

// A file cut short while it streams: the output stops where the file did, and the stream
// says so instead of passing the prefix off as the whole file.
TEST_F(Stream, AFileThatShrinksWhileItStreamsIsAnError) {
    for (Mode mode : {Mode::Hex, Mode::Text}) {
        SCOPED_TRACE(int(mode));
        std::string bytes;
        for (int i = 0; bytes.size() < (24u << 20); ++i)
            bytes += "line " + std::to_string(i) + "\n";
        const std::string f = dir.Write("shrinks.txt", bytes);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        StreamRequest r;
        r.path = f;
        r.mode = mode;
        std::string error;
        bool truncated = false;
        int status = -1;
        std::thread streamer([&] {
            status = StreamAll(r, pipeFds[1], &error, &truncated);
            ::close(pipeFds[1]);
        });
        char chunk[65536];
        ASSERT_GT(::read(pipeFds[0], chunk, sizeof chunk), 0); // the stream is under way
        ASSERT_EQ(truncate(f.c_str(), 0), 0);
        size_t total = 0;
        for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
            total += size_t(n);
        streamer.join();
        ::close(pipeFds[0]);
        EXPECT_EQ(status, 1);
        EXPECT_NE(error.find("the file shrank while it was read"), std::string::npos) << error;
        EXPECT_LT(total, bytes.size());
    }
}

TEST(Cells, CodePage437InUtf8) {
    std::string out;
    const unsigned char cells[] = {'a', 0x01, 0xFA, 0xB3, 0x7F, ' ', ' '};
    AppendCells(out, cells, sizeof cells);
    EXPECT_EQ(out, "a\u263A\u00B7\u2502\u2302");
}

} // namespace
