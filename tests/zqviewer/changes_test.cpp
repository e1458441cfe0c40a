// Bytes changed in place since the window last looked at its file: counted and tinted in the
// byte modes and in Text mode, cleared by the next key or after a while, not marked when they
// lie outside the window, when the file only grew, or with View > Mark changes off.
#include "commands.h"
#include "viewer_fixture.h"

namespace {

class Changes : public zqvt::ViewerTest {
  protected:
    // Rewrites bytes at `at` in place, as another program would.
    static void Poke(const std::string& path, size_t at, const std::string& bytes) {
        std::string content = zqvt::ReadFile(path);
        content.replace(at, bytes.size(), bytes);
        zqvt::RewriteKeepingTimes(path, content);
    }
    // The colour of the top left pixel of the cell at (column, row).
    static COLORREF CellColour(DocClient* d, int column, int row) {
        const auto* hex = static_cast<const C_HEX*>(d->View());
        HDC dc = GetDC(d->hWnd);
        const COLORREF c = GetPixel(dc, column * hex->charWidth, row * hex->charHeight);
        ReleaseDC(d->hWnd, dc);
        return c;
    }
};

TEST_F(Changes, BytesChangedInPlaceAreMarkedUntilTheNextKey) {
    zqvt::Session s;
    std::string content(4096, 'a');
    const std::string path = dir.Write("image.bin", content);
    const FileMemory hex = In(Mode::Hex, 16);
    DocClient* d = s.Open(path, &hex);
    ASSERT_NE(d, nullptr);
    const COLORREF plain = CellColour(d, 12 + 3 * 5, 2);

    Poke(path, 2 * 16 + 5, "XY"); // row 2, bytes 5 and 6
    Poke(path, 4000, "Z");        // far below the window
    d->Reestablish();
    s.Settle();
    EXPECT_EQ(d->ChangedBytes(), 2u);
    EXPECT_NE(d->StatusText().find("2 bytes shown changed"), std::string::npos) << d->StatusText();
    EXPECT_NE(CellColour(d, 12 + 3 * 5, 2), plain); // the hex digits
    EXPECT_NE(CellColour(d, 3 * 16 + 13 + 6, 2), CellColour(d, 3 * 16 + 13 + 8, 2));

    s.Key(VK_DOWN);
    EXPECT_EQ(d->ChangedBytes(), 0u);
    EXPECT_EQ(CellColour(d, 12 + 3 * 5, 2), plain);
    EXPECT_EQ(d->StatusText().find("changed"), std::string::npos);
}

TEST_F(Changes, TextLinesGrowthAndTheSwitch) {
    zqvt::Session s;
    std::string content;
    for (int i = 0; i < 50; ++i)
        content += "line " + std::to_string(100 + i) + "\n";
    const std::string path = dir.Write("log.txt", content);
    const FileMemory text = In(Mode::Text);
    DocClient* d = s.Open(path, &text);
    ASSERT_NE(d, nullptr);

    Poke(path, content.find("line 103") + 5, "999");
    d->Reestablish();
    s.Settle();
    EXPECT_EQ(d->ChangedBytes(), 3u);
    // The marks go by themselves after a while.
    SendMessage(d->hWnd, WM_TIMER, kChangesTimer, 0);
    EXPECT_EQ(d->ChangedBytes(), 0u);

    // A file that only grew changed nothing in place.
    {
        std::ofstream grow(path, std::ios::binary | std::ios::app);
        grow << "line 150\n";
    }
    d->Reestablish();
    s.Settle();
    EXPECT_EQ(d->ChangedBytes(), 0u);

    // Switched off, nothing is marked.
    s.Command(IDM_MARK_CHANGES);
    EXPECT_FALSE(MarkingChanges());
    Poke(path, 0, "LINE");
    d->Reestablish();
    s.Settle();
    EXPECT_EQ(d->ChangedBytes(), 0u);
    s.Command(IDM_MARK_CHANGES);
    EXPECT_TRUE(MarkingChanges());
}

} // namespace
