#pragma once
// The fast part of a search: the places in a block where a pattern's first and last bytes
// both match, 32 places a compare with AVX2 where the processor has it. Each such place is
// only a candidate; the caller compares the whole pattern there.
#include <cstddef>
#include <cstdint>

struct FIND_ENDS {
    uint8_t first, last;      // the pattern's first and last byte, folded to lower case
    bool foldFirst, foldLast; // whether that byte is a letter that matches either case
    size_t span;              // pattern length - 1: from the first byte to the last
};

// The lowest i >= from with i + span < n where data[i] and data[i + span] match the ends, or
// SIZE_MAX.
size_t NextCandidate(const uint8_t* data, size_t n, size_t from, const FIND_ENDS& ends);
