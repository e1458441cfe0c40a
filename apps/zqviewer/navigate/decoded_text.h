#pragma once
// Bytes of a file in its character set, decoded to UTF-8 for a regular expression (RE2 reads
// UTF-8, so '.' is one character, classes and case folding work beyond ASCII), with every
// decoded byte's character traced back to its bytes, so that each match is given back as the
// file's bytes. UTF-8 and OEM bytes are matched as they stand.
#include "charset.h"
#include "navigate/line_filter.h"

#include <cstdint>
#include <string>
#include <vector>

class DECODED_TEXT {
  public:
    // Takes bytes[0, length) of the file from `offset` on (which gives UTF-16 its unit
    // boundaries); a character that starts before `length` may be read up to `available`.
    // The bytes must stay where they are while Next is used.
    void Decode(const char* bytes, size_t length, size_t available, WORD charset,
                unsigned long long offset);
    // The first match at or after byte `from` as LINE_PATTERN::Next gives it, in bytes of the
    // text given: its start and length.
    bool Next(const LINE_PATTERN& pattern, size_t from, size_t* start, size_t* size) const;

  private:
    const char* bytes_ = nullptr;
    size_t length_ = 0;
    bool direct_ = true;
    std::string utf8_;
    // For every byte of utf8_: where its character's bytes start and end.
    std::vector<uint32_t> from_, to_;
};
