// The live display module's entry: its own definitions of the live display's functions (the
// module is linked -Bsymbolic, so these are its own and not the platform's forwarders).
#include "display/live.h"
#include "display/live_module.h"
#include "internal/screen.h"

extern "C" const ZqLiveBackend* ZqLiveBackendEntry() {
    static const ZqLiveBackend backend{
        &ZqOpenLiveDisplay,       &ZqLiveDisplayError,    &ZqLiveDisplayIsOpen,
        &zqp::LivePoll,           &zqp::LiveWait,         &zqp::LiveKeyChars,
        &zqp::LiveClipboardSet,   &zqp::LiveClipboardGet, &ZqSetLiveWindowPlacement,
        &ZqGetLiveWindowPlacement};
    return &backend;
}
