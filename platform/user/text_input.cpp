// Whether typed text and the edit controls' text are UTF-8 or the API's ANSI code page.
#include "user/user.h"

namespace {

BOOL g_utf8 = FALSE;

} // namespace

BOOL ZqUseUtf8Text(BOOL on) {
    const BOOL was = g_utf8;
    g_utf8 = on ? TRUE : FALSE;
    return was;
}

BOOL ZqUtf8Text() {
    return g_utf8;
}
