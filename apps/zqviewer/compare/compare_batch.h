#pragma once
// zqviewer --compare A B [--shift K]: the ranges where two files differ, one "OFFSET LENGTH"
// line each, offsets counted from 1 as cmp -l counts them; exit 0 when equal, 1 when they
// differ, 2 on trouble, as cmp.
#include <cstdint>
#include <string>

int RunCompareBatch(const std::string& first, const std::string& second, int64_t shift, int outFd,
                    int errFd);
