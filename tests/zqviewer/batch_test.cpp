// Batch mode: the document's client area as text, its inverted cells, the screen as a PNG,
// and the first screen when there is no display.
#include "viewer_fixture.h"

#include <unistd.h>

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
    EXPECT_EQ(r.out.rfind("first\u00b7\nsecond\u00b7\n", 0), 0u) << r.out;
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

} // namespace
