// The live display of a platform built without SDL2: there is none, and the program is told
// so, so that it can go on with the headless screen.
#include "display/live.h"
#include "internal/screen.h"

#include <cerrno>
#include <cstdio>

namespace {
const char kWhy[] = "this build has no live display (SDL2 was not found when it was built)";
bool g_asked = false;
} // namespace

int ZqOpenLiveDisplay(BOOL report) {
    if (report && !g_asked)
        fprintf(stderr, "%s: no live display: %s\n", program_invocation_short_name, kWhy);
    g_asked = true;
    return ZQ_LIVE_NOT_BUILT;
}

const char* ZqLiveDisplayError() {
    return g_asked ? kWhy : "";
}

void ZqSetLiveWindowPlacement(const RECT*, BOOL) {}

BOOL ZqGetLiveWindowPlacement(RECT*, BOOL*) {
    return FALSE;
}

BOOL ZqLiveDisplayIsOpen() {
    return FALSE;
}

void zqp::LivePoll() {}

bool zqp::LiveWait(bool, DWORD) {
    return false;
}

bool zqp::LiveKeyChars(const MSG&, std::string*) {
    return false;
}

bool zqp::LiveClipboardSet(bool, const std::string&) {
    return false;
}

bool zqp::LiveClipboardGet(std::string*) {
    return false;
}
