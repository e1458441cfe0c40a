#pragma once
// What a window last showed of its file, kept so that bytes changed in place since can be
// marked when the window looks at the file again. Only the bytes shown are kept: memory does
// not grow with the file.
#include "compare/file_compare.h"

#include <string>
#include <vector>

struct SHOWN_BYTES {
    unsigned long long start = 0;
    std::string bytes;
    bool known = false;
};

// The file's bytes [start, start + length), at most as many as it has; false when it cannot be
// read.
bool ReadShown(const std::string& path, unsigned long long start, size_t length, std::string* out);

// The ranges (file offsets) where `now` differs from `before`, both starting at `start`; bytes
// that one has and the other has not (the file grew or shrank) are no change in place.
std::vector<DIFF_RANGE> ChangedRanges(unsigned long long start, const std::string& before,
                                      const std::string& now);

// Whether windows mark changed bytes (View > Mark changes): on unless turned off.
bool MarkingChanges();
void SetMarkingChanges(bool on);
