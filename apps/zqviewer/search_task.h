#pragma once
// A file search run as one of the desk's idle tasks: each step of the desk's rotation does one
// bounded slice of the search, so the window keeps painting and taking keys meanwhile; the
// owner hears of each step (for progress) and of the end.
#include "desk.h"
#include "search.h"

#include <functional>

class C_SEARCHTASK : public C_OBJ {
  public:
    // owner's chain of parents ends at the desk; hWindow is the window that the task's start
    // is posted to (the desk takes the message from its queue). Neither is entered in a ring.
    C_SEARCHTASK(C_OBJ* owner, HWND hWindow);
    ~C_SEARCHTASK() override;

    // Begins a search (any earlier one is dropped without a word) and asks the desk to run it.
    // False, with search.Message() saying why, when it cannot begin or the desk's task table
    // is full.
    bool Start(const char* path, const FIND_REQUEST& request, DWORD rangeStart, DWORD from);
    // Stops a running search at once; onDone is not called.
    void Cancel();
    bool Running() const { return search.Running(); }

    void ProcessingFunction(WORD taskId) override;

    FILE_SEARCH search;
    // After each step that leaves the search running, and once when it has ended by itself.
    std::function<void()> onStep;
    std::function<void()> onDone;

  private:
    // A start message is in the queue and the desk has not taken it yet.
    bool posted_ = false;
};
