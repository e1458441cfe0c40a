#pragma once
// A headless window for the navigator tests: its WM_PAINT hands BeginPaint's DC (the view's
// font selected) and paint rectangle to the view, and its arrow, Home, End and page keys call
// the navigation operations, as a document window does.
#include "../zqview/view_fixture.h"
#include "harness.h"
#include "zqview.h"

#include <gtest/gtest.h>

namespace zqft {

// The views' own test window: WM_PAINT hands the view its paint DC and rectangle, the arrow,
// Home, End and page keys call its navigation operations.
using zqvt::ViewWindow;

using zqvt::Key;

} // namespace zqft
