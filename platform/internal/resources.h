#pragma once
// Internal look-up of a module's raw resources (resource: registry; gdi: LoadBitmap, icons).
#include "types.h"

#include <cstddef>

namespace zqp {

// The bytes of resource `name` (string or MAKEINTRESOURCE id) of `type` (RT_BITMAP: a whole
// .bmp file; RT_ICON: a .bmp file too) in module hInstance. False when there is none.
bool FindResourceData(HINSTANCE hInstance, LPCSTR name, LPCSTR type, const void** data,
                      size_t* size);

} // namespace zqp
