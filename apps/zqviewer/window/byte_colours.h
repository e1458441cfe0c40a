#pragma once
// Byte classes in colour: after a byte view has painted, the hex digits, bits and characters
// of each byte are drawn again in the colour of its class. The views draw as they always do;
// the host turns this on per document (View > Colour bytes).
#include "modes.h"
#include "zqview.h"

enum class ByteClass { Nul, Printable, Whitespace, Control, High };
constexpr int kByteClassCount = 5;

ByteClass ClassOfByte(unsigned char byte);
// Okabe and Ito's palette for colour-blind readers, darkened until each hue reads on white
// and under the cursor's inversion: grey, black, bluish green, vermillion, blue.
COLORREF ByteClassColour(ByteClass c);
// The modes whose bytes take colours.
bool ColoursBytes(Mode mode);

// Draws the bytes of the rows that `paint` touches again in their classes' colours, with the
// cursor kept as the view drew it. The view has just painted them (its Display ran on `dc`,
// clipped alike), so the cells hold the same glyphs and only their colour changes.
void PaintByteClasses(HDC dc, HWND window, C_HEX* view, Mode mode, const RECT& paint);
