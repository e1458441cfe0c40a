#pragma once
// The message box's switch between the headless record-and-answer path and a real modal box,
// shared by the window manager and the test harness.

namespace zqu {

// True while tests ask boxes to show headless (the live display always shows them).
bool& ShowMessageBoxesHeadless();

} // namespace zqu
