// Batch find (`zqviewer --find`, `--find-hex`) agrees with `grep -a -b -o -F` (byte offsets of
// non-overlapping matches) on random files with planted matches, with and without regard to
// case; its exit status and messages.
#include "app.h"
#include "find_all.h"
#include "viewer_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Gives the expected result for the random test: one offset per match, taken from grep's
// "offset:match" output lines in the order grep prints them. The offsets are DWORDs so that the
// list compares directly with what Offsets() reads from the viewer's output.
std::vector<DWORD> Grep(const std::string& path, const std::string& pattern, bool ignoreCase) {
    std::vector<DWORD> offsets;
    // The pattern goes through a file, so no byte of it meets the shell.
    const std::string patternFile = path + ".pattern";
    FILE* f = std::fopen(patternFile.c_str(), "wb");
    std::fwrite(pattern.data(), 1, pattern.size(), f);
    std::fclose(f);
    // LC_ALL=C makes grep work on single bytes, so 0xFF is an ordinary character and -i folds
    // ASCII letters only. Without -a, a file holding NUL bytes would count as binary and its
    // matches would not be listed.
    const std::string command = std::string("LC_ALL=C grep -a -b -o -F ") +
                                (ignoreCase ? "-i " : "") + "-f '" + patternFile + "' '" + path +
                                "'";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return offsets;
    std::string line;
    // Read byte by byte because the matched text may hold NULs, which would cut a C string short.
    // c is an int so that the byte 0xFF stays distinct from EOF.
    for (int c; (c = std::fgetc(p)) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        // Only the digits before the first colon count: "8:one" gives 8.
        offsets.push_back(DWORD(std::stoul(line.substr(0, line.find(':')))));
        line.clear();
    }
    pclose(p);
    return offsets;
}

// Reads the viewer's output, one decimal offset per line: "0\n8\n" gives {0, 8}. Text after the
// last newline is ignored, and a line that doesn't start with a number makes stoul throw.
std::vector<DWORD> Offsets(const std::string& lines) {
    std::vector<DWORD> offsets;
    size_t at = 0;
    for (size_t end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
        offsets.push_back(DWORD(std::stoul(lines.substr(at, end - at))));
    return offsets;
}

std::string Hex(const std::string& bytes) {
    std::string text;
    // Two digits, a space and the terminating NUL fill the four bytes exactly. The loop variable
    // is unsigned so that 0xFF prints as "ff" and isn't sign-extended.
    char two[4];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x ", c);
        text += two;
    }
    return text;
}

TEST(FindAll, AgreesWithGrepOnRandomFilesWithPlantedMatches) {
    if (std::system("command -v grep >/dev/null 2>&1") != 0) GTEST_SKIP() << "no grep";
    zqvt::TempDir dir;
    // The fixed seed gives the same files and patterns on every run, so a failing round can be
    // repeated.
    std::mt19937 rng(2024);
    // The explicit length 5 keeps the NUL and what follows it; built from the bare literal, the
    // string would end after "xy".
    const std::string alphabets[] = {"abAB\n", std::string("xy\0\xff\n", 5), "0123456789 \n"};
    for (int round = 0; round < 24; ++round) {
        // The cycles of 3 and 4 have no common factor, so each alphabet also gets large files:
        // rounds 3, 7 and 11 use alphabets 0, 1 and 2.
        const std::string& alphabet = alphabets[round % 3];
        // Mostly small files; every fourth one spans several reads.
        const size_t size =
            round % 4 == 3 ? 3 * FILE_SEARCH::readBytes + rng() % 5000 : 1 + rng() % 3000;
        std::string content(size, ' ');
        for (char& c : content)
            c = alphabet[rng() % alphabet.size()];
        std::string pattern(1 + rng() % 6, ' ');
        // A newline in the pattern file would separate two patterns for grep, so it is drawn
        // again. The content may still contain newlines.
        for (char& c : pattern) {
            do
                c = alphabet[rng() % alphabet.size()];
            while (c == '\n');
        }
        // Plants 1 to 20 copies, which may overwrite one another. The size check comes first
        // because the unsigned subtraction would wrap for a pattern longer than the file; the + 1
        // lets a copy end on the last byte.
        for (int k = 0, n = 1 + int(rng() % 20); k < n && pattern.size() <= size; ++k)
            content.replace(rng() % (size - pattern.size() + 1), pattern.size(), pattern);
        const std::string path = dir.Write("random" + std::to_string(round), content);

        // Text that an argument can carry goes as text, the rest as hex bytes (matched as
        // they are, so without --ignore-case).
        const bool printable = std::all_of(pattern.begin(), pattern.end(),
                                           [](char c) { return c >= 0x20 && c < 0x7F; });
        const bool ignoreCase = printable && round % 2;
        std::vector<std::string> args = {printable ? "--find" : "--find-hex",
                                         printable ? pattern : Hex(pattern)};
        if (ignoreCase) args.push_back("--ignore-case");
        args.push_back(path);
        const zqvt::RunResult run = zqvt::Run(args);
        const std::vector<DWORD> grep = Grep(path, pattern, ignoreCase);
        ASSERT_EQ(Offsets(run.out), grep)
            << "round " << round << " " << testing::PrintToString(args);
        // No match is status 1, yet nothing may appear on the error stream.
        EXPECT_EQ(run.status, grep.empty() ? 1 : 0) << "round " << round;
        EXPECT_EQ(run.err, "") << "round " << round;
    }
}

TEST(FindAll, ExitStatusesAndMessages) {
    zqvt::TempDir dir;
    const std::string file = dir.Write("f.txt", "one two one");
    const std::string missing = dir.Path("missing");
    // Starts with a newline because it is appended straight to the message it follows.
    const std::string usage = "\nTry 'zqviewer --help'.\n";
    // Status 0 means found, 1 no match or a file that can't be opened, 2 a bad pattern or command
    // line. In the hex row, 74 77 is "tw", which starts at offset 4 of "one two one".
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"--find", "one", file}, 0, "0\n8\n", ""},
        {{"--find-hex", "74 77", file}, 0, "4\n", ""},
        {{"--find", "ONE", "--ignore-case", file}, 0, "0\n8\n", ""},
        {{"--find", "three", file}, 1, "", ""},
        {{"--find", "x", missing}, 1, "", "zqviewer: " + missing + ": No such file or directory\n"},
        {{"--find-hex", "7", file},
         2,
         "",
         "zqviewer: --find-hex: Hex bytes are pairs of digits: the last digit has no partner\n"},
        {{"--find", "x"}, 2, "", "zqviewer: which file?" + usage},
        {{"--find", "x", "--dump", file},
         2,
         "",
         "zqviewer: --find goes without --dump and --snapshot" + usage},
        {{"--ignore-case", file},
         2,
         "",
         "zqviewer: --ignore-case goes with --find, --find-regex and --filter" + usage},
    };
    for (const Case& c : cases) {
        const zqvt::RunResult r = zqvt::Run(c.args);
        EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.args);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.args);
    }
}

// Only a file longer than 4 GiB - 1 bytes has bytes the search cannot reach (sparse files).
TEST(FindAll, OnlyAFileLongerThanTheLastOffsetIsCut) {
    zqvt::TempDir dir;
    // The edge lies between the last two rows: a file of 0xFFFFFFFF bytes has its last byte at
    // 0xFFFFFFFE, while one more byte puts a byte at 0xFFFFFFFF, which counts as past.
    struct Case {
        off_t length;
        bool past;
    } cases[] = {{0, false}, {0xFFFFFFFEll, false}, {0xFFFFFFFFll, false}, {0x100000000ll, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string f = dir.Write("sparse", "");
        // Growing the empty file sets its length without writing data, so a 4 GiB case needs no
        // such amount of disk where sparse files are supported.
        ASSERT_EQ(truncate(f.c_str(), c.length), 0);
        EXPECT_EQ(PastTheLastOffset(f), c.past);
    }
    // A file that doesn't exist reports false, the same as one that fits.
    EXPECT_FALSE(PastTheLastOffset(dir.Path("missing")));
}

} // namespace
