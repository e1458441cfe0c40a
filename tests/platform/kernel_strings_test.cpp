// wsprintf with the API's 16- and 32-bit argument widths and its output limit, and the
// Windows-1252 case and code page conversions.
#include "harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KernelStrings, WsprintfFormats) {
    struct Case {
        std::string got, expected;
    };
    char b[1100];
    auto f = [&](auto... args) {
        wsprintf(b, args...);
        return std::string(b);
    };
    Case cases[] = {
        {f("%d|%i", -5, 70000), "-5|4464"}, // without "l": 16-bit values
        {f("%u|%x|%X", 65535, 0xABCD, 0x12345), "65535|abcd|2345"},
        {f("%ld|%lu|%lx", (LONG)-70000, (DWORD)4294967295u, (DWORD)0xDEADBEEF),
         "-70000|4294967295|deadbeef"},
        {f("%5d|%-5d|%05d|%05ld", 42, 42, -42, (LONG)-42), "   42|42   |-0042|-0042"},
        {f("%s|%.3s|%6s|%c", "abc", "abcdef", "ab", 'Z'), "abc|abc|    ab|Z"},
        {f("%#x|%#X|100%%", 255, 255), "0xff|0XFF|100%"},
        {f("%08lu.tmp", (DWORD)7), "00000007.tmp"},
        {f("%q|%"), "%q|%"}, // not a conversion: kept as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(KernelStrings, WsprintfStopsAtTheApiLimit) {
    std::string big(3000, 'x');
    char b[1100];
    memset(b, '#', sizeof b);
    EXPECT_EQ(wsprintf(b, "%s%s", big.c_str(), big.c_str()), 1023);
    EXPECT_EQ(b[1023], 0);
    EXPECT_EQ(b[1024], '#');
    EXPECT_EQ(wsprintf(b, "%2000d", 1), 1023);
}

TEST(KernelStrings, CaseAndCodePages) {
    char s[] = "abc\xE9\xFF\x9A";
    EXPECT_STREQ(AnsiUpper(s), "ABC\xC9\x9F\x8A");
    EXPECT_STREQ(AnsiLower(s), "abc\xE9\xFF\x9A");
    EXPECT_EQ((uintptr_t)AnsiUpper((LPSTR)(uintptr_t)'q'), (uintptr_t)'Q');
    EXPECT_EQ(lstrcmpi("Stra\xDF"
                       "E",
                       "STRA\xDF"
                       "e"),
              0);
    EXPECT_LT(lstrcmp("a", "b"), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    char cut[4];
    EXPECT_STREQ(lstrcpyn(cut, "abcdef", 4), "abc");
    // 0xFA is the middle dot, 0x82 e-acute in code page 437; 0xB0 is a shade with no ANSI form.
    char ansi[8];
    OemToAnsi("\xFA\x82\xB0", ansi);
    EXPECT_STREQ(ansi, "\xB7\xE9?");
    char oem[8];
    AnsiToOem("\xB7\xE9\x80", oem);
    EXPECT_STREQ(oem, "\xFA\x82?");
}

} // namespace
