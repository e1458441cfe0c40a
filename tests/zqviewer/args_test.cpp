// The command line: what parses, what is a usage error, and the exit statuses.
#include "args.h"
#include "viewer_fixture.h"

namespace {

// One row of the table below: the arguments as separate words, without the program's name.
// errorPart is looked for only when ok is false, so accepted rows leave it empty.
struct ArgCase {
    std::vector<std::string> args;
    bool ok;
    const char* errorPart; // expected in the message when not ok
};

TEST(Arguments, TableOfCommandLines) {
    // Rows that sit on a limit: 4294967295 is the largest 32-bit value and passes as a header,
    // while 65536 is one past the record length's 65535 and fails. The last row contrasts with the
    // lone "--dump" above it: after "--" the same word is accepted.
    const ArgCase cases[] = {
        {{"a.bin"}, true, ""},
        {{"a", "b", "c"}, true, ""},
        {{"--dump", "--mode", "ASCII Dump", "--size", "40x5", "f"}, true, ""},
        {{"--dump", "--all", "--record", "0x20", "--header", "4294967295", "f"}, true, ""},
        {{"--dump", "--mode", "nonsense", "f"}, false, "unknown mode"},
        {{"--dump", "--size", "40", "f"}, false, "COLSxROWS"},
        {{"--dump", "--size", "0x5", "f"}, false, "COLSxROWS"},
        {{"--dump", "--record", "65536", "f"}, false, "0 to 65535"},
        {{"--dump", "--header", "-1", "f"}, false, "--header"},
        {{"--dump"}, false, "which file"},
        {{"--dump", "a", "b"}, false, "one file"},
        {{"--all", "f"}, false, "goes with --dump"},
        {{"--dump", "--all", "--mode", "bitmap", "f"}, false, "bitmap"},
        {{"--dump", "--all", "--snapshot", "x.png", "f"}, false, "--snapshot"},
        {{"--frobnicate"}, false, "unknown option"},
        {{"--keys"}, false, "needs a value"},
        {{"--", "--dump"}, true, ""},
    };
    for (const ArgCase& c : cases) {
        // Fresh for every row, so an option set by one command line can't affect the next.
        Options o;
        std::string error;
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        EXPECT_EQ(ParseArguments(c.args, &o, &error), c.ok) << joined << error;
        // A substring is enough, so the wording around it may change without breaking the row.
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << joined << error;
        }
    }
    // The table checks acceptance only; this checks the stored values. In "33x7" the columns come
    // first, and "bin" selects Mode::Binary.
    Options o;
    std::string error;
    ASSERT_TRUE(
        ParseArguments({"--dump", "--size", "33x7", "--mode", "bin", "x y.bin"}, &o, &error));
    EXPECT_EQ(o.cols, 33);
    EXPECT_EQ(o.rows, 7);
    EXPECT_EQ(o.mode, Mode::Binary);
    // Stops the test here on a wrong count, since files[0] below needs an element.
    ASSERT_EQ(o.files.size(), 1u);
    EXPECT_EQ(o.files[0], "x y.bin"); // a path with a space stays one word
}

using ExitStatus = zqvt::ViewerTest;

TEST_F(ExitStatus, HelpVersionUsageAndMissingFile) {
    zqvt::RunResult help = zqvt::Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: zqviewer"), std::string::npos);
    zqvt::RunResult version = zqvt::Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "zqviewer (ZQ Viewer) 1.0\n");
    zqvt::RunResult usage = zqvt::Run({"--dump", "--size", "x", "f"});
    EXPECT_EQ(usage.status, 2);
    // rfind from position 0 can match only at the start, so the message must begin with the
    // program's name.
    EXPECT_EQ(usage.err.rfind("zqviewer: ", 0), 0u);
    // Only the path is built; no file is written there.
    const std::string missing = dir.Path("no such file");
    // A screen dump, a full dump and a plain run must fail alike: status 1, the path and reason on
    // stderr, nothing on stdout.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--dump", missing}, {"--dump", "--all", missing}, {missing}}) {
        zqvt::RunResult r = zqvt::Run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find("zqviewer: " + missing + ": No such file or directory"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The file exists here, so status 2 comes from the bad key and not from a missing file, which
    // gives 1.
    zqvt::RunResult badKey = zqvt::Run({"--dump", "--keys", "Down Hyper+Q", dir.Write("f", "x")});
    EXPECT_EQ(badKey.status, 2);
    EXPECT_NE(badKey.err.find("Hyper+Q"), std::string::npos);
}

} // namespace
