#pragma once
// A document's filter at work: an idle task of the desk that tests the text index's lines,
// in bounded slices (about half a millisecond each, like the indexer's), against the filter
// and lists those that pass (FILTER_LIST). It is the text view's line map, so the window
// shows the passing lines found so far from the first one on, while the rest of the file is
// still being read. When the view's file changes it starts again, keeping what it had found
// when the file only grew.
#include "desk.h"
#include "navigate/filter_list.h"
#include "navigate/line_filter.h"
#include "zqview.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A filter as the user sets it: the patterns (up to kFilterPatterns), how they combine, and
// whether the lines that pass are those that do not match.
constexpr size_t kFilterPatterns = 4;
struct FILTER_SETUP {
    std::vector<FILTER_PATTERN> patterns;
    bool any = false; // any of the patterns, else all of them
    bool invert = false;
    bool operator==(const FILTER_SETUP& o) const;
    // "error: ..." style text for the status line: the patterns as typed.
    std::string Describe() const;
};

// The shown line of a view (with or without a line map) that holds the file offset, or the
// next shown line after it: false when no shown line holds it (*line then is that next line,
// or the number of shown lines).
bool ShownLineHolding(C_TEXT* view, unsigned long long offset, DWORD* line);

// Of `bytes`, the file's bytes from offset `start` on, the parts that lie in the view's shown
// lines, in order: what a copy of a selection over a filtered view takes.
std::string ShownBytes(C_TEXT* view, unsigned long long start, const std::string& bytes);

class C_FILTERTASK : public C_OBJ, public TEXT_LINE_MAP {
  public:
    // owner's chain of parents ends at the desk; hWindow is the document window.
    C_FILTERTASK(C_OBJ* owner, HWND hWindow);
    ~C_FILTERTASK() override;

    // Begins filtering the lines of `view` (which must outlive the task or be given again);
    // false with the reason in *error (a pattern that cannot be used, no list file, a full
    // task table). The view is not told: the caller sets the line map.
    bool Start(C_TEXT* view, const FILTER_SETUP& setup, std::string* error);
    // The view is made anew (a mode switch, new text options): the same file's lines.
    void SetView(C_TEXT* view);
    const FILTER_SETUP& Setup() const { return setup_; }
    // The header length the lines were listed after.
    DWORD Header() const { return header_; }

    // Looks at the view's index again after the view looked at its file: a restarted index
    // restarts the list (keeping it when the file only grew), new lines wake the task.
    void Wake();
    // The cursor goes to this byte (or the next passing line) once the lines up to it have
    // been tested; a move of the user's own drops it.
    void PlaceCursorAt(DWORD byte);
    void DropPlacement() { placing_ = false; }

    void ProcessingFunction(WORD taskId) override;
    // The line map.
    DWORD Lines() override { return visible_; }
    bool Entry(DWORD shown, DWORD* entry) override;

    // The shown line of the file's line `entry` (an index entry) or of the next passing one;
    // Lines() when none is known yet.
    DWORD ShownLineOf(DWORD entry);
    // Index entries tested so far, and whether every line of the file has been tested.
    DWORD Tested() override { return next_; }
    bool Finished() const;
    // How far through the file (0..1).
    double Progress() const;
    bool Running() const;

    // Half a millisecond by default; 0 runs one bounded step a call.
    void SetSlice(unsigned microseconds) { sliceMicroseconds_ = microseconds; }
    // After each slice that changed what is shown or how far it has got.
    std::function<void()> onStep;

  private:
    // One bounded step: up to a group of index entries, at most a block of the file's bytes.
    // False when there was nothing to test.
    bool Step(int indexFd, int fileFd);
    void Restart();
    bool Registered();
    void Post();

    C_TEXT* view_ = nullptr;
    FILTER_SETUP setup_;
    std::unique_ptr<LINE_FILTER> filter_;
    FILTER_LIST list_;
    DWORD next_ = 0;    // the next index entry to test
    DWORD visible_ = 0; // list entries whose lines are in the index (all but after a restart)
    DWORD seenSize_ = 0, seenTime_ = 0;
    DWORD header_ = 0;
    // A sample of the file just before the start of the last line tested, to tell a file that
    // only grew from one rewritten.
    unsigned long long sampleEnd_ = 0;
    std::string sample_;
    unsigned long long testedEnd_ = 0; // file offset after the last line tested
    bool placing_ = false;
    DWORD placeAt_ = 0;
    bool posted_ = false;
    unsigned sliceMicroseconds_ = 500;
    std::vector<TEXT_FORMAT> entries_;
    std::vector<char> block_;
};
