#pragma once
// The viewer's desk and frame with its bars, made as the program makes them, for the
// benchmarks that time the viewer's own windows through its idle loop.
#include "app.h"
#include "frame.h"
#include "harness.h"
#include "resources/resources.h"

namespace zqbench {

inline ViewerFrame* MakeViewerFrame(C_MDIDSK** desk, int width, int height) {
    const HINSTANCE h = zqh::AppInstance();
    RegisterViewerResources(h);
    *desk = new C_MDIDSK(kClassCount, h, 0, 1);
    RegisterViewerClasses(*desk);
    FramePlacement place;
    place.rect = RECT{0, 0, width, height};
    place.valid = true;
    auto* frame = new ViewerFrame(*desk, place, LayoutSet{}, true);
    frame->Go();
    frame->MakeBars();
    return frame;
}

} // namespace zqbench
