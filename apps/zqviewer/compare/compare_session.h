#pragma once
// Two documents compared (Window > Compare...): they move together, the bytes that differ are
// marked in both, F7 and Shift+F7 go to the next and the previous difference, and an idle task
// counts the differing ranges of the whole pair. With a shift k, the second document's byte
// n + k stands against the first's byte n.
#include "compare/diff_seek.h"
#include "compare/file_compare.h"
#include "desk.h"

#include <memory>
#include <string>
#include <vector>

class DocClient;
class ViewerFrame;

class COMPARE_SESSION : public C_OBJ {
  public:
    COMPARE_SESSION(ViewerFrame* frame, DocClient* first, DocClient* second, int64_t shift);
    ~COMPARE_SESSION() override;

    bool Has(const DocClient* d) const { return d == first_ || d == second_; }
    DocClient* First() const { return first_; }
    DocClient* Second() const { return second_; }
    // The moved document's partner goes to the same place (by offset, or by line in Text).
    void Follow(DocClient* moved);
    // The differing ranges among the bytes that `d` shows (its file offsets): in Text mode
    // line by line, else by offset; a byte without a counterpart differs.
    std::vector<DIFF_RANGE> Differences(const DocClient* d) const;
    // F7, Shift+F7 in `from`: an idle search from its cursor. Escape ends it (Cancel).
    void Seek(DocClient* from, bool backward);
    bool Seeking() const { return seeking_; }
    void Cancel();
    // What the status bar says of the comparison for `d`.
    std::string Status(const DocClient* d) const;

    void ProcessingFunction(WORD taskId) override;

  private:
    bool Start();
    int64_t ShiftOf(const DocClient* d) const { return d == first_ ? shift_ : -shift_; }

    ViewerFrame* frame_;
    DocClient* first_;
    DocClient* second_;
    int64_t shift_;
    bool following_ = false;
    // The count of the whole pair's differing ranges, as far as it has got.
    FILE_COMPARE count_;
    bool counting_ = false;
    unsigned long long ranges_ = 0, differing_ = 0;
    std::string countError_;
    // A seek of F7 or Shift+F7.
    DIFF_SEEK seek_;
    DocClient* seekFrom_ = nullptr;
    bool seeking_ = false;
    std::string seekNote_;
    bool posted_ = false;
};
