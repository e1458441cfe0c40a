#pragma once
// `--dump --all`: every line of a file in one mode, written to a file descriptor with constant
// memory. Each line is the one the mode's own view builds (its FormatLine), exactly as the
// window shows it, and its characters are written as the viewer's font draws them, in UTF-8;
// the byte modes write those lines from tables made from the view (stream_lines.h).
#include "modes.h"

#include <string>

struct Layout;

struct StreamRequest {
    std::string path;
    Mode mode = Mode::Hex;
    WORD record = 0; // 0: the mode's usual length (hex 16, dump 64, binary 8, fixed 80)
    DWORD header = 0;
    WORD radix = 16;
    WORD mask = 1;
    const Layout* layout = nullptr; // User records
    // Only the file's bytes [rangeStart, rangeEnd) (file offsets; not before the header), the
    // first line starting at rangeStart; offsets are shown as without a range.
    bool ranged = false;
    unsigned long long rangeStart = 0, rangeEnd = 0;
    // A descriptor to read instead of the path (a pipe, the standard input): read to its end,
    // up to 4 GiB - 1 bytes, after the bytes already taken from it (`prefix`). Not closed.
    int fd = -1;
    std::string prefix;
    // Text mode: lines decoded in a Unicode character set, tabs expanded, printed in UTF-8;
    // CHARSET_OEM prints the bytes as the OEM font draws them.
    TEXT_LAYOUT_OPTIONS text{CHARSET_OEM, 8, false};
    // Hex, ASCII Dump and Fixed: the character column's glyphs (window/char_column.h).
    WORD charColumn = 0;
    // The byte modes' lines through the views' FormatLine even where the tables made from
    // them serve: slower, the same bytes (what the tables are held to).
    bool throughViews = false;
};

// 0 when done; 1 when the file cannot be opened or shrank while it was read, so that the
// output is not the whole file (error says why); 2 for a request the mode
// cannot serve. A file of 4 GiB or more is streamed up to its 4 GiB - 1st byte (*truncated).
int StreamAll(const StreamRequest& request, int fd, std::string* error, bool* truncated);

// Bytes per line --all uses when the request leaves it open.
WORD StreamRecordLength(Mode mode);

// The text of a row of character cells as the viewer's font (code page 437) draws them, in
// UTF-8, trailing blanks removed unless `keepBlanks`. Appends to out. With a character column
// choice (window/char_column.h) the cells are bytes of a row drawn in its glyphs (their plain
// ASCII, digits and blanks, reads the same in every choice).
void AppendCells(std::string& out, const unsigned char* cells, size_t count,
                 bool keepBlanks = false, WORD charColumn = 0);
