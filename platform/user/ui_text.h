#pragma once
// The controls' and menus' own text: UTF-8 when the host asked for it (ZqUseUtf8Text) and the
// DC's font is not an OEM one, the ANSI code page's bytes otherwise, as DrawText reads it.
#include "win16.h"

#include <string>

// The width in pixels of the text in the DC's font.
int UiTextWidth(HDC hdc, const std::string& text);
// Draws the text at (x, y), as TextOut does.
void UiTextOut(HDC hdc, int x, int y, const std::string& text);
