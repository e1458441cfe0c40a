#pragma once
// View > Guess record length: the bytes from the cursor on (the first MiBs of the file when
// the cursor is at its start) are read and scored as one of the desk's idle tasks, a slice of
// at most about half a millisecond at a time; then a small dialog offers the three best
// lengths with their scores, and the one chosen becomes the Fixed mode's record length.
#include "record_length.h"
#include "zqbase.h"

#include <functional>
#include <string>
#include <vector>

class DocClient;

enum : UINT {
    IDD_RECORD_GUESS = 2400,
    IDC_GUESS_LIST = 2401,
};

class RecordGuessTask : public C_OBJ {
  public:
    // Bytes read from the cursor on.
    static constexpr size_t kSampleBytes = 2u << 20;

    // owner's chain of parents ends at the desk; the task's start is posted to hWindow.
    RecordGuessTask(C_OBJ* owner, HWND hWindow);
    ~RecordGuessTask() override;

    // Begins a guess over the file from `offset` (an earlier one is dropped); false when the
    // desk cannot take another task.
    bool Start(const std::string& path, DWORD offset);
    void Cancel();
    bool Running() const { return running; }
    // "Guessing the record length: 40%" while it runs, else "".
    std::string Status() const;
    // The best three, once it has ended by itself.
    const std::vector<RecordScore>& Result() const { return result; }

    void ProcessingFunction(WORD taskId) override;
    // After each step while it runs, and once when it has ended by itself (not when cancelled).
    std::function<void()> onStep;
    std::function<void()> onDone;

  private:
    void Finish();
    std::string path;
    DWORD from = 0;
    std::vector<unsigned char> sample;
    bool reading = false, running = false, posted = false;
    RecordLengthScorer scorer;
    std::vector<RecordScore> result;
};

void RegisterRecordGuessDialog(HINSTANCE hInstance);
// The dialog of the guesses; the chosen length is applied to the document. False when the
// user cancelled (or there was nothing to offer, which is said in a message).
bool RunRecordGuessDialog(DocClient* document, const std::vector<RecordScore>& guesses);
// A guess's line in the dialog: "16 bytes   62% of bytes repeat one record on".
std::string GuessLine(const RecordScore& guess);
