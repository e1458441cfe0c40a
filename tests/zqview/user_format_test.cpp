// Converting one element of a user record to text: every field type, the cut at the line's
// width, overlong reals, and every numeric type checked against the bytes decoded by the test.
#include "zqview.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Size and mask stay zero for the plain numeric types, so a case such as Def(4) also proves that
// Convert takes the byte count from the type. Types 6 to 8 give their size in bytes, and type 11
// gives the two-byte word size with the mask of its bits.
USERDEFINITION Def(SHORT type, WORD size = 0, WORD mask = 0) {
    USERDEFINITION d{};
    d.fieldType = type;
    d.elementCount = 1;
    d.elementSize = size;
    d.bitMask = mask;
    return d;
}

// The buffer is filled with 'X' first, so the zero checked at out[w] must have been written by
// Convert. The result is built from the returned width, not by searching for a terminator, so a
// wrong width shows up in the text compared by the caller.
std::string Text(const std::vector<unsigned char>& bytes, const USERDEFINITION& d,
                 WORD maxWidth = 80, WORD* width = nullptr) {
    char out[128];
    std::memset(out, 'X', sizeof out);
    const WORD w = C_USER::Convert(bytes.data(), out, 0, d, maxWidth);
    if (width) *width = w;
    EXPECT_EQ(out[w], 0) << "not terminated after its width";
    return std::string(out, w);
}

std::vector<unsigned char> Bytes(float f) {
    const uint32_t u = std::bit_cast<uint32_t>(f);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

std::vector<unsigned char> Bytes(double f) {
    const uint64_t u = std::bit_cast<uint64_t>(f);
    std::vector<unsigned char> b;
    for (int i = 0; i < 8; ++i)
        b.push_back(uint8_t(u >> (8 * i)));
    return b;
}

// The expected text also fixes the expected width, so padding blanks in it are significant.
struct ConvertCase {
    const char* name;
    USERDEFINITION def;
    std::vector<unsigned char> bytes;
    WORD maxWidth;
    std::string text;
};

// GoogleTest prints a parameter through this operator, so a failing case is reported by its name
// instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& os, const ConvertCase& c) {
    return os << c.name;
}

class ConvertText : public ::testing::TestWithParam<ConvertCase> {};

// Three widths must agree: the one Convert returns, the length of the text, and the one OutputLen
// predicts. OutputLen gets the definition and the limit but no data, so a width can't depend on
// the value; that is why numbers are padded, -1 as an int8 giving "  -1".
TEST_P(ConvertText, TextAndWidth) {
    const ConvertCase& c = GetParam();
    WORD width = 0;
    EXPECT_EQ(Text(c.bytes, c.def, c.maxWidth, &width), c.text);
    EXPECT_EQ(width, c.text.size());
    EXPECT_EQ(C_USER::OutputLen(c.def, c.maxWidth), c.text.size());
}

// Numbers are right-aligned in a width fixed by type: 4 for int8, 5 for a bit field, 15 for a
// float, 25 for a double. A real too long for its width becomes stars, while text, hex and binary
// are cut at the limit, even in the middle of a byte. A bit field is masked and shifted down: 0xA5
// & 0xF8 is 0xA0, and shifted right by 3 that is 20. An empty mask gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertText,
    ::testing::Values(ConvertCase{"int8", Def(0), {0xFF}, 80, "  -1"},
                      ConvertCase{"int8Min", Def(0), {0x80}, 80, "-128"},
                      ConvertCase{"uint8", Def(1), {0xFF}, 80, "255"},
                      ConvertCase{"int16Min", Def(2), {0x00, 0x80}, 80, "-32768"},
                      ConvertCase{"uint16", Def(3), {0x39, 0x30}, 80, "12345"},
                      ConvertCase{"int32Min", Def(4), {0, 0, 0, 0x80}, 80, "-2147483648"},
                      ConvertCase{"uint32Max", Def(5), {0xFF, 0xFF, 0xFF, 0xFF}, 80, "4294967295"},
                      ConvertCase{"chars", Def(6, 4), {'A', 'B', 'C', 'D'}, 80, "ABCD"},
                      ConvertCase{"charsCut", Def(6, 4), {'A', 'B', 'C', 'D'}, 2, "AB"},
                      ConvertCase{"hex", Def(7, 3), {0x01, 0xAB, 0xFF}, 80, "01abff"},
                      ConvertCase{"hexCutMidByte", Def(7, 3), {0x01, 0xAB, 0xFF}, 5, "01abf"},
                      ConvertCase{"binary", Def(8, 2), {0xA5, 0x01}, 80, "1010010100000001"},
                      ConvertCase{"binaryCut", Def(8, 2), {0xA5, 0x01}, 3, "101"},
                      ConvertCase{"float", Def(9), Bytes(1.5f), 80, "        1.50000"},
                      ConvertCase{"floatNegative", Def(9), Bytes(-2.25f), 80, "       -2.25000"},
                      ConvertCase{"floatTooLong", Def(9), Bytes(1e20f), 80, "***************"},
                      // Longest text that still fits: 9 digits, the point and 5 decimals.
                      ConvertCase{"floatFits", Def(9), Bytes(123456792.0f), 80, "123456792.00000"},
                      ConvertCase{"double", Def(10), Bytes(-0.5), 80, "                 -0.50000"},
                      ConvertCase{"doubleTooLong", Def(10), Bytes(1e30), 80, std::string(25, '*')},
                      ConvertCase{"doubleHuge", Def(10), Bytes(1.7e308), 80, std::string(25, '*')},
                      // Reals keep their width in a narrow window; the line cuts them.
                      ConvertCase{"doubleNarrow", Def(10), Bytes(2.0), 5,
                                  "                  2.00000"},
                      ConvertCase{"bits", Def(11, 2, 0x00F8), {0xA5, 0x00}, 80, "   20"},
                      ConvertCase{"bitsHighWord", Def(11, 2, 0xF000), {0x00, 0xA0}, 80, "   10"},
                      ConvertCase{"bitsEmptyMask", Def(11, 2, 0), {0xFF, 0xFF}, 80, "    0"},
                      ConvertCase{"unknown", Def(12), {0x41}, 80, ""},
                      ConvertCase{"negativeType", Def(-2), {0x41}, 80, ""}));

// Every numeric type on random bytes: the text read back as a number must be the value that the
// test decodes from the bytes itself, little-endian, by arithmetic.
TEST(ConvertValues, NumbersMatchTheBytesDecodedIndependently) {
    // The seed is fixed, so a failing round comes back with the same bytes on the next run.
    std::mt19937 random(12345);
    for (int round = 0; round < 500; ++round) {
        std::vector<unsigned char> b(8);
        for (auto& x : b)
            x = uint8_t(random());
        // Indexed by byte count: slots 1, 2 and 4 are filled from the front of the same bytes.
        long double unsignedValue[5] = {};
        for (int n : {1, 2, 4}) {
            // Each byte weighs 256 times the one before it: 39 30 gives 57 + 48 * 256 = 12345.
            long double v = 0, scale = 1;
            for (int i = 0; i < n; ++i, scale *= 256)
                v += b[i] * scale;
            unsignedValue[n] = v;
        }
        // Two's complement by arithmetic: a value in the upper half of the range stands for itself
        // minus the whole range. With one byte, 255 is at least 128 and becomes 255 - 256 = -1.
        auto signedOf = [&](int n) {
            const long double half = std::pow(2.0L, 8 * n - 1);
            const long double v = unsignedValue[n];
            return v >= half ? v - 2 * half : v;
        };
        struct {
            SHORT type;
            long double expected;
        } numbers[] = {{0, signedOf(1)},      {1, unsignedValue[1]}, {2, signedOf(2)},
                       {3, unsignedValue[2]}, {4, signedOf(4)},      {5, unsignedValue[4]}};
        for (const auto& n : numbers) {
            const std::string t = Text(b, Def(n.type));
            // strtold skips the padding blanks, and whole numbers of at most 32 bits are exact in
            // a long double, so equality is the right comparison.
            ASSERT_EQ(std::strtold(t.c_str(), nullptr), n.expected)
                << "type " << n.type << " text '" << t << "' round " << round;
        }
        // A bit field, as a layout makes it (contiguous bits): the field's bits picked out of
        // the first word one by one.
        const unsigned width = 1 + random() % 16, shift = random() % (17 - width);
        // The shift is at most 16 - width, so the field stays inside the word. Width 5 and shift 3
        // give 0x1F << 3 = 0x00F8; width 16 forces shift 0 and gives 0xFFFF.
        const WORD mask = WORD(((1u << width) - 1) << shift);
        const unsigned word = unsigned(unsignedValue[2]);
        unsigned expected = 0;
        for (unsigned bit = 0; bit < width; ++bit)
            expected |= ((word >> (shift + bit)) & 1u) << bit;
        EXPECT_EQ(std::strtoul(Text(b, Def(11, 2, mask)).c_str(), nullptr, 10), expected)
            << "mask " << mask;

        // Reals: the bytes as IEEE 754, assembled by the test from its own little-endian value.
        uint32_t bits32 = 0;
        // Starting at the highest byte leaves b[0] in the lowest eight bits.
        for (int i = 3; i >= 0; --i)
            bits32 = (bits32 << 8) | b[i];
        const float f = std::bit_cast<float>(bits32);
        const std::string ft = Text(b, Def(9));
        // Below 1e8 the longest text is a sign, 8 digits, the point and 5 decimals, exactly 15
        // characters, so stars are not acceptable here. Rounding to 5 decimals is off by at most
        // half of the tolerance.
        if (std::isfinite(f) && std::fabs(f) < 1e8f) {
            EXPECT_NEAR(std::strtod(ft.c_str(), nullptr), f, 1e-5) << ft;
        } else if (std::isfinite(f)) {
            // Larger finite values may still fit or may turn into stars, so just the character set
            // is checked.
            EXPECT_EQ(ft.find_first_not_of("* -0123456789."), std::string::npos) << ft;
        }
        // The width holds for infinities and NaN too, whose text is not checked otherwise.
        EXPECT_EQ(ft.size(), 15u);
    }
}

TEST(ConvertValues, ElementAtAnOffsetInTheRecord) {
    // The 0xEE bytes surround the element at offset 2, so reading from a wrong offset can't give
    // 12345.
    const std::vector<unsigned char> record = {0xEE, 0xEE, 0x39, 0x30, 0xEE};
    char out[32];
    EXPECT_EQ(C_USER::Convert(record.data(), out, 2, Def(3), 80), 5);
    EXPECT_STREQ(out, "12345");
}

// The third argument counts bytes and the fourth limits characters; the result is the smaller of
// the limit and two digits per byte for Hex, or eight for Binary. Twelve binary digits of F0 0F
// are all of the first byte and the upper half of the second.
TEST(ConvertValues, HexAndBinaryReturnTheCharactersWritten) {
    const unsigned char bytes[] = {0xF0, 0x0F};
    char out[32] = {};
    EXPECT_EQ(C_USER::Hex(bytes, out, 2, 3), 3);
    EXPECT_EQ(std::string(out, 3), "f00");
    EXPECT_EQ(C_USER::Hex(bytes, out, 2, 0), 0);
    EXPECT_EQ(C_USER::Binary(bytes, out, 2, 12), 12);
    EXPECT_EQ(std::string(out, 12), "111100000000");
    EXPECT_EQ(C_USER::Binary(bytes, out, 0, 12), 0);
}

} // namespace
