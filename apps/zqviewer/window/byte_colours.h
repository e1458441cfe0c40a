#pragma once
// Byte classes in colour: after a byte view has painted, the hex digits, bits and characters
// of each byte are drawn again in the colour of its class. The views draw as they always do;
// the host turns this on per document (View > Colour bytes).
#include "modes.h"
#include "zqview.h"

enum class ByteClass { Nul, Printable, Whitespace, Control, High };
constexpr int kByteClassCount = 5;

ByteClass ClassOfByte(unsigned char byte);
// "NUL", "printable ASCII", "ASCII white space", "ASCII control", "non-ASCII".
const char* ByteClassName(ByteClass c);
// Okabe and Ito's palette for colour-blind readers, darkened until each hue reads on white
// and under the cursor's inversion: grey, black, bluish green, vermillion, blue.
COLORREF ByteClassColour(ByteClass c);
// The modes whose bytes take colours.
bool ColoursBytes(Mode mode);

// Paints the view with its bytes in their classes' colours, in place of the view's Display
// (with the same arguments): the view paints as it always does, then the runs of bytes that are
// not printable ASCII are drawn again over their cells in their classes' colours, the cursor
// taken away first and inverted over them again afterwards. (Drawing fewer glyphs twice costs
// less than drawing every run once: a paint's time goes into the calls.) Without `characters`
// the character column is left as the view drew it (for what draws it again after).
void DisplayInColour(HDC dc, HWND window, C_HEX* view, Mode mode, tagRECT* paint, SHORT scrollBars,
                     WORD requestedLength, bool characters = true);
