#pragma once
// How one line of a text file is laid out in display cells when it is read in a Unicode
// character set: which bytes make each character, where it starts on the screen and how many
// cells it takes (wide East Asian characters two, tabs up to the next stop, a hidden line end
// none). The Unicode text view paints, moves its cursor and maps clicks through it; batch
// output prints it.
#include "charset.h"

#include <string>
#include <vector>

enum TEXT_UNIT_KIND : BYTE {
    UNIT_CHARACTER, // a character with the combining marks that follow it
    UNIT_TAB,
    UNIT_CONTROL,  // a control character, shown in caret notation (^[, ^?) in two cells
    UNIT_INVALID,  // bytes that are no character of the set: one replacement cell
    UNIT_LINE_END, // LF or CR LF ending the line
    UNIT_BOM,      // the byte-order mark at the file's start: never shown
};

struct TEXT_UNIT {
    DWORD column;     // first byte, counted from the line's first byte
    WORD length;      // bytes
    BYTE kind;        // TEXT_UNIT_KIND
    BYTE cells;       // display cells; 0 for a hidden line end and the byte-order mark
    LONG cell;        // first display cell
    DWORD firstPoint; // its code points as drawn: points[firstPoint .. + pointCount)
    WORD pointCount;
};

struct TEXT_LAYOUT_OPTIONS {
    WORD charset = CHARSET_UTF8;
    WORD tabWidth = 8; // 0: a tab is one cell, shown as an arrow
    bool showLineEnds = false;
};

class TEXT_LINE_LAYOUT {
  public:
    // Lays out the line data[begin .. end), whose first byte lies at file offset `lineOffset`.
    // The bytes before `begin` (up to 3) and after `end` (up to 3) are the neighbouring
    // lines': a character that starts before the line belongs to the line before, one that
    // starts in the line and runs on past its end to this one. Layout stops after the unit
    // that reaches `stopCell`.
    void LayOut(const BYTE* data, size_t size, size_t begin, size_t end, DWORD lineOffset,
                const TEXT_LAYOUT_OPTIONS& options, LONG stopCell = 0x7FFFFFFF);

    std::vector<TEXT_UNIT> units;
    std::vector<DWORD> points;
    LONG cells = 0;       // cells of the whole line
    bool complete = true; // false when layout stopped at stopCell

    // The unit that holds a byte column (the last one for a column past the line), or -1 for
    // a line of no units. A byte-order mark gives the unit after it.
    int UnitAtColumn(DWORD column) const;
    // The unit shown in a display cell (the last one for a cell past the line's end), -1 for
    // none. The second cell of a wide character gives that character.
    int UnitAtCell(LONG cell) const;
    // The first unit the cursor may stand on (past a byte-order mark); -1 for none.
    int FirstUnit() const;
    // The UTF-8 text of display cells [from, from + width), padded with spaces to width cells;
    // *lead is set to 1 when the first cell is the second half of a wide character, which the
    // text then starts with (to be drawn one cell to the left).
    std::string Cells(LONG from, LONG width, int* lead) const;
    // The UTF-8 text of the whole line as shown, without padding.
    std::string Text() const;
};

// The letter a control character shows after its caret (or, for the C1 controls, its tilde):
// '[' for ESC, '?' for DEL.
DWORD ControlSymbol(DWORD codePoint);
