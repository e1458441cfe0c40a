// A document's File > Save selection as...: the dialog, the idle task that writes the bytes,
// its progress in the status line and Escape, which cancels it.
#include "document.h"

#include "frame.h"
#include "grouped.h"
#include "selection/save_dialog.h"
#include "selection/save_task.h"

#include <cstdio>

namespace {

// With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back;
// "/tmp/a.bin" gives "a.bin".
std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

} // namespace

// The saver is made by the first save, so a document that has not saved yet has none and answers
// false.
bool DocClient::Saving() const {
    return saver && saver->Running();
}

void DocClient::StopSave() {
    saver.reset(); // a save still running is cancelled and its file removed
}

void DocClient::SaveSelectionAs() {
    if (!selection.active) return;
    char what[128];
    std::snprintf(what, sizeof what, "%s bytes from offset 0x%llx",
                  Grouped(selection.Length()).c_str(), selection.start);
    std::string target = path + ".selection";
    if (RunSaveDialog(this, path, what, target)) SaveSelectionTo(target);
}

bool DocClient::SaveSelectionTo(const std::string& target) {
    if (!selection.active) return false;
    // One task object serves later saves too, with its callbacks set only here; after StopSave the
    // next save makes a new one.
    if (!saver) {
        saver = std::make_unique<C_SAVETASK>(this, hWnd);
        saver->onStep = [this] { SaveProgress(); };
        saver->onDone = [this] { SaveDone(); };
    }
    // No real percentage equals -1, so the SaveProgress call below gets past its early return and
    // writes the status even at 0%.
    savePercent = -1;
    if (!saver->Start(path, selection.start, selection.Length(), target)) {
        // An empty message means the job itself gave no reason, and the refusal is put down to the
        // number of tasks.
        const std::string why = saver->job.Message().empty()
                                    ? "Too many tasks running: try again in a moment"
                                    : saver->job.Message();
        // Drops the text an earlier save left, which would otherwise stay in the status after this
        // failure.
        saveStatus.clear();
        frame->ReportError(NameOf(target) + ": " + why);
        Changed();
        return false;
    }
    SaveProgress();
    return true;
}

void DocClient::SaveProgress() {
    // Cut to a whole number, so steps from 0.451 to 0.459 all give 45 and the status is rebuilt
    // only once for them.
    const int percent = int(saver->job.Progress() * 100);
    if (percent == savePercent) return;
    savePercent = percent;
    saveStatus = "Saving " + Grouped(saver->job.Length()) + " bytes to " +
                 NameOf(saver->job.Target()) + ": " + std::to_string(percent) + "% - Esc cancels";
    Changed();
}

void DocClient::SaveDone() {
    const SAVE_JOB& job = saver->job;
    if (job.State() == SAVE_STATE::Done) {
        saveStatus = "Saved " + Grouped(job.Length()) + " bytes to " + NameOf(job.Target());
    } else {
        saveStatus = NameOf(job.Target()) + " not written";
        frame->ReportError(NameOf(job.Target()) + ": " + job.Message());
    }
    Changed();
}
