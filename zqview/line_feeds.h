#pragma once
// Where the line feeds of a block lie: the text view's indexer asks this for every block it
// reads, so it runs at the speed of the processor's widest comparisons.
#include "win16.h"

// Writes the offsets of the line feeds among the first `length` bytes of `block`, in
// ascending order, to `offsets` (room for `length` of them) and returns how many there are.
// `block` must be readable up to `length` rounded up to a multiple of 64; the bytes past
// `length` are not looked at.
UINT FindLineFeeds(const BYTE* block, UINT length, WORD* offsets);
