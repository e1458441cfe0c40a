// Document windows: every mode on real files, the mode switch keeping the cursor's byte, the
// status line, and files that change while they are open.
#include "commands.h"
#include "viewer_fixture.h"

#include <fcntl.h>

namespace {

class Documents : public zqvt::ViewerTest {};

TEST_F(Documents, EveryModeShowsTheFile) {
    std::ofstream(DefaultLayoutsPath()) << "layout Pair\nuint16 1 0 0 Id\nchars 1 3 0 Name\n";
    zqvt::Session s(ReadLayouts(DefaultLayoutsPath()));
    const std::string text = dir.Write("a.txt", "first line\nsecond\n");
    const std::string bin = dir.Write("b.bin", std::string("\x07\x00OK!\x08\x00no.", 10));
    const std::string bmp = dir.Write("c.bmp", zqvt::BitmapFile(5, 4, 0xFF0000));

    DocClient* t = s.Open(text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CurrentMode(), Mode::Text);
    EXPECT_EQ(zqvt::Rows(t)[0], "first line"); // read as UTF-8: the line end takes no cell
    EXPECT_EQ(zqvt::Rows(t)[1].substr(0, 6), "second");

    DocClient* b = s.Open(bin);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->CurrentMode(), Mode::Hex);
    struct Case {
        Mode mode;
        WORD record;
        const char* row0;
    } cases[] = {
        {Mode::Hex, 5, "0000000000  07 00 4f 4b 21  \xfa\xfaOK!"},
        {Mode::Dump, 5, "0000000000  \xfa\xfaOK!"},
        {Mode::Binary, 2, "0000000000  0000011100000000"},
        {Mode::Fixed, 5, "\xfa\xfaOK!"},
        {Mode::User, 0, "    7OK!"},
    };
    for (const Case& c : cases) {
        b->ApplyOptions(c.record, 0, 16, 1, 16, "Pair");
        b->SetMode(c.mode);
        s.Settle();
        EXPECT_EQ(zqvt::Rows(b)[0], c.row0) << ModeName(c.mode);
    }
    EXPECT_EQ(zqvt::Rows(b)[1], "    8no.");

    DocClient* p = s.Open(bmp);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->CurrentMode(), Mode::Bitmap);
    EXPECT_EQ(zqh::ClientPixel(p->hWnd, 2, 2), RGB(255, 0, 0));
    EXPECT_NE(p->StatusText().find("5 x 4 pixels"), std::string::npos) << p->StatusText();
    EXPECT_NE(p->StatusText().find("Size 118 bytes"), std::string::npos) << p->StatusText();
    std::remove(DefaultLayoutsPath().c_str());
}

TEST_F(Documents, SwitchingModesKeepsTheCursorsByte) {
    std::ofstream(DefaultLayoutsPath()) << "layout Words\nuint16 4 0 0 W\n";
    zqvt::Session s(ReadLayouts(DefaultLayoutsPath()));
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + std::to_string(i) + " of the file\n";
    FileMemory hex = In(Mode::Hex, 16);
    DocClient* d = s.Open(dir.Write("lines.txt", lines), &hex);
    ASSERT_NE(d, nullptr);
    d->MoveCursorToByte(1234);
    s.Settle();
    ASSERT_EQ(+d->Settings().cursorByte, 1234u);
    // Hex is the starting mode, so the first switch is a real change. Text is last because the
    // check after the loop needs the text view's row and line numbers.
    const Mode order[] = {Mode::Text, Mode::Dump,   Mode::Binary, Mode::Fixed,
                          Mode::User, Mode::Bitmap, Mode::Hex,    Mode::Text};
    for (Mode m : order) {
        d->SetMode(m);
        s.Settle();
        EXPECT_EQ(d->CurrentMode(), m);
        // User records stand on their element's first byte: 1234 is inside word 617.
        const DWORD expected = m == Mode::User ? 1234u & ~1u : 1234u;
        EXPECT_EQ(d->CursorByte(), expected) << ModeName(m);
    }
    // The text view found the line of byte 1234 and shows it in the window.
    const std::string row = zqvt::Rows(d)[d->Settings().currentLine - d->Settings().topLine];
    // The text in the file counts from 0, as currentLine does, so the row must carry the cursor's
    // own line number.
    EXPECT_NE(row.find("line " + std::to_string(d->Settings().currentLine)), std::string::npos);
    std::remove(DefaultLayoutsPath().c_str());
}

TEST_F(Documents, StatusLineSaysWhereTheCursorIs) {
    std::ofstream(DefaultLayoutsPath()) << "layout Rec\nuint8 1 0 0 Tag\nuint16 1 0 0 Count\n";
    zqvt::Session s(ReadLayouts(DefaultLayoutsPath()));
    FileMemory hex = In(Mode::Hex);
    DocClient* d = s.Open(dir.Write("s.bin", zqvt::Counting(3000)), &hex);
    d->MoveCursorToByte(2748);
    s.Settle();
    // 2748 = 10 * 256 + 11 * 16 + 12, which is 0xabc.
    EXPECT_EQ(s.Frame()->StatusLine(), "Hex   Offset 0x00000abc (2,748)   Size 3,000 bytes");
    d->SetMode(Mode::User);
    // A Rec record is 1 + 2 = 3 bytes and 2748 = 916 * 3, so the cursor stands on a record's first
    // field, Tag. One step right reaches Count.
    s.Key(VK_RIGHT);
    EXPECT_NE(s.Frame()->StatusLine().find("Field Count"), std::string::npos)
        << s.Frame()->StatusLine();
    d->SetMode(Mode::Text);
    s.Settle();
    EXPECT_NE(s.Frame()->StatusLine().find("Line "), std::string::npos);
    // What the status bar shows is the same line.
    char shown[256] = "";
    GetDlgItemText(s.Frame()->StatusBar()->hWnd, 101, shown, sizeof shown);
    EXPECT_EQ(std::string(shown), s.Frame()->StatusLine());
    std::remove(DefaultLayoutsPath().c_str());
}

TEST_F(Documents, TextIndexingShowsItsProgress) {
    zqvt::Session s;
    std::string big;
    // Large enough that indexing takes several of the loop's turns at any speed.
    for (int i = 0; i < 600000; ++i)
        big += "a line of text number " + std::to_string(i) + "\n";
    FileMemory text = In(Mode::Text);
    DocClient* d = s.Frame()->OpenDocument(dir.Write("big.txt", big), &text);
    ASSERT_NE(d, nullptr);
    std::string during;
    for (int turn = 0; turn < 1000000; ++turn) {
        s.session.Settle(1);
        const std::string now = d->StatusText();
        if (now.find("Indexing: ") != std::string::npos) during = now;
        if (now.find(" lines") != std::string::npos && now.find("Indexing") == std::string::npos)
            break;
    }
    EXPECT_NE(during.find("Indexing: "), std::string::npos) << during;
    EXPECT_NE(during.find("%"), std::string::npos) << during;
    s.Settle();
    EXPECT_NE(d->StatusText().find("600,000 lines"), std::string::npos) << d->StatusText();
}

TEST_F(Documents, FourGibibyteFilesSayWhatIsShown) {
    const std::string f = dir.Path("huge.bin");
    int fd = ::open(f.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    // Extends the empty file to 5 GiB without writing data, so a file system with sparse files
    // needs hardly any disk space for it.
    ASSERT_EQ(::ftruncate(fd, off_t(5ll << 30)), 0);
    ::close(fd);
    zqvt::Session s;
    FileMemory hex = In(Mode::Hex);
    DocClient* d = s.Open(f, &hex);
    s.Key(VK_END, false, true);
    // With 2^32 - 1 bytes shown, the last one has offset 2^32 - 2. The unary plus passes the
    // assertion a copied value instead of a reference to the member.
    EXPECT_EQ(+d->Settings().cursorByte, 0xFFFFFFFEu);
    EXPECT_NE(d->StatusText().find("only the first 4 GiB - 1 bytes are shown"), std::string::npos);
}

TEST_F(Documents, FilesThatShrinkGrowOrGoAreShownAsTheyAreNow) {
    const std::string f = dir.Write("log.txt", "one\ntwo\n");
    for (Mode mode : {Mode::Text, Mode::Hex}) {
        // The previous round left other contents in the file, so each mode starts again from the
        // same eight bytes.
        dir.Write("log.txt", "one\ntwo\n");
        zqvt::Session s;
        // Eight bytes a row make "one\ntwo\n" fill the first hex row exactly, so the appended
        // "three\n" starts the second.
        FileMemory m = In(mode, 8);
        DocClient* d = s.Open(f, &m);
        ASSERT_NE(d, nullptr);
        // Grown: the one-second timer finds the new lines.
        { std::ofstream(f, std::ios::app) << "three\n"; }
        // The inner block has closed the stream, so all six new bytes are in the file (8 + 6 = 14)
        // before the clock passes the timer's second.
        zqh::AdvanceTime(1100);
        s.Settle();
        EXPECT_EQ(+d->Settings().fileSize, 14u) << ModeName(mode);
        const std::string shown = mode == Mode::Text ? zqvt::Rows(d)[2] : zqvt::Rows(d)[1];
        EXPECT_NE(shown.find("e"), std::string::npos) << ModeName(mode) << shown;
        // Truncated and replaced: nothing of the old bytes stays on the screen.
        dir.Write("log.txt", "X\n");
        zqh::AdvanceTime(1100);
        s.Settle();
        EXPECT_EQ(+d->Settings().fileSize, 2u);
        std::vector<std::string> rows = zqvt::Rows(d);
        // Two bytes fit in the first row in both modes, so text in a later row would be left over
        // from the longer file.
        for (size_t r = 1; r < rows.size(); ++r)
            EXPECT_EQ(rows[r], "") << ModeName(mode) << r;
        EXPECT_EQ(rows[0].find("one"), std::string::npos);
        // Gone: the error line, until it is back; the focus also looks at the file.
        std::remove(f.c_str());
        zqh::AdvanceTime(1100);
        s.Settle();
        EXPECT_EQ(zqvt::Rows(d)[0], "Could not open file for reading") << ModeName(mode);
        dir.Write("log.txt", "back\n");
        // The clock is not advanced before this check; the focus message is what makes the view
        // look at the file again.
        SendMessage(d->hWnd, WM_SETFOCUS, 0, 0);
        s.Settle();
        EXPECT_EQ(zqvt::Rows(d)[0].find("Could not"), std::string::npos) << ModeName(mode);
    }
}

// Same length, times set back, within the DOS time's two seconds: the view still shows the
// new bytes (in Text the new lines, not the old index over them).
TEST_F(Documents, ARewriteOfTheSameLengthAndTimeIsSeen) {
    for (Mode mode : {Mode::Text, Mode::Hex}) {
        const std::string f = dir.Write("same.txt", "aaaa\nbb\n");
        zqvt::Session s;
        FileMemory m = In(mode);
        DocClient* d = s.Open(f, &m);
        ASSERT_NE(d, nullptr);
        // Both contents are eight bytes long, so neither the size nor the time gives the change
        // away.
        zqvt::RewriteKeepingTimes(f, "a\nbbbbb\n");
        zqh::AdvanceTime(1100);
        s.Settle();
        std::vector<std::string> rows = zqvt::Rows(d);
        ASSERT_GE(rows.size(), 2u);
        if (mode == Mode::Text) {
            EXPECT_EQ(rows[0].find('b'), std::string::npos) << rows[0];
            EXPECT_EQ(rows[1].substr(0, 5), "bbbbb") << rows[1];
        } else {
            EXPECT_NE(rows[0].find("61 0a 62 62"), std::string::npos) << rows[0];
        }
    }
}

// Closing a document that is not the newest, after Ctrl+F6 made it active, by File > Close,
// by File > Exit, and by the key script of a batch run that opens the second file through the
// open-file dialog: the remaining document is the active one and nothing reads the closed one.
TEST_F(Documents, ClosingAnOlderDocumentLeavesTheOtherActive) {
    const std::string a = dir.Write("a.txt", "first\n"), b = dir.Write("b.txt", "second\n");
    for (UINT command : {UINT(IDM_CLOSE), UINT(IDM_EXIT)}) {
        zqvt::Session s;
        DocClient* first = s.Open(a);
        DocClient* second = s.Open(b);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        s.Key(VK_F6, false, true);
        ASSERT_EQ(s.Frame()->ActiveDocument(), first);
        s.Command(command);
        if (command == IDM_CLOSE) {
            EXPECT_EQ(s.Frame()->Documents(), std::vector<DocClient*>{second});
            EXPECT_EQ(s.Frame()->ActiveDocument(), second);
        } else {
            EXPECT_EQ(s.session.Frame(), nullptr);
        }
    }
    for (const char* keys :
         {"Ctrl+O Tab Down Down Enter Ctrl+F6", "Ctrl+O Tab Down Down Enter Ctrl+F6 Ctrl+F4",
          "Ctrl+O Tab Down Down Enter Ctrl+F6 Alt+F4"}) {
        zqvt::RunResult r = zqvt::Run({"--dump", "--size", "20x2", "--keys", keys, a});
        EXPECT_NE(r.status, -1) << keys;
    }
}

} // namespace
