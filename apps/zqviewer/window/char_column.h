#pragma once
// The character column of the byte modes (Hex's right-hand column, ASCII Dump's and Fixed's
// characters) in a choice of glyphs: the OEM font's (the views' own drawing), Windows-1252's
// or plain ASCII's, one byte a cell in each. With a choice other than OEM the view paints as
// it always does and the column is drawn again over its cells (View > Character column).
#include "modes.h"
#include "zqview.h"

#include <string>

enum CHAR_COLUMN : WORD {
    CHAR_COLUMN_OEM = 0,    // the OEM font's glyph of every byte (masked as the view masks)
    CHAR_COLUMN_LATIN1 = 1, // Windows-1252; control and unassigned bytes a dot
    CHAR_COLUMN_ASCII = 2,  // 0x20-0x7E as themselves, every other byte a dot
};
constexpr WORD kCharColumnCount = 3;

// "OEM", "Latin-1", "ASCII".
const char* CharColumnName(WORD choice);
// oem (cp437), latin-1 (latin1, cp1252, windows-1252), ascii; case-insensitive.
bool ParseCharColumn(const std::string& word, WORD* choice);
// The modes with a character column: Hex, ASCII Dump, Fixed.
bool ShowsCharColumn(Mode mode);
// The first cell of the column in a row of the mode (`record` bytes a line).
int CharColumnStart(Mode mode, int record);
// The byte drawn in the Windows-1252 font for a file byte (Latin-1 and ASCII): the byte
// itself or '.'.
unsigned char CharColumnByte(WORD choice, unsigned char byte);
// The character its cell shows (for text output); OEM gives the OEM font's glyph, a blank for
// what that font draws as nothing.
DWORD CharColumnCharacter(WORD choice, unsigned char byte);
// The character set typed text is searched for in a byte mode: the column's Latin-1 when it
// shows Latin-1, the file's text character set otherwise.
WORD FindCharset(Mode mode, WORD charColumn, WORD textCharset);

// Draws the column again over what the view painted (after its Display, with the same paint
// rectangle and the document's font), in the byte classes' colours when `coloured`; the cursor
// is taken away first and inverted over it again afterwards. Nothing for CHAR_COLUMN_OEM.
void PaintCharColumn(HDC dc, HWND window, C_HEX* view, Mode mode, const RECT& paint, HFONT font,
                     WORD choice, bool coloured);
