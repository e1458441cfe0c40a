// The filter in the window: a table of filters (include, exclude, all of two, any of two, a
// regular expression, nothing left) over a small log in both text views, the keys, Go to,
// Find, Copy and Follow over the passing lines, a file that grows and one rewritten shorter,
// the filter turned off on the cursor's line, the idle task's bounded steps, and the filter
// remembered with the file.
#include "find_viewer_fixture.h"
#include "navigate/filter_dialog.h"
#include "selection/copy_formats.h"
#include "settings.h"

#include <fstream>
#include <re2/re2.h>

namespace zqft {
namespace {

// Line i (from 1): "line i INFO|ERROR [db|web]".
std::string Log(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "line " + std::to_string(i) + (i % 3 == 0 ? " ERROR" : " INFO") +
                (i % 5 == 0 ? " [db]" : " [web]") + "\n";
    return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t lf = text.find('\n', at);
        if (lf == std::string::npos) lf = text.size();
        lines.push_back(text.substr(at, lf - at));
        at = lf + 1;
    }
    return lines;
}

FILTER_PATTERN Plain(const char* text) {
    return FILTER_PATTERN{text, false, true};
}

// What grep would keep: the reference the window's list is held against.
std::vector<size_t> Passing(const std::string& content, const FILTER_SETUP& f) {
    std::vector<size_t> keep;
    const std::vector<std::string> lines = SplitLines(content);
    for (size_t i = 0; i < lines.size(); ++i) {
        bool all = true, any = false;
        for (const FILTER_PATTERN& p : f.patterns) {
            bool in;
            if (p.regex) {
                // Each line on its own: what the filter's search over a block must agree with.
                in = RE2::PartialMatch(lines[i], RE2(p.text));
            } else {
                std::string line = lines[i], text = p.text;
                if (p.ignoreCase)
                    for (std::string* s : {&line, &text})
                        for (char& c : *s)
                            c = char(std::tolower((unsigned char)c));
                in = line.find(text) != std::string::npos;
            }
            all = all && in;
            any = any || in;
        }
        if ((f.any ? any : all) != f.invert) keep.push_back(i);
    }
    return keep;
}

class FilterWindow : public ViewerTest {
  protected:
    void OpenLog(const std::string& content, WORD charset = CHARSET_OEM) {
        log = content;
        path = dir.Write("app.log", content);
        FileMemory m;
        m.mode = Mode::Text;
        m.charset = charset;
        doc = frame->OpenDocument(path, &m);
        Settle();
    }
    void SetFilter(const FILTER_SETUP& f) {
        ASSERT_TRUE(doc->SetFilter(f));
        Settle();
    }
    // The file's line (from 0) that shown line n is.
    size_t FileLine(DWORD shown) {
        DWORD entry = ~0u;
        EXPECT_TRUE(doc->Filter()->Entry(shown, &entry)) << shown;
        return entry;
    }
    size_t CursorFileLine() { return FileLine(S().currentLine); }
    // The file offset where line i (from 0) starts.
    DWORD Start(size_t line) {
        size_t at = 0;
        for (size_t i = 0; i < line; ++i)
            at = log.find('\n', at) + 1;
        return DWORD(at);
    }
    void ExpectShows(const std::vector<size_t>& keep, const std::string& what) {
        ASSERT_EQ(doc->Filter()->Lines(), keep.size()) << what;
        const std::vector<std::string> lines = SplitLines(log);
        std::vector<std::string> rows = zqvt::Rows(doc);
        // The OEM view masks the line feed as a middle dot.
        for (std::string& row : rows)
            if (!row.empty() && row.back() == '\xFA') row.pop_back();
        const size_t top = S().topLine;
        for (size_t r = 0; r + 1 < rows.size() && top + r < keep.size(); ++r)
            EXPECT_EQ(rows[r], lines[keep[top + r]]) << what << " row " << r;
        if (keep.empty()) {
            for (const std::string& row : rows)
                EXPECT_EQ(row, "") << what;
        }
        // The list's entries ascend, one per passing line, none twice.
        for (DWORD k = 0; k < keep.size(); ++k)
            EXPECT_EQ(FileLine(k), keep[k]) << what << " entry " << k;
    }
    std::string log;
};

class FilterTable : public FilterWindow, public ::testing::WithParamInterface<WORD> {};

TEST_P(FilterTable, ShowsExactlyTheLinesThatPass) {
    OpenLog(Log(1, 300), GetParam());
    struct Case {
        const char* what;
        FILTER_SETUP filter;
    };
    const Case cases[] = {
        {"include", {{Plain("error")}, false, false}},
        {"exclude", {{Plain("error")}, false, true}},
        {"all of two", {{Plain("ERROR"), Plain("[db]")}, false, false}},
        {"any of two", {{Plain("ERROR"), Plain("[db]")}, true, false}},
        {"regular expression", {{FILTER_PATTERN{"^line 1[0-9]? ", true, false}}, false, false}},
        {"match case", {{FILTER_PATTERN{"error", false, false}}, false, false}},
        {"nothing left", {{Plain("no such text")}, false, false}},
    };
    for (const Case& c : cases) {
        SetFilter(c.filter);
        const std::vector<size_t> keep = Passing(log, c.filter);
        ExpectShows(keep, c.what);
        EXPECT_TRUE(Contains(Status(),
                             ": " + Grouped(keep.size()) + (keep.size() == 1 ? " line" : " lines")))
            << c.what << ": " << Status();
        EXPECT_FALSE(Contains(Status(), "so far")) << Status();
        // The keys move among the lines shown, and do nothing where there are none.
        Press(VK_HOME, false, true);
        Press(VK_HOME);
        Press(VK_DOWN);
        if (keep.size() >= 2) {
            EXPECT_EQ(CursorFileLine(), keep[1]) << c.what;
            EXPECT_EQ(V(S().cursorByte), Start(keep[1])) << c.what;
        }
        Press(VK_END, false, true);
        Press(VK_NEXT);
        if (!keep.empty()) {
            EXPECT_EQ(CursorFileLine(), keep.back()) << c.what;
        }
    }
}

TEST_P(FilterTable, TheCursorCrossesLineEndsToTheLinesShown) {
    OpenLog(Log(1, 60), GetParam());
    SetFilter({{Plain("[db]")}, false, false}); // lines 5, 10, 15, ... (from 1)
    EXPECT_EQ(CursorFileLine(), 4u); // the cursor's line did not pass: the next one that does
    Press(VK_END);
    const DWORD last = S().cursorByte;
    Press(VK_RIGHT);
    EXPECT_EQ(V(S().cursorByte), Start(9)) << "Right from the end goes on to the next shown line";
    EXPECT_EQ(CursorFileLine(), 9u);
    Press(VK_LEFT);
    EXPECT_EQ(V(S().cursorByte), last) << "Left from its start comes back to the line end";
    Press(VK_END, false, true);
    Press(VK_RIGHT);
    EXPECT_EQ(CursorFileLine(), 59u) << "nothing after the last shown line";
    // The scroll box runs over the lines shown: half way is the middle one.
    SendMessage(doc->hWnd, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(5000, 0));
    Settle();
    EXPECT_EQ(V(S().currentLine), 6u);
}

INSTANTIATE_TEST_SUITE_P(Views, FilterTable,
                         ::testing::Values(WORD(CHARSET_OEM), WORD(CHARSET_UTF8)),
                         [](const auto& info) {
                             return info.param == CHARSET_OEM ? "Oem" : "Utf8";
                         });

TEST_F(FilterWindow, GoToALineLandsOnItOrTheNextThatPassesAndOffKeepsTheLine) {
    OpenLog(Log(1, 400));
    SetFilter({{Plain("ERROR")}, false, false}); // lines 3, 6, 9, ... (from 1)
    for (auto [typed, line] : {std::pair{"99", 98u}, {"100", 101u}, {"1", 2u}}) {
        Dialog(IDC_GOTO_TEXT, typed, {IDC_GOTO_LINE});
        Press('G', false, true);
        Settle();
        EXPECT_EQ(CursorFileLine(), line) << typed;
        EXPECT_TRUE(Contains(Status(), "Line " + std::to_string(line + 1) + ",")) << Status();
    }
    Dialog(IDC_GOTO_TEXT, "200", {IDC_GOTO_LINE});
    Press('G', false, true);
    Settle();
    Press(VK_RIGHT);
    const DWORD cursor = S().cursorByte;
    doc->FilterOff();
    Settle();
    EXPECT_FALSE(doc->Filtered());
    EXPECT_EQ(V(S().cursorByte), cursor);
    EXPECT_EQ(V(S().currentLine), 200u) << "the line kept (line 201 from 1)";
    EXPECT_TRUE(Contains(Status(), "Line 201, column 2")) << Status();
    EXPECT_FALSE(Contains(Status(), "Filter")) << Status();
}

TEST_F(FilterWindow, FindSearchesTheLinesShownAndCopyTakesThem) {
    OpenLog(Log(1, 100));
    SetFilter({{Plain("[db]")}, false, false});
    // Shown: lines 5, 10, 15, ... (from 1); "ERROR [db]" is in 15, 30, 45, ...
    FindDialog({"ERROR [db]"});
    Press('F', false, true);
    Settle();
    EXPECT_EQ(CursorFileLine(), 14u);
    Press(VK_F3);
    Settle();
    EXPECT_EQ(CursorFileLine(), 29u);
    // Only hidden lines hold it: not found.
    FindDialog({"INFO [web]"});
    Press('F', false, true);
    Settle();
    EXPECT_EQ(CursorFileLine(), 29u);
    EXPECT_TRUE(Contains(Status(), "not found in the lines shown")) << Status();
    // A selection over lines 5 to 10 (from 1) copies those two and nothing between them.
    doc->Select(Start(4), Start(10));
    std::string text, error;
    ASSERT_TRUE(doc->SelectionText(-1, &text, &error)) << error;
    const std::vector<std::string> lines = SplitLines(log);
    EXPECT_EQ(text, lines[4] + "\n" + lines[9] + "\n");
    // Copy as lines too: the lines shown, as the dump lays them out.
    ASSERT_TRUE(doc->SelectionText(int(CopyFormat::Lines), &text, &error)) << error;
    EXPECT_EQ(text, lines[4] + "\n" + lines[9] + "\n");
}

TEST_F(FilterWindow, AGrowingFileAddsItsPassingLinesAndARewriteStartsAgain) {
    OpenLog(Log(1, 50));
    const FILTER_SETUP f{{Plain("ERROR")}, false, false};
    SetFilter(f);
    Press('F'); // follow
    auto wait = [&] {
        for (int i = 0; i < 3; ++i) {
            zqh::AdvanceTime(600);
            Settle();
        }
    };
    // The last line grows, then whole lines come: each passing line is listed once.
    std::ofstream(path, std::ios::app) << "line 51 ERR";
    log += "line 51 ERR";
    wait();
    ExpectShows(Passing(log, f), "a part of a line");
    std::ofstream(path, std::ios::app) << "OR tail\n" << Log(52, 90);
    log += "OR tail\n" + Log(52, 90);
    wait();
    ExpectShows(Passing(log, f), "after an append");
    EXPECT_EQ(CursorFileLine(), 89u) << "following: the last line that passes";
    // Rewritten shorter, with other lines: nothing of the old list is kept.
    log = Log(200, 220);
    dir.Write("app.log", log);
    wait();
    ExpectShows(Passing(log, f), "after truncate and rewrite");
    // Rewritten longer with other lines before the old end: no old line stays either.
    std::string longer = "x\n" + Log(1, 30);
    log = longer;
    dir.Write("app.log", log);
    wait();
    ExpectShows(Passing(log, f), "after a longer rewrite");
}

TEST_F(FilterWindow, TheIdleTaskWorksInBoundedStepsAndTheWindowShowsTheFirstLinesAtOnce) {
    OpenLog(Log(1, 20000));
    C_TEXT* text = Text();
    ASSERT_TRUE(text && !text->locatingCursor);
    const FILTER_SETUP f{{Plain("[db]")}, false, false};
    ASSERT_TRUE(doc->SetFilter(f));
    C_FILTERTASK* task = doc->Filter();
    task->SetSlice(0); // one bounded step a call
    DWORD tested = 0;
    int calls = 0;
    while (task->Running() && calls < 1000) {
        task->ProcessingFunction(0);
        ++calls;
        EXPECT_LE(task->Tested() - tested, 4096u);
        EXPECT_GT(task->Tested(), tested) << "every step gets on";
        tested = task->Tested();
        if (calls == 1) {
            // After its first step the window shows the first lines that pass, the rest
            // still to come, and the status bar says how far it has got.
            Press(VK_DOWN);
            EXPECT_GT(task->Lines(), 40u);
            EXPECT_EQ(CursorFileLine(), 9u);
            frame->DocumentChanged(doc);
            EXPECT_TRUE(Contains(Status(), "so far, ")) << Status();
            EXPECT_EQ(zqvt::Rows(doc)[0], "line 5 INFO [db]\xFA");
            // Ctrl+End waits for the last line that passes, as it waits for the index.
            Press(VK_END, false, true);
            EXPECT_TRUE(Waiting());
        }
    }
    EXPECT_GE(calls, 5) << "20,000 lines take several steps";
    EXPECT_FALSE(task->Running());
    Settle();
    ExpectShows(Passing(log, f), "at the end");
    EXPECT_EQ(CursorFileLine(), 19999u) << "Ctrl+End waited for it";
}

TEST_F(FilterWindow, TheDialogSetsItAndTheFileRemembersIt) {
    OpenLog(Log(1, 100));
    // & opens the dialog; the patterns typed, the regular expression checked.
    Then([](HWND dlg) {
        SetDlgItemText(dlg, IDC_FILTER_FIRST, "ERROR");
        SetDlgItemText(dlg, IDC_FILTER_FIRST + 3, "1[0-9] ");
        CheckDlgButton(dlg, IDC_FILTER_FIRST + 4, 1);
        CheckDlgButton(dlg, IDC_FILTER_INVERT, 1);
        zqh::KeyDown(VK_RETURN);
        zqh::KeyUp(VK_RETURN);
    });
    SendMessage(doc->hWnd, WM_CHAR, '&', 0);
    Settle();
    ASSERT_TRUE(doc->Filtered());
    const FILTER_SETUP set = doc->Filter()->Setup();
    ASSERT_EQ(set.patterns.size(), 2u);
    EXPECT_TRUE(set.patterns[1].regex);
    EXPECT_TRUE(set.invert);
    ExpectShows(Passing(log, set), "from the dialog");
    // A pattern that is no regular expression is refused in the dialog with the reason.
    Then([](HWND dlg) {
        SetDlgItemText(dlg, IDC_FILTER_FIRST + 3, "(open");
        zqh::KeyDown(VK_RETURN);
        zqh::KeyUp(VK_RETURN);
        zqh::Script([] {
            zqh::KeyDown(VK_ESCAPE);
            zqh::KeyUp(VK_ESCAPE);
        });
    });
    SendMessage(doc->hWnd, WM_CHAR, '&', 0);
    Settle();
    ASSERT_FALSE(zqh::MessageBoxes().empty());
    EXPECT_TRUE(Contains(zqh::MessageBoxes().back().text, "missing )"))
        << zqh::MessageBoxes().back().text;
    EXPECT_TRUE(doc->Filter()->Setup() == set);

    // Closed and opened again: the same filter, on.
    SendMessage(doc->parent->hWnd, WM_CLOSE, 0, 0);
    Settle();
    doc = frame->OpenDocument(path, nullptr);
    Settle();
    ASSERT_TRUE(doc && doc->Filtered());
    EXPECT_TRUE(doc->Filter()->Setup() == set);
    ExpectShows(Passing(log, set), "reopened");
    // The dialog's Filter off shows every line again.
    Then([](HWND dlg) {
        HWND off = GetDlgItem(dlg, IDC_FILTER_OFF);
        RECT r{};
        GetClientRect(off, &r);
        zqh::Click(off, r.right / 2, r.bottom / 2);
    });
    SendMessage(doc->hWnd, WM_CHAR, '&', 0);
    Settle();
    EXPECT_FALSE(doc->Filtered());
    EXPECT_EQ(zqvt::Rows(doc)[0], "line 1 INFO [web]\xFA");
}

TEST(FilterMemory, PatternsOfAnyBytesComeBackAsTheyWere) {
    Settings s(zqh::AppInstance());
    FileMemory m;
    m.filterOn = true;
    m.filterAny = true;
    m.filter = {FILTER_PATTERN{" 50% off ", false, false},
                FILTER_PATTERN{"k\xC3\xB6ln\t", true, true},
                FILTER_PATTERN{std::string(200, 'x'), false, true}};
    s.Remember("/data/filtered.log", m);
    FileMemory back;
    ASSERT_TRUE(s.Recall("/data/filtered.log", &back));
    EXPECT_TRUE(back.filterOn);
    EXPECT_TRUE(back.filterAny);
    EXPECT_FALSE(back.filterInvert);
    // The pattern too long for a value is not remembered; the others are, byte for byte.
    ASSERT_EQ(back.filter.size(), 2u);
    EXPECT_EQ(back.filter[0].text, " 50% off ");
    EXPECT_FALSE(back.filter[0].ignoreCase);
    EXPECT_EQ(back.filter[1].text, "k\xC3\xB6ln\t");
    EXPECT_TRUE(back.filter[1].regex);
    // Off, the patterns stay for the dialog.
    m.filterOn = false;
    s.Remember("/data/filtered.log", m);
    ASSERT_TRUE(s.Recall("/data/filtered.log", &back));
    EXPECT_FALSE(back.filterOn);
    EXPECT_EQ(back.filter.size(), 2u);
}

} // namespace
} // namespace zqft

namespace zqft {
namespace {

// A batch run shows the window as the user left it: the file's remembered filter set, and the
// whole list made before the screen is written.
TEST(FilterBatchScreen, ADumpOfAFileWithARememberedFilterShowsItsPassingLines) {
    zqvt::TempDir dir;
    const std::string path = dir.Write("remembered.log", Log(1, 5000));
    FileMemory m;
    m.mode = Mode::Text;
    m.charset = CHARSET_UTF8;
    m.filterOn = true;
    m.filter = {FILTER_PATTERN{"00 INFO [db]", false, false}};
    Settings(zqh::AppInstance()).Remember(FullPath(path), m);
    const zqvt::RunResult r = zqvt::Run({"--dump", "--size", "40x3", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("line 100 INFO [db]\nline 200 INFO [db]\nline 400 INFO [db]\n", 0), 0u)
        << r.out;
}

} // namespace
} // namespace zqft

namespace zqft {
namespace {

// The typed patterns are UTF-8; the file's lines are in its own character set, and a line
// passes as Find would find the text in it (a regular expression in the decoded text).
TEST_F(FilterWindow, ThePatternsAreLookedForAsTheFileWritesThem) {
    // UTF-8: case folded beyond A-Z.
    OpenLog("Zürich ok\nKÖLN down\nköln up\nBern ok\n", CHARSET_UTF8);
    SetFilter({{FILTER_PATTERN{"köln", false, true}}, false, false});
    auto expectLines = [&](std::vector<size_t> keep, const char* what) {
        ASSERT_EQ(doc->Filter()->Lines(), keep.size()) << what;
        for (DWORD k = 0; k < keep.size(); ++k)
            EXPECT_EQ(FileLine(k), keep[k]) << what;
    };
    expectLines({1, 2}, "UTF-8, case ignored");
    // Latin-1: the same text in one byte a letter, a regular expression too.
    SendMessage(doc->parent->hWnd, WM_CLOSE, 0, 0);
    Settle();
    OpenLog("Z\xFCrich ok\nK\xD6LN down\nk\xF6ln up\nBern ok\n", CHARSET_LATIN1);
    SetFilter({{FILTER_PATTERN{"^k.ln", true, true}}, false, false});
    expectLines({1, 2}, "Latin-1, a regular expression");
    // UTF-16 LE: the text in two bytes a character.
    SendMessage(doc->parent->hWnd, WM_CLOSE, 0, 0);
    Settle();
    std::string utf16;
    for (char c : std::string("alpha\nbeta\nalphabet\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    OpenLog(utf16, CHARSET_UTF16LE);
    SetFilter({{FILTER_PATTERN{"ALPHA", false, true}}, false, false});
    expectLines({0, 2}, "UTF-16");
    // A regular expression reads the decoded text: the second "alphabet" starts on an odd
    // offset, after the line feed's first byte.
    SetFilter({{FILTER_PATTERN{"^al.*t$", true, true}}, false, false});
    expectLines({2}, "UTF-16, a regular expression");
    // Switched to another set, the list is made again for it.
    doc->ApplyTextOptions(TEXT_LAYOUT_OPTIONS{CHARSET_OEM, 8, false});
    Settle();
    ASSERT_TRUE(doc->Filtered());
    EXPECT_EQ(doc->Filter()->Lines(), 0u) << "no line holds ALPHA as bytes";
}

} // namespace
} // namespace zqft

namespace zqft {
namespace {

// The lines shown may lie megabytes apart: the marks of the matches (and of the highlight
// rules) are looked for in each of them.
TEST_F(FilterWindow, MatchesAreMarkedOnEveryLineShownHoweverFarApart) {
    std::string content;
    for (int k = 1; k <= 4; ++k) {
        content += "needle " + std::to_string(k) + "\n";
        content += Log(1, 30000); // about 600 KB between them
    }
    OpenLog(content);
    SetFilter({{Plain("needle")}, false, false});
    ASSERT_EQ(doc->Filter()->Lines(), 4u);
    FindDialog({"needle"});
    Press('F', false, true);
    Settle();
    const std::vector<DIFF_RANGE> marks = doc->ShownMatches();
    ASSERT_EQ(marks.size(), 4u);
    for (size_t k = 0; k < marks.size(); ++k) {
        EXPECT_EQ(marks[k].offset, Start(FileLine(DWORD(k)))) << k;
        EXPECT_EQ(marks[k].length, 6u) << k;
    }
}

} // namespace
} // namespace zqft

namespace zqft {
namespace {

// A header set in Options hides the lines before it, filtered too.
TEST_F(FilterWindow, TheLinesBeforeAHeaderStayHidden) {
    OpenLog(Log(1, 100));
    const FILTER_SETUP f{{Plain("ERROR")}, false, false};
    SetFilter(f);
    doc->ApplyOptions(doc->RequestedRecord(), Start(40), S().offsetRadix, S().maskMode,
                      doc->FontSize(), doc->LayoutName());
    Settle();
    ASSERT_TRUE(doc->Filtered());
    std::vector<size_t> keep;
    for (size_t line : Passing(log, f))
        if (line >= 40) keep.push_back(line);
    ExpectShows(keep, "after a header of 40 lines");
}

} // namespace
} // namespace zqft
