// Two files compared: the differing ranges for a table of pairs (equal, one byte, a run across
// a block and a step boundary, different lengths, empty files, a shift), and `zqviewer
// --compare` against `cmp -l` merged into ranges on random pairs with planted differences.
#include "app.h"
#include "compare/file_compare.h"
#include "viewer_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <vector>

// Found by argument lookup, so they live beside DIFF_RANGE.
inline bool operator==(const DIFF_RANGE& a, const DIFF_RANGE& b) {
    return a.offset == b.offset && a.length == b.length;
}
inline void PrintTo(const DIFF_RANGE& r, std::ostream* os) {
    *os << "{" << r.offset << ", " << r.length << "}";
}

namespace {

typedef std::vector<DIFF_RANGE> Ranges;

// Runs a comparison to its end in steps of `step` bytes.
Ranges Compare(const std::string& a, const std::string& b, int64_t shift, uint64_t step,
               uint64_t* unmatched = nullptr) {
    FILE_COMPARE c;
    std::string error;
    EXPECT_TRUE(c.Begin(a, b, shift, &error)) << error;
    Ranges found;
    int steps = 0;
    while (c.Step([&](const DIFF_RANGE& r) { found.push_back(r); }, step) && steps < 100000)
        ++steps;
    EXPECT_FALSE(c.Failed()) << c.Error();
    if (unmatched) *unmatched = c.Unmatched();
    return found;
}

std::string Bytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, ' ');
    for (char& ch : s)
        ch = char(rng());
    return s;
}

std::string With(std::string s, size_t at, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
        s[at + i] = char(~s[at + i]);
    return s;
}

TEST(FileCompare, RangesOfATableOfPairs) {
    zqvt::TempDir dir;
    const size_t block = 1 << 20;
    const std::string base = Bytes(3 * block + 777, 5);
    struct Case {
        const char* name;
        std::string a, b;
        int64_t shift;
        Ranges expected;
        uint64_t unmatched;
    };
    const Case cases[] = {
        {"equal", base, base, 0, {}, 0},
        {"both empty", "", "", 0, {}, 0},
        {"one empty", "", "abc", 0, {}, 3},
        {"first byte", base, With(base, 0, "x"), 0, {{0, 1}}, 0},
        {"last byte", base, With(base, base.size() - 1, "x"), 0, {{base.size() - 1, 1}}, 0},
        {"run across a block", base, With(base, block - 5, "0123456789"), 0, {{block - 5, 10}}, 0},
        {"two runs",
         base,
         With(With(base, 10, "ab"), 2 * block + 3, "abc"),
         0,
         {{10, 2}, {2 * block + 3, 3}},
         0},
        {"second shorter", base, base.substr(0, 1000), 0, {}, base.size() - 1000},
        {"first shorter, then a difference",
         base.substr(0, 5000),
         With(base, 4999, "x"),
         0,
         {{4999, 1}},
         base.size() - 5000},
        // The second file has a header of 16 bytes more: its byte n + 16 stands against n.
        {"shift", base, "0123456789abcdef" + base, 16, {}, 0},
        {"negative shift", "0123456789abcdef" + base, base, -16, {}, 0},
        {"shift with a difference and a longer second file",
         base,
         "0123456789abcdef" + With(base, 100, "x") + "tail",
         16,
         {{100, 1}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = dir.Write("a", c.a), b = dir.Write("b", c.b);
        // Whole reads, and steps of a few bytes more than a block, so that ranges meet the ends
        // of steps too.
        for (uint64_t step : {uint64_t(1) << 40, uint64_t(block + 3)}) {
            uint64_t unmatched = 0;
            EXPECT_EQ(Compare(a, b, c.shift, step, &unmatched), c.expected);
            EXPECT_EQ(unmatched, c.unmatched);
        }
    }
}

TEST(FileCompare, RefusesWhatItCannotRead) {
    zqvt::TempDir dir;
    const std::string a = dir.Write("a", "abc");
    FILE_COMPARE c;
    std::string error;
    EXPECT_FALSE(c.Begin(a, dir.Path("missing"), 0, &error));
    EXPECT_NE(error.find("missing: No such file"), std::string::npos) << error;
    FILE_COMPARE d;
    EXPECT_FALSE(d.Begin(dir.Path(""), a, 0, &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

// cmp -l's differing offsets (from 1), merged into "OFFSET LENGTH" lines.
std::string CmpRanges(const std::string& a, const std::string& b, int* status) {
    FILE* p = popen(("cmp -l '" + a + "' '" + b + "' 2>/dev/null").c_str(), "r");
    std::string out;
    unsigned long long start = 0, length = 0, at, x, y;
    while (p && std::fscanf(p, "%llu %llo %llo", &at, &x, &y) == 3) {
        if (length && at == start + length) {
            ++length;
            continue;
        }
        if (length) out += std::to_string(start) + " " + std::to_string(length) + "\n";
        start = at;
        length = 1;
    }
    if (length) out += std::to_string(start) + " " + std::to_string(length) + "\n";
    *status = p ? WEXITSTATUS(pclose(p)) : -1;
    return out;
}

TEST(CompareBatch, AgreesWithCmpOnRandomPairs) {
    if (std::system("command -v cmp >/dev/null 2>&1") != 0) GTEST_SKIP() << "no cmp";
    zqvt::TempDir dir;
    std::mt19937 rng(26);
    for (int round = 0; round < 30; ++round) {
        // Mostly small files; every fifth one spans several blocks.
        const size_t size = round % 5 == 4 ? (3u << 20) + rng() % 5000 : rng() % 5000;
        std::string a = Bytes(size, unsigned(round)), b = a;
        for (int k = 0, n = int(rng() % 8); k < n && size; ++k) {
            const size_t at = rng() % size, run = std::min<size_t>(size - at, 1 + rng() % 40);
            for (size_t i = at; i < at + run; ++i)
                b[i] = char(b[i] + 1 + rng() % 255);
        }
        if (round % 7 == 3) b.resize(b.size() / 2); // a shorter second file
        const std::string pa = dir.Write("a", a), pb = dir.Write("b", b);
        int cmpStatus = 0;
        const std::string expected = CmpRanges(pa, pb, &cmpStatus);
        const zqvt::RunResult r = zqvt::Run({"--compare", pa, pb});
        SCOPED_TRACE(round);
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.status, cmpStatus);
        if (b.size() < a.size()) {
            EXPECT_NE(r.err.find("EOF on " + pb + " after byte " + std::to_string(b.size())),
                      std::string::npos)
                << r.err;
        }
    }
}

TEST(CompareBatch, UsageAndTrouble) {
    zqvt::TempDir dir;
    const std::string a = dir.Write("a", "abc");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {{"--compare", a}, 2, "--compare takes two files"},
        {{"--compare", a, a, a}, 2, "--compare takes two files"},
        {{"--shift", "3", a}, 2, "--shift goes with --compare"},
        {{"--compare", "--shift", "x1", a, a}, 2, "--shift wants a whole number"},
        {{"--compare", a, dir.Path("none")}, 2, "none: No such file or directory"},
        // "abc" against "zabc": one byte on, the second file's "abc" stands against it.
        {{"--compare", "--shift", "+1", a, dir.Write("b", "zabc")}, 0, ""},
        {{"--compare", "--shift", "-1", a, dir.Write("c", "zabc")}, 1, ""},
        {{"--compare", a, dir.Write("d", "abd")}, 1, ""},
    };
    for (const Case& c : cases) {
        const zqvt::RunResult r = zqvt::Run(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_EQ(zqvt::Run({"--compare", a, dir.Path("d")}).out, "3 1\n");
}

// --compare --dump: the rows of both around each difference, "^" under what differs, and a
// row of the first file that the second has no bytes for.
TEST(CompareBatch, RowsOfBothWithTheDifferencesMarked) {
    zqvt::TempDir dir;
    std::string a(40, 'a'), b = a;
    b[17] = 'B';
    b.resize(36);
    const zqvt::RunResult r =
        zqvt::Run({"--compare", "--dump", dir.Write("a", a), dir.Write("b", b)});
    EXPECT_EQ(r.status, 1);
    const std::string row = "0000000010  61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61  ";
    EXPECT_EQ(r.out, "< " + row + "aaaaaaaaaaaaaaaa\n" +
                         "> 0000000010  61 42 61 61 61 61 61 61 61 61 61 61 61 61 61 61  "
                         "aBaaaaaaaaaaaaaa\n" +
                         std::string(2 + 12 + 3, ' ') + "^^" + std::string(45, ' ') + "^\n")
        << r.out;
    EXPECT_NE(r.err.find("EOF on"), std::string::npos);
}

} // namespace
