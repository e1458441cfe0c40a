#pragma once
// `--range START:END` and `--extract FILE`: a range of a file's bytes given as Go to takes
// offsets (1234, 0x4D2, 4D2h; END exclusive, or +LENGTH; either side may be left out for the
// start or the end of the file), and the raw bytes of it written to a file or to stdout.
#include <string>

struct BYTE_RANGE {
    bool haveStart = false, haveEnd = false;
    bool endIsLength = false; // END was written +LENGTH
    unsigned long long start = 0, end = 0;
    std::string text; // as given, for messages
};

// Parses the option's value; false with the reason for a malformed one.
bool ParseRange(const std::string& text, BYTE_RANGE* range, std::string* error);
// The bytes [*start, *end) of a file of `size` bytes; false with the reason when the range
// runs backwards or past the file's end.
bool ResolveRange(const BYTE_RANGE& range, unsigned long long size, unsigned long long* start,
                  unsigned long long* end, std::string* error);

// `zqviewer --extract OUT [--range R] FILE`: the bytes to OUT ("-": outFd), OUT written whole
// or not at all. Exit status 0; 1 when a file cannot be read or written; 2 for a range past
// the end or an OUT that is the viewed file.
int RunExtract(const std::string& path, const BYTE_RANGE* range, const std::string& output,
               int outFd, int errFd);
