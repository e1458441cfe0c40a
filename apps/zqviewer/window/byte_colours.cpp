// Byte-class colours over the byte views' painting.
#include "byte_colours.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kOffsetColumns = 12; // ten digits, two spaces: where every byte mode's bytes start

} // namespace

ByteClass ClassOfByte(unsigned char b) {
    if (b == 0) return ByteClass::Nul;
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
    int i = 0;
    while (i < n) {
        const ByteClass c = ClassOfByte(bytes[i]);
        int j = i + 1;
        while (j < n && ClassOfByte(bytes[j]) == c)
            ++j;
        if (c != ByteClass::Printable) {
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
Cells HexChars(int i, int record) {
    return {3 * record + 13 + i, 1};
}
Cells DumpChars(int i, int) {
    return {kOffsetColumns + i, 1};
}
Cells BinaryDigits(int i, int) {
    return {kOffsetColumns + 8 * i, 8};
}
Cells FixedChars(int i, int) {
    return {i, 1};
}

} // namespace

namespace {

void PaintByteClasses(HDC dc, HWND window, C_HEX* view, Mode mode, const RECT& paint) {
    if (!view || view->fileError || !ColoursBytes(mode)) return;
    DISPLAY_SETTINGS& s = *view->settings;
    const int record = s.recordLength, width = WORD(s.lineWidth);
    const int ch = std::max<int>(1, view->charHeight), cw = std::max<int>(1, view->charWidth);
    if (record <= 0 || width <= 0 || s.fileSize <= s.headerLength) return;
    const int firstRow = std::max<int>(0, paint.top / ch);
    const int lastRow = std::min<int>((paint.bottom - 1) / ch, std::max<int>(s.visibleLines, 0));
    if (lastRow < firstRow) return;
    HFILE file = _lopen(view->fileName, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) return;
    const UINT kind = ZqFileKind(file);
    if (kind != ZQFILE_REGULAR && kind != ZQFILE_BLOCK) {
        _lclose(file);
        return;
    }
    const unsigned long long data = (unsigned long long)s.fileSize;
    // The cells and the line as the view laid them out; fixed records show a window of each.
    const bool fixed = mode == Mode::Fixed;
    const long long left = fixed ? std::max<long long>(s.leftColumn, 0) : 0;
    const int perRow = fixed ? int(std::clamp<long long>(record - left, 0, width)) : record;
    std::vector<unsigned char> bytes(size_t(std::max(perRow, 1))),
        line(size_t(width) + record + 16);
    // The view's cursor goes while the cells are drawn again, and comes back over them.
    view->ShowCursor(dc, window);
    // The byte modes' rows follow each other in the file: one read for all of them.
    std::vector<unsigned char> block;
    unsigned long long blockStart = 0;
    if (!fixed) {
        blockStart =
            (unsigned long long)s.headerLength + s.topByte + (unsigned long long)firstRow * record;
        const unsigned long long want =
            blockStart < data
                ? std::min<unsigned long long>(
                      (unsigned long long)(lastRow - firstRow + 1) * record, data - blockStart)
                : 0;
        block.resize(size_t(want));
        size_t got = 0;
        if (want && blockStart <= 0xFFFFFFFFull &&
            _llseek(file, LONG(DWORD(blockStart)), 0) != HFILE_ERROR) {
            while (got < block.size()) {
                const UINT n = _lread(file, block.data() + got,
                                      UINT(std::min<size_t>(block.size() - got, 32768)));
                if (n == UINT(HFILE_ERROR) || n == 0) break;
                got += n;
            }
        }
        block.resize(got);
    }
    for (int row = firstRow; row <= lastRow && perRow > 0; ++row) {
        int count = 0;
        if (fixed) {
            const unsigned long long start = (unsigned long long)s.headerLength + s.topByte +
                                             (unsigned long long)row * record + left;
            if (start >= data || start > 0xFFFFFFFFull) break;
            const int n = int(std::min<unsigned long long>(perRow, data - start));
            if (_llseek(file, LONG(DWORD(start)), 0) == HFILE_ERROR) break;
            const UINT got = _lread(file, bytes.data(), UINT(n));
            if (got == UINT(HFILE_ERROR) || got == 0) break;
            count = int(got);
        } else {
            const size_t at = size_t(row - firstRow) * size_t(record);
            if (at >= block.size()) break;
            count = int(std::min<size_t>(size_t(record), block.size() - at));
            std::memcpy(bytes.data(), block.data() + at, size_t(count));
        }
        const int y = row * ch;
        std::memcpy(line.data(), bytes.data(), size_t(count));
        if (fixed)
            view->MaskLine(SHORT(s.maskMode), line.data(), SHORT(count));
        else
            view->FormatLine(SHORT(count), DWORD(row), line.data(), SHORT(width));
        // The cost is in the glyphs drawn more than in the calls: only the coloured ones are.
        Cells (*first)(int, int) = fixed                ? FixedChars
                                   : mode == Mode::Hex  ? HexDigits
                                   : mode == Mode::Dump ? DumpChars
                                                        : BinaryDigits;
        DrawRuns(dc, y, cw, line.data(), bytes.data(), count, width, first, record);
        if (mode == Mode::Hex)
            DrawRuns(dc, y, cw, line.data(), bytes.data(), count, width, HexChars, record);
    }
    _lclose(file);
    SetTextColor(dc, RGB(0, 0, 0));
    view->ShowCursor(dc, window);
}

} // namespace

void DisplayInColour(HDC dc, HWND window, C_HEX* view, Mode mode, tagRECT* paint, SHORT scrollBars,
                     WORD requestedLength) {
    if (!view) return;
    view->Display(dc, window, paint, scrollBars, requestedLength);
    PaintByteClasses(dc, window, view, mode, *paint);
}
