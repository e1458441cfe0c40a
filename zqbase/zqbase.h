#pragma once
// ZQBASE: the window and application framework. Declares every framework class, since the
// host and the other libraries derive from them.
#include "obj.h"
#if __has_include("msg.h")
#include "msg.h"
#endif
#if __has_include("desk.h")
#include "desk.h"
#endif
#include "win.h"
#include "mdi.h"
#include "dialogs.h"
#include "bars.h"
