// The comparison of two documents: following, the marks of what differs in view, the seek of
// F7 and Shift+F7 and the count of the whole pair, the last two as one idle task of the desk
// in bounded steps.
#include "compare/compare_session.h"

#include "compare/change_marks.h"
#include "document.h"
#include "frame.h"
#include "task_start.h"

#include <algorithm>

namespace {

// The part after the last slash, or the whole path when it has none.
std::string Name(const DocClient* d) {
    const std::string& p = d->Path();
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

} // namespace

// Begins counting at once. If the count cannot begin, countError_ keeps the reason for Status, and
// the session can still follow and seek.
COMPARE_SESSION::COMPARE_SESSION(ViewerFrame* frame, DocClient* first, DocClient* second,
                                 int64_t shift)
    : frame_(frame), first_(first), second_(second), shift_(shift) {
    parent = frame;
    // Start posts its message to this window, so it has to be set before Start is called.
    hWnd = frame->hWnd;
    counting_ = count_.Begin(first->Path(), second->Path(), shift, &countError_);
    if (counting_) Start();
}

// The session can be a registered task or still be waiting in a posted message that carries its
// bare address. Both have to be undone, or the desk or the message would reach a destroyed object.
COMPARE_SESSION::~COMPARE_SESSION() {
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
    if (posted_) DropQueuedStart(hWnd, this);
}

// May be called at any time: a task that is registered or already on its way counts as started.
// False means that there is no desk, that its last task slot is taken, or that the message could
// not be posted.
bool COMPARE_SESSION::Start() {
    C_DESK* desk = Desk();
    if (!desk) return false;
    if (TaskRegistered(this)) return true;
    if (posted_) return true;
    if (desk->tasks[DESK_MAX_TASKS - 1].obj ||
        !PostMessage(hWnd, MSG_BEGIN_THREAD, 0, reinterpret_cast<LPARAM>(this)))
        return false;
    // Stays set until the first ProcessingFunction call, which shows that the message has arrived.
    posted_ = true;
    return true;
}

// Moves the other document to the place that matches the one just moved. Two text views go by line
// number and all other pairs by file offset, while a bitmap on either side is left alone.
void COMPARE_SESSION::Follow(DocClient* moved) {
    if (following_ || !Has(moved)) return;
    DocClient* other = moved == first_ ? second_ : first_;
    if (!moved->View() || !other->View()) return;
    const Mode mm = moved->CurrentMode(), om = other->CurrentMode();
    if (mm == Mode::Bitmap || om == Mode::Bitmap) return;
    // Moving the other window may lead back here, and the flag makes such a nested call return at
    // once.
    following_ = true;
    const DISPLAY_SETTINGS& m = moved->Settings();
    // A reference, so the tests after MoveCursorToByte see the cursor where it has just been put.
    DISPLAY_SETTINGS& o = other->Settings();
    if (mm == Mode::Text && om == Mode::Text) {
        // Text moves by lines: the same line in both.
        if (o.currentLine != m.currentLine) {
            other->View()->SetRecord(other->hWnd, m.currentLine);
            InvalidateRect(other->hWnd, nullptr, TRUE);
        }
    } else {
        // cursorByte counts from the end of the header, so one header is added and the other taken
        // off. Cursor 100 behind a 16-byte header, with a shift of 8 and no header in the other
        // file, gives 124.
        const long long target =
            (long long)m.cursorByte + m.headerLength + ShiftOf(moved) - (long long)o.headerLength;
        // A negative target has no counterpart, and the other cursor stays where it is.
        if (target >= 0 && target != (long long)o.cursorByte)
            other->MoveCursorToByte(DWORD(std::min<long long>(target, 0xFFFFFFFEll)));
        // Records of one length in both: the same first byte shown, where the cursor stays
        // in view.
        const long long top =
            (long long)m.topByte + m.headerLength + ShiftOf(moved) - (long long)o.headerLength;
        const long long shownBytes = (long long)o.visibleLines * o.recordLength;
        // The top is matched only if the cursor stays visible. With 20 lines of 16 bytes and a top
        // of 160, the cursor must lie in 160 to 479.
        if (mm == om && o.recordLength && o.recordLength == m.recordLength && top >= 0 &&
            top <= (long long)o.cursorByte && (long long)o.cursorByte < top + shownBytes &&
            top != (long long)o.topByte) {
            o.topByte = DWORD(top);
            InvalidateRect(other->hWnd, nullptr, TRUE);
        }
    }
    following_ = false;
}

// Gives the differing ranges within the part that d shows, as offsets in d's own file. Bytes
// without a partner in the other file are added as ranges of their own, since ChangedRanges leaves
// them out.
std::vector<DIFF_RANGE> COMPARE_SESSION::Differences(const DocClient* d) const {
    std::vector<DIFF_RANGE> out;
    if (!Has(d)) return out;
    const DocClient* other = d == first_ ? second_ : first_;
    unsigned long long start = 0;
    size_t length = 0;
    if (!d->ShownRange(&start, &length)) return out;
    std::string own, theirs;
    if (!ReadShown(d->Path(), start, length, &own)) return out;
    if (d->CurrentMode() == Mode::Text && other->CurrentMode() == Mode::Text && other->View()) {
        // Line by line: each line shown against the line of the same number in the other.
        auto* mine = static_cast<C_TEXT*>(d->View());
        auto* partner = static_cast<C_TEXT*>(other->View());
        const DISPLAY_SETTINGS& s = d->Settings();
        // A copy: the record is packed, and std::max takes its arguments by reference.
        const SHORT visible = s.visibleLines;
        for (DWORD row = 0; row <= DWORD(std::max<SHORT>(visible, 0)); ++row) {
            TEXT_FORMAT a{}, b{};
            if (!mine->GetTxtInfo(s.topLine + row, &a, 0)) break;
            // The position is held to own's size because substr throws when it starts beyond the
            // end.
            std::string lineA =
                own.substr(size_t(std::min<unsigned long long>(own.size(), a.lineOffset - start)),
                           a.lineLength);
            // Stays empty when the other document has no such line, and then the whole line is
            // marked.
            std::string lineB;
            if (partner->GetTxtInfo(s.topLine + row, &b, 0))
                ReadShown(other->Path(), b.lineOffset, b.lineLength, &lineB);
            for (const DIFF_RANGE& r : ChangedRanges(a.lineOffset, lineA, lineB))
                out.push_back(r);
            // A line of 10 bytes at offset 200 against one of 7 adds {207, 3}. When the other line
            // is the longer one, nothing is added.
            if (lineA.size() > lineB.size())
                out.push_back(DIFF_RANGE{a.lineOffset + lineB.size(), lineA.size() - lineB.size()});
        }
        return out;
    }
    // By offset: byte n against the other's byte n + shift; a byte with none there differs.
    const long long at = (long long)start + ShiftOf(d);
    // Counts the bytes shown that would pair with offsets below 0. With start 0, a shift of -16
    // and 320 bytes shown, the first 16 are marked and the other 304 are compared from offset 0.
    const size_t before = at < 0 ? size_t(std::min<long long>(-at, (long long)own.size())) : 0;
    if (before) out.push_back(DIFF_RANGE{start, before});
    // The result is not tested: ReadShown clears theirs first, so after a failed read all the
    // remaining bytes are marked below.
    ReadShown(other->Path(), uint64_t(at + (long long)before), own.size() - before, &theirs);
    for (const DIFF_RANGE& r : ChangedRanges(start + before, own.substr(before), theirs))
        out.push_back(r);
    if (own.size() - before > theirs.size())
        out.push_back(
            DIFF_RANGE{start + before + theirs.size(), own.size() - before - theirs.size()});
    return out;
}

// Sets up the search from the cursor's file offset and leaves the work to ProcessingFunction. A
// search still running is replaced.
void COMPARE_SESSION::Seek(DocClient* from, bool backward) {
    if (!Has(from)) return;
    const DocClient* other = from == first_ ? second_ : first_;
    const DISPLAY_SETTINGS& s = from->Settings();
    std::string error;
    seekNote_.clear();
    if (!seek_.Begin(from->Path(), other->Path(), ShiftOf(from),
                     (unsigned long long)s.cursorByte + s.headerLength, backward, &error)) {
        seekNote_ = error;
        seeking_ = false;
    } else {
        seekFrom_ = from;
        seeking_ = true;
        // Succeeds at once when the count is already running, as the two share one task.
        if (!Start()) {
            seeking_ = false;
            seekNote_ = "Too many tasks running: try again when a window has finished reading";
        }
    }
    frame_->DocumentChanged(from);
}

void COMPARE_SESSION::Cancel() {
    if (!seeking_) return;
    seeking_ = false;
    seekNote_ = "Cancelled";
    frame_->DocumentChanged(seekFrom_);
}

// Does one step per call. A search goes before the count, which waits and then carries on from
// where it was.
void COMPARE_SESSION::ProcessingFunction(WORD) {
    posted_ = false;
    if (seeking_) {
        const DIFF_SEEK::State state = seek_.Step();
        if (state != DIFF_SEEK::State::Running) {
            seeking_ = false;
            if (state == DIFF_SEEK::State::Found) {
                const DWORD header = seekFrom_->Settings().headerLength;
                // The cursor cannot stand inside the header, and without this test the subtraction
                // would wrap.
                if (seek_.Found() >= header)
                    seekFrom_->MoveCursorToByte(DWORD(seek_.Found() - header));
                seekNote_.clear();
            } else {
                seekNote_ = state == DIFF_SEEK::State::None ? "No more differences that way"
                                                            : seek_.Error();
            }
        }
        // Reported after every step, not only the last, since the progress in Status changes with
        // each.
        frame_->DocumentChanged(seekFrom_);
        return;
    }
    if (counting_) {
        // Step tells whether more is left. The totals grow as it reports ranges, so Status can
        // show them before the count is finished.
        counting_ = count_.Step(
            [&](const DIFF_RANGE& r) {
                ++ranges_;
                differing_ += r.length;
            },
            8 << 20, 0.0005);
        if (!counting_ && count_.Failed()) countError_ = count_.Error();
        frame_->DocumentChanged(first_);
        frame_->DocumentChanged(second_);
        return;
    }
    // Reached once neither job is left. A later Seek registers the task again through Start.
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
}

// Joins the count, or the error that replaces it, with the state of the search.
std::string COMPARE_SESSION::Status(const DocClient* d) const {
    if (!Has(d)) return "";
    const DocClient* other = d == first_ ? second_ : first_;
    std::string s = "Compared with " + Name(other) + ": ";
    if (!countError_.empty()) {
        s += countError_;
    } else {
        s += Grouped(ranges_) + (ranges_ == 1 ? " differing range, " : " differing ranges, ") +
             Grouped(differing_) + " bytes";
        if (counting_) {
            const uint64_t span = count_.CommonEnd() - count_.CommonStart();
            const uint64_t done = count_.Position() - count_.CommonStart();
            // Measured over the stretch both files have: 50 bytes done of 200 gives 25%. An empty
            // stretch counts as 100, which avoids dividing by zero.
            s += " so far (" + std::to_string(span ? done * 100 / span : 100) + "%)";
        } else if (count_.Unmatched()) {
            s += "; " + Grouped(count_.Unmatched()) + " bytes past the shorter file's end";
        }
    }
    // A running search hides the note, which otherwise stays until the next Seek or a successful
    // find.
    if (seeking_)
        s += "; looking for a difference: " + std::to_string(int(seek_.Progress() * 100)) +
             "% (Escape stops)";
    else if (!seekNote_.empty())
        s += "; " + seekNote_;
    return s;
}
