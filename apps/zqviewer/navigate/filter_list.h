#pragma once
// The lines that pass a document's filter, in a file of its own beside the text index: one
// 8-byte little-endian entry per passing line, the number of its index entry, in ascending
// order. Only a page of entries for reading and one for appending are held in memory, so the
// list of a huge file costs no more memory than that of a small one.
#include "win16.h"

#include <cstdint>
#include <string>
#include <vector>

class FILTER_LIST {
  public:
    static constexpr size_t entrySize = 8;

    FILTER_LIST() = default;
    ~FILTER_LIST(); // deletes the file
    FILTER_LIST(const FILTER_LIST&) = delete;
    FILTER_LIST& operator=(const FILTER_LIST&) = delete;

    // Claims a fresh file in the viewer's folder, named as the index files are (so that one
    // left behind by a killed viewer is removed with them); false when none can be had.
    bool Claim();
    const std::string& Name() const { return name_; }

    // Keeps the first `count` entries and drops the rest (0: an empty list).
    bool Keep(DWORD count);
    // Appends an entry (buffered; Flush writes it).
    void Add(DWORD entry);
    bool Flush();
    DWORD Count() const { return written_ + DWORD(pending_.size()); }

    // Entry i (i < Count()); false when it cannot be read.
    bool At(DWORD i, DWORD* entry);
    // The first i whose entry is at least `entry` (Count() when none is).
    DWORD LowerBound(DWORD entry);

  private:
    std::string name_;
    DWORD written_ = 0;
    std::vector<DWORD> pending_;
    // The page of entries read last: [pageFirst_, pageFirst_ + page_.size()).
    DWORD pageFirst_ = 0;
    std::vector<DWORD> page_;
    bool failed_ = false;
};
