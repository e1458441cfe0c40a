#pragma once
// The window procedures' list of objects whose deletion waits: an object whose window is
// destroyed while framework children are still in its ring is deleted on its window's
// WM_NCDESTROY, after its children, instead of on WM_DESTROY.
class C_OBJ;

namespace zqdispatch {

// Called by an object's destructor, so that a deletion by any other path (the desk's end,
// for one) leaves no entry behind that would point at freed memory.
void ForgetDeferredDeletion(C_OBJ* obj);

} // namespace zqdispatch
