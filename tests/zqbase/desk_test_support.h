#pragma once
// Pieces shared by the dispatch and desk tests: an object that logs its task steps, and a
// hook that prints the message boxes shown in a child process when it exits, so that a
// fatal path's box can be matched against the child's output.
#include "harness.h"
#include "zqbase.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zqbt {

// An idle-task object: every step appends "<name><taskId>" to the shared log and runs an
// optional action (which may end the task or post messages).
class Stepper : public C_OBJ {
  public:
    Stepper(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void ProcessingFunction(WORD taskId) override {
        log_->push_back(name_ + std::to_string(taskId));
        ++steps;
        if (onStep) onStep(taskId);
    }
    int steps = 0;
    std::function<void(WORD)> onStep;

  private:
    std::vector<std::string>* log_;
    std::string name_;
};

// Prints every recorded message box to stderr at exit; install it in the child only.
inline void PrintBoxesAtExit() {
    std::atexit([] {
        for (const zqh::MessageBoxRecord& b : zqh::MessageBoxes())
            std::fprintf(stderr, "BOX owner=%u style=0x%x caption=[%s] null=%d text=[%s]\n",
                         unsigned(b.owner), unsigned(b.style), b.caption.c_str(),
                         int(b.nullCaption), b.text.c_str());
        std::fflush(stderr);
    });
}

} // namespace zqbt
