// The selection of a document: made with Shift and the movement keys and with the mouse in
// each mode, what Copy and each Copy as... put on the clipboard, its highlight, a selection
// across a block of the text index, kept across mode switches, and the 16 MiB refusal.
#include "find_viewer_fixture.h"
#include "grouped.h"
#include "selection/copy_formats.h"
#include "selection/text_word.h"

#include <cstring>
#include <unistd.h>

namespace zqft {
namespace {

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(0)) return "(not open)";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

void PutClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1));
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

const char kLines[] = "first line\nsecond line here\nthird\n";

class Selection : public ViewerTest {
  protected:
    // A document in `mode` with records of 16 bytes (the fixed and byte modes).
    DocClient* OpenIn(Mode mode, const std::string& content) {
        Open("data.bin", content, mode);
        if (mode != Mode::Text) doc->ApplyOptions(16, 0, 16, 1, 16, "");
        Settle();
        return doc;
    }
    const C_HEX* Hex() const { return static_cast<const C_HEX*>(doc->View()); }
    // The middle of a character cell of the document's client area.
    POINT Cell(int column, int row) const {
        return POINT{column * Hex()->charWidth + Hex()->charWidth / 2,
                     row * Hex()->charHeight + Hex()->charHeight / 2};
    }
    void Drag(POINT from, POINT to) {
        zqh::MouseDown(doc->hWnd, from.x, from.y);
        Settle();
        zqh::MouseMove(doc->hWnd, (from.x + to.x) / 2, (from.y + to.y) / 2);
        zqh::MouseMove(doc->hWnd, to.x, to.y);
        zqh::MouseUp(doc->hWnd, to.x, to.y);
        Settle();
    }
    std::pair<unsigned long long, unsigned long long> Range() const {
        const SELECTION& s = doc->Selection();
        return s.active ? std::make_pair(s.start, s.end) : std::make_pair(0ull, 0ull);
    }
    std::string Copied() {
        Press('C', false, true);
        Settle();
        return ClipboardText();
    }
    // Whether a cell shows the highlight: its top-left pixel is neither the background nor
    // the background under the cursor's inversion.
    bool Highlighted(int column, int row) const {
        const COLORREF p =
            zqh::ClientPixel(doc->hWnd, column * Hex()->charWidth, row * Hex()->charHeight);
        return p != RGB(255, 255, 255) && p != RGB(128, 255, 255);
    }
};

TEST_F(Selection, ShiftWithTheMovementKeysSelectsAndCopyGivesWhatTheModeShows) {
    struct Key {
        WORD vk;
        bool ctrl = false;
        int times = 1;
        bool shift = true;
    };
    struct Case {
        Mode mode;
        std::vector<Key> keys;
        unsigned long long start, end;
        std::string copied;
    } cases[] = {
        {Mode::Hex, {{VK_RIGHT, false, 3}}, 0, 4, "00 01 02 03"},
        {Mode::Hex, {{VK_DOWN}}, 0, 17, "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10"},
        {Mode::Fixed, {{VK_END}}, 0, 16, ""},
        {Mode::Dump, {{VK_RIGHT, false, 2}}, 0, 3, "00 01 02"},
        {Mode::Binary, {{VK_TAB, false, 2, false}, {VK_TAB}}, 8, 17, ""}, // Shift+Tab goes back
        {Mode::Fixed, {{VK_RIGHT}, {VK_DOWN}}, 0, 18, ""},
        {Mode::Hex, {{VK_NEXT}}, 0, 0, ""}, // checked below: a page of rows
        {Mode::Text, {{VK_RIGHT, false, 5}}, 0, 5, "first"},
        {Mode::Text, {{VK_END}}, 0, 10, "first line"},
        {Mode::Text, {{VK_DOWN}}, 0, 11, "first line\n"},
        {Mode::Text, {{VK_DOWN, false, 2}, {VK_END}}, 0, 33, "first line\nsecond line here\nthird"},
        {Mode::Text, {{VK_END, true}}, 0, 28, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ModeName(c.mode) + " case ending at " + std::to_string(c.end));
        OpenIn(c.mode, c.mode == Mode::Text ? std::string(kLines) : zqvt::Counting(4000));
        for (const Key& k : c.keys)
            for (int i = 0; i < k.times; ++i)
                Press(k.vk, k.shift, k.ctrl);
        Settle();
        if (c.end == 0) {
            EXPECT_EQ(Range().first, 0u);
            EXPECT_EQ(Range().second, 16ull * S().visibleLines + 1);
        } else {
            EXPECT_EQ(Range(), std::make_pair(c.start, c.end));
        }
        if (!c.copied.empty()) {
            EXPECT_EQ(Copied(), c.copied);
        }
        EXPECT_TRUE(Contains(Status(), SelectionStatus(doc->Selection()))) << Status();
        SendMessage(doc->parent->hWnd, WM_CLOSE, 0, 0);
        Settle();
    }
}

TEST_F(Selection, ThePlainKeysAndEscapeEndIt) {
    OpenIn(Mode::Hex, zqvt::Counting(100));
    Press(VK_RIGHT, true);
    Press(VK_RIGHT, true);
    EXPECT_EQ(Range(), std::make_pair(0ull, 3ull));
    EXPECT_TRUE(Contains(Status(), "Selected 0x0 - 0x2, 3 bytes")) << Status();
    // Shift+Left back over the anchor selects the other way, the anchor's byte kept.
    for (int i = 0; i < 2; ++i)
        Press(VK_LEFT, true);
    EXPECT_EQ(Range(), std::make_pair(0ull, 1ull));
    EXPECT_TRUE(Contains(Status(), "Selected 0x0 - 0x0, 1 byte") && !Contains(Status(), "1 bytes"))
        << Status();
    Press(VK_ESCAPE);
    EXPECT_FALSE(doc->Selection().active);
    EXPECT_FALSE(Contains(Status(), "Selected")) << Status();
    Press(VK_DOWN, true);
    Press(VK_DOWN);
    EXPECT_FALSE(doc->Selection().active);
    EXPECT_EQ(V(S().cursorByte), 32u);
}

TEST_F(Selection, CopyAsGivesEachForm) {
    OpenIn(Mode::Hex, std::string("\xde\xad\xbe\xef", 4) + "Hello, world!" + std::string(20, 'z'));
    doc->Select(0, 20);
    Settle();
    struct Case {
        UINT id;
        std::string text;
    } cases[] = {
        {IDM_COPY, "de ad be ef 48 65 6c 6c 6f 2c 20 77 6f 72 6c 64 21 7a 7a 7a"},
        {IDM_COPY_FIRST + int(CopyFormat::Hex),
         "de ad be ef 48 65 6c 6c 6f 2c 20 77 6f 72 6c 64 21 7a 7a 7a"},
        {IDM_COPY_FIRST + int(CopyFormat::CArray),
         "0xde, 0xad, 0xbe, 0xef, 0x48, 0x65, 0x6c, 0x6c, 0x6f, 0x2c, 0x20, 0x77, 0x6f, 0x72, "
         "0x6c, 0x64,\n0x21, 0x7a, 0x7a, 0x7a"},
        {IDM_COPY_FIRST + int(CopyFormat::Base64), "3q2+70hlbGxvLCB3b3JsZCF6eno="},
        {IDM_COPY_FIRST + int(CopyFormat::Raw), "\xde\xad\xbe\xefHello, world!zzz"},
        // The rows the selection touches, as the window shows them.
        {IDM_COPY_FIRST + int(CopyFormat::Lines),
         "0000000000  de ad be ef 48 65 6c 6c 6f 2c 20 77 6f 72 6c 64  "
         "\xc2\xb7\xc2\xb7\xc2\xb7\xc2\xb7Hello, world\n"
         "0000000010  21 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a  !zzzzzzzzzzzzzzz\n"},
    };
    for (const Case& c : cases) {
        SendMessage(frame->hWnd, WM_COMMAND, c.id, 0);
        Settle();
        EXPECT_EQ(ClipboardText(), c.text) << c.id;
    }
    // In Text the text itself, in the view's characters.
    doc->SetMode(Mode::Text);
    Settle();
    SendMessage(frame->hWnd, WM_COMMAND, IDM_COPY, 0);
    Settle();
    EXPECT_EQ(ClipboardText(), "\xe2\x96\x90\xc2\xa1\xe2\x95\x9b\xe2\x88\xa9Hello, world!zzz");
}

TEST_F(Selection, DraggingSelectsInEveryModeAndTheHighlightCoversBothColumns) {
    struct Case {
        Mode mode;
        POINT from, to; // cells
        unsigned long long start, end;
    } cases[] = {
        {Mode::Hex, {12, 0}, {12 + 3 * 5, 0}, 0, 6},   // over the hex digits
        {Mode::Hex, {61 + 2, 1}, {61 + 4, 2}, 18, 37}, // over the characters
        {Mode::Dump, {12 + 3, 0}, {12 + 1, 0}, 1, 4},  // backwards
        {Mode::Binary, {12 + 8, 0}, {12 + 8 * 3 + 7, 0}, 1, 4},
        {Mode::Fixed, {4, 0}, {2, 1}, 4, 19},
        {Mode::Text, {6, 0}, {5, 1}, 6, 17}, // "line\ns" and "second" reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ModeName(c.mode));
        OpenIn(c.mode, c.mode == Mode::Text ? std::string(kLines) : zqvt::Counting(4000));
        Drag(Cell(c.from.x, c.from.y), Cell(c.to.x, c.to.y));
        EXPECT_EQ(Range(), std::make_pair(c.start, c.end));
        SendMessage(doc->parent->hWnd, WM_CLOSE, 0, 0);
        Settle();
    }
    OpenIn(Mode::Hex, zqvt::Counting(4000));
    Drag(Cell(12 + 3 * 2, 0), Cell(12 + 3 * 4, 0)); // bytes 2 .. 4
    for (int col : {12 + 6, 12 + 7, 12 + 8, 12 + 13, 61 + 2, 61 + 4})
        EXPECT_TRUE(Highlighted(col, 0)) << col;
    for (int col : {12 + 5, 12 + 14, 61 + 1, 61 + 5, 2})
        EXPECT_FALSE(Highlighted(col, 0)) << col;
    EXPECT_FALSE(Highlighted(12 + 6, 1));
    // A click without a drag selects nothing; Shift+click extends from the cursor.
    zqh::Click(doc->hWnd, Cell(12 + 3, 1).x, Cell(12 + 3, 1).y);
    Settle();
    EXPECT_FALSE(doc->Selection().active);
    zqh::KeyDown(VK_SHIFT);
    zqh::Click(doc->hWnd, Cell(12 + 3 * 3, 2).x, Cell(12 + 3 * 3, 2).y);
    zqh::KeyUp(VK_SHIFT);
    Settle();
    EXPECT_EQ(Range(), std::make_pair(17ull, 36ull));
}

TEST_F(Selection, ADragBeyondTheWindowScrollsIt) {
    OpenIn(Mode::Hex, zqvt::Counting(40000));
    RECT r{};
    GetClientRect(doc->hWnd, &r);
    const POINT from = Cell(12, 0);
    zqh::MouseDown(doc->hWnd, from.x, from.y);
    Settle();
    zqh::MouseMove(doc->hWnd, from.x, r.bottom + 10);
    Settle();
    for (int i = 0; i < 20; ++i) {
        zqh::AdvanceTime(60);
        Settle();
    }
    zqh::MouseUp(doc->hWnd, from.x, r.bottom + 10);
    Settle();
    EXPECT_GT(V(S().topByte), 0u);
    EXPECT_EQ(Range().first, 0u);
    EXPECT_EQ(Range().second, (unsigned long long)S().cursorByte + 1);
    EXPECT_GT(Range().second, 16ull * S().visibleLines);
}

TEST_F(Selection, ADoubleClickTakesAWordARecordOrAField) {
    OpenIn(Mode::Text, "say hello_world2 now\n");
    SendMessage(doc->hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(Cell(7, 0).x, Cell(7, 0).y));
    Settle();
    EXPECT_EQ(Range(), std::make_pair(4ull, 16ull));
    EXPECT_EQ(Copied(), "hello_world2");
    SendMessage(doc->parent->hWnd, WM_CLOSE, 0, 0);
    Settle();

    OpenIn(Mode::Hex, zqvt::Counting(100));
    SendMessage(doc->hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(Cell(12 + 3 * 5, 2).x, Cell(0, 2).y));
    Settle();
    EXPECT_EQ(Range(), std::make_pair(32ull, 48ull));
}

TEST_F(Selection, ASelectionAcrossTheTextIndexsBlockCopiesItsBytes) {
    std::string content;
    for (int i = 0; content.size() < 3 * C_TEXT::indexBlock; ++i)
        content += "line " + std::to_string(i) + " of the text\n";
    Open("long.txt", content, Mode::Text);
    const unsigned long long from = C_TEXT::indexBlock - 30, to = C_TEXT::indexBlock + 45;
    doc->Select(from, to);
    doc->MoveCursorToByte(DWORD(from));
    Settle();
    EXPECT_EQ(Copied(), content.substr(from, to - from));
    // Shown: the rows of the block's end and of the next one are highlighted.
    const DWORD line = DWORD(std::count(content.begin(), content.begin() + long(from), '\n'));
    const long row = long(line - S().topLine);
    const long column = long(from - (content.rfind('\n', from) + 1));
    EXPECT_TRUE(Highlighted(int(column), int(row)));
    EXPECT_FALSE(Highlighted(int(column) - 1, int(row)));
    EXPECT_TRUE(Highlighted(0, int(row) + 2));
}

TEST_F(Selection, ItIsKeptAcrossModeSwitches) {
    OpenIn(Mode::Hex, std::string(kLines) + zqvt::Counting(200));
    doc->Select(6, 22);
    Settle();
    for (Mode m : {Mode::Text, Mode::Dump, Mode::Binary, Mode::Fixed, Mode::Hex}) {
        doc->SetMode(m);
        Settle();
        EXPECT_EQ(Range(), std::make_pair(6ull, 22ull)) << ModeName(m);
        EXPECT_TRUE(Contains(Status(), "Selected 0x6 - 0x15, 16 bytes")) << Status();
    }
    EXPECT_EQ(Copied(), "6c 69 6e 65 0a 73 65 63 6f 6e 64 20 6c 69 6e 65");
    // A header does not move the bytes it covers.
    doc->ApplyOptions(16, 4, 16, 1, 16, "");
    Settle();
    EXPECT_EQ(Range(), std::make_pair(6ull, 22ull));
    EXPECT_TRUE(Highlighted(12 + 3 * 2, 0));
    EXPECT_FALSE(Highlighted(12 + 3 * 1, 0));
}

TEST_F(Selection, MoreThanSixteenMebibytesIsRefusedPointingToSaveSelection) {
    Open("big.bin", "", Mode::Hex);
    ASSERT_EQ(truncate(path.c_str(), off_t(kCopyLimit + 1)), 0);
    doc->Reestablish();
    Settle();
    PutClipboard("kept");
    SendMessage(frame->hWnd, WM_COMMAND, IDM_SELECT_ALL, 0);
    Settle();
    EXPECT_EQ(doc->Selection().Length(), kCopyLimit + 1);
    EXPECT_FALSE(doc->CopySelection(-1));
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_TRUE(Contains(zqh::MessageBoxes()[0].text, "Save selection as"))
        << zqh::MessageBoxes()[0].text;
    EXPECT_EQ(ClipboardText(), "kept");
    // Exactly the limit goes.
    doc->Select(0, kCopyLimit);
    EXPECT_TRUE(doc->CopySelection(-1));
    EXPECT_EQ(ClipboardText().size(), 3 * kCopyLimit - 1);
}

TEST_F(Selection, PasteIntoTheFindFieldTakesTheClipboard) {
    Open("planted.txt", std::string(3000, '.') + "needle in it\n", Mode::Text);
    PutClipboard("needle\nsecond line");
    Then([](HWND dlg) {
        SetDlgItemText(dlg, IDC_FIND_TEXT, "");
        CheckRadioButton(dlg, IDC_FIND_AS_TEXT, IDC_FIND_AS_HEX, IDC_FIND_AS_TEXT);
        CheckRadioButton(dlg, IDC_FIND_FROM_CURSOR, IDC_FIND_FROM_START, IDC_FIND_FROM_START);
        CheckRadioButton(dlg, IDC_FIND_FORWARD, IDC_FIND_BACKWARD, IDC_FIND_FORWARD);
        SetFocus(GetDlgItem(dlg, IDC_FIND_TEXT));
        zqh::KeyDown(VK_CONTROL);
        zqh::KeyDown('V', false, true);
        zqh::KeyUp('V');
        zqh::KeyUp(VK_CONTROL);
        zqh::Script([dlg] {
            zqh::KeyDown(VK_RETURN);
            zqh::KeyUp(VK_RETURN);
            (void)dlg;
        });
    });
    Press('F', false, true);
    RunUntil([&] { return !Searching() && !Waiting(); });
    EXPECT_EQ(V(S().cursorByte), 3000u);
    EXPECT_TRUE(Contains(Status(), "Found \"needle\"")) << Status();
}

// The words of decoded text: letters of any script, digits, marks and '_' make a word, a run
// of ideographs and kana is one; in UTF-8, Latin-1 and UTF-16 (from an odd line start too).
TEST(TextWords, ADoubleClicksWordInEachCharacterSet) {
    const std::string utf8 = "say caf\xc3\xa9_2 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x83\x86"
                             "\xe3\x82\xad, \xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1"
                             "\xe2\x80\x94\xd0\x96\xd1\x83\xd0\xba  e\xcc\x81t\xc3\xa9\n";
    const std::string latin1 = "\xabna\xefve\xbb caf\xe9\n";
    const std::string utf16(std::string("\0a\0b\0 \0\xe9\0t\0\xe9\0\n", 15));
    struct Case {
        const std::string* line;
        WORD charset;
        unsigned long long offset;
        size_t at, from, to;
    } cases[] = {
        {&utf8, CHARSET_UTF8, 0, 6, 4, 11},    // café_2, from its f
        {&utf8, CHARSET_UTF8, 0, 10, 4, 11},   // from the é's second byte
        {&utf8, CHARSET_UTF8, 0, 15, 12, 27},  // 日本語テキ, from 本
        {&utf8, CHARSET_UTF8, 0, 27, 27, 28},  // the comma alone
        {&utf8, CHARSET_UTF8, 0, 30, 29, 41},  // Ελλάδα, not the dash after it
        {&utf8, CHARSET_UTF8, 0, 41, 41, 44},  // the em dash alone
        {&utf8, CHARSET_UTF8, 0, 45, 44, 50},  // Жук
        {&utf8, CHARSET_UTF8, 0, 50, 50, 52},  // the two spaces
        {&utf8, CHARSET_UTF8, 0, 53, 52, 58},  // e + combining acute, t, é
        {&utf8, CHARSET_UTF8, 0, 58, 58, 59},  // the line feed
        {&latin1, CHARSET_LATIN1, 0, 2, 1, 6}, // naïve without the guillemets
        {&latin1, CHARSET_LATIN1, 0, 0, 0, 1},
        {&latin1, CHARSET_LATIN1, 0, 10, 8, 12},
        // UTF-16 LE from an odd offset: the first byte is the line feed's second before.
        {&utf16, CHARSET_UTF16LE, 9, 1, 1, 5},   // ab
        {&utf16, CHARSET_UTF16LE, 9, 10, 7, 13}, // étè
    };
    for (const Case& c : cases) {
        size_t from = 0, to = 0;
        TextWordAround(reinterpret_cast<const unsigned char*>(c.line->data()), c.line->size(), c.at,
                       c.charset, c.offset, &from, &to);
        EXPECT_EQ(from, c.from) << c.at << " in set " << c.charset;
        EXPECT_EQ(to, c.to) << c.at << " in set " << c.charset;
    }
}

TEST_F(Selection, ADoubleClickInUnicodeTextTakesTheWordShown) {
    OpenIn(Mode::Text, "say caf\xc3\xa9_2 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e, ok\n");
    doc->ApplyTextOptions(TEXT_LAYOUT_OPTIONS{CHARSET_UTF8, 8, false});
    Settle();
    // Cells: "say " 0-3, "café_2" 4-9, a blank, then 日本語 two cells each from 11.
    SendMessage(doc->hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(Cell(7, 0).x, Cell(7, 0).y));
    Settle();
    EXPECT_EQ(Range(), std::make_pair(4ull, 11ull));
    EXPECT_EQ(Copied(), "caf\xc3\xa9_2");
    SendMessage(doc->hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(Cell(14, 0).x, Cell(14, 0).y));
    Settle();
    EXPECT_EQ(Range(), std::make_pair(12ull, 21ull));
}

} // namespace
} // namespace zqft

// The counts of the status line and the save messages: thousands set apart, to the largest.
TEST(Grouped, SetsThousandsApart) {
    const std::pair<unsigned long long, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {18446744073709551615ull, "18,446,744,073,709,551,615"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Grouped(value), text) << value;
}
