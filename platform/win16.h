#pragma once
// The 16-bit window API that the libraries and the host call: one include for all of it.
// Each area header opens with a checklist of what it implements and where it deviates.

#include "types.h"

#include "kernel/kernel.h"     // files, memory, modules, profile strings, time
#include "dos/dos.h"           // drives, current directory, find-first
#include "resource/resource.h" // string tables, bitmaps, icons, dialogs, menus, accelerators
#include "user/user.h"         // windows, messages, painting, scroll bars, dialogs, message boxes
#include "gdi/gdi.h"           // device contexts, drawing, text, bitmaps, palettes
#include "user/clipboard.h"    // the desktop's clipboard
#if __has_include("user/dialogs.h")
#include "user/dialogs.h" // dialog manager, controls, menus, accelerators, MDI client
#endif
#if __has_include("commdlg/commdlg.h")
#include "commdlg/commdlg.h" // GetOpenFileName
#endif
