#pragma once
// resource: the per-module resource registry. Libraries and the host register C++ data at
// load time (string tables, whole .bmp files for bitmaps and icons, other kinds by type);
// LoadString and the gdi loaders read it back.
//
// Implemented:
//  [X] string tables per module, LoadString with the caller's length limit
//  [X] bitmaps and icons as whole .bmp files (embedded at build time by embed.cmake)
//  [X] any other kind by resource type and name (room for templates registered later)
// Deviations: resources live in memory registered by code, not in an executable's resource
// section; a later registration under the same module, type and name replaces the earlier.

#include "types.h"

#include <cstddef>

struct ZqStringResource {
    UINT id;
    const char* text;
};

// The table's texts must outlive the module (string literals do); they are not copied.
void ZqRegisterStrings(HINSTANCE hInstance, const ZqStringResource* table, size_t count);
// `name` is a string or MAKEINTRESOURCE(id); the bytes are not copied.
void ZqRegisterBitmap(HINSTANCE hInstance, LPCSTR name, const void* bytes, size_t size);
void ZqRegisterIcon(HINSTANCE hInstance, LPCSTR name, const void* bytes, size_t size);
void ZqRegisterResource(HINSTANCE hInstance, LPCSTR type, LPCSTR name, const void* bytes,
                        size_t size);
// Drops everything a module registered (when it is freed).
void ZqUnregisterResources(HINSTANCE hInstance);

// Copies at most maxCount-1 characters and a NUL into buffer; returns the number copied
// (0 when the string does not exist, the buffer is null or maxCount < 1).
int LoadString(HINSTANCE hInstance, UINT id, LPSTR buffer, int maxCount);
