// The byte modes' character column in Windows-1252 or ASCII glyphs.
#include "char_column.h"

#include "byte_colours.h"
#include "shown_rows.h"

#include <algorithm>
#include <cctype>
#include <vector>

const char* CharColumnName(WORD choice) {
    switch (choice) {
    case CHAR_COLUMN_LATIN1:
        return "Latin-1";
    case CHAR_COLUMN_ASCII:
        return "ASCII";
    default:
        return "OEM";
    }
}

bool ParseCharColumn(const std::string& word, WORD* choice) {
    std::string w;
    for (char c : word)
        if (c != '-' && c != '_') w += char(std::tolower((unsigned char)c));
    if (w == "oem" || w == "cp437") {
        *choice = CHAR_COLUMN_OEM;
    } else if (w == "latin1" || w == "cp1252" || w == "windows1252") {
        *choice = CHAR_COLUMN_LATIN1;
    } else if (w == "ascii") {
        *choice = CHAR_COLUMN_ASCII;
    } else {
        return false;
    }
    return true;
}

bool ShowsCharColumn(Mode mode) {
    return mode == Mode::Hex || mode == Mode::Dump || mode == Mode::Fixed;
}

int CharColumnStart(Mode mode, int record) {
    // The views' layouts: ten offset digits and two spaces, then Hex's three cells a byte.
    return mode == Mode::Hex ? 3 * record + 13 : mode == Mode::Dump ? 12 : 0;
}

unsigned char CharColumnByte(WORD choice, unsigned char b) {
    if (b >= 0x20 && b < 0x7F) return b;
    if (choice != CHAR_COLUMN_LATIN1 || b < 0x20 || b == 0x7F) return '.';
    // The five bytes of 0x80-0x9F that Windows-1252 leaves unassigned are dots too.
    return DecodeCharacter(&b, 1, CHARSET_LATIN1).invalid ? '.' : b;
}

DWORD CharColumnCharacter(WORD choice, unsigned char b) {
    if (choice == CHAR_COLUMN_LATIN1 || choice == CHAR_COLUMN_ASCII) {
        const unsigned char shown = CharColumnByte(choice, b);
        return shown < 0x80 ? shown : DecodeCharacter(&shown, 1, CHARSET_LATIN1).codePoint;
    }
    const UINT c = ZqOemCharacter(b);
    return c ? c : ' ';
}

WORD FindCharset(Mode mode, WORD charColumn, WORD textCharset) {
    return ShowsCharColumn(mode) && charColumn == CHAR_COLUMN_LATIN1 ? WORD(CHARSET_LATIN1)
                                                                     : textCharset;
}

void PaintCharColumn(HDC dc, HWND window, C_HEX* view, Mode mode, const RECT& paint, HFONT font,
                     WORD choice, bool coloured) {
    if (choice == CHAR_COLUMN_OEM || choice >= kCharColumnCount || !ShowsCharColumn(mode)) return;
    ShownRows shown;
    if (!ReadShownRows(view, mode, paint, &shown)) return;
    // The document's font with the Windows-1252 glyphs: the same face and cell.
    LOGFONT lf{};
    if (!GetObject(font, sizeof lf, &lf)) return;
    lf.lfCharSet = ANSI_CHARSET;
    HFONT ansi = CreateFontIndirect(&lf);
    if (!ansi) return;
    HGDIOBJ old = SelectObject(dc, ansi);
    const int ch = std::max<int>(1, view->charHeight), cw = std::max<int>(1, view->charWidth);
    const int first = CharColumnStart(mode, shown.record);
    std::vector<unsigned char> cells(size_t(std::max(shown.record, shown.width)) + 1);
    view->ShowCursor(dc, window);
    for (const ShownRow& r : shown.rows) {
        const int n = std::min(r.count, shown.width - first);
        if (n <= 0) continue;
        const unsigned char* bytes = shown.bytes.data() + r.at;
        for (int i = 0; i < n; ++i)
            cells[size_t(i)] = CharColumnByte(choice, bytes[i]);
        const LPCSTR text = reinterpret_cast<LPCSTR>(cells.data());
        SetTextColor(dc, RGB(0, 0, 0));
        TextOut(dc, first * cw, r.row * ch, text, n);
        if (!coloured) continue;
        // Then the runs that are not printable ASCII again in their classes' colours, as the
        // byte colours draw them: fewer glyphs drawn twice cost less than a call for every run.
        for (int i = 0; i < n;) {
            const ByteClass c = ClassOfByte(bytes[i]);
            int j = i + 1;
            while (j < n && ClassOfByte(bytes[j]) == c)
                ++j;
            if (c != ByteClass::Printable) {
                SetTextColor(dc, ByteClassColour(c));
                TextOut(dc, (first + i) * cw, r.row * ch, text + i, j - i);
            }
            i = j;
        }
    }
    SetTextColor(dc, RGB(0, 0, 0));
    view->ShowCursor(dc, window);
    SelectObject(dc, old);
    DeleteObject(ansi);
}
