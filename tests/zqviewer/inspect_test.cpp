// The inspector's decoding against values worked out by hand (and checked against Python's
// struct and datetime modules).
#include "panels/inspect.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks the text that the byte inspector shows for given bytes, in both byte orders, against
// fixed expected strings. Each decoding test writes its bytes as hex, turns them into a vector,
// has them inspected and looks up a row by name in a map. The vector's length tells the inspector
// how many bytes are left, so a short vector stands for a cursor near the end of a file. This
// constant is the UTF-8 form of U+2014, expected where too few bytes remain for a row.
const std::string kDash = "\xE2\x80\x94";

// The map drops the order of the rows, so these tests say nothing about it. Looking up a name that
// has no row yields an empty string, which fails against the expected values here, since none of
// them is empty.
std::map<std::string, std::string> Rows(const std::vector<unsigned char>& bytes, bool big,
                                        unsigned long long offset = 0) {
    std::map<std::string, std::string> m;
    for (const InspectRow& r : InspectBytes(offset, bytes.data(), bytes.size(), big))
        m[r.name] = r.value;
    return m;
}

// Pairs of digits become bytes in the order written, so "0000C07F" is the little-endian form of
// 0x7FC00000. An odd digit at the end is dropped, and a pair that does not start with a hex digit
// makes stoi throw.
std::vector<unsigned char> Hex(const char* text) {
    std::vector<unsigned char> out;
    for (const char* p = text; p[0] && p[1]; p += 2) {
        if (*p == ' ') {
            // Stepping back one before the loop's step of two moves on by one character in all,
            // just past the space.
            --p;
            continue;
        }
        out.push_back((unsigned char)std::stoi(std::string(p, 2), nullptr, 16));
    }
    return out;
}

// One fixed string, inspected at its start, at its last byte and three bytes before its end.
const std::vector<unsigned char> kString = Hex("33221100554477668899AABBCCDDEEFF");

struct Case {
    // Index into the fixed string where the inspected bytes begin; it is also passed on as the
    // file offset.
    size_t at;
    bool big;
    const char* name;
    const char* value;
};

TEST(InspectDecoding, FixedStringAtStartLastAndThreeBeforeEnd) {
    // The first two bytes, 33 22, are 0x2233 in little endian. As a DOS date that is year 17 after
    // 1980, month 1, day 19; as a DOS time it is hour 4, minute 17 and 19 units of two seconds, so
    // 04:17:38. Byte order changes just the first three fields of the GUID; its last eight bytes
    // stay as stored.
    const Case cases[] = {
        {0, false, "Binary", "00110011"},
        {0, false, "Class", "printable ASCII"},
        {15, false, "Class", "non-ASCII"},
        {0, false, "int8", "51"},
        {0, false, "uint16", "8755"},
        {0, true, "uint16", "13090"},
        {0, false, "uint32", "1122867"},
        {0, true, "uint32", "857870592"},
        {0, false, "int64", "7383445245961249331"},
        {0, true, "uint64", "3684526138270709606"},
        {0, false, "float32", "1.5734718e-39"},
        {0, true, "float32", "3.77340257e-08"},
        {0, false, "float64", "3.9545428002134531e+185"},
        {0, true, "float64", "2.1958506589306613e-62"},
        {0, false, "Unix time 32", "1970-01-13 23:54:27 UTC"},
        {0, true, "Unix time 32", "1997-03-09 01:23:12 UTC"},
        {0, false, "DOS date", "1997-01-19"},
        {0, true, "DOS date", "2005-09-02"},
        {0, false, "DOS time", "04:17:38"},
        {0, true, "DOS time", "06:25:04"},
        {0, false, "FILETIME", "out of range"},
        {0, false, "GUID", "{00112233-4455-6677-8899-AABBCCDDEEFF}"},
        {0, true, "GUID", "{33221100-5544-7766-8899-AABBCCDDEEFF}"},
        {0, false, "OEM", "3 U+0033"},
        {0, false, "UTF-8", "3 U+0033"},
        {0, false, "Offset", "0x00000000 (0)"},
        {0, true, "Byte order", "big endian"},
        // The last byte: one byte's rows only.
        {15, false, "Binary", "11111111"},
        {15, false, "int8", "-1"},
        {15, false, "uint8", "255"},
        {15, false, "Latin-1", "\xC3\xBF U+00FF"},
        {15, false, "OEM", "\xC2\xA0 U+00A0"},
        {15, false, "UTF-8", "invalid"},
        {15, false, "int16", kDash.c_str()},
        {15, true, "float32", kDash.c_str()},
        {15, false, "GUID", kDash.c_str()},
        {15, false, "Offset", "0x0000000F (15)"},
        // Three bytes before the end: the 16-bit rows, nothing wider.
        {13, false, "int16", "-4387"},
        {13, true, "int16", "-8722"},
        {13, false, "uint16", "61149"},
        {13, true, "uint16", "56814"},
        {13, false, "uint32", kDash.c_str()},
        {13, false, "Unix time 32", kDash.c_str()},
        {13, false, "UTF-8", "invalid"}, // DD wants a continuation byte; EE is none
        {13, false, "OEM", "\xE2\x96\x8C U+258C"},
    };
    for (const Case& c : cases) {
        // The copy runs to the end of the string, so index 13 leaves three bytes: enough for the
        // 16-bit rows, too few for uint32.
        std::vector<unsigned char> tail(kString.begin() + long(c.at), kString.end());
        EXPECT_EQ(Rows(tail, c.big, c.at)[c.name], c.value)
            << c.name << " at " << c.at << (c.big ? " big" : " little");
    }
}

// An exponent of all ones with a zero fraction is an infinity, and with any other fraction a NaN.
// The sign is shown for both: the bytes ending in F8FF are 0xFFF8000000000001, hence "-NaN".
TEST(InspectDecoding, NanAndInfinitiesInBothOrders) {
    EXPECT_EQ(Rows(Hex("0000C07F"), false)["float32"], "NaN");
    EXPECT_EQ(Rows(Hex("7FC00000"), true)["float32"], "NaN");
    EXPECT_EQ(Rows(Hex("0000807F"), false)["float32"], "Infinity");
    EXPECT_EQ(Rows(Hex("FF800000"), true)["float32"], "-Infinity");
    EXPECT_EQ(Rows(Hex("000000000000F07F"), false)["float64"], "Infinity");
    EXPECT_EQ(Rows(Hex("FFF0000000000000"), true)["float64"], "-Infinity");
    EXPECT_EQ(Rows(Hex("010000000000F8FF"), false)["float64"], "-NaN");
    EXPECT_EQ(Rows(Hex("0000803F"), false)["float32"], "1");
}

TEST(InspectDecoding, Utf8ValidInvalidAndCut) {
    // A bad sequence and a cut one must stay apart. C3 41 has its second byte, but that is no
    // continuation, so it is invalid; E2 82 is a good start that lacks its third byte, so it gets
    // the dash.
    const struct {
        const char* bytes;
        const char* value;
    } cases[] = {
        {"41", "A U+0041"},
        {"0A", "U+000A"},
        {"C3A9", "\xC3\xA9 U+00E9"},
        {"E282AC", "\xE2\x82\xAC U+20AC"},
        {"F09F9880", "\xF0\x9F\x98\x80 U+1F600"},
        {"C285", "U+0085"},        // a C1 control: its code point only
        {"80", "invalid"},         // a continuation byte starts nothing
        {"C080", "invalid"},       // overlong
        {"E08080", "invalid"},     // overlong in three bytes
        {"EDA080", "invalid"},     // a surrogate
        {"F4908080", "invalid"},   // beyond U+10FFFF
        {"C341", "invalid"},       // the continuation is missing
        {"E282", kDash.c_str()},   // cut off by the end of the file
        {"F09F98", kDash.c_str()}, // likewise
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(Hex(c.bytes), false)["UTF-8"], c.value) << c.bytes;
}

// The 32-bit time is signed: 0x80000000 falls in 1901, while the same number in the 64-bit row is
// one second past the 2038 edge. FILETIME counts units of 100 ns from 1601, so adding 1 to the
// value for 1970 changes the seventh decimal.
TEST(InspectDecoding, TimesAtTheEpochAndThe2038And2106Edges) {
    const struct {
        const char* bytes;
        bool big;
        const char* name;
        const char* value;
    } cases[] = {
        {"00000000", false, "Unix time 32", "1970-01-01 00:00:00 UTC"},
        {"FFFFFF7F", false, "Unix time 32", "2038-01-19 03:14:07 UTC"},
        {"7FFFFFFF", true, "Unix time 32", "2038-01-19 03:14:07 UTC"},
        {"00000080", false, "Unix time 32", "1901-12-13 20:45:52 UTC"},
        {"FFFFFFFF", false, "Unix time 32", "1969-12-31 23:59:59 UTC"},
        {"0000000000000000", false, "Unix time 64", "1970-01-01 00:00:00 UTC"},
        {"FFFFFF7F00000000", false, "Unix time 64", "2038-01-19 03:14:07 UTC"},
        {"0000008000000000", false, "Unix time 64", "2038-01-19 03:14:08 UTC"},
        {"FFFFFFFF00000000", false, "Unix time 64", "2106-02-07 06:28:15 UTC"},
        {"0000000001000000", false, "Unix time 64", "2106-02-07 06:28:16 UTC"},
        {"00000000FFFFFFFF", true, "Unix time 64", "2106-02-07 06:28:15 UTC"},
        {"FFFFFFFFFFFFFFFF", false, "Unix time 64", "1969-12-31 23:59:59 UTC"},
        {"FFFFFFFFFFFFFF7F", false, "Unix time 64", "out of range"},
        {"0080C12AD5DE2302", false, "Unix time 64", "out of range"},
        {"0000000000000000", false, "FILETIME", "1601-01-01 00:00:00.0000000 UTC"},
        {"00803ED5DEB19D01", false, "FILETIME", "1970-01-01 00:00:00.0000000 UTC"},
        {"019DB1DED53E8001", true, "FILETIME", "1970-01-01 00:00:00.0000001 UTC"},
        {"2100", false, "DOS date", "1980-01-01"},
        {"0000", false, "DOS date", "1980-00-00 (invalid)"},
        {"7DBF", false, "DOS time", "23:59:58"},
        {"FFFF", false, "DOS time", "31:63:62 (invalid)"},
        {"0000", false, "DOS time", "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(Hex(c.bytes), c.big)[c.name], c.value) << c.bytes << " " << c.name;
}

TEST(InspectDecoding, NothingAvailableShowsDashesAndTextAlignsNames) {
    // An empty vector stands for a cursor with no byte under it; the offset row still has its
    // value, as it needs no bytes.
    auto rows = Rows({}, false, 100);
    EXPECT_EQ(rows["uint8"], kDash);
    EXPECT_EQ(rows["Class"], kDash);
    // NUL and tab are control codes too, yet each has a class of its own ahead of the general one.
    EXPECT_EQ(Rows(Hex("00"), false)["Class"], "NUL");
    EXPECT_EQ(Rows(Hex("09"), false)["Class"], "ASCII white space");
    EXPECT_EQ(Rows(Hex("1B"), false)["Class"], "ASCII control");
    EXPECT_EQ(rows["UTF-8"], kDash);
    EXPECT_EQ(rows["Offset"], "0x00000064 (100)");
    // Names are padded to the longest plus two spaces: "long name" has 9 characters, so values
    // start after 11 and "a" is followed by 10 spaces.
    const std::string text = InspectText({{"a", "1"}, {"long name", "2"}});
    EXPECT_EQ(text, "a          1\nlong name  2\n");
}

} // namespace
