// The key table and its operations on a real document, the scroll-bar parts, the wheel,
// clicks, and the key names of --keys.
#include "keys.h"
#include "viewer_fixture.h"

#ifndef WM_MOUSEWHEEL
// Supplies the Win32 message number when the included headers do not define it.
#define WM_MOUSEWHEEL 0x020A
#endif

namespace {

TEST(KeyTable, EveryBindingAndItsModifiers) {
    // The bindings as the README documents them.
    struct Documented {
        WORD vk;
        bool shift, ctrl;
        ViewOp op;
        const char* keys;
    } documented[] = {
        {VK_UP, false, false, ViewOp::Up, "Up"},
        {VK_DOWN, false, false, ViewOp::Down, "Down"},
        {VK_LEFT, false, false, ViewOp::Left, "Left"},
        {VK_RIGHT, false, false, ViewOp::Right, "Right"},
        {VK_PRIOR, false, false, ViewOp::PageUp, "PgUp"},
        {VK_NEXT, false, false, ViewOp::PageDown, "PgDn"},
        {VK_HOME, false, false, ViewOp::BegOfRecord, "Home"},
        {VK_END, false, false, ViewOp::EndOfRecord, "End"},
        {VK_HOME, false, true, ViewOp::Home, "Ctrl+Home"},
        {VK_END, false, true, ViewOp::End, "Ctrl+End"},
        {VK_TAB, false, false, ViewOp::TabRight, "Tab"},
        {VK_TAB, true, false, ViewOp::TabLeft, "Shift+Tab"},
    };
    for (const Documented& k : documented)
        EXPECT_EQ(KeyOp(k.vk, k.shift, k.ctrl), k.op) << k.keys;
    EXPECT_EQ(kKeyCount, sizeof documented / sizeof documented[0]) << "a binding not documented";
    EXPECT_EQ(KeyOp(VK_HOME, false, false), ViewOp::BegOfRecord);
    EXPECT_EQ(KeyOp(VK_HOME, false, true), ViewOp::Home);
    EXPECT_EQ(KeyOp(VK_TAB, true, false), ViewOp::TabLeft);
    EXPECT_EQ(KeyOp(VK_DOWN, true, false), ViewOp::Down); // Shift adds nothing here
    EXPECT_EQ(KeyOp('Q', false, false), ViewOp::None);
    EXPECT_EQ(ScrollOp(true, SB_PAGEDOWN), ViewOp::PageDown);
    EXPECT_EQ(ScrollOp(false, SB_LINEDOWN), ViewOp::Right);
    EXPECT_EQ(ScrollOp(true, SB_THUMBPOSITION), ViewOp::None); // by fraction, not a key
}

TEST(KeyNames, ParseAsTheReadmeWritesThem) {
    std::vector<KeyStroke> keys;
    std::string bad;
    ASSERT_TRUE(ParseKeys("Down*3, Ctrl+End Shift+Tab F2 pgdn a A", &keys, &bad));
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_EQ(keys[0].vk, VK_DOWN);
    EXPECT_EQ(keys[3].vk, VK_END);
    EXPECT_TRUE(keys[3].ctrl);
    EXPECT_TRUE(keys[4].shift);
    EXPECT_EQ(keys[5].vk, VK_F2);
    EXPECT_EQ(keys[6].vk, VK_NEXT);
    EXPECT_FALSE(keys[7].shift);
    EXPECT_TRUE(keys[8].shift);
    for (const char* wrong : {"Down*0", "Meta+X", "F13", "Ctrl+", "??", "Down*4294967297",
                              "Down*5x", "Down*", "Down*-1", "Down*100001", "F1x", "F01x"}) {
        keys.clear();
        EXPECT_FALSE(ParseKeys(wrong, &keys, &bad)) << wrong;
        EXPECT_EQ(bad, wrong);
    }
    // Ten presses of a hundred thousand are the most a script holds; one more is refused
    // before it takes any memory.
    std::string script;
    for (int i = 0; i < 10; ++i)
        script += "Down*100000 ";
    keys.clear();
    EXPECT_TRUE(ParseKeys(script, &keys, &bad));
    EXPECT_EQ(keys.size(), kMaxKeyStrokes);
    keys.clear();
    EXPECT_FALSE(ParseKeys(script + "Up", &keys, &bad));
    EXPECT_EQ(bad, "");
    keys.clear();
    std::string huge;
    for (int i = 0; i < 1000; ++i)
        huge += "Down*100000 ";
    EXPECT_FALSE(ParseKeys(huge, &keys, &bad));
    EXPECT_LE(keys.size(), kMaxKeyStrokes);
}

class Keys : public zqvt::ViewerTest {
  protected:
    // A hex document of 16 bytes a line (the window decides) over 1000 counting bytes.
    DocClient* OpenHex(zqvt::Session& s) {
        const FileMemory m = In(Mode::Hex, 16);
        return s.Open(dir.Write("count.bin", zqvt::Counting(1000)), &m);
    }
};

TEST_F(Keys, TheTableMovesTheHexCursor) {
    zqvt::Session s;
    DocClient* d = OpenHex(s);
    ASSERT_NE(d, nullptr);
    // A page is the visible lines times 16 bytes. It must exceed one line, or Page Down could not
    // be told from Down in the steps.
    const DWORD page = DWORD(d->Settings().visibleLines) * 16;
    ASSERT_GT(page, 16u);
    struct Step {
        WORD vk;
        bool shift, ctrl;
        DWORD cursor;
    } steps[] = {
        {VK_RIGHT, false, false, 1},   {VK_DOWN, false, false, 17}, {VK_LEFT, false, false, 16},
        {VK_UP, false, false, 0},      {VK_TAB, false, false, 8},   {VK_TAB, true, false, 0},
        {VK_NEXT, false, false, page}, {VK_PRIOR, false, false, 0}, {VK_END, false, true, 999},
        {VK_HOME, false, true, 0},     {VK_LEFT, false, false, 0},
    };
    // The steps are cumulative, each starting where the previous one left the cursor: 0, 1, 17,
    // 16, 0, then Tab to 8 and back. Ctrl+End stops at 999, the last of 1000 bytes, and the final
    // Left at 0 stays there. Reordering the steps changes the expected offsets.
    for (const Step& st : steps) {
        s.Key(st.vk, st.shift, st.ctrl);
        EXPECT_EQ(+d->Settings().cursorByte, st.cursor) << KeyName(st.vk);
    }
}

TEST_F(Keys, ScrollBarsWheelAndClicks) {
    zqvt::Session s;
    DocClient* d = OpenHex(s);
    ASSERT_NE(d, nullptr);
    SendMessage(d->hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
    s.Settle();
    EXPECT_EQ(+d->Settings().cursorByte, 16u);
    SendMessage(d->hWnd, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(10000, 0));
    s.Settle();
    EXPECT_EQ(d->Settings().cursorByte / 16, 999u / 16); // last line, same column
    SendMessage(d->hWnd, WM_VSCROLL, SB_TOP, 0);
    s.Settle();
    EXPECT_EQ(+d->Settings().cursorByte, 0u);
    SendMessage(d->hWnd, WM_MOUSEWHEEL, WPARAM(WORD(-120)), 0); // one notch towards the user
    s.Settle();
    // The view moves three lines; the cursor, passed by the window's top edge, comes along.
    EXPECT_EQ(+d->Settings().topByte, 48u);
    EXPECT_EQ(+d->Settings().cursorByte, 48u);
    // Click on row 2, the third byte's hex digits and then its character.
    const auto* hex = static_cast<const C_HEX*>(d->View());
    const int row = 2 * hex->charHeight + 1;
    zqh::Click(d->hWnd, (12 + 3 * 2) * hex->charWidth + 1, row);
    s.Settle();
    EXPECT_EQ(+d->Settings().cursorByte, d->Settings().topByte + 32 + 2);
    zqh::Click(d->hWnd, (3 * 16 + 13 + 5) * hex->charWidth + 1, row);
    s.Settle();
    EXPECT_EQ(+d->Settings().cursorByte, d->Settings().topByte + 32 + 5);
    DWORD before = d->Settings().cursorByte;
    zqh::Click(d->hWnd, 1, row); // the offset column holds no byte
    s.Settle();
    EXPECT_EQ(+d->Settings().cursorByte, before);
}

TEST_F(Keys, TextLinesAndClicks) {
    zqvt::Session s;
    const FileMemory m = In(Mode::Text);
    DocClient* d = s.Open(dir.Write("t.txt", "abc\ndefgh\nij\n"), &m);
    ASSERT_NE(d, nullptr);
    s.Key(VK_END);
    EXPECT_EQ(+d->Settings().cursorByte, 3u); // the line feed of line 0
    s.Key(VK_DOWN);
    EXPECT_EQ(+d->Settings().cursorByte, 4u + 3);
    s.Key(VK_END, false, true);
    EXPECT_EQ(+d->Settings().currentLine, 2u);
    const auto* text = static_cast<const C_HEX*>(d->View());
    zqh::Click(d->hWnd, 4 * text->charWidth + 1, 1 * text->charHeight + 1);
    s.Settle();
    EXPECT_EQ(+d->Settings().cursorByte, 4u + 4); // 'h'
    EXPECT_EQ(+d->Settings().currentLine, 1u);
}

} // namespace
