#pragma once
// Batch mode: the same frame and document windows on the headless display, driven by the
// keys of --keys, then read back: the document's client area as text rows (--dump, with the
// inverted cells under --marks), the screen as a PNG (--snapshot).
#include "keys.h"

#include <string>
#include <vector>

class DocClient;
class ViewerFrame;

class BatchDriver {
  public:
    BatchDriver(ViewerFrame* frame, std::vector<KeyStroke> keys, bool marks, std::string snapshot);

    // Runs the next step when the windows are idle: one key press, or, once every key is
    // in, the read-back and the end of the run. False when nothing was left to do.
    bool Step();
    // Whether a step may run now: with keys still to press, a text document first finishes
    // its line index; without, its first screen must be indexed.
    bool Ready() const;
    bool Finished() const { return finished; }

    // What the run read back.
    const std::string& Output() const { return output; }
    bool SnapshotWritten() const { return snapshotWritten; }

  private:
    void Capture();

    ViewerFrame* frame;
    std::vector<KeyStroke> keys;
    size_t next = 0;
    bool marks;
    std::string snapshot;
    bool finished = false;
    bool snapshotWritten = false;
    std::string output;
};

// The rows of a window's client area (character cells of `font`) as UTF-8 text lines; with
// `marks`, each row is followed by its inversion mask ('#' inverted, '.' not).
std::string ClientText(HWND window, HFONT font, bool marks);
