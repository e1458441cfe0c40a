// Line filters and regular expressions: a table of patterns (anchors, classes, alternation,
// case folding, an invalid pattern, one that a backtracking engine would take exponential
// time on), a table of filters over small files (include, exclude, all of, any of, nothing
// left, the last line without a line feed, lines longer than a read), and `--filter` and
// `--find-regex` against grep on random logs.
#include "app.h"
#include "navigate/filter_batch.h"
#include "viewer_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Checks line filtering at two levels: LINE_PATTERN directly on single lines, then the viewer as a
// batch program on files in a temporary directory. The batch runs are compared first with outputs
// written out by hand, then with what grep prints for the same pattern and file. For the grep
// comparison RandomLog makes the input, Grep turns the pattern into a reference output, and a
// table pairs grep's options with the viewer's own. One random generator feeds the logs and the
// pattern choices, so adding or moving a draw changes all later rounds.
TEST(LinePattern, RegularExpressions) {
    struct Case {
        const char* pattern;
        bool ignoreCase;
        const char* line;
        bool in;
    };
    const Case cases[] = {
        {"^ERROR", false, "ERROR 42 at start", true},
        {"^ERROR", false, "an ERROR 42", false},
        {"42$", false, "ERROR 42", true},
        {"42$", false, "ERROR 421", false},
        {"[0-9]{3}", false, "code 404 here", true},
        {"[0-9]{3}", false, "code 44 here", false},
        {"\\bid\\b", false, "user id=3", true},
        {"\\bid\\b", false, "userid=3", false},
        {"warn|error", false, "an error", true},
        {"warn|error", false, "a notice", false},
        {"error", true, "ERROR", true},
        {"error", false, "ERROR", false},
        // Case folds beyond A-Z: UTF-8 letters of Latin, Greek and Cyrillic.
        {"köln", true, "KÖLN", true},
        {"σοφία", true, "ΣΟΦΊΑ", true},
        {"москва", true, "МОСКВА", true},
        {"k.ln", false, "köln", true}, // '.' is one character of UTF-8, not one byte
        // (a+)+$ takes a backtracking engine exponential time on a's followed by a b.
        {"(a+)+$", false, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", false},
        {"(x+x+)+y", false, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false},
    };
    for (const Case& c : cases) {
        // The second field selects a regular expression and the third ignores case, so each row
        // here is tested as a regular expression.
        const LINE_PATTERN p(FILTER_PATTERN{c.pattern, true, c.ignoreCase});
        ASSERT_TRUE(p.Ok()) << c.pattern << ": " << p.error;
        EXPECT_EQ(p.In(c.line, std::strlen(c.line)), c.in) << c.pattern << " in " << c.line;
    }
    // A pattern that does not compile still constructs; Ok() and the error text carry the failure,
    // so callers have to check before using In().
    const LINE_PATTERN bad(FILTER_PATTERN{"(unclosed", true, false});
    EXPECT_FALSE(bad.Ok());
    EXPECT_NE(bad.error.find("missing )"), std::string::npos) << bad.error;
    // An empty pattern is refused even as plain text, where it would otherwise match every line.
    EXPECT_FALSE(LINE_PATTERN(FILTER_PATTERN{"", false, false}).Ok());
}

TEST(LineFilter, ATableOfFiltersOverSmallFiles) {
    zqvt::TempDir dir;
    // The carriage return before a line feed belongs to the line and comes out unchanged, while
    // the unterminated last line gains a line feed when it is printed.
    const std::string log = "INFO start\nWARN disk 91%\nERROR disk full\nINFO retry\n"
                            "ERROR net down\r\nlast line without a line feed";
    const std::string longLine = std::string(5 << 20, 'x') + " needle\nshort\nneedle 2";
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> args;
        std::string expected;
        // As with grep, 1 means that no line passed, which an empty file gives too.
        int status;
    };
    const Case cases[] = {
        {"include", log, {"--filter", "ERROR"}, "ERROR disk full\nERROR net down\r\n", 0},
        {"exclude",
         log,
         {"--filter", "INFO", "--invert"},
         "WARN disk 91%\nERROR disk full\nERROR net down\r\nlast line without a line feed\n",
         0},
        {"all of two", log, {"--filter", "ERROR", "--filter", "disk"}, "ERROR disk full\n", 0},
        {"any of two",
         log,
         {"--filter", "WARN", "--filter", "net", "--any"},
         "WARN disk 91%\nERROR net down\r\n",
         0},
        {"nothing passes", log, {"--filter", "FATAL"}, "", 1},
        {"the last line",
         log,
         {"--filter", "feed$", "--filter-regex"},
         "last line without a line feed\n",
         0},
        {"line numbers",
         log,
         {"--filter", "^(WARN|INFO)", "--filter-regex", "--line-numbers"},
         "1:INFO start\n2:WARN disk 91%\n4:INFO retry\n",
         0},
        {"ignoring case", log, {"--filter", "error disk", "--ignore-case"}, "ERROR disk full\n", 0},
        {"every line of an empty match",
         "a\n\nb\n",
         {"--filter", "x*", "--filter-regex"},
         "a\n\nb\n",
         0},
        {"lines longer than a read",
         longLine,
         {"--filter", "needle", "--line-numbers"},
         "1:" + std::string(5 << 20, 'x') + " needle\n3:needle 2\n",
         0},
        {"an empty file", "", {"--filter", "x"}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--dump", "--all"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(dir.Write("log", c.content));
        const zqvt::RunResult r = zqvt::Run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Comparing to a bool keeps a failure from printing megabytes of text; the first 200 bytes
        // are shown instead.
        EXPECT_EQ(r.out == c.expected, true) << r.out.substr(0, 200);
    }
    // This also puts the log back after the last case left the file empty, and the two runs below
    // use it by path.
    const zqvt::RunResult bad =
        zqvt::Run({"--dump", "--all", "--filter", "a(", "--filter-regex", dir.Write("log", log)});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--filter: \"a(\": missing )"), std::string::npos) << bad.err;
    // --invert needs a filter to act on, and --filter needs a dump of the whole file; either one
    // alone is a usage error.
    EXPECT_EQ(zqvt::Run({"--invert", dir.Path("log")}).status, 2);
    EXPECT_EQ(zqvt::Run({"--filter", "a", dir.Path("log")}).status, 2);
}

// Random logs of a small vocabulary, so that patterns match often and at line ends.
std::string RandomLog(std::mt19937& rng, size_t size) {
    // The empty word puts separators side by side and at line ends. Together with lines of no
    // words it gives ^$ something to match.
    static const char* words[] = {"alpha", "beta", "ERROR", "error", "id", "42", "x", ""};
    std::string log;
    // The size is a minimum: the line that reaches it is finished, and a tail may follow.
    while (log.size() < size) {
        for (int k = 0, n = int(rng() % 8); k < n; ++k) {
            if (k) log += rng() % 3 ? " " : "\t";
            log += words[rng() % 8];
        }
        log += '\n';
    }
    // About half the logs end without a line feed, in a 42 that 42$ has to match at the end of the
    // file.
    if (rng() % 2) log += "tail alpha 42";
    return log;
}

std::string Grep(const std::string& options, const std::string& pattern, const std::string& path,
                 bool offsets) {
    // Passing the pattern in a file spares it from shell quoting, which matters for the tab, $, |
    // and parentheses in the patterns used.
    const std::string patternFile = path + ".pattern";
    FILE* f = std::fopen(patternFile.c_str(), "wb");
    std::fwrite(pattern.data(), 1, pattern.size(), f);
    std::fclose(f);
    // -a makes grep treat the log as text whatever it holds. With -b -o each output line is
    // offset:match, and cut keeps the part before the first colon.
    const std::string command = "LC_ALL=C.UTF-8 grep -a " + options + " -f '" + patternFile +
                                "' '" + path + "'" + (offsets ? " | cut -d: -f1" : "");
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        for (int c; (c = std::fgetc(p)) != EOF;)
            out += char(c);
        pclose(p);
    }
    return out;
}

TEST(FilterBatch, AgreesWithGrepOnRandomLogs) {
    if (std::system("command -v grep >/dev/null 2>&1") != 0) GTEST_SKIP() << "no grep";
    zqvt::TempDir dir;
    // The fixed seed makes a failing round come back the same on the next run.
    std::mt19937 rng(25);
    struct Flavour {
        const char* grep;
        std::vector<std::string> ours;
        bool regex;
    };
    const Flavour flavours[] = {
        {"-F", {}, false},
        {"-F -v", {"--invert"}, false},
        {"-F -n", {"--line-numbers"}, false},
        {"-F -i", {"--ignore-case"}, false},
        {"-E", {"--filter-regex"}, true},
        {"-E -v -n", {"--filter-regex", "--invert", "--line-numbers"}, true},
        {"-E -i", {"--filter-regex", "--ignore-case"}, true},
    };
    // The draws below use the literal lengths 4 and 5 of these two tables, so a new entry needs
    // its modulus changed as well.
    const char* literals[] = {"alpha", "ERROR 42", "id\tx", "a"};
    const char* regexes[] = {"^alpha", "42$", "(ERROR|beta) [0-9]+", "^$", "x+\tid"};
    // Fourteen rounds take each of the seven flavours twice, with a new log and pattern each time.
    for (int round = 0; round < 14; ++round) {
        const Flavour& f = flavours[round % 7];
        const std::string pattern = f.regex ? regexes[rng() % 5] : literals[rng() % 4];
        // Rounds 4 and 9 get a log of at least 9 MiB, which puts -E and -F -n through a large
        // file; the others stay near 4000 bytes.
        const std::string path = dir.Write("log", RandomLog(rng, round % 5 == 4 ? 9 << 20 : 4000));
        std::vector<std::string> args = {"--dump", "--all", "--filter", pattern};
        args.insert(args.end(), f.ours.begin(), f.ours.end());
        args.push_back(path);
        const zqvt::RunResult r = zqvt::Run(args);
        const std::string expected = Grep(f.grep, pattern, path, false);
        SCOPED_TRACE(std::string(f.grep) + " " + pattern);
        EXPECT_EQ(r.out.size(), expected.size());
        EXPECT_TRUE(r.out == expected);
        EXPECT_EQ(r.status, expected.empty() ? 1 : 0) << r.err;
    }
    // Offsets of every match, as grep -b -o -E gives them.
    for (int round = 0; round < 6; ++round) {
        // Rounds 0 to 4 take each expression once, and round 5 returns to ^alpha on a log of at
        // least 9 MiB.
        const std::string pattern = regexes[round % 5];
        const std::string path = dir.Write("log", RandomLog(rng, round == 5 ? 9 << 20 : 4000));
        // grep -o leaves out empty matches, so for ^$ the viewer is expected to print nothing as
        // well.
        const zqvt::RunResult r = zqvt::Run({"--find-regex", pattern, path});
        SCOPED_TRACE(pattern);
        EXPECT_TRUE(r.out == Grep("-b -o -E", pattern, path, true)) << r.out.substr(0, 200);
    }
}

} // namespace
