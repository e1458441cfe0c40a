// The text index's state, from the view's progress and the desk's task table.
#include "text_index_state.h"

namespace {

// The view's indexing task is registered, or its start is still queued (a view that was just
// made has posted it, and the desk has not taken it yet).
bool Indexing(const C_TEXT* view, C_DESK* desk) {
    if (!desk) return false;
    for (const TASK_ENTRY& t : desk->tasks)
        if (t.obj == view) return true;
    // Only the first start queued for the window can be looked at without taking it; any
    // start there may be the view's, and the answer is "not yet finished" for a moment.
    MSG m;
    return view->hWnd &&
           PeekMessage(&m, view->hWnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_NOREMOVE);
}

} // namespace

TEXT_INDEX TextIndexState(const C_TEXT* view, C_DESK* desk) {
    if (!view || view->fileError || !view->indexFileName[0]) return TEXT_INDEX::Stopped;
    if (!view->locatingCursor && view->nextLineStart >= view->settings->fileSize)
        return TEXT_INDEX::Complete;
    if (Indexing(view, desk)) return TEXT_INDEX::Reading;
    // Where offsets run out: a further line would end past the last reachable byte, or the
    // index holds as many entries as its own offsets reach.
    constexpr DWORD kLastReachable = 0xFFFFFFFE;
    constexpr DWORD kLongestLine = 2 * C_TEXT::longestPendingLine;
    constexpr DWORD kMaxEntries = kLastReachable / sizeof(TEXT_FORMAT);
    if (view->nextLineStart > kLastReachable - kLongestLine ||
        view->settings->lineCount >= kMaxEntries)
        return TEXT_INDEX::OutOfReach;
    // The task ended otherwise (the file could not be read to its end, or the view waits for a
    // free slot in the desk's task table).
    return TEXT_INDEX::Stopped;
}
