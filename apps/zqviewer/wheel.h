#pragma once
// The mouse wheel: it scrolls the view, not the cursor. The cursor keeps its byte while that
// stays in the window, and is carried along at the window's edge when the edge passes it.
#include "modes.h"
#include "zqview.h"

// Scrolls `lines` lines down (negative: up), or with `sideways` that many columns right
// (negative: left), as far as the file (the record) goes.
void WheelScroll(C_DISPLAY* view, Mode mode, HWND hWindow, int lines, bool sideways);
