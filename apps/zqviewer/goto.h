#pragma once
// What the Go to dialog takes: a file offset (decimal, or hexadecimal written 0x1F or 1Fh), a
// line number (lines count from 1, as the user sees them) or a percentage of the file
// ("37.5%"); "+n" and "-n" go that far from the cursor. Parsing and turning the request into
// the byte or line that the view is asked for.
#include "win16.h"

#include <cstdint>
#include <string>

enum class GOTO_KIND { Offset, Line, Percent };

struct GOTO_REQUEST {
    GOTO_KIND kind = GOTO_KIND::Offset;
    int relative = 0;   // 0 absolute; +1 or -1 from the cursor
    uint64_t value = 0; // offset or line number as typed
    double percent = 0; // kind Percent
};

// Parses the text typed in the dialog. A text ending in "%" is a percentage and a text with a
// "0x" prefix or an "h" suffix an offset, whatever `kind` says; any other number is read as
// `kind` says. On failure returns false with the text the dialog shows in `error`.
bool ParseGoto(const std::string& text, GOTO_KIND kind, GOTO_REQUEST& request, std::string& error);

// Where a jump goes: a file offset, a displayed line (from 0) of the text view or record of a
// record view, or the last line of the file (Ctrl+End, once the text view knows which it is).
struct JUMP_TARGET {
    enum Kind { Byte, Line, End } kind = Byte;
    DWORD value = 0;
};

// What the view needs to resolve a request.
struct GOTO_CONTEXT {
    DWORD fileSize = 0;     // the file's length (at most 4 GiB - 1 are shown)
    DWORD headerLength = 0; // bytes before the first shown one
    DWORD cursorOffset = 0; // the cursor's file offset
    DWORD cursorLine = 0;   // the cursor's line (record)
};

// Turns a parsed request into a target; false with the reason in `error` when it lies outside
// the file (offsets and percentages only: how many lines a file has may not be known yet).
bool ResolveGoto(const GOTO_REQUEST& request, const GOTO_CONTEXT& context, JUMP_TARGET& target,
                 std::string& error);
