#pragma once
// zqviewer --compare A B [--shift K]: the ranges where two files differ, one "OFFSET LENGTH"
// line each, offsets counted from 1 as cmp -l counts them; exit 0 when equal, 1 when they
// differ, 2 on trouble, as cmp.
#include <cstdint>
#include <string>

// With `rows` (--compare --dump) each range is shown instead as the hex rows of both files that
// hold it, "<" the first's and ">" the second's, with a line of "^" under the bytes that differ.
int RunCompareBatch(const std::string& first, const std::string& second, int64_t shift, int outFd,
                    int errFd, bool rows = false);
