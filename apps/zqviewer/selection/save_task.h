#pragma once
// Save selection as... run as one of the desk's idle tasks: each step of the desk's rotation
// writes one bounded slice, so the window keeps painting and taking keys meanwhile.
#include "selection/save_job.h"
#include "zqbase.h"

#include <functional>

class C_SAVETASK : public C_OBJ {
  public:
    // owner's chain of parents ends at the desk; the task's start is posted to hWindow.
    C_SAVETASK(C_OBJ* owner, HWND hWindow);
    ~C_SAVETASK() override;

    // Begins a save (one still running is cancelled) and asks the desk to run it; false with
    // job.Message() saying why.
    bool Start(const std::string& source, unsigned long long start, unsigned long long length,
               const std::string& target);
    // Stops at once and removes the partial file; onDone is not called.
    void Cancel();
    bool Running() const { return job.Running(); }

    void ProcessingFunction(WORD taskId) override;

    SAVE_JOB job;
    std::function<void()> onStep; // after each step that leaves it running
    std::function<void()> onDone; // once, when it has ended by itself (done or failed)

  private:
    bool posted_ = false;
};
