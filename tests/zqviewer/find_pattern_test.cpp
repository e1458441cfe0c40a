// The Find dialog's pattern parsing and the block matcher, checked against a plain search.
#include "find_pattern.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Checks the hex parser against a table of accepted and refused strings, and the byte matcher
// against a brute-force search that serves as the reference. Random texts and patterns are run
// through both searches, forward and backward, and the positions must agree. Fixed strings then
// pin down which characters case folding may touch.
struct HexCase {
    const char* text;
    // Needs the explicit length beside it, since "00 0a" parses to a zero byte first and a C
    // string would end there.
    const char* bytes; // null: refused
    size_t length;
};

TEST(ParseHexBytes, AcceptsPairsWithOptionalSpacesAndRefusesTheRest) {
    const HexCase cases[] = {
        {"de ad be ef", "\xde\xad\xbe\xef", 4},
        {"DEADBEEF", "\xde\xad\xbe\xef", 4},
        {"  de adbe\tef  ", "\xde\xad\xbe\xef", 4},
        {"00 0a", "\x00\x0a", 2},
        {"d e", nullptr, 0},   // a digit alone before a space
        {"dea", nullptr, 0},   // odd count
        {"de ag", nullptr, 0}, // not a digit
        {"0xde", nullptr, 0},  // no prefixes
        {"", nullptr, 0},
        {"   ", nullptr, 0},
    };
    for (const HexCase& c : cases) {
        std::string bytes, error;
        const bool ok = ParseHexBytes(c.text, bytes, error);
        EXPECT_EQ(ok, c.bytes != nullptr) << '"' << c.text << '"';
        if (c.bytes)
            EXPECT_EQ(bytes, std::string(c.bytes, c.length)) << '"' << c.text << '"';
        else
            EXPECT_FALSE(error.empty()) << '"' << c.text << '"';
    }
    // The limit lies at 256 bytes: 512 digits make exactly 256 and pass, 514 make 257 and are
    // refused.
    std::string bytes, error;
    EXPECT_TRUE(ParseHexBytes(std::string(512, 'a'), bytes, error));
    EXPECT_FALSE(ParseHexBytes(std::string(514, 'a'), bytes, error));
}

// Tries each start in turn. With last set it keeps going and overwrites the result, so "ab" in
// "abab" gives 0 for the first match and 2 for the last.
size_t NaiveFirst(const std::string& text, const std::string& pattern, bool fold, bool last) {
    auto f = [&](char c) { return fold && c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    size_t found = BYTE_MATCHER::npos;
    // Adding on the left avoids an unsigned wrap when the pattern is longer than the text; the
    // loop then never runs and npos is returned.
    for (size_t i = 0; i + pattern.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < pattern.size() && f(text[i + k]) == f(pattern[k]))
            ++k;
        if (k == pattern.size()) {
            found = i;
            if (!last) break;
        }
    }
    return found;
}

// Small alphabets make many near-misses and repeated prefixes, where skip tables go wrong;
// the bytes one bit away from a letter's cases ('@', '`', 0xC1, 0xE1) must not fold; texts
// long enough to be compared many places at a time, and their ends.
TEST(ByteMatcher, AgreesWithAPlainSearchBothWaysWithAndWithoutCase) {
    std::mt19937 rng(7);
    const std::string alphabet = std::string("abAB\n\0\xff@`\xc1\xe1", 11);
    for (int round = 0; round < 6000; ++round) {
        std::string text(rng() % 300, ' '), pattern(1 + rng() % 6, ' ');
        for (char& c : text)
            c = alphabet[rng() % alphabet.size()];
        for (char& c : pattern)
            c = alphabet[rng() % alphabet.size()];
        const bool fold = rng() % 2;
        BYTE_MATCHER m(pattern, fold);
        const auto* data = reinterpret_cast<const uint8_t*>(text.data());
        ASSERT_EQ(m.First(data, text.size()), NaiveFirst(text, pattern, fold, false))
            << "text " << testing::PrintToString(text) << " pattern "
            << testing::PrintToString(pattern) << " fold " << fold;
        ASSERT_EQ(m.Last(data, text.size()), NaiveFirst(text, pattern, fold, true))
            << "text " << testing::PrintToString(text) << " pattern "
            << testing::PrintToString(pattern) << " fold " << fold;
    }
}

// '[' and '{' differ by 32, just as 'A' and 'a' do, so folding by that bit alone would wrongly
// match "{A}" at 0 instead of "[A]" at 4.
TEST(ByteMatcher, FoldsOnlyLettersOfAToZ) {
    BYTE_MATCHER m("[a]", true);
    const std::string text = "{A} [A]";
    EXPECT_EQ(m.First(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 4u);
    BYTE_MATCHER exact("Error", false);
    const std::string log = "error ERROR Error";
    EXPECT_EQ(exact.First(reinterpret_cast<const uint8_t*>(log.data()), log.size()), 12u);
}

} // namespace
