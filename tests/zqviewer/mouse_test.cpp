// The viewer by mouse through the harness's input (posted as the live display posts it): the
// scroll box dragged and clicked, document windows moved, sized, maximized, restored,
// minimized and closed by their caption and its buttons, the menu bar's Restore, and files
// dropped on the frame.
#include "commands.h"
#include "keys.h"
#include "resources/resources.h"
#include "viewer_fixture.h"

namespace {

class Mouse : public zqvt::ViewerTest {
  protected:
    // A file of `records` records in Fixed mode, 16 bytes each.
    DocClient* OpenRecords(zqvt::Session& s, DWORD records) {
        const FileMemory m = In(Mode::Fixed, 16);
        return s.Open(dir.Write("records.bin", std::string(size_t(records) * 16, '\x41')), &m);
    }
    static DWORD Record(DocClient* d) { return d->CursorByte() / 16; }
    // The point of the document's vertical bar at `along` pixels from its top, in the
    // document's client coordinates (the bar lies right of the client area).
    static POINT OnBar(DocClient* d, int along) {
        RECT rc;
        GetClientRect(d->hWnd, &rc);
        return POINT{rc.right + GetSystemMetrics(SM_CXVSCROLL) / 2, along};
    }
    static int TrackLength(DocClient* d) {
        RECT rc;
        GetClientRect(d->hWnd, &rc);
        return rc.bottom - 3 * GetSystemMetrics(SM_CYVSCROLL);
    }
    static RECT InParent(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(GetParent(h), &a);
        ScreenToClient(GetParent(h), &b);
        return RECT{a.x, a.y, b.x, b.y};
    }
    // A point of a window's frame, in its client coordinates, `x`, `y` from its top-left corner
    // (negative: from the right, bottom edge).
    static POINT OnFrame(HWND h, int x, int y) {
        RECT r;
        GetWindowRect(h, &r);
        POINT p{x >= 0 ? r.left + x : r.right + x, y >= 0 ? r.top + y : r.bottom + y};
        ScreenToClient(h, &p);
        return p;
    }
};

TEST_F(Mouse, DraggingTheBoxMovesTheViewLiveAndAClickOnItMovesNothing) {
    zqvt::Session s;
    DocClient* d = OpenRecords(s, 100000);
    ASSERT_NE(d, nullptr);
    HWND h = d->hWnd;
    // Near the end, where the 0..10000 scale would round the cursor to another record.
    s.Key(VK_END, false, true);
    for (int i = 0; i < 3; ++i)
        s.Key(VK_UP);
    const DWORD near = Record(d);
    ASSERT_EQ(near, 99996u);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL), track = TrackLength(d);
    const int boxTop = arrow + track; // the box sits at the end of the track
    POINT box = OnBar(d, boxTop + arrow / 2);
    ASSERT_EQ(GetScrollPos(h, SB_VERT), 9999);
    zqh::MouseDown(h, box.x, box.y);
    zqh::MouseUp(h, box.x, box.y);
    s.Settle();
    EXPECT_EQ(Record(d), near) << "a click on the box is no new position";

    // Grabbed at its middle and taken to the middle of the track.
    box = OnBar(d, arrow + arrow / 2);
    s.Key(VK_HOME, false, true);
    zqh::MouseDown(h, box.x, box.y);
    s.Settle();
    for (int y : {box.y + track / 4, box.y + track / 2}) {
        zqh::MouseMove(h, box.x, y);
        s.Settle();
    }
    EXPECT_NEAR(double(Record(d)), 50000.0, 100000.0 / track + 1) << "while the mouse is held";
    EXPECT_NEAR(double(GetScrollPos(h, SB_VERT)), 5000.0, 10000.0 / track + 1);
    // Dragged past the end of the track, the box stops there: the last record.
    zqh::MouseMove(h, box.x, box.y + 2 * track);
    s.Settle();
    EXPECT_EQ(Record(d), 99999u);
    zqh::MouseMove(h, box.x, box.y + track / 2);
    zqh::MouseUp(h, box.x, box.y + track / 2);
    s.Settle();
    EXPECT_NEAR(double(Record(d)), 50000.0, 100000.0 / track + 1) << "after the release";
    // The drag is over: the mouse moves nothing any more.
    const DWORD after = Record(d);
    zqh::MouseMove(h, box.x, box.y);
    s.Settle();
    EXPECT_EQ(Record(d), after);
}

TEST_F(Mouse, CaptionMovesCornerSizesAndButtonsMaximizeRestoreMinimizeAndClose) {
    zqvt::Session s;
    DocClient* a = s.Open(dir.Write("a.txt", "alpha\n"));
    DocClient* b = s.Open(dir.Write("b.txt", "beta\n"));
    ASSERT_TRUE(a && b);
    HWND doc = b->parent->hWnd;
    const RECT start = InParent(doc);
    const int f = GetSystemMetrics(SM_CXFRAME), cap = GetSystemMetrics(SM_CYCAPTION);

    // The caption, away from its buttons, dragged 30 right and 20 down.
    POINT c = OnFrame(doc, 60, f + cap / 2);
    zqh::MouseDown(doc, c.x, c.y);
    zqh::MouseMove(doc, c.x + 15, c.y + 10);
    zqh::MouseMove(doc, c.x + 30, c.y + 20);
    zqh::MouseUp(doc, c.x + 30, c.y + 20);
    s.Settle();
    RECT moved = InParent(doc);
    EXPECT_EQ(moved.left, start.left + 30);
    EXPECT_EQ(moved.top, start.top + 20);
    EXPECT_EQ(moved.right - moved.left, start.right - start.left) << "moved, not sized";

    // The bottom-right corner, dragged 50 left and 40 up.
    POINT k = OnFrame(doc, -2, -2);
    zqh::MouseDown(doc, k.x, k.y);
    zqh::MouseMove(doc, k.x - 50, k.y - 40);
    zqh::MouseUp(doc, k.x - 50, k.y - 40);
    s.Settle();
    RECT sized = InParent(doc);
    EXPECT_EQ(sized.left, moved.left);
    EXPECT_EQ(sized.right, moved.right - 50);
    EXPECT_EQ(sized.bottom, moved.bottom - 40);

    // The buttons from the right: close, maximize, minimize, each a square of SM_CXSIZE.
    const int button = GetSystemMetrics(SM_CXSIZE);
    auto press = [&](int fromRight) {
        POINT p = OnFrame(doc, -(f + 1 + fromRight * button + button / 2), f + cap / 2);
        zqh::Click(doc, p.x, p.y);
        s.Settle();
    };
    press(1);
    EXPECT_TRUE(IsZoomed(doc)) << "maximize";
    // The frame's menu bar now ends with Restore; a click on it restores the document.
    HWND frame = s.Frame()->hWnd;
    RECT fr;
    GetWindowRect(frame, &fr);
    POINT restore = OnFrame(frame, -(f + 10), f + cap + GetSystemMetrics(SM_CYMENU) / 2);
    zqh::Click(frame, restore.x, restore.y);
    s.Settle();
    EXPECT_FALSE(IsZoomed(doc)) << "Restore on the menu bar";
    EXPECT_TRUE(EqualRect(&sized, &(const RECT&)InParent(doc)));

    press(2);
    EXPECT_TRUE(IsIconic(doc)) << "minimize";
    RECT icon = InParent(doc);
    EXPECT_EQ(icon.bottom - icon.top, GetSystemMetrics(SM_CYMINIMIZED));
    RECT area;
    GetClientRect(GetParent(doc), &area);
    EXPECT_EQ(icon.bottom, area.bottom) << "icons line the bottom of the work area";
    // A double click on the icon brings it back where it was.
    POINT ic = OnFrame(doc, 50, f + cap / 2);
    zqh::Click(doc, ic.x, ic.y);
    zqh::DoubleClick(doc, ic.x, ic.y);
    zqh::MouseUp(doc, ic.x, ic.y);
    s.Settle();
    EXPECT_FALSE(IsIconic(doc));
    EXPECT_TRUE(EqualRect(&sized, &(const RECT&)InParent(doc)));

    // A double click on the caption maximizes, another restores.
    c = OnFrame(doc, 60, f + cap / 2);
    zqh::Click(doc, c.x, c.y);
    zqh::DoubleClick(doc, c.x, c.y);
    zqh::MouseUp(doc, c.x, c.y);
    s.Settle();
    EXPECT_TRUE(IsZoomed(doc));
    SendMessage(doc, WM_SYSCOMMAND, SC_RESTORE, 0);
    s.Settle();

    press(0);
    EXPECT_FALSE(IsWindow(doc)) << "close";
    EXPECT_EQ(s.Frame()->ActiveDocument(), a);
}

TEST_F(Mouse, AClickOnAButtonReleasedElsewhereDoesNothing) {
    zqvt::Session s;
    DocClient* a = s.Open(dir.Write("a.txt", "alpha\n"));
    ASSERT_NE(a, nullptr);
    HWND doc = a->parent->hWnd;
    const int f = GetSystemMetrics(SM_CXFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
    const int button = GetSystemMetrics(SM_CXSIZE);
    RECT before = InParent(doc);
    POINT close = OnFrame(doc, -(f + 1 + button / 2), f + cap / 2);
    zqh::MouseDown(doc, close.x, close.y);
    zqh::MouseMove(doc, close.x - 80, close.y + 40);
    zqh::MouseUp(doc, close.x - 80, close.y + 40);
    s.Settle();
    ASSERT_TRUE(IsWindow(doc));
    RECT after = InParent(doc);
    EXPECT_TRUE(EqualRect(&before, &after)) << "a button is no handle to drag the window by";
}

TEST_F(Mouse, DroppedFilesOpenAsDocumentsAndAFolderIsRefused) {
    zqvt::Session s;
    const std::string one = dir.Write("one.txt", "one\n"), two = dir.Write("two.txt", "two\n");
    RECT r;
    GetWindowRect(s.Frame()->hWnd, &r);
    ASSERT_TRUE(
        zqh::DropFiles({one, two, dir.Path("")}, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    s.Settle();
    std::vector<std::string> open;
    for (DocClient* d : s.Frame()->Documents())
        open.push_back(d->Path());
    EXPECT_NE(std::find(open.begin(), open.end(), one), open.end());
    EXPECT_NE(std::find(open.begin(), open.end(), two), open.end());
    EXPECT_EQ(open.size(), 2u);
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_NE(zqh::MessageBoxes()[0].text.find("Is a folder"), std::string::npos)
        << zqh::MessageBoxes()[0].text;
}

} // namespace

namespace {

class Hints : public zqvt::ViewerTest {
  protected:
    static std::string Status(zqvt::Session& s) {
        char text[256] = "";
        GetDlgItemText(s.Frame()->StatusBar()->hWnd, IDC_STATUS_TEXT, text, sizeof text);
        return text;
    }
};

TEST_F(Hints, AMenuItemsHintStaysWhileItIsHighlightedAndTheStatusComesBack) {
    zqvt::Session s;
    DocClient* d = s.Open(dir.Write("a.txt", "alpha\n"));
    ASSERT_NE(d, nullptr);
    const std::string line = Status(s);
    ASSERT_NE(line, "");
    HWND frame = s.Frame()->hWnd;
    HMENU window = GetSubMenu(GetMenu(frame), kWindowMenu);
    SendMessage(frame, WM_MENUSELECT, IDM_TILE, MAKELPARAM(MF_MOUSESELECT, window));
    EXPECT_EQ(Status(s), MenuHintOf(IDM_TILE));
    // The document's once-a-second look at its file does not take the line back meanwhile.
    zqh::AdvanceTime(2500);
    s.Settle();
    EXPECT_EQ(Status(s), MenuHintOf(IDM_TILE));
    SendMessage(frame, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    EXPECT_EQ(Status(s), line);
}

TEST_F(Hints, ASpeedBarButtonsHintStaysWhileItIsHeld) {
    zqvt::Session s;
    DocClient* d = s.Open(dir.Write("a.bin", std::string(64, '\x01')));
    ASSERT_NE(d, nullptr);
    HWND button = GetDlgItem(s.Frame()->SpeedBar()->hWnd, IDM_MODE_FIRST + 1); // Hex
    ASSERT_TRUE(button);
    zqh::MouseDown(button, 3, 3);
    s.Settle();
    const std::string hint = MenuHintOf(IDM_MODE_FIRST + 1);
    EXPECT_EQ(Status(s), hint);
    zqh::AdvanceTime(2500);
    s.Settle();
    EXPECT_EQ(Status(s), hint) << "still held";
    zqh::MouseUp(button, 3, 3);
    s.Settle();
    EXPECT_NE(Status(s), hint) << "released";
}

TEST_F(Hints, WindowMenuItemsShowTheDocumentKeysAndWork) {
    zqvt::Session s;
    DocClient* d = s.Open(dir.Write("a.txt", "alpha\n"));
    ASSERT_NE(d, nullptr);
    HMENU window = GetSubMenu(GetMenu(s.Frame()->hWnd), kWindowMenu);
    char text[64] = "";
    GetMenuString(window, IDM_MAXIMIZE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Ma&ximize\tCtrl+F10");
    GetMenuString(window, IDM_RESTORE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Re&store\tCtrl+F5");
    HWND doc = d->parent->hWnd;
    s.Command(IDM_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(doc));
    s.Command(IDM_RESTORE);
    EXPECT_FALSE(IsZoomed(doc));
    s.Command(IDM_MINIMIZE);
    EXPECT_TRUE(IsIconic(doc));
    s.Command(IDM_RESTORE);
    EXPECT_FALSE(IsIconic(doc));
}

} // namespace

namespace {

class Wheel : public zqvt::ViewerTest {};

// Line of the cursor and of the window's top, in lines (records) of the view.
struct Place {
    long long cursor, top;
    DWORD byte;
};
Place Where(DocClient* d) {
    const DISPLAY_SETTINGS& s = d->Settings();
    if (d->CurrentMode() == Mode::Text) return {s.currentLine, s.topLine, s.cursorByte};
    const DWORD r = std::max<DWORD>(1, s.recordLength);
    return {s.cursorByte / r, s.topByte / r, s.cursorByte};
}

void Notches(zqvt::Session& s, DocClient* d, int n, bool shift = false) {
    if (shift) zqh::KeyDown(VK_SHIFT); // held, not pressed and let go
    s.Settle();
    SendMessage(d->hWnd, WM_MOUSEWHEEL, WPARAM(WORD(SHORT(-120 * n))), 0);
    s.Settle();
    if (shift) zqh::KeyUp(VK_SHIFT);
    s.Settle();
}

TEST_F(Wheel, ScrollsTheViewAndTheCursorKeepsItsByteUntilTheEdgePassesIt) {
    std::string text;
    for (int i = 0; i < 400; ++i) {
        char line[32];
        snprintf(line, sizeof line, "line %03d abcdefghi\n", i); // 19 bytes
        text += line;
    }
    const std::string file = dir.Write("lines.txt", text);
    for (Mode mode : {Mode::Text, Mode::Hex, Mode::Dump, Mode::Binary, Mode::Fixed}) {
        SCOPED_TRACE(ModeIndex(mode));
        zqvt::Session s;
        const FileMemory m = In(mode, 19);
        DocClient* d = s.Open(file, &m);
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < 10; ++i)
            s.Key(VK_DOWN);
        s.Key(VK_RIGHT);
        const Place start = Where(d);
        ASSERT_EQ(start.cursor, 10);
        ASSERT_EQ(start.top, 0);
        Notches(s, d, 1);
        EXPECT_EQ(Where(d).top, 3);
        EXPECT_EQ(Where(d).byte, start.byte) << "the cursor stays on its byte";
        Notches(s, d, 3);
        EXPECT_EQ(Where(d).top, 12);
        EXPECT_EQ(Where(d).cursor, 12) << "carried along by the top edge";
        const DWORD carried = Where(d).byte;
        Notches(s, d, -10);
        EXPECT_EQ(Where(d).top, 0);
        EXPECT_EQ(Where(d).byte, carried) << "still in the window";
        // The wheel stops with the last line in the bottom row.
        Notches(s, d, 10000);
        const Place end = Where(d);
        Notches(s, d, 1);
        EXPECT_EQ(Where(d).top, end.top);
        EXPECT_GT(end.top, 12);
    }
}

TEST_F(Wheel, ShiftScrollsSidewaysInTheRecordsAndLines) {
    const std::string file = dir.Write("wide.txt", std::string(2000, 'x') + "\n");
    for (Mode mode : {Mode::Text, Mode::Fixed}) {
        SCOPED_TRACE(ModeIndex(mode));
        zqvt::Session s;
        const FileMemory m = In(mode, 1000);
        DocClient* d = s.Open(file, &m);
        ASSERT_NE(d, nullptr);
        s.Key(VK_RIGHT);
        const DWORD byte = d->Settings().cursorByte;
        Notches(s, d, 1, true);
        EXPECT_EQ(+d->Settings().leftColumn, 3);
        EXPECT_EQ(+d->Settings().cursorByte, byte + 2) << "carried by the left edge";
        Notches(s, d, -1, true);
        EXPECT_EQ(+d->Settings().leftColumn, 0);
    }
}

} // namespace

namespace {

class Thumb : public zqvt::ViewerTest {};

// Where the box's positions on the views' 0..10000 scale take the cursor, for the smallest
// and the largest files: the ends reach the first and the last line, the middle the middle.
TEST_F(Thumb, PositionsReachTheFirstTheMiddleAndTheLastLineOfAnyFile) {
    std::string tenThousand;
    for (int i = 0; i < 10000; ++i)
        tenThousand += std::to_string(i) + "\n";
    const std::string huge = dir.Path("huge.bin");
    {
        // 4 GiB - 1 bytes, sparse: nothing is read but the lines shown.
        int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 0xFFFFFFFFLL), 0);
        ::close(fd);
    }
    struct Case {
        const char* name;
        std::string path;
        Mode mode;
        struct {
            WORD position;
            long long line;
        } steps[4];
    } cases[] = {
        {"empty", dir.Write("empty.bin", ""), Mode::Hex, {{0, 0}, {1, 0}, {5000, 0}, {10000, 0}}},
        {"one line",
         dir.Write("one.txt", "only\n"),
         Mode::Text,
         {{0, 0}, {1, 0}, {5000, 0}, {10000, 0}}},
        {"10 000 lines",
         dir.Write("many.txt", tenThousand),
         Mode::Text,
         {{0, 0}, {1, 1}, {5000, 5000}, {10000, 9999}}},
        // Records of 16 bytes: 268 435 456 of them, the last one 15 bytes long.
        {"4 GiB - 1",
         huge,
         Mode::Fixed,
         {{0, 0}, {1, 26843}, {5000, 134217728}, {10000, 268435455}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zqvt::Session s;
        const FileMemory m = In(c.mode, 16);
        DocClient* d = s.Open(c.path, &m);
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < 400 && c.mode == Mode::Text; ++i)
            s.Settle(); // the index is built in idle steps
        for (auto [position, line] : c.steps) {
            SCOPED_TRACE(position);
            for (WORD code : {WORD(SB_THUMBTRACK), WORD(SB_THUMBPOSITION)}) {
                SendMessage(d->hWnd, WM_VSCROLL, code, MAKELPARAM(position, 0));
                s.Settle();
                EXPECT_EQ(Where(d).cursor, line);
            }
        }
    }
}

} // namespace

namespace {

TEST_F(Mouse, AltMinusOpensTheDocumentsSystemMenu) {
    zqvt::Session s;
    DocClient* d = s.Open(dir.Write("a.txt", "alpha\n"));
    ASSERT_NE(d, nullptr);
    HWND doc = d->parent->hWnd;
    // The menu runs modally: the mnemonic of Maximize is typed once it is open.
    zqh::Script([] { zqh::TypeChar('x'); });
    PostMessage(d->hWnd, WM_SYSCHAR, '-', LPARAM(1) << 29);
    s.Settle();
    EXPECT_TRUE(IsZoomed(doc));
    zqh::Script([] { zqh::TypeChar('r'); });
    PostMessage(d->hWnd, WM_SYSCHAR, '-', LPARAM(1) << 29);
    s.Settle();
    EXPECT_FALSE(IsZoomed(doc)) << "Restore";
    zqh::Script([] { zqh::TypeChar('c'); });
    PostMessage(d->hWnd, WM_SYSCHAR, '-', LPARAM(1) << 29);
    s.Settle();
    EXPECT_FALSE(IsWindow(doc)) << "Close";
}

} // namespace
