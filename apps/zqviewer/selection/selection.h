#pragma once
// A document's selection: a range of its file's bytes, kept in file offsets (the header
// included) so that it survives mode switches and new header lengths, with the anchor that
// Shift and a movement key, Shift+click and a drag extend it from.
#include <cstddef>
#include <string>

struct SELECTION {
    bool active = false;
    unsigned long long anchor = 0;         // file offset where it was begun
    unsigned long long start = 0, end = 0; // the bytes [start, end)

    unsigned long long Length() const { return active ? end - start : 0; }
    bool Holds(unsigned long long offset) const {
        return active && offset >= start && offset < end;
    }
    void Clear() { *this = SELECTION{}; }
    // The bytes [from, to), anchored at from.
    void Set(unsigned long long from, unsigned long long to);
    // From the anchor to the byte `to`. As cells (the byte modes, and the mouse everywhere)
    // both bytes are in it; as a text caret (the keys in Text) it runs between the two
    // positions, so that Shift+Down takes whole lines and Shift+End the rest of one.
    void Extend(unsigned long long to, bool caret);
};

// The status bar's words for it: "Selected 0x10 - 0x1f, 16 bytes" (the last byte inclusive);
// "" when there is none.
std::string SelectionStatus(const SELECTION& selection);

// The word around bytes[at]: a run of letters, digits, '_' and bytes of 0x80 on (UTF-8 and the
// Latin letters of the code pages), or of white space, or one other character. [*from, *to)
// of bytes.
void WordAround(const unsigned char* bytes, size_t count, size_t at, size_t* from, size_t* to);
