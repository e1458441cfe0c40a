// C_DISPLAY: the common first step of every view's construction.
#include "display.h"

C_DISPLAY::C_DISPLAY(HWND hWindow, const char* path, DISPLAY_SETTINGS* displaySettings)
    : C_OBJ(), fileError(0), settings(displaySettings), fileName(path) {
    hWnd = hWindow;
}

C_DISPLAY::~C_DISPLAY() = default;
