#pragma once
// The word a double click selects in text read in a Unicode character set: a run of letters
// of any script, digits, combining marks and connectors ('_'), with a run of CJK ideographs
// and kana a word of its own; or a run of white space; or one other character.
#include "zqview.h"

#include <cstddef>

// The word around the character that holds bytes[at], as byte offsets [*from, *to) of
// `bytes`, a line of the file read from file offset `offset` (which gives UTF-16 its unit
// boundaries) in `charset` (CHARSET_*, not OEM).
void TextWordAround(const unsigned char* bytes, size_t count, size_t at, WORD charset,
                    unsigned long long offset, size_t* from, size_t* to);
