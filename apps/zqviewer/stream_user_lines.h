#pragma once
// User records' lines for `--dump --all` without the view's working memory: the elements a
// whole record's line shows (which, where, how wide) are found once by walking the layout as
// the view's FormatLine walks it; each record's line is then written straight into the output:
// its numbers, hex and binary digits as they are (characters the masking and the font leave
// alone), its text through the cells' glyphs, its other elements converted by the view's own
// Convert. Nothing here calls the platform, so
// records are formatted on several threads. A record cut short by the file's end is the
// view's to format.
#include "stream_lines.h"

#include <memory>
#include <vector>

class C_USER;

class StreamUserLines {
  public:
    // `width` is the line's length (the stream's: the layout's elements' widths, at most
    // 32000); `cells` masks and draws the line's characters as the view's line is masked.
    StreamUserLines(C_USER& view, size_t record, size_t width, std::unique_ptr<StreamLines> cells);

    // Whether the walk could be made for whole records (a line the tables can lay out).
    static bool Serve(size_t width);

    // The most bytes Format writes for `count` bytes of whole records.
    size_t Bound(size_t count) const;

    // The most whole records whose lines fit in `bytes` (Bound), at least one.
    size_t RecordsWithin(size_t bytes) const;

    // Writes the lines of `count` bytes of whole records to `out`; returns the bytes written.
    size_t Format(const unsigned char* in, size_t count, char* out) const;

  private:
    // How an element's text is written: a whole number of its type's width, digits from the
    // view's Convert copied as they are, bytes of the record drawn as cells, or the view's
    // Convert of bytes (some past the record's end) drawn as cells.
    enum class Kind : unsigned char {
        Int8,
        UInt8,
        Int16,
        UInt16,
        Int32,
        UInt32,
        Bits,
        Digits,
        Text,
        Converted
    };
    struct Element {
        const void* definition; // the view's USERDEFINITION
        size_t at;              // first byte in the record
        size_t needed;          // bytes the conversion reads
        size_t position, shown; // where its text goes in the line, and how much of it
        Kind kind;
    };
    char* Line(const unsigned char* record, char* p, char* text, unsigned char* bytes) const;
    char* Cells(const unsigned char* text, size_t n, char* p, char*& end) const;

    size_t record, width, maxWidth;
    size_t lineBound = 1; // the most bytes of one line, its line feed too
    std::vector<Element> elements;
    std::unique_ptr<StreamLines> cells;
};
