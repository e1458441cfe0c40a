#pragma once
// Steps that the window classes share and that are not part of their interface: filling the
// creation block with texts cut to its buffers, the close cascade over a child ring, the walk
// that hands the client rectangle to each child, and the test whether an object is still in
// its owner's ring after a call that may have deleted it.
#include "obj.h"

namespace zqwin {

// The registry's name of class `classNumber`, looked up through `owner`'s desk ("" without
// one). A number outside the registry is fatal: window constructors call this before the
// object joins `owner`'s ring, so the desk's teardown never meets a half-built object there.
const char* RegisteredClass(C_OBJ* owner, WORD classNumber);
inline C_OBJ* Admitted(C_OBJ* owner, WORD classNumber) {
    RegisteredClass(owner, classNumber);
    return owner;
}

// Zeroes the creation block, then copies the class name and the title, each cut to its
// buffer (a null text counts as empty).
void FillCreationBlock(C_OBJ* obj, const char* className, const char* title);

// Sends WM_CLOSE straight to the first child until the ring is empty (a child inside its own
// WM_DESTROY is skipped: it is already going). A child still in the
// ring after its WM_CLOSE has its window destroyed and, if it is still there, is removed and
// deleted by `owner`, so a child that refuses to close cannot keep the loop going.
void CloseChildren(C_OBJ* owner);

// Gives `area` to every child's PositionWindow in ring order; bars take their strips from it.
void PositionChildren(C_OBJ* owner, RECT* area);

// Moves a frame's client window into what the bars left; a frame without a client skips it.
void MoveClient(HWND client, const RECT& area);

// True when `child` is in `owner`'s ring (pointer comparison only; `child` is not read).
bool InRing(C_OBJ* owner, C_OBJ* child);

} // namespace zqwin
