// Numbers in dialog items and text painted into an item, through a real dialog with an edit
// and static controls: the texts written, the values read from typed-in texts, round trips of
// the extreme values, and the painted line read back from the item's client area.
#include "harness.h"
#include "zqtools.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// No control in the template has the number 999, so kMissing stands for an item that doesn't
// exist.
constexpr UINT kEdit = 101, kStatic = 102, kCanvas = 103, kMissing = 999;

const ZqDialogItem kItems[] = {
    {"EDIT", "", kEdit, WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 4, 4, 80, 12},
    {"STATIC", "", kStatic, WS_VISIBLE | SS_LEFT, 4, 20, 80, 10},
    {"STATIC", "canvas", kCanvas, WS_VISIBLE | SS_LEFT, 4, 34, 80, 30},
};
// The last number is the count of entries in kItems and has to change with the array.
const ZqDialogTemplate kTemplate = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 160, 80, "Numbers", nullptr, 0, kItems, 3};

class DlgItems : public ::testing::Test {
  protected:
    // CreateDialog finds the template by the name it was registered under, so the two strings must
    // match. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(ZqRegisterDialog(zqh::AppInstance(), "ZQTOOLS NUMBERS", &kTemplate));
        dlg = CreateDialog(zqh::AppInstance(), "ZQTOOLS NUMBERS", 0, nullptr);
        ASSERT_NE(dlg, 0);
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed, and dlg may still be 0 then. The messages left
        // over are handled before the next test creates its own dialog.
        if (IsWindow(dlg)) DestroyWindow(dlg);
        zqh::RunUntilIdle();
    }
    std::string Text(UINT id) const {
        // The buffer starts empty, so an item whose text can't be read gives an empty string.
        char buffer[64] = "";
        GetDlgItemText(dlg, id, buffer, sizeof buffer);
        return buffer;
    }

    HWND dlg = 0;
};

TEST_F(DlgItems, WritersFormatDecimalAndHexadecimal) {
    struct Case {
        DWORD value;
        SHORT isSigned;
        const char* text;
    } decimal[] = {
        {4294967295u, 0, "4294967295"},
        {4294967295u, 1, "-1"},
        {2147483648u, 0, "2147483648"},
        {2147483648u, 1, "-2147483648"},
        {2147483647u, 1, "2147483647"},
        {0, 0, "0"},
        {0, -1, "0"},
        {42, 7, "42"},
    };
    for (const Case& c : decimal) {
        SCOPED_TRACE(::testing::Message() << c.value << " isSigned " << c.isSigned);
        SetDlgItemLong(dlg, kEdit, c.value, c.isSigned);
        EXPECT_EQ(Text(kEdit), c.text);
    }
    struct HexCase {
        DWORD value;
        // Hexadecimal text is in lower case, without prefix or leading zeros: 11206861 is ab00cd
        // and 0 is a single digit.
        const char* text;
    } hex[] = {{11206861, "ab00cd"}, {0, "0"}, {15, "f"}, {0xFFFFFFFFu, "ffffffff"}};
    for (const HexCase& c : hex) {
        SCOPED_TRACE(::testing::Message() << c.value);
        SetDlgItemHLong(dlg, kStatic, c.value);
        EXPECT_EQ(Text(kStatic), c.text);
    }
}

TEST_F(DlgItems, EveryWrittenValueReadsBack) {
    // The values sit at the edges: the step from nine to ten digits, the sign bit at 2147483648
    // and the top of the 32-bit range.
    const DWORD values[] = {0,          1,          9,          123456789,   999999999,
                            1000000000, 2147483647, 2147483648, 4294967294u, 4294967295u};
    for (UINT id : {kEdit, kStatic}) {
        for (DWORD v : values) {
            SCOPED_TRACE(::testing::Message() << "item " << id << " value " << v);
            SetDlgItemLong(dlg, id, v, 1);
            EXPECT_EQ(GetDlgItemLong(dlg, id), (LONG)v) << Text(id);
            // Written as unsigned, the largest value is the text 4294967295, which the reader
            // returns as -1. The cast back gives the same 32 bits, so a value survives whichever
            // way it was written.
            SetDlgItemLong(dlg, id, v, 0);
            EXPECT_EQ((DWORD)GetDlgItemLong(dlg, id), v) << Text(id);
            SetDlgItemHLong(dlg, id, v);
            EXPECT_EQ(GetDlgItemHLong(dlg, id), v) << Text(id);
        }
    }
}

TEST_F(DlgItems, DecimalReaderTakesBlanksSignAndLeadingDigits) {
    // The reader skips blanks, takes one sign and then digits up to the first other character. The
    // digit has to follow the sign directly, so "- 5" and "+-5" give 0. Overflow keeps the low 32
    // bits: 123456789012 leaves 3197704724, which is -1097262572 as a LONG.
    struct Case {
        const char* text;
        LONG value;
    } cases[] = {
        {"  -42", -42},
        {"\t\n 8", 8},
        {"+17", 17},
        {"12abc", 12},
        {"12 34", 12},
        {"-2147483648", INT32_MIN},
        {"0000000000000042", 42}, // leading zeros beyond nine characters
        {"           -7", -7},    // blanks beyond nine characters
        {"4294967296", 0},        // digits beyond 32 bits are lost at the top
        {"123456789012", (LONG)(123456789012LL % 4294967296LL)},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"0x1F", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
        SetDlgItemText(dlg, kEdit, c.text);
        EXPECT_EQ(GetDlgItemLong(dlg, kEdit), c.value);
    }
}

TEST_F(DlgItems, HexadecimalReaderTakesDigitsOfEitherCaseFromTheFirstCharacter) {
    // Unlike the decimal reader, this one skips no blanks and takes no sign, so anything but a
    // hexadecimal digit in front gives 0. Each digit moves the earlier ones up by four bits, so of
    // a long text only the last eight count.
    struct Case {
        const char* text;
        DWORD value;
    } cases[] = {
        {"ab00cd", 11206861},
        {"AB00CD", 11206861},
        {"fFfFfFfF", 0xFFFFFFFFu},
        {"12G4", 0x12},
        {"7 8", 7},
        {" 1F", 0}, // no blanks skipped
        {"0x1F", 0},
        {"-1", 0},
        {"", 0},
        {"123456789", 0x23456789u},    // the ninth digit pushes the first out
        {"00000000000ff", 0xFFu},      // leading zeros beyond nine characters
        {"deadbeefcafe", 0xbeefcafeu}, // only the last eight digits stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
        SetDlgItemText(dlg, kEdit, c.text);
        EXPECT_EQ(GetDlgItemHLong(dlg, kEdit), c.value);
    }
}

TEST_F(DlgItems, MissingItemReadsZeroAndPaintsNothing) {
    SetDlgItemLong(dlg, kMissing, 5, 1);
    SetDlgItemHLong(dlg, kMissing, 5);
    // A missing item and one that holds 0 read the same, so a caller can't tell them apart by the
    // value.
    EXPECT_EQ(GetDlgItemLong(dlg, kMissing), 0);
    EXPECT_EQ(GetDlgItemHLong(dlg, kMissing), 0u);
    EXPECT_EQ(GetDlgItemLong(0, kEdit), 0);
    HFONT font = (HFONT)GetStockObject(OEM_FIXED_FONT);
    // Here the result does tell: 0 when there is no such item, 1 when the text was painted.
    EXPECT_EQ(SetTextWithFont(dlg, kMissing, "x", font), 0);
    EXPECT_EQ(SetTextWithFont(0, kEdit, "x", font), 0);
}

// A fixed font whose cell differs from the dialog's, so that the read-back finds the text only
// when it was drawn in this font.
class TextWithFont : public DlgItems {
  protected:
    void SetUp() override {
        // The base class has to run first, because the font is measured on the dialog it creates.
        DlgItems::SetUp();
        font = CreateFont(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                          FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono");
        ASSERT_NE(font, 0);
        HDC dc = GetDC(dlg);
        // The cell is measured with the font selected. The old font is put back before the context
        // is released, so that the new one is in no context when TearDown deletes it.
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(dlg, dc);
        cell = {tm.tmAveCharWidth, tm.tmHeight};
        ASSERT_GT(cell.cx, 0);
        // Three rows of ten cells, so that the centred line is exactly row 1.
        canvas = GetDlgItem(dlg, kCanvas);
        MoveWindow(canvas, 4, 4, 10 * cell.cx, 3 * cell.cy, TRUE);
        // The move leaves the item with a repaint of its own. That has to be over before a test
        // paints, or it would cover the painted line.
        zqh::RunUntilIdle();
    }
    void TearDown() override {
        DlgItems::TearDown();
        DeleteObject(font);
    }

    HFONT font = 0;
    SIZE cell{0, 0};
    HWND canvas = 0;
};

TEST_F(TextWithFont, PaintsOneCentredLineOnWhiteAndClipsIt) {
    // Black first, so that the white fill shows.
    HDC dc = GetDC(canvas);
    // The check that follows makes sure the black really arrived; without it the white corners at
    // the end would prove nothing.
    PatBlt(dc, 0, 0, 10 * cell.cx, 3 * cell.cy, BLACKNESS);
    ReleaseDC(canvas, dc);
    ASSERT_EQ(zqh::ClientPixel(canvas, 1, 1), RGB(0, 0, 0));

    // Thirteen characters for ten cells, so the line has to stop at "Hello, wor". A writable array
    // is used to show at the end that the caller's text isn't altered.
    char text[] = "Hello, world!";
    EXPECT_EQ(SetTextWithFont(dlg, kCanvas, text, font), 1);
    zqh::TextScreen s = zqh::ReadTextWithFont(canvas, font);
    ASSERT_EQ(s.text.size(), 3u) << s.Dump();
    EXPECT_EQ(s.text[0], std::string(10, ' ')) << s.Dump();
    EXPECT_EQ(s.text[1], "Hello, wor") << s.Dump();
    EXPECT_EQ(s.text[2], std::string(10, ' ')) << s.Dump();
    EXPECT_EQ(zqh::ClientPixel(canvas, 1, 1), RGB(255, 255, 255));
    // The last pixel of the last cell, so the white fill reaches the far corner and not just the
    // line of text.
    EXPECT_EQ(zqh::ClientPixel(canvas, 10 * cell.cx - 1, 3 * cell.cy - 1), RGB(255, 255, 255));
    EXPECT_STREQ(text, "Hello, world!");

    char own[32] = "";
    GetWindowText(canvas, own, sizeof own);
    EXPECT_STREQ(own, "canvas") << "the item's window text is not changed";
}

TEST_F(TextWithFont, ShortTextLeavesTheRestOfTheLineWhite) {
    // The first text fills all ten cells. The second has to wipe it, or the digits 2 to 9 would
    // remain behind "ab".
    EXPECT_EQ(SetTextWithFont(dlg, kCanvas, "0123456789", font), 1);
    EXPECT_EQ(SetTextWithFont(dlg, kCanvas, "ab", font), 1);
    zqh::TextScreen s = zqh::ReadTextWithFont(canvas, font);
    ASSERT_EQ(s.text.size(), 3u) << s.Dump();
    EXPECT_EQ(s.text[1], "ab        ") << s.Dump();
}

} // namespace
