// The live display as the platform library sees it: the SDL backend, and the fifty-odd
// libraries SDL brings along (sound, Wayland, X, D-Bus), live in a module of their own that is
// loaded only when a program asks for the live display, so that batch runs and tests start
// without mapping any of it. Until then the queue's calls cost one test.
#include "display/live.h"
#include "display/live_module.h"
#include "internal/screen.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const ZqLiveBackend* g_backend = nullptr;
int g_result = -1; // -1: not tried yet
std::string g_error;

// The module lies beside the platform library.
std::string ModulePath() {
    Dl_info info{};
    std::string dir;
    if (dladdr(reinterpret_cast<void*>(&ZqLiveDisplayIsOpen), &info) && info.dli_fname) {
        dir = info.dli_fname;
        size_t slash = dir.rfind('/');
        dir = slash == std::string::npos ? "" : dir.substr(0, slash + 1);
    }
    return dir + "libzqlive.so";
}

int Fail(int result, const std::string& why, BOOL report) {
    g_result = result;
    g_error = why;
    if (report)
        fprintf(stderr, "%s: no live display: %s\n", program_invocation_short_name, why.c_str());
    return result;
}

} // namespace

namespace {
bool g_wantPlace = false;
RECT g_want{};
BOOL g_wantMaximized = FALSE;
} // namespace

int ZqOpenLiveDisplay(BOOL report) {
    if (g_backend) return g_backend->open(report);
    if (g_result >= 0) return g_result;
    const char* mode = getenv("ZQ_DISPLAY");
    if (mode && strcmp(mode, "headless") == 0)
        return Fail(ZQ_LIVE_DISABLED, "ZQ_DISPLAY=headless asks for the headless display", report);
    const std::string path = ModulePath();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        return Fail(ZQ_LIVE_NOT_BUILT,
                    "the live display module could not be loaded (" +
                        std::string(why ? why : path) + ")",
                    report);
    }
    auto entry = reinterpret_cast<const ZqLiveBackend* (*)()>(dlsym(module, "ZqLiveBackendEntry"));
    const ZqLiveBackend* backend = entry ? entry() : nullptr;
    if (!backend) return Fail(ZQ_LIVE_NOT_BUILT, path + " is not the live display module", report);
    g_backend = backend;
    // A place asked for before the module was there.
    if (g_wantPlace) g_backend->setPlacement(&g_want, g_wantMaximized);
    return g_backend->open(report);
}

void ZqSetLiveWindowPlacement(const RECT* rect, BOOL maximized) {
    if (g_backend) {
        g_backend->setPlacement(rect, maximized);
        return;
    }
    g_wantPlace = rect != nullptr;
    if (rect) g_want = *rect;
    g_wantMaximized = maximized;
}

BOOL ZqGetLiveWindowPlacement(RECT* rect, BOOL* maximized) {
    return g_backend ? g_backend->getPlacement(rect, maximized) : FALSE;
}

const char* ZqLiveDisplayError() {
    return g_backend ? g_backend->error() : g_error.c_str();
}

BOOL ZqLiveDisplayIsOpen() {
    return g_backend ? g_backend->isOpen() : FALSE;
}

void zqp::LivePoll() {
    if (g_backend) g_backend->poll();
}

bool zqp::LiveWait(bool hasTimer, DWORD due) {
    return g_backend && g_backend->wait(hasTimer, due);
}

bool zqp::LiveKeyChars(const MSG& msg, std::string* chars) {
    return g_backend && g_backend->keyChars(msg, chars);
}

bool zqp::LiveClipboardSet(bool primary, const std::string& text) {
    return g_backend && g_backend->clipboardSet(primary, text);
}

bool zqp::LiveClipboardGet(std::string* text) {
    return g_backend && g_backend->clipboardGet(text);
}
