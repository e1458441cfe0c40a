#pragma once
// The bytes of the rows a byte view shows in a paint rectangle, read again after the view has
// painted them, for what is drawn over them (byte colours, the character column's glyphs).
#include "modes.h"
#include "zqview.h"

#include <vector>

struct ShownRow {
    int row;   // the window row
    size_t at; // its bytes are bytes[at, at + count)
    int count;
};

struct ShownRows {
    std::vector<unsigned char> bytes;
    std::vector<ShownRow> rows;
    int record = 0; // bytes a line, as the view laid them out
    int width = 0;  // cells a line
};

// The rows of Hex, ASCII Dump, Binary and Fixed (a fixed record from the view's left column)
// that meet the rectangle; false when the view shows none (an error, no data, another mode).
bool ReadShownRows(C_HEX* view, Mode mode, const RECT& paint, ShownRows* out);
