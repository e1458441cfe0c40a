#pragma once
// How far a text view's line index has got, as the rest of the viewer needs to know it: still
// being read, read to the end of the file, or ended where the view's 32-bit offsets end. A
// file of 4 GiB - 1 bytes or more has a last line that would end past the last reachable
// offset; the view's indexer stops before it, and that stop is as final as the file's end:
// the bytes after it are shown in the byte modes only.
#include "desk.h"
#include "zqview.h"

enum class TEXT_INDEX { Reading, Complete, OutOfReach, Stopped };

// Stopped: the view cannot index (no file, no index file) or its indexing task ended short of
// both ends above.
TEXT_INDEX TextIndexState(const C_TEXT* view, C_DESK* desk);

// The index will not grow any more: Complete, OutOfReach or Stopped.
inline bool TextIndexFinished(const C_TEXT* view, C_DESK* desk) {
    return TextIndexState(view, desk) != TEXT_INDEX::Reading;
}
