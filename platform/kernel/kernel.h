#pragma once
// kernel: declarations follow (being written).
#include "types.h"

// Library self-registration: every shared library of the system holds one ZQ_LIBRARY line.
// When the library is loaded, it is entered in the module table under `name` (its file name
// is that of the .so that holds `addressInside`) and `init` is called with its instance.
HINSTANCE ZqRegisterLibrary(const char* name, const void* addressInside, LIBINITPROC init);
#define ZQ_LIBRARY(NAME, INIT)                                                     \
    namespace {                                                                    \
    struct ZqLibraryRegistrar {                                                    \
        ZqLibraryRegistrar() { ZqRegisterLibrary(NAME, (const void*)&(INIT), INIT); } \
    } zqLibraryRegistrar;                                                          \
    }
