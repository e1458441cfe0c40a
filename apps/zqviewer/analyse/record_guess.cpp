// The record-length guess as an idle task, and its dialog.
#include "record_guess.h"

#include "document.h"
#include "message.h"
#include "modal.h"
#include "task_start.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr size_t kReadsPerStep = 4; // of 32 KiB: a read's count is a 16-bit value
constexpr UINT kRead = 32 * 1024;
// The clock is looked at between scorer steps only, so a step that runs longer than this is not
// cut short.
constexpr auto kSlice = std::chrono::microseconds(400);

} // namespace

RecordGuessTask::RecordGuessTask(C_OBJ* owner, HWND hWindow) {
    parent = owner;
    hWnd = hWindow;
}

// A queued start carries this object's bare pointer in lParam, so it must leave the queue before
// the object goes.
RecordGuessTask::~RecordGuessTask() {
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
    if (posted) DropQueuedStart(hWnd, this);
}

bool RecordGuessTask::Start(const std::string& file, DWORD offset) {
    Cancel();
    C_DESK* desk = Desk();
    // A taken last slot counts as a full table. Cancel has run by then, so the earlier guess has
    // ended even when this returns false.
    if (!desk || desk->tasks[DESK_MAX_TASKS - 1].obj) return false;
    path = file;
    from = offset;
    sample.clear();
    result.clear();
    reading = running = true;
    // One start in the queue, whether the desk took the last one (and Cancel ended it) or not.
    if (posted) DropQueuedStart(hWnd, this);
    posted = PostMessage(hWnd, MSG_BEGIN_THREAD, 0, reinterpret_cast<LPARAM>(this)) != 0;
    if (!posted) running = false;
    return posted;
}

// A start still in the queue stays there and posted stays true. ProcessingFunction ends the task
// when that start arrives, unless Start or the destructor drops it first.
void RecordGuessTask::Cancel() {
    running = false;
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
}

std::string RecordGuessTask::Status() const {
    if (!running) return "";
    char text[64];
    // Reading fills the first tenth, scoring the rest: 1 MiB of the 2 MiB read shows 5%, half the
    // lengths scored 55%. While the scorer counts byte frequencies its progress is 0, so the text
    // stays at 10%.
    const double done = reading ? 0.1 * double(sample.size()) / double(kSampleBytes)
                                : 0.1 + 0.9 * scorer.Progress();
    std::snprintf(text, sizeof text, "Guessing the record length: %d%%", int(done * 100));
    return text;
}

// The result is taken before the scorer is replaced. onDone comes last, with running already
// false, so a handler sees a finished task and can call Start again.
void RecordGuessTask::Finish() {
    running = false;
    result = scorer.Best(3);
    scorer = RecordLengthScorer{}; // its sample goes
    sample.clear();
    Desk()->EndThread(this, 0);
    if (onDone) onDone();
}

void RecordGuessTask::ProcessingFunction(WORD) {
    // The desk running this step means that the queued start has been taken.
    posted = false;
    if (!running) {
        Desk()->EndThread(this, 0);
        return;
    }
    // Called ahead of this step's work, so Status tells what the earlier steps reached.
    if (onStep) onStep();
    if (reading) {
        // Opened and closed within the step, as the views do.
        HFILE f = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
        // A file that cannot be opened ends the reading, not the task: an empty sample gives the
        // scorer no lengths, and Finish reports an empty result.
        bool end = f == HFILE_ERROR;
        if (!end) {
            const UINT kind = ZqFileKind(f);
            end = kind != ZQFILE_REGULAR && kind != ZQFILE_BLOCK;
        }
        // Summed in 64 bits so that a cursor near 4 GiB cannot wrap. Offset 0xFFFFFFFF is left out
        // because _llseek returning it would look like HFILE_ERROR.
        const unsigned long long at = (unsigned long long)from + sample.size();
        if (!end && (at > 0xFFFFFFFEull || _llseek(f, LONG(DWORD(at)), 0) == HFILE_ERROR))
            end = true;
        // Four reads take 128 KiB, so a full sample needs 16 steps. Its size is a multiple of
        // kRead, so the last read ends exactly on it.
        for (size_t i = 0; !end && i < kReadsPerStep && sample.size() < kSampleBytes; ++i) {
            const size_t old = sample.size();
            sample.resize(old + kRead);
            const UINT got = _lread(f, sample.data() + old, kRead);
            // A failed read counts as zero bytes, and any short read ends the sample with what it
            // has.
            const size_t n = got == UINT(HFILE_ERROR) ? 0 : got;
            sample.resize(old + n);
            if (n < kRead) end = true;
        }
        if (f != HFILE_ERROR) _lclose(f);
        if (end || sample.size() >= kSampleBytes) {
            reading = false;
            scorer.Begin(std::move(sample));
            sample = {};
        }
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    bool more = true;
    // With a full sample one length costs about 2 MiB of comparisons, over this budget, so each
    // call then scores a single length.
    while (more && std::chrono::steady_clock::now() - start < kSlice)
        more = scorer.Step(256 * 1024);
    if (!more) Finish();
}

// ---------------------------------------------------------------- the dialog

namespace {

const ZqDialogItem kGuessItems[] = {
    {"STATIC", "Record lengths whose byte columns line up best:", 0xFFFF, SS_LEFT | WS_VISIBLE, 6,
     6, 200, 8},
    {"LISTBOX", "", IDC_GUESS_LIST, LBS_NOTIFY | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 6, 18, 200,
     36},
    {"STATIC", "Score: the share of bytes equal to the byte one record on.", 0xFFFF,
     SS_LEFT | WS_VISIBLE, 6, 58, 200, 8},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 100, 72, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 156, 72, 50, 14},
};
const ZqDialogTemplate kGuess = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    40,
    30,
    212,
    92,
    "Guess record length",
    "MS Sans Serif",
    8,
    kGuessItems,
    sizeof kGuessItems / sizeof kGuessItems[0],
};

class RecordGuessDialog : public C_MODAL {
  public:
    RecordGuessDialog(C_OBJ* parent, DocClient* doc, const std::vector<RecordScore>& list)
        : C_MODAL(parent, IDD_RECORD_GUESS), document(doc), guesses(list) {}

    LRESULT InitDialog(WORD, LONG) override {
        HWND list = GetDlgItem(hWnd, IDC_GUESS_LIST);
        // Rows are added in the order of guesses and the list box has no sort style, so Command
        // can use the selected row as an index.
        for (const RecordScore& g : guesses)
            SendMessage(list, LB_ADDSTRING, 0, (LPARAM)GuessLine(g).c_str());
        SendMessage(list, LB_SETCURSEL, 0, 0);
        ::SetFocus(list);
        return 0;
    }

    LRESULT Command(UINT id, UINT, UINT notification, LONG) override {
        if (id == IDCANCEL) {
            EndDialog(hWnd, IDCANCEL);
            return 1;
        }
        // A double click on a row goes on as OK does; the list's other notifications stop here.
        if (id == IDC_GUESS_LIST && notification != LBN_DBLCLK) return 0;
        if (id != IDOK && id != IDC_GUESS_LIST) return 0;
        const LRESULT at = SendMessage(GetDlgItem(hWnd, IDC_GUESS_LIST), LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL gives a negative value when no row is selected; the dialog then closes with
        // nothing applied.
        if (at >= 0 && size_t(at) < guesses.size()) {
            const DISPLAY_SETTINGS& s = document->Settings();
            // Lengths reach 4096 at most, so they fit a WORD. The other options are handed back as
            // they are.
            document->ApplyOptions(WORD(guesses[size_t(at)].length), s.headerLength, s.offsetRadix,
                                   s.maskMode, document->FontSize(), document->LayoutName());
        }
        EndDialog(hWnd, IDOK);
        return 1;
    }

  private:
    DocClient* document;
    std::vector<RecordScore> guesses;
};

} // namespace

// Shows the plain share, not its lead over the baseline that Best ranks by: length 16 with score
// 0.62 gives "16 bytes: 62% of bytes repeat one record on".
std::string GuessLine(const RecordScore& g) {
    char text[96];
    std::snprintf(text, sizeof text, "%zu bytes: %.0f%% of bytes repeat one record on", g.length,
                  g.score * 100);
    return text;
}

void RegisterRecordGuessDialog(HINSTANCE h) {
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_RECORD_GUESS), &kGuess);
}

bool RunRecordGuessDialog(DocClient* document, const std::vector<RecordScore>& guesses) {
    if (guesses.empty()) {
        ShowMessage(document->hWnd, "The file is too short to guess a record length.",
                    "Guess record length");
        return false;
    }
    return RunModal(new RecordGuessDialog(document, document, guesses));
}
