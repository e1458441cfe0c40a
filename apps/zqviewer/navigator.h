#pragma once
// Find, Go to and Follow for one document window: what the window's commands and keys call.
// Searches and jumps that must wait for the text view's indexer run as idle tasks, so none of
// them blocks the window; each change of what they are doing is a line for the status bar.
#include "follow.h"
#include "jump.h"
#include "search_task.h"

#include <functional>
#include <string>

enum class FIND_ORIGIN {
    Cursor, // forward from the cursor's byte on; backward from the byte before it
    Ends,   // forward from the first byte shown; backward from the last
    Next,   // F3 and Shift+F3: the match after (before) the cursor's byte
};

class NAVIGATOR {
  public:
    // The timer id that Follow sets on the document window; its WM_TIMER goes to Tick.
    static constexpr UINT followTimer = 0x7A46;

    // owner's chain of parents ends at the desk; hWindow is the document window the view
    // paints into. The path is the document's, kept alive by it.
    NAVIGATOR(C_OBJ* owner, HWND hWindow, const char* path);
    ~NAVIGATOR();
    NAVIGATOR(const NAVIGATOR&) = delete;
    NAVIGATOR& operator=(const NAVIGATOR&) = delete;

    // The document's view, again after each mode switch (what waited for the old view is
    // dropped); null while it has none.
    void SetView(C_DISPLAY* view);
    // The document's watch on its file, which Follow shares.
    void SetWatch(FILE_WATCH* watch) { watch_ = watch; }

    // Starts a search; false with the reason in Status() when it cannot start.
    bool Find(const FIND_REQUEST& request, FIND_ORIGIN origin);
    // F3 (forward) and Shift+F3 (backward) with the last request; false when there is none,
    // which the window answers with the Find dialog.
    bool FindAgain(bool backward);
    bool HasRequest() const { return haveRequest_; }
    const FIND_REQUEST& LastRequest() const { return last_; }

    // Go to: the context for ResolveGoto, then the jump (which may wait for the indexer).
    GOTO_CONTEXT Context() const;
    void Jump(const JUMP_TARGET& target);

    // Escape: cancels a running search or a waiting jump; false when there was none.
    bool Cancel();
    bool Searching() const { return task_.Running(); }
    bool Waiting() const { return jump_.Waiting(); }

    // Follow: on and off (F, View > Follow), the timer's tick, and the cursor moved by the
    // user (after each key, scroll or click), which stops following when it went up (a jump
    // that waits is kept).
    void SetFollow(bool on);
    bool Following() const { return followWanted_; }
    void Tick();
    void UserMoved();

    // The status bar's line for what the navigator does or last did ("" when nothing).
    const std::string& Status() const { return status_; }
    std::function<void()> onStatus;

  private:
    void SetStatus(const std::string& text);
    void SearchStep();
    void SearchDone();
    // A match in a line that the filter hides: the search goes on past it; true when so (or
    // when there is nothing more to search).
    bool SkipHiddenMatch();
    void JumpWaits();
    std::string Quoted() const;
    DWORD CursorOffset() const;

    HWND hWnd_;
    const char* path_;
    C_DISPLAY* view_ = nullptr;
    C_SEARCHTASK task_;
    C_JUMPTASK jump_;
    FOLLOW follow_;
    FILE_WATCH* watch_ = nullptr;
    bool followWanted_ = false; // kept across a mode switch, when the view is made anew
    FIND_REQUEST last_;
    bool haveRequest_ = false;
    int shownPercent_ = -1; // of the search, or of the file indexed while a jump waits
    std::string status_;
    std::string afterJump_; // the status once a waiting jump is made
};
