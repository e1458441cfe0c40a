// The text view's line index: entries read back from the index file byte for byte, the
// bounded steps of the indexer, generated files checked against an independent count, the
// cursor found while indexing, the header mapping, and the index file's name and lifecycle.
#include "text_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

namespace {

using zqvt::TextTest;
typedef std::vector<TEXT_FORMAT> EntryList;

struct IndexCase {
    const char* name;
    std::string content;
    EntryList expected;
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.name;
}

class IndexExamples : public TextTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(IndexExamples, EntriesInTheIndexFile) {
    const IndexCase& c = GetParam();
    Open(c.content);
    IndexAll();
    EXPECT_EQ(Entries(), c.expected);
    EXPECT_EQ(zqvt::V(s.lineCount), c.expected.size());
    EXPECT_EQ(view->nextLineStart, c.content.size());
    EXPECT_FALSE(TaskRunning());
    EXPECT_EQ(view->locatingCursor, 0);
}

std::string Xs(size_t n) {
    return std::string(n, 'x');
}

INSTANTIATE_TEST_SUITE_P(
    Examples, IndexExamples,
    ::testing::Values(
        IndexCase{"CrLfLines", "a\r\nbc\n", {{3, 0}, {3, 3}}},
        IndexCase{"NoFinalLineFeed", "a\nb", {{2, 0}, {1, 2}}}, IndexCase{"EmptyFile", "", {}},
        IndexCase{"OnlyALineFeed", "\n", {{1, 0}}},
        IndexCase{"CarriageReturnsDoNotBreak", "a\rb\rc\r", {{6, 0}}},
        IndexCase{"NulBytesAreOrdinary", std::string("a\0b\n\0\n", 6), {{4, 0}, {2, 4}}},
        IndexCase{"FullBlockWithoutLineFeed", Xs(10240), {{10240, 0}}},
        IndexCase{
            "FiveBlocksWithoutLineFeed", Xs(5 * 10240), {{32768, 0}, {5 * 10240 - 32768, 32768}}},
        IndexCase{"LineFeedIsByte40960", Xs(4 * 10240 - 1) + "\n", {{40960, 0}}},
        IndexCase{"LineOfExactly32768", Xs(32767) + "\nz\n", {{32768, 0}, {2, 32768}}},
        IndexCase{"LineOf32769", Xs(32768) + "\n", {{32769, 0}}},
        // 43008 = 32768 + 10240: cut at 32768, the rest is a line of its own.
        IndexCase{"LineOf43008", Xs(43007) + "\n", {{32768, 0}, {10240, 32768}}},
        // The cut counts from the line's start, not from the file's.
        IndexCase{"LongLineAfterAShortOne",
                  "ab\n" + Xs(43007) + "\n",
                  {{3, 0}, {32768, 3}, {10240, 32771}}}),
    [](const ::testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST_F(TextTest, StepsAreBoundedInLinesNotBytes) {
    struct Case {
        int lines, length;
        DWORD afterFirst; // lines recorded by the first step
        bool firstEnds;
    };
    // 200 short lines fit one short block, and only the next step's read meets the end; with
    // 3 lines the first step reads on and meets it. Lines of 1000 bytes: five blocks give 51
    // lines, the second step records the other 9.
    for (Case c : {Case{200, 10, 200, false}, Case{60, 1000, 51, false}, Case{3, 10, 3, true}}) {
        std::string content;
        for (int i = 0; i < c.lines; ++i)
            content += std::string(size_t(c.length - 1), char('a' + i % 26)) + "\n";
        Open(content);
        ASSERT_TRUE(StartTask());
        Step();
        EXPECT_EQ(zqvt::V(s.lineCount), c.afterFirst) << c.lines << " x " << c.length;
        EXPECT_EQ(TaskRunning(), !c.firstEnds) << c.lines << " x " << c.length;
        Step();
        EXPECT_EQ(zqvt::V(s.lineCount), DWORD(c.lines)) << c.lines << " x " << c.length;
        EXPECT_FALSE(TaskRunning()) << c.lines << " x " << c.length;
    }
}

TEST_F(TextTest, AStepRepaintsOnlyWhenALineItRecordsReachesTheWindow) {
    // 10-byte lines: a step records the 1024 lines of one block, so the second step takes
    // the line count from 1025 to 2048. The window shows 20 lines from topLine; a line
    // counts when the count after it lies in [topLine, topLine + 20].
    struct Case {
        DWORD topLine;
        bool repaints;
    };
    std::string content;
    for (int i = 0; i < 4000; ++i)
        content += "123456789\n";
    for (Case c : {Case{1004, false}, Case{1005, true}, Case{1500, true}, Case{2048, true},
                   Case{2049, false}}) {
        Open(content);
        ASSERT_TRUE(StartTask());
        Step(); // finds the cursor on line 0 and repaints for that
        ASSERT_EQ(zqvt::V(s.lineCount), 1024u);
        s.topLine = c.topLine;
        s.visibleLines = 20;
        Validate();
        Step();
        ASSERT_EQ(zqvt::V(s.lineCount), 2048u);
        EXPECT_EQ(Invalid(), c.repaints) << "topLine " << c.topLine;
    }
}

TEST_F(TextTest, LinePendingAtAStepsEndIsReadAgainFromItsStart) {
    // The first step records the 60 short lines and stops with the long line pending; the
    // next step reads it again from its first byte, so the cut counts from there.
    std::string content;
    EntryList expected;
    for (int i = 0; i < 60; ++i) {
        expected.push_back(TEXT_FORMAT{10, DWORD(content.size())});
        content += "123456789\n";
    }
    expected.push_back(TEXT_FORMAT{32768, 600});
    expected.push_back(TEXT_FORMAT{10240, 600 + 32768});
    content += Xs(43007) + "\n";
    Open(content);
    ASSERT_TRUE(StartTask());
    Step();
    EXPECT_EQ(zqvt::V(s.lineCount), 60u);
    EXPECT_EQ(view->nextLineStart, 600u);
    IndexAll();
    EXPECT_EQ(Entries(), expected);
}

TEST_F(TextTest, IndexEndsBeforeALineThatLeavesThe32BitRange) {
    // A sparse file of more than 4 GiB with short lines around the 4 GiB mark; the indexer is
    // put just before them so that the test reads only those bytes.
    path = dir.Path("huge.txt");
    const long long mark = 0xFFFFFF00LL;
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(ftruncate(fileno(f), mark + 4096), 0);
        ASSERT_EQ(fseeko(f, mark, SEEK_SET), 0);
        for (int i = 0; i < 32; ++i)
            std::fputs("0123456789abcde\n", f);
        std::fclose(f);
    }
    OpenPath();
    view->nextLineStart = DWORD(mark);
    IndexAll(100);
    EXPECT_FALSE(TaskRunning());
    EntryList got = Entries();
    ASSERT_EQ(got.size(), 15u); // the 16th line would end at 2^32
    EXPECT_EQ(got.back(), (TEXT_FORMAT{16, DWORD(mark + 14 * 16)}));
    EXPECT_EQ(view->nextLineStart, 0xFFFFFFF0u);
}

// Line count as `wc -l` gives it, or -1 when wc cannot be run.
long WcLines(const std::string& path) {
    std::string command = "wc -l < '" + path + "' 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    long n = -1;
    if (std::fscanf(p, "%ld", &n) != 1) n = -1;
    pclose(p);
    return n;
}

TEST_F(TextTest, GeneratedFilesAgreeWithAnIndependentCount) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        std::string content;
        std::vector<size_t> starts;
        const size_t target = 200000 + seed * 37000;
        while (content.size() < target) {
            // Mostly short lines, some of several blocks (below the cut), bytes of any value.
            size_t length = rng() % 10 == 0 ? rng() % 30000 : rng() % 200;
            starts.push_back(content.size());
            for (size_t i = 0; i < length; ++i) {
                char b = char(rng() % 256);
                content += b == '\n' ? '\r' : b;
            }
            content += '\n';
        }
        if (seed % 2) {
            starts.push_back(content.size());
            content += "tail without a line feed";
        }
        Open(content);
        IndexAll();
        EntryList got = Entries();
        ASSERT_EQ(got.size(), starts.size()) << "seed " << seed;
        for (size_t k = 0; k < starts.size(); ++k) {
            size_t end = k + 1 < starts.size() ? starts[k + 1] : content.size();
            ASSERT_EQ(got[k], (TEXT_FORMAT{WORD(end - starts[k]), DWORD(starts[k])}))
                << "seed " << seed << " line " << k;
        }
        long wc = WcLines(path);
        if (wc >= 0) {
            EXPECT_EQ(size_t(wc) + (seed % 2), got.size()) << "seed " << seed;
        }
    }
}

TEST_F(TextTest, CursorIsFoundWhileIndexingAndTheWindowRepainted) {
    s.cursorByte = 5;
    Open("abc\ndefg\n");
    EXPECT_EQ(view->locatingCursor, 1);
    Validate();
    ASSERT_TRUE(StartTask());
    Step();
    EXPECT_EQ(view->locatingCursor, 0);
    EXPECT_EQ(zqvt::V(s.currentLine), 1u);
    EXPECT_EQ(zqvt::V(s.currentColumn), 1);
    EXPECT_TRUE(Invalid());
}

TEST_F(TextTest, CursorFarIntoTheFileIsFoundBeforeIndexingEnds) {
    std::string content;
    for (int i = 0; i < 2000; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%08d\n", i);
        content += std::string(91, '.') + line; // 100 bytes a line
    }
    s.cursorByte = 1500 * 100 + 42;
    Open(content);
    ASSERT_TRUE(StartTask());
    int steps = 0;
    while (view->locatingCursor && steps < 100) {
        Validate();
        Step();
        ++steps;
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(zqvt::V(s.currentLine), 1500u);
    EXPECT_EQ(zqvt::V(s.currentColumn), 42);
    EXPECT_TRUE(Invalid());
    EXPECT_LT(zqvt::V(s.lineCount), 2000u); // usable while the rest is still being read
    EXPECT_TRUE(TaskRunning());
}

TEST_F(TextTest, CursorBeyondTheEndIsNeverFound) {
    s.cursorByte = 1000;
    s.currentColumn = 3;
    Open("abc\ndefg\n");
    IndexAll();
    EXPECT_EQ(view->locatingCursor, 0);
    EXPECT_EQ(zqvt::V(s.currentLine), 0u);
    EXPECT_EQ(zqvt::V(s.currentColumn), 3);
    window->Paint(); // nothing breaks; painting keeps the line inside the index
    EXPECT_LE(zqvt::V(s.currentLine), 1u);
}

TEST_F(TextTest, HeaderMapsOntoTheIndex) {
    Open("abc\ndefg\nhi\n");
    IndexAll();
    view->SetHeader(window->hwnd, 5);
    EXPECT_EQ(zqvt::V(s.headerLength), 5u);
    EXPECT_EQ(zqvt::V(s.headerLine), 1u);
    EXPECT_EQ(zqvt::V(s.headerColumn), 1);
    TEXT_FORMAT e;
    EXPECT_EQ(view->GetTxtInfo(0, &e, 0), 1);
    EXPECT_EQ(e, (TEXT_FORMAT{4, 5}));
    EXPECT_EQ(view->GetTxtInfo(1, &e, 0), 1);
    EXPECT_EQ(e, (TEXT_FORMAT{3, 9})); // the file's third line, hi
    EXPECT_EQ(view->GetTxtInfo(2, &e, 0), 0);
    EXPECT_EQ(e, (TEXT_FORMAT{0, 0}));

    struct Case {
        DWORD header, length, line;
    };
    // Fewer than two bytes left after the header: refused, counted as 0.
    for (Case c :
         {Case{11, 0, 0}, Case{12, 0, 0}, Case{5000, 0, 0}, Case{10, 10, 2}, Case{0, 0, 0}}) {
        view->SetHeader(window->hwnd, c.header);
        EXPECT_EQ(zqvt::V(s.headerLength), c.length) << "header " << c.header;
        EXPECT_EQ(zqvt::V(s.headerLine), c.line) << "header " << c.header;
    }
}

TEST_F(TextTest, RestoredHeaderIsMappedWhenItsLineIsIndexed) {
    struct Case {
        DWORD cursor;
        DWORD line;
        WORD column;
    };
    // Header 5 ends inside "defg": the cursor in that line and in the next one.
    for (Case c : {Case{1, 0, 1}, Case{5, 1, 1}, Case{0, 0, 0}}) {
        s = zqvt::Settings(16, 1, 5);
        s.cursorByte = c.cursor;
        Open("abc\ndefg\nhi\n");
        IndexAll();
        EXPECT_EQ(zqvt::V(s.headerLine), 1u) << "cursor " << c.cursor;
        EXPECT_EQ(zqvt::V(s.headerColumn), 1) << "cursor " << c.cursor;
        EXPECT_EQ(zqvt::V(s.currentLine), c.line) << "cursor " << c.cursor;
        EXPECT_EQ(zqvt::V(s.currentColumn), c.column) << "cursor " << c.cursor;
    }
}

TEST_F(TextTest, IndexFileIsClaimedExclusivelyAndRemovedWithTheView) {
    const std::string home = zqh::HomeFolder();
    const std::string taken = home + "/00000000.tmp", link = home + "/00000001.tmp";
    const std::string target = dir.Path("link-target");
    { std::ofstream(taken) << "someone else's"; }
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    Open("abc\n");
    EXPECT_EQ(std::string(view->indexFileName), home + "/00000002.tmp");
    EXPECT_EQ(zqvt::ReadAll(taken), "someone else's");
    EXPECT_FALSE(std::filesystem::exists(target)); // the link was not followed
    struct stat st;
    ASSERT_EQ(stat(view->indexFileName, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    const std::string name = view->indexFileName;
    IndexAll();
    EXPECT_EQ(Entries().size(), 1u);
    Close();
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_TRUE(std::filesystem::exists(taken));
    unlink(taken.c_str());
    unlink(link.c_str());
}

TEST_F(TextTest, TwoViewsNeverShareAnIndex) {
    path = dir.Write("viewed.txt", "one\ntwo\n");
    C_TEXT* first = new C_TEXT(desk, window->hwnd, window->font, path.c_str(), &s);
    DISPLAY_SETTINGS other = zqvt::Settings();
    C_TEXT* second = new C_TEXT(desk, window->hwnd, window->font, path.c_str(), &other);
    EXPECT_STRNE(first->indexFileName, second->indexFileName);
    // Deleting the first takes its task message out of the queue and leaves the second's.
    delete first;
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, window->hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE));
    EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(static_cast<C_OBJ*>(second)));
    EXPECT_FALSE(PeekMessage(&m, window->hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_NOREMOVE));
    delete second;
}

TEST_F(TextTest, WithoutAnIndexFilePaintingSaysSo) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to drop to another user to lose write access";
    MakeWindow(40, 6);
    chmod(dir.Path("").c_str(), 0755);
    path = dir.Write("viewed.txt", "abc\ndefg\n");
    chmod(path.c_str(), 0644);
    EXPECT_EXIT(
        {
            // The home folder belongs to root and is not writable by nobody.
            if (setgid(65534) != 0 || setuid(65534) != 0) std::exit(3);
            OpenPath();
            if (view->indexFileName[0]) std::exit(4);
            IndexAll(10);
            if (TaskRunning()) std::exit(5);
            window->Paint();
            view->Down(window->hwnd);
            view->SetByte(window->hwnd, 3);
            view->Reestablish();
            if (zqvt::Trim(window->Screen().text[0]) != "Could not open index file") std::exit(6);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TextTest, ReestablishRestartsOnlyAfterAChange) {
    s.cursorByte = 5;
    Open("abc\ndefg\n");
    IndexAll();
    view->Reestablish(); // unchanged: nothing happens
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, window->hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_NOREMOVE));
    EXPECT_EQ(zqvt::V(s.lineCount), 2u);
    EXPECT_EQ(view->locatingCursor, 0);

    { std::ofstream(path, std::ios::app) << "hijkl\n"; }
    view->Reestablish();
    EXPECT_EQ(view->locatingCursor, 1);
    EXPECT_EQ(zqvt::V(s.lineCount), 0u);
    EXPECT_EQ(zqvt::V(s.fileSize), 15u);
    EXPECT_TRUE(Entries().empty());
    window->Paint();
    EXPECT_EQ(zqvt::Trim(window->Screen().text[0]), ""); // nothing painted while locating
    IndexAll();
    EXPECT_EQ(Entries(), (EntryList{{4, 0}, {5, 4}, {6, 9}}));
    EXPECT_EQ(zqvt::V(s.currentLine), 1u);
    EXPECT_EQ(zqvt::V(s.currentColumn), 1);
    EXPECT_EQ(zqvt::V(s.cursorByte), 5u);
}

std::string Lines(int n, int length) {
    std::string content;
    for (int i = 0; i < n; ++i)
        content += std::string(size_t(length - 1), char('a' + i % 26)) + "\n";
    return content;
}

void ExpectInside(const EntryList& entries, DWORD size) {
    DWORD next = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        ASSERT_EQ(DWORD(entries[k].lineOffset), next) << "entry " << k;
        next += entries[k].lineLength;
        ASSERT_LE(next, size) << "entry " << k;
    }
    EXPECT_EQ(next, size);
}

TEST_F(TextTest, FileChangedWhileIndexingIsIndexedAfreshAfterReestablish) {
    struct Case {
        const char* name;
        std::string replacement;
    };
    const Case cases[] = {
        {"shrinks", Lines(40, 100)},
        {"grows", Lines(900, 100) + "and a tail"},
        {"rewritten", Lines(600, 77)},
        {"emptied", ""},
    };
    for (const Case& c : cases) {
        Open(Lines(600, 100));
        ASSERT_TRUE(StartTask());
        Step(2);
        ASSERT_TRUE(TaskRunning()) << c.name;
        dir.Write("viewed.txt", c.replacement);
        Step(); // reads on from where it was, in the new content
        view->Reestablish();
        IndexAll();
        EXPECT_EQ(zqvt::V(s.fileSize), c.replacement.size()) << c.name;
        ExpectInside(Entries(), DWORD(c.replacement.size()));
        EXPECT_EQ(zqvt::V(s.lineCount), Entries().size()) << c.name;
    }
}

TEST_F(TextTest, DeletedFileStopsIndexingUntilItIsBack) {
    MakeWindow(40, 6);
    const std::string content = Lines(600, 100);
    Open(content);
    ASSERT_TRUE(StartTask());
    Step();
    const DWORD lines = s.lineCount;
    std::filesystem::remove(path);
    Step(3);
    EXPECT_EQ(zqvt::V(s.lineCount), lines);
    EXPECT_TRUE(TaskRunning()); // tried again at later idle times
    window->Paint();
    EXPECT_EQ(zqvt::Trim(window->Screen().text[0]), "Could not open file for reading");
    EXPECT_EQ(view->fileError, 1);
    dir.Write("viewed.txt", content);
    view->Reestablish();
    EXPECT_EQ(view->fileError, 0);
    IndexAll();
    ExpectInside(Entries(), DWORD(content.size()));
}

TEST_F(TextTest, FailedReadRecordsNothingAndTheTaskTriesAgain) {
    const std::string content = Lines(600, 100);
    Open(content);
    ASSERT_TRUE(StartTask());
    Step();
    const DWORD lines = s.lineCount, next = view->nextLineStart;
    const size_t indexBytes = zqvt::ReadAll(view->indexFileName).size();
    // In the file's place, a file that opens but whose reads fail: this process's memory,
    // where the low addresses that the step reads from are not mapped.
    std::filesystem::remove(path);
    ASSERT_EQ(symlink("/proc/self/mem", path.c_str()), 0);
    Step(2);
    EXPECT_EQ(zqvt::V(s.lineCount), lines);
    EXPECT_EQ(view->nextLineStart, next);
    EXPECT_EQ(zqvt::ReadAll(view->indexFileName).size(), indexBytes);
    EXPECT_TRUE(TaskRunning());
    std::filesystem::remove(path);
    dir.Write("viewed.txt", content);
    IndexAll();
    ExpectInside(Entries(), DWORD(content.size()));
    EXPECT_EQ(zqvt::V(s.lineCount), 600u);
}

TEST_F(TextTest, ViewDeletedBeforeItsTaskStartedLeavesNothingBehind) {
    Open("abc\n");
    const std::string name = view->indexFileName;
    Close();
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_FALSE(StartTask());
    desk->Go(); // the loop finds nothing that names the deleted view
    EXPECT_FALSE(TaskRunning());
}

TEST_F(TextTest, FullTaskTableLeavesTheViewBlank) {
    std::vector<std::unique_ptr<C_OBJ>> busy;
    for (int i = 0; i < DESK_MAX_TASKS; ++i) {
        busy.push_back(std::make_unique<C_OBJ>());
        desk->BeginThread(busy.back().get(), 1);
    }
    Open("abc\n");
    StartTask();
    EXPECT_EQ(desk->tasks[DESK_MAX_TASKS - 1].obj, busy.back().get());
    window->Paint();
    EXPECT_EQ(zqvt::Trim(window->Screen().text[0]), "");
    for (auto& b : busy)
        desk->EndThread(b.get(), 0);
}

TEST_F(TextTest, IndexEndsWhereTheIndexFileReachesItsLimit) {
    // The index file is made to hold all but 55 of the entries it can take (a sparse file of
    // almost 4 GiB): the indexer adds 51 lines in its first step, 4 in its second, and ends.
    const DWORD most = 0xFFFFFFFEu / sizeof(TEXT_FORMAT); // 715 827 882 entries
    Open(Lines(60, 1000));
    ASSERT_EQ(truncate(view->indexFileName, off_t(most - 55) * 6), 0);
    s.lineCount = most - 55;
    EXPECT_EQ(IndexAll(10), 2);
    EXPECT_EQ(zqvt::V(s.lineCount), most);
    EXPECT_EQ(view->nextLineStart, 55000u);
    struct stat st;
    ASSERT_EQ(stat(view->indexFileName, &st), 0);
    EXPECT_EQ(st.st_size, off_t(most) * 6);
    // The last entry is the 55th line, and nothing was written over the index's start.
    auto entryAt = [&](off_t at) {
        unsigned char b[6] = {};
        FILE* f = std::fopen(view->indexFileName, "rb");
        if (f && fseeko(f, at, SEEK_SET) == 0 && std::fread(b, 1, 6, f) != 6) b[0] = 0xEE;
        if (f) std::fclose(f);
        return TEXT_FORMAT{WORD(b[0] | b[1] << 8),
                           DWORD(b[2] | b[3] << 8 | b[4] << 16) | DWORD(b[5]) << 24};
    };
    EXPECT_EQ(entryAt(off_t(most - 1) * 6), (TEXT_FORMAT{1000, 54000}));
    EXPECT_EQ(entryAt(0), (TEXT_FORMAT{0, 0}));
    // The view reaches that last entry too (as a displayed line: the header was mapped onto
    // the first line this index recorded).
    TEXT_FORMAT last{};
    EXPECT_EQ(view->GetTxtInfo(most - 1 - s.headerLine, &last, 0), 1);
    EXPECT_EQ(last, (TEXT_FORMAT{1000, 54000}));
}

TEST_F(TextTest, IndexFileIsNeverWrittenThroughALink) {
    const std::string victim = dir.Write("victim", "not an index\n");
    Open("abc\ndefg\n");
    // Someone swaps the claimed index file for a link after the view was made.
    ASSERT_EQ(unlink(view->indexFileName), 0);
    ASSERT_EQ(symlink(victim.c_str(), view->indexFileName), 0);
    IndexAll(5);
    EXPECT_EQ(zqvt::ReadAll(victim), "not an index\n");
    EXPECT_EQ(zqvt::V(s.lineCount), 0u);
}

} // namespace
