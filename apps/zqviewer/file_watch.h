#pragma once
// Whether a file is still the state that was last looked at, by its whole identity (device,
// inode, length, times in nanoseconds), and the nudge that makes a view see a rewrite its own
// check (the length and the two-second DOS time) cannot.
#include "zqview.h"

class FILE_WATCH {
  public:
    // Looks at the file: true when it is another state than at the last look. The first look,
    // and a file that cannot be opened, only forget what was seen.
    bool Changed(const char* path);
    // Takes the file's state as seen, with its length and DOS time (0 when it cannot be opened).
    bool Look(const char* path, DWORD* length = nullptr, DWORD* dosTime = nullptr);
    // Whether the last look saw another state than the one before it.
    bool SawChange() const { return changed_; }

  private:
    bool known_ = false;
    ZQFILEIDENTITY last_{};
    bool changed_ = false;
};

// Before the view's Reestablish: when the file changed although its length and DOS time are
// what the view has, the view's time stamp is cleared, so that it starts over.
void NudgeOnRewrite(FILE_WATCH& watch, const char* path, DISPLAY_SETTINGS* settings);

// Two identities of the same state of a file.
bool SameFileState(const ZQFILEIDENTITY& a, const ZQFILEIDENTITY& b);
