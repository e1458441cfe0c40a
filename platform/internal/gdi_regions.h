#pragma once
// Region handles seen from the other platform areas: user's InvalidateRgn, ValidateRgn and
// GetUpdateRgn work on the rectangles behind an HRGN without going through a device.
#include "internal/region.h"
#include "types.h"

#include <vector>

// The disjoint rectangles of a region handle (empty for an empty region). False for a handle
// that is not a region.
bool ZqGetRegionRects(HRGN rgn, std::vector<RECT>* rects);

namespace zqp {

// The region behind a handle; false (and *out untouched) for a handle that is not a region.
bool GetRegion(HRGN rgn, Region* out);
// Replaces the contents of an existing region handle; false for a handle that is not a region.
bool SetRegion(HRGN rgn, const Region& region);
// A new region handle holding `region` (0 when the object table is full).
HRGN CreateRegionHandle(const Region& region);

} // namespace zqp
