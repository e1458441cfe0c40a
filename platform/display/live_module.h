#pragma once
// Between the platform library and its live display module (libzqlive.so, the SDL backend):
// the module hands the platform one table of its entry points, which the platform's
// functions of the same names forward to once the module is loaded.
#include "types.h"

#include <string>

struct ZqLiveBackend {
    int (*open)(BOOL report);
    const char* (*error)();
    BOOL (*isOpen)();
    void (*poll)();
    bool (*wait)(bool hasTimer, DWORD due);
    bool (*keyChars)(const MSG& msg, std::string* chars);
    bool (*clipboardSet)(bool primary, const std::string& text);
    bool (*clipboardGet)(std::string* text);
    void (*setPlacement)(const RECT* rect, BOOL maximized);
    BOOL (*getPlacement)(RECT* rect, BOOL* maximized);
};

// The module's one exported entry; its name is looked up with dlsym.
extern "C" const ZqLiveBackend* ZqLiveBackendEntry();
