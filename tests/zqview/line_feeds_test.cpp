// The indexer's line-feed search against a plain byte-by-byte scan: every length around the
// 64-byte chunks, line feeds dense and sparse, and line feeds just past the length that must
// not be counted.
#include "line_feeds.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<WORD> Plain(const std::vector<BYTE>& block, UINT length) {
    std::vector<WORD> out;
    for (UINT i = 0; i < length; ++i)
        if (block[i] == '\n') out.push_back(WORD(i));
    return out;
}

TEST(LineFeeds, AgreeWithAPlainScan) {
    constexpr unsigned kBlock = 10240;
    std::mt19937 rng(7);
    std::vector<UINT> lengths;
    for (UINT n = 0; n <= 200; ++n)
        lengths.push_back(n);
    for (unsigned n : {1023u, 1024u, 1025u, kBlock - 65u, kBlock - 64u, kBlock - 1u, kBlock})
        lengths.push_back(n);
    // One line feed in 1, in 10, in 100, in 5000 bytes, and none.
    for (unsigned every : {1u, 10u, 100u, 5000u, 0u}) {
        for (UINT length : lengths) {
            std::vector<BYTE> block(kBlock, '\n'); // line feeds past the length are not counted
            for (UINT i = 0; i < length; ++i)
                block[i] = every && rng() % every == 0 ? '\n' : BYTE('a' + rng() % 26);
            std::vector<WORD> got(kBlock);
            got.resize(FindLineFeeds(block.data(), length, got.data()));
            ASSERT_EQ(got, Plain(block, length)) << "length " << length << ", every " << every;
        }
    }
}

} // namespace
