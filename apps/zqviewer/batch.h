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
    // Whether a step may run now: with keys still to press, a text document's line index
    // first stops growing (finished, or unable to go on); without, its first screen must be
    // indexed or the index stopped.
    bool Ready() const;
    bool Finished() const { return finished; }

    // What the run read back.
    const std::string& Output() const { return output; }
    bool SnapshotWritten() const { return snapshotWritten; }
    // Why the snapshot was not written, when the system said ("" otherwise).
    const std::string& SnapshotError() const { return snapshotError; }
    // The text document shown at the end had no line index (no index file could be made):
    // its path, else "".
    const std::string& WithoutIndex() const { return noIndex; }

  private:
    void Capture();

    ViewerFrame* frame;
    std::vector<KeyStroke> keys;
    size_t next = 0;
    bool marks;
    std::string snapshot;
    bool finished = false;
    bool snapshotWritten = false;
    std::string snapshotError;
    std::string output;
    std::string noIndex;
};

// The rows of a window's client area (character cells of `font`) as UTF-8 text lines; with
// `marks`, each row is followed by its inversion mask ('#' inverted, '.' not).
// `charColumn`: the byte modes' character column choice the rows were drawn in.
std::string ClientText(HWND window, HFONT font, bool marks, WORD charColumn = 0);
// The same for a window of the Unicode text view, whose characters the view itself lays out.
class C_UTEXT;
std::string UnicodeClientText(HWND window, HFONT font, C_UTEXT& view, bool marks);
