// Byte-class colours over the byte views' painting.
#include "byte_colours.h"

#include "shown_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kOffsetColumns = 12; // ten digits, two spaces: where every byte mode's bytes start

} // namespace

ByteClass ClassOfByte(unsigned char b) {
    if (b == 0) return ByteClass::Nul;
    // These come before the control test because tab to carriage return, 0x09 to 0x0D, also lie
    // below 0x20 and would be taken for controls there.
    if (b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\v' || b == '\f')
        return ByteClass::Whitespace;
    if (b < 0x20 || b == 0x7F) return ByteClass::Control;
    if (b >= 0x80) return ByteClass::High;
    return ByteClass::Printable;
}

const char* ByteClassName(ByteClass c) {
    switch (c) {
    case ByteClass::Nul:
        return "NUL";
    case ByteClass::Printable:
        return "printable ASCII";
    case ByteClass::Whitespace:
        return "ASCII white space";
    case ByteClass::Control:
        return "ASCII control";
    case ByteClass::High:
        return "non-ASCII";
    }
    return "";
}

COLORREF ByteClassColour(ByteClass c) {
    switch (c) {
    case ByteClass::Nul:
        return RGB(120, 120, 120);
    case ByteClass::Printable:
        return RGB(0, 0, 0);
    case ByteClass::Whitespace:
        return RGB(0, 120, 86);
    case ByteClass::Control:
        return RGB(180, 70, 0);
    case ByteClass::High:
        return RGB(0, 90, 160);
    }
    return RGB(0, 0, 0);
}

bool ColoursBytes(Mode mode) {
    return mode == Mode::Hex || mode == Mode::Dump || mode == Mode::Binary || mode == Mode::Fixed;
}

namespace {

struct Cells {
    int first; // column of the byte's first cell
    int count; // its cells
};

// Draws the runs of bytes that are not printable in their classes' colours; the printable ones
// keep the view's black.
void DrawRuns(HDC dc, int y, int charWidth, const unsigned char* line, const unsigned char* bytes,
              int n, int lineLength, Cells (*at)(int i, int record), int record) {
    // Each pass takes the longest run of one class, so a run costs one TextOut. With bytes 41 00
    // 00 42 the passes cover 0 to 1, 1 to 3 and 3 to 4, and only the middle one draws.
    int i = 0;
    while (i < n) {
        const ByteClass c = ClassOfByte(bytes[i]);
        int j = i + 1;
        while (j < n && ClassOfByte(bytes[j]) == c)
            ++j;
        if (c != ByteClass::Printable) {
            // The span goes from the first byte's first cell to the last byte's last cell, gaps
            // included: in Hex, bytes 2 to 4 give columns 18 to 26, so 8 characters are drawn. The
            // end is cut at the line's length, and a run wholly beyond it is skipped.
            const Cells a = at(i, record), b = at(j - 1, record);
            const int from = a.first, to = std::min(b.first + b.count, lineLength);
            if (to > from) {
                SetTextColor(dc, ByteClassColour(c));
                TextOut(dc, from * charWidth, y, reinterpret_cast<LPCSTR>(line + from), to - from);
            }
        }
        i = j;
    }
}

Cells HexDigits(int i, int) {
    return {kOffsetColumns + 3 * i, 2};
}
// With 16 bytes a record the characters start at column 61, while the last byte's digits end
// before column 59, which leaves two columns between them.
Cells HexChars(int i, int record) {
    return {3 * record + 13 + i, 1};
}
Cells DumpChars(int i, int) {
    return {kOffsetColumns + i, 1};
}
// The bits of neighbouring bytes touch, so byte 2 starts at column 28.
Cells BinaryDigits(int i, int) {
    return {kOffsetColumns + 8 * i, 8};
}
Cells FixedChars(int i, int) {
    return {i, 1};
}

} // namespace

namespace {

void PaintByteClasses(HDC dc, HWND window, C_HEX* view, Mode mode, const RECT& paint,
                      bool characters) {
    if (!ColoursBytes(mode)) return;
    // ASCII Dump and Fixed show nothing but characters.
    if (!characters && (mode == Mode::Dump || mode == Mode::Fixed)) return;
    // Every early return must stay above the first ShowCursor call below, since the two calls work
    // as a pair and a lone one would leave the cursor in the wrong state.
    ShownRows shown;
    if (!ReadShownRows(view, mode, paint, &shown)) return;
    const DISPLAY_SETTINGS& s = *view->settings;
    const int record = shown.record, width = shown.width;
    const int ch = std::max<int>(1, view->charHeight), cw = std::max<int>(1, view->charWidth);
    const bool fixed = mode == Mode::Fixed;
    std::vector<unsigned char> line(size_t(width) + record + 16);
    // The view's cursor goes while the cells are drawn again, and comes back over them.
    view->ShowCursor(dc, window);
    for (const ShownRow& r : shown.rows) {
        const unsigned char* bytes = shown.bytes.data() + r.at;
        const int count = r.count;
        const int y = r.row * ch;
        // The line is a scratch copy that is masked or laid out for drawing, while the bytes in
        // the shown rows stay raw, because DrawRuns takes the classes from them.
        std::memcpy(line.data(), bytes, size_t(count));
        if (fixed)
            view->MaskLine(SHORT(s.maskMode), line.data(), SHORT(count));
        else
            view->FormatLine(SHORT(count), DWORD(r.row), line.data(), SHORT(width));
        // The cost is in the glyphs drawn more than in the calls: only the coloured ones are.
        Cells (*first)(int, int) = fixed                ? FixedChars
                                   : mode == Mode::Hex  ? HexDigits
                                   : mode == Mode::Dump ? DumpChars
                                                        : BinaryDigits;
        DrawRuns(dc, y, cw, line.data(), bytes, count, width, first, record);
        // The formatted line holds digits and characters alike, so a second pass over the same
        // bytes colours the character column with only the cell mapping changed.
        if (mode == Mode::Hex && characters)
            DrawRuns(dc, y, cw, line.data(), bytes, count, width, HexChars, record);
    }
    SetTextColor(dc, RGB(0, 0, 0));
    view->ShowCursor(dc, window);
}

} // namespace

// The view paints first because the coloured runs go over its output. The paint rectangle is
// dereferenced afterwards, so it must not be null; without a view nothing is painted.
void DisplayInColour(HDC dc, HWND window, C_HEX* view, Mode mode, tagRECT* paint, SHORT scrollBars,
                     WORD requestedLength, bool characters) {
    if (!view) return;
    view->Display(dc, window, paint, scrollBars, requestedLength);
    PaintByteClasses(dc, window, view, mode, *paint, characters);
}
