// The state of a menu command (checked, selectable) and enabling or graying it, for the
// application and for the speed bar, which offers only the buttons whose commands are selectable.
#include "zqtools.h"

namespace {

// GetMenuState's answer for a command the menu does not have: every bit set, so it must not be
// read as flags.
constexpr UINT kNoSuchItem = 0xFFFF;

} // namespace

SHORT MenuIsChecked(HMENU hMenu, UINT commandId) {
    UINT state = GetMenuState(hMenu, commandId, MF_BYCOMMAND);
    return state != kNoSuchItem && (state & MF_CHECKED) ? 1 : 0;
}

SHORT MenuIsSelectable(HMENU hMenu, UINT commandId) {
    UINT state = GetMenuState(hMenu, commandId, MF_BYCOMMAND);
    return (state & (MF_GRAYED | MF_DISABLED)) ? 0 : 1;
}

SHORT MenuEnable(HMENU hMenu, UINT commandId, SHORT enable) {
    // Graying rather than only disabling, so the user sees why the command does nothing.
    return EnableMenuItem(hMenu, commandId, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}
