#pragma once
// Moving a view's cursor to a byte or a line, also where the text view has not indexed that far
// yet: the jump then waits, as one of the desk's idle tasks that looks at the indexer's progress
// between its steps, and is made as soon as the indexer has reached the target (or the end of
// the file). The window stays usable meanwhile; Cancel drops the jump.
#include "desk.h"
#include "goto.h"
#include "zqview.h"

#include <functional>

class C_JUMPTASK : public C_OBJ {
  public:
    // owner's chain of parents ends at the desk; hWindow is the view's window, to which the
    // task's start is posted.
    C_JUMPTASK(C_OBJ* owner, HWND hWindow);
    ~C_JUMPTASK() override;

    // Moves view's cursor to target now when it can (true); otherwise waits (false) and makes
    // the jump later, then calls onDone. A new jump replaces a waiting one.
    bool Jump(C_DISPLAY* view, const JUMP_TARGET& target);
    void Cancel();
    bool Waiting() const { return view_ != nullptr; }
    const JUMP_TARGET& Target() const { return target_; }

    void ProcessingFunction(WORD taskId) override;

    // True when the last waiting jump was given up: the indexer stopped short of the target.
    bool Failed() const { return failed_; }

    // Called at each look at the indexer while the jump still waits.
    std::function<void()> onWait;
    // Called after a jump that had to wait has been made or given up.
    std::function<void()> onDone;

    // Whether text view `view` has indexed far enough for the target (or all of its file).
    static bool Reached(const C_TEXT* view, const JUMP_TARGET& target);
    // Moves the cursor; the view must have reached the target when it is a text view.
    static void Apply(C_DISPLAY* view, HWND hWindow, const JUMP_TARGET& target);

  private:
    C_DISPLAY* view_ = nullptr;
    JUMP_TARGET target_;
    bool posted_ = false;
    bool failed_ = false;
};
