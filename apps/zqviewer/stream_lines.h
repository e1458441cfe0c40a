#pragma once
// The lines of `--dump --all` in the byte modes, written straight as UTF-8 from tables. They
// are the lines the views' FormatLine lays out (the same columns, offsets, masking and
// trailing blanks dropped), without the view's working line and its translation into UTF-8
// afterwards: at several bytes of output for every byte of the file, the stream's own work
// must cost little more than writing it.
#include "modes.h"
#include "win16.h"

#include <cstddef>
#include <cstdint>

class C_HEX;

// The UTF-8 of a character cell as the viewer's font (code page 437) draws it, a cell the
// font leaves empty (byte 0) a blank; or as a character column choice shows the byte
// (window/char_column.h).
struct Glyph {
    char bytes[4];
    unsigned char length;
};
const Glyph* CellGlyphs(WORD charColumn = 0);

class StreamLines {
  public:
    // Whether these lines can stand for the view's: the byte modes, with records the views lay
    // out whole. Anything else is formatted by the view itself.
    static bool Serve(Mode mode, size_t record);

    // The tables come from the view that would format the lines (its masking in `maskMode`,
    // its digits); `glyphs` are the characters of its font's cells.
    StreamLines(Mode mode, size_t record, C_HEX& view, bool decimal, WORD maskMode,
                const Glyph* glyphs = CellGlyphs());

    // The most bytes Format writes for `count` bytes of records.
    size_t Bound(size_t count) const;

    // The most whole records whose lines fit in `bytes` (Bound), at least one.
    size_t RecordsWithin(size_t bytes) const;

    // Writes the lines of `count` bytes of records to `out` (Bound bytes long), the first
    // record's offset `offset` (counted after the header, as the views count); returns the
    // bytes written. Every line ends with a line feed; the last one may hold a shorter record.
    size_t Format(const unsigned char* in, size_t count, unsigned long long offset,
                  char* out) const;

    // A byte's cell as the character column shows it (masked, then drawn), and whether it is
    // a blank that a line does not end in.
    const Glyph& Cell(unsigned char b) const { return shown[b]; }
    bool Blank(unsigned char b) const { return blank[b]; }

  private:
    size_t LineBound() const; // the most bytes of one line, its line feed too
    char* Offset(char* p, uint32_t offset) const;
    size_t Trimmed(const unsigned char* in, size_t n) const;
    char* Characters(char* p, const unsigned char* in, size_t n) const;
    char* HexLine(char* p, const unsigned char* in, size_t n, uint32_t offset) const;
    char* DumpLine(char* p, const unsigned char* in, size_t n, uint32_t offset) const;
    char* BinaryLine(char* p, const unsigned char* in, size_t n, uint32_t offset) const;

    Mode mode;
    size_t record;
    bool decimal;
    uint32_t hex[256];  // two hex digits and a blank, from the view's FormatNumber
    Glyph shown[256];   // the character column: the byte as masked, then as the font draws it
    bool blank[256];    // the byte is masked to a blank, which a line does not end in
    uint64_t bits[256]; // eight binary digits, most significant bit first
};
