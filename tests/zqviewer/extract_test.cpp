// `--extract` and `--range` against dd, head -c and tail -c on a table of ranges (none, the
// whole file, the last byte, past the end), the output file written whole, and `--dump --all`
// limited to a range.
#include "viewer_fixture.h"

#include <cstdio>

namespace {

// Runs the viewer in batch mode on small files in the fixture's temporary directory and checks
// exit status, output and error text. The range test takes its reference from Shell, which runs a
// dd, head, tail or cat command through popen and returns its raw output, or an empty string when
// the pipe cannot be opened. The other tests compare with slices of the same counting bytes, an
// unlimited dump or literal text.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

using Extract = zqvt::ViewerTest;

TEST_F(Extract, RangesAgreeWithDdHeadAndTail) {
    const std::string file = dir.Write("data.bin", zqvt::Counting(10000));
    const std::string q = "'" + file + "'";
    // With 10000 bytes in the file, 10000: is accepted as an empty range while 10001: is refused.
    // The end is exclusive, so 0x100:0x200 is bytes 256 to 511, and 9000:+1001 fails because it
    // would end at 10001.
    struct Case {
        const char* range;
        std::string tool; // the command whose output the extraction equals
        int status = 0;
    } cases[] = {
        {"0:+0", "head -c 0 " + q},
        {"0:100", "head -c 100 " + q},
        {":+100", "head -c 100 " + q},
        {"9999:", "tail -c 1 " + q},
        {"9999:10000", "tail -c 1 " + q},
        {"0x100:0x200", "dd if=" + q + " bs=1 skip=256 count=256 status=none"},
        {"100h:+10", "dd if=" + q + " bs=1 skip=256 count=10 status=none"},
        {"1234:+4000", "dd if=" + q +
                           " iflag=skip_bytes,count_bytes skip=1234 count=4000 "
                           "status=none"},
        {"10000:", "head -c 0 " + q},
        {"", "cat " + q},
        {"10001:", "", 2},
        {"5:10001", "", 2},
        {"9000:+1001", "", 2},
        {"20:10", "", 2},
        {"abc:5", "", 2},
        {"5", "", 2},
        {"-5:", "", 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--extract", "-"};
        // The row with an empty range leaves --range out altogether, so the whole file is
        // expected.
        if (*c.range) args.insert(args.end(), {"--range", c.range});
        args.push_back(file);
        const zqvt::RunResult r = zqvt::Run(args);
        EXPECT_EQ(r.status, c.status) << c.range << ": " << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.out, Shell(c.tool)) << c.range;
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.out, "") << c.range;
            EXPECT_NE(r.err, "") << c.range;
        }
    }
    // The doubled colon is the range as typed, which itself ends in a colon, followed by the
    // message's own.
    EXPECT_EQ(zqvt::Run({"--extract", "-", "--range", "10001:", file}).err,
              "zqviewer: " + file +
                  ": --range 10001:: starts past the end of the file (10000 bytes)\n");
}

TEST_F(Extract, ToAFileWholeOrNotAtAllAndNeverOverTheInput) {
    const std::string file = dir.Write("data.bin", zqvt::Counting(5000));
    // These 25 bytes outlast the 20 extracted below, so an output file not cut to its new length
    // would show a leftover tail.
    const std::string out = dir.Write("out.bin", "older and longer contents");
    zqvt::RunResult r = zqvt::Run({"--extract", out, "--range", "10:+20", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(zqvt::ReadFile(out), zqvt::Counting(30).substr(10));
    r = zqvt::Run({"--extract", file, file});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is the file being viewed"), std::string::npos) << r.err;
    EXPECT_EQ(zqvt::ReadFile(file), zqvt::Counting(5000));
    r = zqvt::Run({"--extract", dir.Path("missing/x"), file});
    EXPECT_EQ(r.status, 2);
    // A missing input gives 1, while a bad output path or option mix gives 2.
    EXPECT_EQ(zqvt::Run({"--extract", "-", dir.Path("none.bin")}).status, 1);
    EXPECT_EQ(zqvt::Run({"--range", "0:5", file}).status, 2) << "a range wants --extract or --all";
    EXPECT_EQ(zqvt::Run({"--extract", "-", "--dump", file}).status, 2);
}

TEST_F(Extract, DumpAllTakesTheRange) {
    const std::string file = dir.Write("data.bin", zqvt::Counting(300));
    const std::string all = zqvt::Run({"--dump", "--all", "--mode", "hex", file}).out;
    zqvt::RunResult r =
        zqvt::Run({"--dump", "--all", "--mode", "hex", "--range", "0x20:0x40", file});
    EXPECT_EQ(r.status, 0) << r.err;
    // Lines begin at the range's start, offsets as without a range.
    std::istringstream lines(all);
    std::string line, expected;
    // Rows hold 16 bytes, so 0x20 to 0x40 is rows 2 and 3 counted from 0.
    for (int i = 0; std::getline(lines, line); ++i)
        if (i == 2 || i == 3) expected += line + "\n";
    EXPECT_EQ(r.out, expected);
    // A start off the 16-byte grid becomes the row's own offset instead of being rounded down to
    // 0x20.
    r = zqvt::Run({"--dump", "--all", "--mode", "hex", "--range", "0x21:+2", file});
    EXPECT_EQ(r.out, "0000000021  21 22"
                     "                                            !\"\n");
    const std::string text = dir.Write("t.txt", "one\ntwo\nthree\n");
    r = zqvt::Run({"--dump", "--all", "--mode", "text", "--range", "4:+8", text});
    // Bytes 4 to 11 stop inside the third line, and the dump still ends the cut line with a line
    // feed.
    EXPECT_EQ(r.out, "two\nthre\n");
    r = zqvt::Run({"--dump", "--all", "--mode", "text", "--range", "4:+100", text});
    EXPECT_EQ(r.status, 2);
}

} // namespace
