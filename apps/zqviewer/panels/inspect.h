#pragma once
// The data inspector's rows: the bytes at one offset read as every common type (integers of
// both byte orders, floats, characters, DOS, Unix and Windows times, a GUID). The panel and
// batch mode's --inspect show the same rows, made here from the bytes alone.
#include "win16.h"

#include <cstddef>
#include <string>
#include <vector>

struct InspectRow {
    std::string name;
    std::string value;  // UTF-8, as shown and as copied
    bool oem = false;   // the value's character is the OEM font's glyph of the byte
    int byteClass = -1; // the row names the byte's class (a ByteClass): drawn in its colour
};

// Bytes an inspection reads at most (a GUID, FILETIME and the 64-bit values need 16 or 8).
constexpr size_t kInspectBytes = 16;
// What a value that would read past the end of the file shows.
extern const char* const kPastEnd;

// The rows for the `count` bytes available at `offset` (count may be anything from 0 to
// kInspectBytes; a value that needs more shows kPastEnd).
std::vector<InspectRow> InspectBytes(unsigned long long offset, const unsigned char* bytes,
                                     size_t count, bool bigEndian);
// Reads up to kInspectBytes at `offset` of the file and inspects them; false when the file
// cannot be opened (rows empty).
bool InspectFile(const std::string& path, unsigned long long offset, bool bigEndian,
                 std::vector<InspectRow>* rows);
// The rows as text lines, names padded to one column ("Name   value\n").
std::string InspectText(const std::vector<InspectRow>& rows);
