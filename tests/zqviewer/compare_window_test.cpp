// Two documents compared in the window: the seek of the next and the previous difference for a
// table of offsets, the pair moving together, the marks of what differs, F7 and Shift+F7, the
// count in the status bar, a shift, and the end of the comparison when a document closes.
#include "commands.h"
#include "compare/compare_dialog.h"
#include "compare/diff_seek.h"
#include "viewer_fixture.h"

#include <unistd.h>

#include <cstdio>

namespace {

uint64_t SeekTo(const std::string& a, const std::string& b, int64_t shift, uint64_t from,
                bool backward) {
    DIFF_SEEK seek;
    std::string error;
    EXPECT_TRUE(seek.Begin(a, b, shift, from, backward, &error)) << error;
    for (int i = 0; i < 100000 && seek.Step(1e-6) == DIFF_SEEK::State::Running; ++i) {
    }
    return seek.Current() == DIFF_SEEK::State::Found ? seek.Found() : ~0ull;
}

TEST(DiffSeek, NextAndPreviousDifferenceFromATableOfOffsets) {
    zqvt::TempDir dir;
    // Runs at 10-12, at 3 MiB - 2 .. 3 MiB + 1 (across blocks) and the first file's last 5
    // bytes past the second's end.
    const size_t size = (4u << 20) + 5;
    std::string a(size, 'a'), b(size - 5, 'a');
    for (size_t i : {10u, 11u, 12u})
        b[i] = 'b';
    for (size_t i = (3u << 20) - 2; i <= (3u << 20) + 1; ++i)
        b[i] = 'b';
    const std::string pa = dir.Write("a", a), pb = dir.Write("b", b);
    const uint64_t none = ~0ull, far = (3u << 20) - 2, tail = size - 5;
    struct Case {
        uint64_t from;
        bool backward;
        uint64_t found;
    };
    const Case cases[] = {
        {0, false, 10},          {10, false, far}, // from inside a run: the next one
        {11, false, far},        {13, false, far},  {far + 1, false, tail}, {tail, false, none},
        {tail + 3, false, none}, {size, true, far}, {tail + 2, true, far},  {tail, true, far},
        {far + 3, true, 10},     {far, true, 10},   {12, true, none},       {10, true, none},
        {5, true, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeekTo(pa, pb, 0, c.from, c.backward), c.found)
            << "from " << c.from << (c.backward ? " backward" : " forward");
    // With a shift the second file's byte n + 3 stands against the first's byte n.
    const std::string pc = dir.Write("c", "xyz" + b);
    EXPECT_EQ(SeekTo(pa, pc, 3, 0, false), 10u);
    EXPECT_EQ(SeekTo(pc, pa, -3, 0, false), 13u);
}

TEST(CompareShift, ParsesSignedDecimalAndHex) {
    int64_t s = 0;
    EXPECT_TRUE(ParseShift("16", &s) && s == 16);
    EXPECT_TRUE(ParseShift("-0x200", &s) && s == -512);
    EXPECT_TRUE(ParseShift(" +7 ", &s) && s == 7);
    for (const char* bad : {"", "x", "--5", "0x", "1e3", "99999999999"})
        EXPECT_FALSE(ParseShift(bad, &s)) << bad;
}

class CompareWindow : public zqvt::ViewerTest {
  protected:
    static FileMemory Hex() { return In(Mode::Hex, 16); }
    // Window > Compare..., the dialog answered with its defaults (and a shift if given).
    void StartCompare(zqvt::Session& s, const char* shift = nullptr) {
        zqh::Script([shift] {
            if (shift) SetDlgItemText(GetActiveWindow(), IDC_COMPARE_SHIFT, shift);
            zqh::KeyDown(VK_RETURN);
            zqh::KeyUp(VK_RETURN);
        });
        s.Command(IDM_COMPARE);
    }
};

TEST_F(CompareWindow, TheTwoMoveTogetherAndF7GoesFromDifferenceToDifference) {
    zqvt::Session s;
    std::string a(200000, 'a'), b = a;
    b.replace(100, 4, "BBBB");
    b[150000] = 'C';
    b.resize(b.size() - 10);
    const FileMemory hex = Hex();
    DocClient* da = s.Open(dir.Write("a.bin", a), &hex);
    DocClient* db = s.Open(dir.Write("b.bin", b), &hex);
    ASSERT_TRUE(da && db);
    StartCompare(s);
    ASSERT_NE(s.Frame()->Compare(), nullptr);
    EXPECT_TRUE(s.Frame()->Compare()->Has(da) && s.Frame()->Compare()->Has(db));
    s.Settle();
    EXPECT_NE(db->StatusText().find("Compared with a.bin: 2 differing ranges, 5 bytes; 10 bytes "
                                    "past the shorter file's end"),
              std::string::npos)
        << db->StatusText();
    // What differs in view is marked.
    const std::vector<DIFF_RANGE> shown = s.Frame()->Compare()->Differences(db);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].offset, 100u);
    EXPECT_EQ(shown[0].length, 4u);

    // F7 in the active one (b.bin, opened last): the next difference, and a.bin follows.
    s.Key(VK_F7);
    EXPECT_EQ(+db->Settings().cursorByte, 100u);
    EXPECT_EQ(+da->Settings().cursorByte, 100u);
    s.Key(VK_F7);
    EXPECT_EQ(+db->Settings().cursorByte, 150000u);
    EXPECT_EQ(+da->Settings().cursorByte, 150000u);
    s.Key(VK_F7);
    EXPECT_NE(db->StatusText().find("No more differences that way"), std::string::npos)
        << db->StatusText();
    s.Key(VK_F7, true);
    EXPECT_EQ(+db->Settings().cursorByte, 100u);
    s.Key(VK_DOWN);
    EXPECT_EQ(+da->Settings().cursorByte, 116u);

    // Closing either ends the comparison.
    SendMessage(da->parent->hWnd, WM_CLOSE, 0, 0);
    s.Settle();
    EXPECT_EQ(s.Frame()->Compare(), nullptr);
    EXPECT_EQ(db->StatusText().find("Compared"), std::string::npos);
}

// The dialog stays open on a document chosen twice or a shift that is no number, and Escape
// then starts nothing.
TEST_F(CompareWindow, TheDialogRefusesOneDocumentTwiceAndABadShift) {
    zqvt::Session s;
    const FileMemory hex = Hex();
    ASSERT_TRUE(s.Open(dir.Write("a.bin", "abc"), &hex) && s.Open(dir.Write("b.bin", "abd"), &hex));
    auto press = [](WORD vk) {
        zqh::KeyDown(vk);
        zqh::KeyUp(vk);
    };
    zqh::Script([&] {
        HWND d = GetActiveWindow();
        const LRESULT first = SendDlgItemMessage(d, IDC_COMPARE_FIRST, CB_GETCURSEL, 0, 0);
        SendDlgItemMessage(d, IDC_COMPARE_SECOND, CB_SETCURSEL, WPARAM(first), 0);
        press(VK_RETURN);
    });
    zqh::Script([&] {
        HWND d = GetActiveWindow();
        SendDlgItemMessage(d, IDC_COMPARE_SECOND, CB_SETCURSEL,
                           SendDlgItemMessage(d, IDC_COMPARE_FIRST, CB_GETCURSEL, 0, 0) ? 0 : 1, 0);
        SetDlgItemText(d, IDC_COMPARE_SHIFT, "ten");
        press(VK_RETURN);
    });
    zqh::Script([&] { press(VK_ESCAPE); });
    s.Command(IDM_COMPARE);
    ASSERT_EQ(zqh::MessageBoxes().size(), 2u);
    EXPECT_EQ(zqh::MessageBoxes()[0].text, "Choose two different documents");
    EXPECT_EQ(zqh::MessageBoxes()[1].text,
              "The shift is a number of bytes, as in 16, -16 or 0x200");
    EXPECT_EQ(s.Frame()->Compare(), nullptr);
}

// In every mode the partner follows: to the same offset in the byte modes, to the same line in
// Text, whatever moved the cursor (keys, a page, the end).
TEST_F(CompareWindow, ThePartnerFollowsInEveryMode) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "line " + std::to_string(i) + "\n";
    for (Mode mode : {Mode::Hex, Mode::Dump, Mode::Binary, Mode::Fixed, Mode::Text}) {
        SCOPED_TRACE(int(mode));
        zqvt::Session s;
        const FileMemory m = In(mode);
        DocClient* da = s.Open(dir.Write("a.txt", text), &m);
        DocClient* db = s.Open(dir.Write("b.txt", text), &m);
        ASSERT_TRUE(da && db);
        StartCompare(s);
        ASSERT_NE(s.Frame()->Compare(), nullptr);
        for (WORD key : {WORD(VK_DOWN), WORD(VK_NEXT), WORD(VK_RIGHT)}) {
            s.Key(key);
            if (mode == Mode::Text) {
                EXPECT_EQ(+da->Settings().currentLine, +db->Settings().currentLine);
            } else {
                EXPECT_EQ(+da->Settings().cursorByte, +db->Settings().cursorByte);
            }
        }
        EXPECT_GT(+db->Settings().cursorByte, 0u);
        s.Key(VK_END, false, true);
        if (mode == Mode::Text)
            EXPECT_EQ(+da->Settings().currentLine, 399u);
        else
            EXPECT_EQ(+da->Settings().cursorByte, +db->Settings().cursorByte);
    }
}

TEST_F(CompareWindow, AShiftLinesUpFilesWithHeadersOfAnotherLength) {
    zqvt::Session s;
    std::string body(5000, 'z');
    body[4000] = 'q';
    const FileMemory hex = Hex();
    DocClient* da = s.Open(dir.Write("raw.bin", body), &hex);
    DocClient* db = s.Open(dir.Write("headed.bin", std::string(16, 'H') + body), &hex);
    ASSERT_TRUE(da && db);
    // The active document (headed.bin) is the first: its byte n against raw.bin's n - 16.
    StartCompare(s, "-16");
    ASSERT_NE(s.Frame()->Compare(), nullptr);
    s.Settle();
    EXPECT_NE(db->StatusText().find("0 differing ranges, 0 bytes"), std::string::npos)
        << db->StatusText();
    s.Command(IDM_COMPARE_END);
    EXPECT_EQ(s.Frame()->Compare(), nullptr);
}

// The only difference 900 MB in: F7 gets there in the desk's bounded steps.
TEST_F(CompareWindow, F7FindsADifferenceFarIntoTheFiles) {
    const unsigned long long size = 1ull << 30, at = 900ull << 20;
    const std::string pa = dir.Path("a.img"), pb = dir.Path("b.img");
    for (const std::string& p : {pa, pb}) {
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(ftruncate(fileno(f), off_t(size)), 0);
        std::fclose(f);
    }
    FILE* f = std::fopen(pb.c_str(), "r+b");
    ASSERT_EQ(std::fseek(f, long(at), SEEK_SET), 0);
    std::fputc('X', f);
    std::fclose(f);
    zqvt::Session s;
    const FileMemory hex = Hex();
    DocClient* da = s.Open(pa, &hex);
    DocClient* db = s.Open(pb, &hex);
    ASSERT_TRUE(da && db);
    StartCompare(s);
    ASSERT_NE(s.Frame()->Compare(), nullptr);
    s.Key(VK_F7);
    EXPECT_EQ(+db->Settings().cursorByte, at);
    EXPECT_EQ(+da->Settings().cursorByte, at);
    EXPECT_NE(db->StatusText().find("1 differing range, 1 bytes"), std::string::npos)
        << db->StatusText();
}

} // namespace
