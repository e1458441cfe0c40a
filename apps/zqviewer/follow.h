#pragma once
// Following a growing file: on each tick of the document's timer the view looks at its file
// again (Reestablish) and its cursor goes to the end (End), so the window sticks to the end as
// the file grows, is truncated and rewritten, or is deleted and made again. Moving the cursor
// up stops it.
#include "file_watch.h"
#include "zqview.h"

class FOLLOW {
  public:
    // Milliseconds between two looks at the file.
    static constexpr UINT tickMilliseconds = 500;

    // The watch is the document's, shared so that a rewrite restarts the view once; without
    // one the follower keeps its own.
    void Start(C_DISPLAY* view, HWND hWindow, FILE_WATCH* watch = nullptr);
    void Stop() { view_ = nullptr; }
    bool On() const { return view_ != nullptr; }

    // One look at the file, then to its end. Does nothing when not following.
    void Tick();

    // Tells the follower where the user's command has put the cursor; a cursor moved up (to
    // an earlier line or record) stops following. True while still following.
    bool UserMoved();

  private:
    // The cursor's line: the text view's line, a record view's record.
    DWORD Row() const;
    bool AtEnd() const;

    C_DISPLAY* view_ = nullptr;
    HWND hWnd_ = 0;
    DWORD row_ = 0;
    FILE_WATCH ownWatch_;
    FILE_WATCH* watch_ = &ownWatch_;
};
