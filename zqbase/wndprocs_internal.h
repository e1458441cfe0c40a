#pragma once
// The window procedures' list of objects whose deletion waits: an object whose window is
// destroyed while framework children are still in its ring is deleted on its window's
// WM_NCDESTROY, after its children, instead of on WM_DESTROY; an object whose handler is
// running is deleted once it has returned, and its parent after it.
class C_OBJ;

namespace zqdispatch {

// Every C_MSG object that exists, by address: a pointer an application handed over (a
// speed bar's status bar) is read only while its object is there.
void Born(const C_OBJ* obj);
void Died(const C_OBJ* obj);
bool Alive(const C_OBJ* obj);

// Called by an object's destructor, so that a deletion by any other path (the desk's end,
// for one) leaves no entry behind that would point at freed memory.
void ForgetDeferredDeletion(C_OBJ* obj);

// True while a handler of `obj` runs (a message the window procedures deliver to it): it is
// not deleted then. `obj` is not read.
bool Busy(const C_OBJ* obj);
// True while `obj` handles its own WM_DESTROY, or waits for its handlers to return to be
// deleted: a cascade that meets it then (its Destroy closed its parent) leaves it alone.
bool Going(const C_OBJ* obj);
// Marks a busy `obj` for deletion by its parent once its handlers have returned; false, with
// nothing done, when it is not busy.
bool DeleteWhenIdle(C_OBJ* obj);

} // namespace zqdispatch
