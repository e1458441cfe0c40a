// ZQVIEW's resources: the names of the view modes for the host's menus. No view loads them.
#include "win16.h"

namespace {

const ZqStringResource kModeNames[] = {
    {1, "Text"}, {2, "Hex"}, {3, "ASCII Dump"}, {4, "Binary"}, {5, "Fixed"},
};

} // namespace

// Called by LibMain once the module has its instance handle.
void ZqViewRegisterResources(HINSTANCE hInstance) {
    ZqRegisterStrings(hInstance, kModeNames, sizeof kModeNames / sizeof kModeNames[0]);
}
