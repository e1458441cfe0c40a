// The incremental file search: matches in each direction and case mode, matches across reads
// and steps, the bound on each step, files that change under a search, and the 4 GiB limit.
#include "search.h"
#include "navigate/line_filter.h"
#include "viewer_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

using zqvt::TempDir;

struct Outcome {
    FIND_STATE state;
    DWORD offset;
    int steps;
};

// Runs a search to its end, checking that no step reads more than its bound.
Outcome RunSearch(const std::string& path, const FIND_REQUEST& request, DWORD rangeStart,
                  DWORD from) {
    FILE_SEARCH search;
    search.Begin(path.c_str(), request, rangeStart, from);
    int steps = 0;
    uint64_t before = 0;
    while (search.Running()) {
        search.Step();
        ++steps;
        EXPECT_LE(search.BytesRead() - before, FILE_SEARCH::stepBytes + FIND_MAX_PATTERN);
        before = search.BytesRead();
    }
    return {search.State(), search.MatchOffset(), steps};
}

FIND_REQUEST Text(const std::string& text, bool ignoreCase = false, bool backward = false) {
    FIND_REQUEST r;
    r.pattern = text;
    r.ignoreCase = ignoreCase;
    r.backward = backward;
    return r;
}

struct Case {
    const char* name;
    FIND_REQUEST request;
    DWORD rangeStart, from;
    FIND_STATE state;
    DWORD offset;
};

TEST(FileSearch, FindsInEachDirectionFromTheCursorOrTheEnds) {
    TempDir dir;
    // "needle " at 0, "Needle " at 7, "NEEDLE" at 14, de ad be ef at 20, "needle." at 25.
    const std::string content = "needle Needle NEEDLE\xde\xad\xbe\xef needle.";
    const std::string path = dir.Write("f.bin", content);
    const DWORD end = 0xFFFFFFFF;
    const Case cases[] = {
        {"first from the start", Text("needle"), 0, 0, FIND_STATE::Found, 0},
        {"from the cursor, inclusive", Text("needle"), 0, 25, FIND_STATE::Found, 25},
        {"from the cursor, past it", Text("needle"), 0, 1, FIND_STATE::Found, 25},
        {"ignoring case", Text("needle", true), 0, 1, FIND_STATE::Found, 7},
        {"upper case only", Text("NEEDLE"), 0, 0, FIND_STATE::Found, 14},
        {"bytes", Text("\xad\xbe"), 0, 0, FIND_STATE::Found, 21},
        {"backward from the end", Text("needle", false, true), 0, end, FIND_STATE::Found, 25},
        {"backward before the cursor", Text("needle", false, true), 0, 25, FIND_STATE::Found, 0},
        {"backward ignoring case", Text("needle", true, true), 0, 25, FIND_STATE::Found, 14},
        {"backward at the start", Text("needle", false, true), 0, 0, FIND_STATE::NotFound, 0},
        {"header not searched", Text("needle"), 1, 0, FIND_STATE::Found, 25},
        {"absent", Text("needles"), 0, 0, FIND_STATE::NotFound, 0},
        {"a match must end in the file", Text("needle.!"), 0, 0, FIND_STATE::NotFound, 0},
        {"from beyond the end", Text("needle"), 0, 500, FIND_STATE::NotFound, 0},
    };
    for (const Case& c : cases) {
        const Outcome o = RunSearch(path, c.request, c.rangeStart, c.from);
        EXPECT_EQ(o.state, c.state) << c.name;
        if (c.state == FIND_STATE::Found) {
            EXPECT_EQ(o.offset, c.offset) << c.name;
        }
    }
}

TEST(FileSearch, AMissingFileOrAnEmptyPatternIsRefused) {
    TempDir dir;
    FILE_SEARCH search;
    EXPECT_FALSE(search.Begin(dir.Path("none").c_str(), Text("x"), 0, 0));
    EXPECT_EQ(search.State(), FIND_STATE::Ended);
    EXPECT_EQ(search.Message(), "Could not open file for reading");
    EXPECT_FALSE(search.Begin(dir.Write("f", "abc").c_str(), Text(""), 0, 0));
}

// Every match of a random file, found one after another in both directions, where the
// patterns straddle every read and step boundary.
TEST(FileSearch, FindsEveryMatchAcrossReadsAndStepsInBothDirections) {
    TempDir dir;
    std::mt19937 rng(11);
    std::string content(2 * FILE_SEARCH::stepBytes + 5000, ' ');
    for (char& c : content)
        c = char('a' + rng() % 26);
    const std::string pattern = "Q#pattern#Q";
    std::vector<DWORD> planted;
    for (size_t b = FILE_SEARCH::readBytes; b < content.size(); b += FILE_SEARCH::readBytes) {
        // Straddling the boundary by a varying amount, and one ending right before it.
        const size_t at = b - 1 - rng() % (pattern.size() - 1);
        content.replace(at, pattern.size(), pattern);
        planted.push_back(DWORD(at));
    }
    content.replace(content.size() - pattern.size(), pattern.size(), pattern);
    planted.push_back(DWORD(content.size() - pattern.size()));
    const std::string path = dir.Write("big.txt", content);

    std::vector<DWORD> forward, backward;
    for (DWORD from = 0;;) {
        const Outcome o = RunSearch(path, Text(pattern), 0, from);
        if (o.state != FIND_STATE::Found) break;
        forward.push_back(o.offset);
        from = o.offset + 1;
    }
    EXPECT_EQ(forward, planted);
    for (DWORD from = 0xFFFFFFFF;;) {
        const Outcome o = RunSearch(path, Text("q#PATTERN#q", true, true), 0, from);
        if (o.state != FIND_STATE::Found) break;
        backward.insert(backward.begin(), o.offset);
        from = o.offset;
    }
    EXPECT_EQ(backward, planted);
    const Outcome absent = RunSearch(path, Text("absent!"), 0, 0);
    EXPECT_EQ(absent.state, FIND_STATE::NotFound);
    EXPECT_GE(absent.steps, 3); // bounded steps: the file takes more than two
}

// Starts a search on `before`, takes one step, lets `change` act on the file, then runs on.
Outcome ChangeDuring(const TempDir& dir, const std::string& before, FIND_REQUEST request,
                     const std::function<void(const std::string&)>& change, std::string* message) {
    const std::string path = dir.Write("changing.txt", before);
    FILE_SEARCH search;
    search.Begin(path.c_str(), request, 0, request.backward ? 0xFFFFFFFF : 0);
    search.Step();
    EXPECT_TRUE(search.Running());
    change(path);
    int steps = 0;
    while (search.Running() && steps < 1000) {
        search.Step();
        ++steps;
    }
    if (message) *message = search.Message();
    return {search.State(), search.MatchOffset(), steps};
}

// Sets the file's time well away from now, so the two-second DOS time sees the change.
void Touch(const std::string& path, time_t when) {
    utimbuf t{when, when};
    utime(path.c_str(), &t);
}

TEST(FileSearch, AFileThatChangesRestartsOrEndsTheSearchCleanly) {
    TempDir dir;
    const std::string big(3 * FILE_SEARCH::stepBytes, '.');
    std::string message;

    // Grown: the forward search goes on into the new bytes.
    Outcome o = ChangeDuring(
        dir, big, Text("tail"),
        [](const std::string& p) { std::ofstream(p, std::ios::app) << "...tail\n"; }, &message);
    EXPECT_EQ(o.state, FIND_STATE::Found);
    EXPECT_EQ(o.offset, big.size() + 3);

    // Truncated and rewritten shorter: started again on the new contents.
    o = ChangeDuring(
        dir, big, Text("new"),
        [&](const std::string&) { dir.Write("changing.txt", "the new text"); }, &message);
    EXPECT_EQ(o.state, FIND_STATE::Found);
    EXPECT_EQ(o.offset, 4u);
    EXPECT_EQ(message, "The file changed: search started again");

    // Rewritten in place, the same length, the times set back: started again.
    std::string planted = big;
    planted.replace(10, 4, "same");
    o = ChangeDuring(
        dir, big, Text("same"),
        [&](const std::string& p) { zqvt::RewriteKeepingTimes(p, planted); }, &message);
    EXPECT_EQ(o.state, FIND_STATE::Found);
    EXPECT_EQ(o.offset, 10u);
    EXPECT_EQ(message, "The file changed: search started again");

    // Backward search on a shrunk file: restarted from the new end.
    o = ChangeDuring(
        dir, "mark" + big, Text("mark", false, true),
        [&](const std::string&) { dir.Write("changing.txt", "mark, mark, no more"); }, nullptr);
    EXPECT_EQ(o.state, FIND_STATE::Found);
    EXPECT_EQ(o.offset, 6u);

    // Deleted: ended with a reason.
    o = ChangeDuring(
        dir, big, Text("x"), [](const std::string& p) { std::remove(p.c_str()); }, &message);
    EXPECT_EQ(o.state, FIND_STATE::Ended);
    EXPECT_EQ(message, "The file is gone: search ended");
}

TEST(FileSearch, AFileRewrittenAgainAndAgainEndsTheSearch) {
    TempDir dir;
    const std::string path = dir.Write("busy.txt", std::string(3 * FILE_SEARCH::stepBytes, '.'));
    FILE_SEARCH search;
    search.Begin(path.c_str(), Text("x"), 0, 0);
    time_t when = 1000000000;
    for (int i = 0; i < 10 && search.Running(); ++i) {
        search.Step();
        Touch(path, when += 100); // same size, new time: rewritten in place
    }
    EXPECT_EQ(search.State(), FIND_STATE::Ended);
    EXPECT_EQ(search.Message(), "The file keeps changing: search ended");
}

// Growth (the same file, longer, its old last bytes still there) goes on, in batch too, where
// matches already reported cannot be taken back; new times at the same length, and a rewrite
// to a longer file, are changes.
TEST(FileSearch, GrowthIsToldFromARewrite) {
    TempDir dir;
    const std::string big = "..find.." + std::string(3 * FILE_SEARCH::stepBytes, '.');
    struct Case {
        const char* name;
        std::string appended; // after the times moved on
        bool rewriteTail;     // the old last bytes changed too
        FIND_STATE state;
        std::vector<DWORD> found;
    } cases[] = {
        {"appended", "..find", false, FIND_STATE::NotFound, {2, DWORD(big.size() + 2)}},
        {"only the times", "", false, FIND_STATE::Ended, {2}},
        {"rewritten longer", "..find", true, FIND_STATE::Ended, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("log.txt", big);
        std::vector<DWORD> found;
        FILE_SEARCH search;
        search.everyMatch = [&](DWORD offset) { found.push_back(offset); };
        ASSERT_TRUE(search.Begin(path.c_str(), Text("find"), 0, 0));
        search.Step();
        ASSERT_TRUE(search.Running());
        Touch(path, 2000000000);
        if (!c.appended.empty()) {
            std::string now = big;
            if (c.rewriteTail) now.back() = 'x';
            std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)
                .write(now.data(), std::streamsize(now.size()));
            std::ofstream(path, std::ios::binary | std::ios::app) << c.appended;
        }
        for (int i = 0; i < 1000 && search.Running(); ++i)
            search.Step();
        EXPECT_EQ(search.State(), c.state) << search.Message();
        EXPECT_EQ(found, c.found);
        if (c.state == FIND_STATE::Ended) {
            EXPECT_EQ(search.Message(), "The file changed: search ended");
        }
    }
}

// A sparse file just over 4 GiB: matches before the limit are found, one across it and one
// beyond it never are.
TEST(FileSearch, NoMatchBeyondTheFirstFourGibibytesLessOne) {
    TempDir dir;
    const std::string path = dir.Path("huge.bin");
    const int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const off_t limit = 0xFFFFFFFFll;
    ASSERT_EQ(::ftruncate(fd, limit + 64), 0);
    ASSERT_EQ(::pwrite(fd, "PIN", 3, limit - 0x100), 3);
    ASSERT_EQ(::pwrite(fd, "PIN", 3, limit - 2), 3); // its last byte is beyond the limit
    ASSERT_EQ(::pwrite(fd, "PIN", 3, limit + 8), 3);
    ASSERT_EQ(::pwrite(fd, "E", 1, limit - 1), 1); // the last byte shown
    ::close(fd);

    Outcome o = RunSearch(path, Text("PIN"), 0, DWORD(limit - 0x100));
    EXPECT_EQ(o.state, FIND_STATE::Found);
    EXPECT_EQ(o.offset, DWORD(limit - 0x100));
    o = RunSearch(path, Text("PIN"), 0, DWORD(limit - 0xFF));
    EXPECT_EQ(o.state, FIND_STATE::NotFound);
    o = RunSearch(path, Text("PIN", false, true), 0, 0xFFFFFFFF);
    EXPECT_EQ(o.state, FIND_STATE::Found);
    EXPECT_EQ(o.offset, DWORD(limit - 0x100));
    o = RunSearch(path, Text("E"), 0, DWORD(limit - 0xFF));
    EXPECT_EQ(o.state, FIND_STATE::Found);
    EXPECT_EQ(o.offset, DWORD(limit - 1));
}

// Regular expressions: every match start that a search from each place finds, forward and
// backward, over text of several reads with lines of every length (one longer than a read
// of the look-back), against the same pattern run over the whole text in memory.
TEST(FileSearch, RegularExpressionsForwardAndBackward) {
    TempDir dir;
    std::mt19937 rng(25);
    std::string text;
    const char* words[] = {"ERROR", "error", "42", "id", "x", "alpha"};
    while (text.size() < 900000) {
        const int n = rng() % 200 == 0 ? 20000 : int(rng() % 9);
        for (int k = 0; k < n; ++k)
            text += std::string(k ? " " : "") + words[rng() % 6];
        text += '\n';
    }
    const std::string path = dir.Write("log.txt", text);
    for (const char* pattern : {"^ERROR 42", "42$", "(error|id) [0-9]+", "x x x", "^$"}) {
        for (bool ignoreCase : {false, true}) {
            const LINE_PATTERN reference(FILTER_PATTERN{pattern, true, ignoreCase});
            // Every place where a match of something starts.
            std::vector<size_t> starts;
            size_t at, size;
            for (size_t pos = 0; reference.Next(text.data(), text.size(), pos, &at, &size);
                 pos = at + 1)
                if (size) starts.push_back(at);
            for (int probe = 0; probe < 12; ++probe) {
                const DWORD from = DWORD(rng() % (text.size() + 1));
                SCOPED_TRACE(std::string(pattern) + (ignoreCase ? " ignoring case" : "") +
                             " from " + std::to_string(from));
                for (bool backward : {false, true}) {
                    FIND_REQUEST r = Text(pattern, ignoreCase, backward);
                    r.regex = true;
                    FILE_SEARCH search;
                    ASSERT_TRUE(search.Begin(path.c_str(), r, 0, from));
                    for (int steps = 0; search.Running() && steps < 100000; ++steps)
                        search.Step();
                    auto next = std::lower_bound(starts.begin(), starts.end(), size_t(from));
                    if (!backward && next != starts.end()) {
                        EXPECT_EQ(search.State(), FIND_STATE::Found);
                        EXPECT_EQ(search.MatchOffset(), *next);
                    } else if (backward && next != starts.begin()) {
                        EXPECT_EQ(search.State(), FIND_STATE::Found);
                        EXPECT_EQ(search.MatchOffset(), *(next - 1)) << "backward";
                    } else {
                        EXPECT_EQ(search.State(), FIND_STATE::NotFound) << backward;
                    }
                }
            }
        }
    }
    FIND_REQUEST bad = Text("a(b");
    bad.regex = true;
    FILE_SEARCH search;
    EXPECT_FALSE(search.Begin(path.c_str(), bad, 0, 0));
    EXPECT_NE(search.Message().find("Not a regular expression: missing )"), std::string::npos)
        << search.Message();
}

// A Latin-1 or UTF-16 file is searched as its text: the expression sees characters ('.' one,
// case folded beyond ASCII, ^ and $ at its line ends) and each match is given as its bytes.
// Reads of a quarter MiB, so matches lie across reads; forward and backward from probes.
TEST(FileSearch, RegularExpressionsReadTheFilesCharacterSet) {
    TempDir dir;
    std::mt19937 rng(7);
    const char* latin[] = {"K\xc3\xb6ln", "k\xc3\xb6ln", "K\xc3\x96LN", "x", "caf\xc3\xa9"};
    const char* more[] = {"\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1", "\xe6\x97\xa5\xe6\x9c\xac"};
    for (WORD charset : {CHARSET_LATIN1, CHARSET_UTF16LE, CHARSET_UTF16BE}) {
        std::string text; // UTF-8
        while (text.size() < 400000) {
            const int n = int(rng() % 7);
            for (int k = 0; k < n; ++k) {
                const unsigned w = rng() % (charset == CHARSET_LATIN1 ? 5 : 7);
                text += std::string(k ? " " : "") + (w < 5 ? latin[w] : more[w - 5]);
            }
            text += '\n';
        }
        // The file's bytes, and where each character of the text starts in them.
        std::string bytes;
        std::vector<size_t> at(text.size() + 1, 0);
        for (size_t i = 0; i < text.size();) {
            const TEXT_CHAR c = DecodeCharacter(reinterpret_cast<const BYTE*>(text.data()) + i,
                                                text.size() - i, CHARSET_UTF8);
            at[i] = bytes.size();
            ASSERT_TRUE(EncodeCharacter(c.codePoint, charset, &bytes));
            i += c.length;
        }
        const std::string path = dir.Write("text.txt", bytes);
        for (const char* pattern :
             {"k.ln", "^K\xc3\xb6ln x", "caf\xc3\xa9$", "(x|\xcf\x83.\xcf\x86) [^ ]+"}) {
            for (bool ignoreCase : {false, true}) {
                const LINE_PATTERN reference(FILTER_PATTERN{pattern, true, ignoreCase});
                std::vector<size_t> starts;
                size_t a, size;
                for (size_t pos = 0; reference.Next(text.data(), text.size(), pos, &a, &size);
                     pos = a + 1)
                    if (size) starts.push_back(at[a]);
                ASSERT_FALSE(starts.empty()) << pattern;
                for (int probe = 0; probe < 6; ++probe) {
                    const DWORD from = DWORD(rng() % (bytes.size() + 1));
                    SCOPED_TRACE(std::string(pattern) + " in set " + std::to_string(charset) +
                                 (ignoreCase ? " ignoring case" : "") + " from " +
                                 std::to_string(from));
                    for (bool backward : {false, true}) {
                        FIND_REQUEST r = Text(pattern, ignoreCase, backward);
                        r.regex = true;
                        r.charset = charset;
                        const Outcome o = RunSearch(path, r, 0, from);
                        auto next = std::lower_bound(starts.begin(), starts.end(), size_t(from));
                        if (!backward && next != starts.end()) {
                            EXPECT_EQ(o.state, FIND_STATE::Found);
                            EXPECT_EQ(o.offset, *next);
                        } else if (backward && next != starts.begin()) {
                            EXPECT_EQ(o.state, FIND_STATE::Found);
                            EXPECT_EQ(o.offset, *(next - 1)) << "backward";
                        } else {
                            EXPECT_EQ(o.state, FIND_STATE::NotFound) << backward;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
