// The clipboard calls headless: who may open it, what it holds and for how long, and the text
// formats that stand for each other.
#include "harness.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

HGLOBAL Block(const std::string& text) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1));
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    return h;
}

std::string Text(HANDLE h) {
    if (!h) return "(none)";
    std::string text = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
    return text;
}

class Clipboard : public ::testing::Test {
  protected:
    void SetUp() override {
        zqh::Init();
        a = CreateWindow("STATIC", "a", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
        b = CreateWindow("STATIC", "b", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    }
    void TearDown() override {
        CloseClipboard();
        DestroyWindow(a);
        DestroyWindow(b);
    }
    HWND a = 0, b = 0;
};

TEST_F(Clipboard, OneWindowAtATimeAndOnlyWhileOpen) {
    HGLOBAL refused = Block("x"); // still the caller's
    EXPECT_EQ(SetClipboardData(CF_TEXT, refused), 0) << "not open";
    EXPECT_EQ(GlobalFree(refused), 0);
    EXPECT_FALSE(EmptyClipboard());
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), a);
    HGLOBAL h = Block("hello");
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0) << "not open";
    ASSERT_TRUE(OpenClipboard(b));
    EXPECT_EQ(Text(GetClipboardData(CF_TEXT)), "hello");
    EXPECT_EQ(Text(GetClipboardData(CF_OEMTEXT)), "hello");
    // A new block replaces the old one of its format, which the clipboard frees.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GetClipboardOwner(), b);
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    EXPECT_EQ(CountClipboardFormats(), 0);
    SetClipboardData(CF_TEXT, Block("one"));
    SetClipboardData(CF_TEXT, Block("two"));
    EXPECT_EQ(CountClipboardFormats(), 1);
    EXPECT_EQ(Text(GetClipboardData(CF_TEXT)), "two");
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0), 0) << "no delayed rendering";
    EXPECT_TRUE(CloseClipboard());
    // Headless there is no PRIMARY selection.
    EXPECT_FALSE(ZqSetPrimarySelection("x"));
}

} // namespace
