// One document's find, go-to and follow, and the status lines that tell the user about them.
#include "navigator.h"

#include "navigate/filter_task.h"

#include <cstdio>

namespace {

// Gives decimal and hexadecimal together: 255 becomes "255 (FFh)".
std::string Offset(DWORD offset) {
    char text[40];
    std::snprintf(text, sizeof text, "%lu (%lXh)", (unsigned long)offset, (unsigned long)offset);
    return text;
}

} // namespace

// The callbacks capture this, so the object must stay where it was built; the header deletes
// copying for both forms.
NAVIGATOR::NAVIGATOR(C_OBJ* owner, HWND hWindow, const char* path)
    : hWnd_(hWindow), path_(path), task_(owner, hWindow), jump_(owner, hWindow) {
    task_.onStep = [this] { SearchStep(); };
    task_.onDone = [this] { SearchDone(); };
    jump_.onWait = [this] { JumpWaits(); };
    jump_.onDone = [this] {
        if (jump_.Failed())
            SetStatus("Go to given up: the file changed or cannot be read");
        else
            SetStatus(afterJump_);
        afterJump_.clear();
    };
}

NAVIGATOR::~NAVIGATOR() {
    if (followWanted_) KillTimer(hWnd_, followTimer);
}

// The same view again returns early, so following isn't restarted. For a new one, the jump and
// follow must let go of the old view before view_ changes. A running search goes on, and
// SearchDone applies its result to whatever view is set by then.
void NAVIGATOR::SetView(C_DISPLAY* view) {
    if (view == view_) return;
    jump_.Cancel();
    follow_.Stop();
    view_ = view;
    if (followWanted_ && view) follow_.Start(view, hWnd_, watch_);
}

void NAVIGATOR::SetStatus(const std::string& text) {
    if (text == status_) return;
    status_ = text;
    if (onStatus) onStatus();
}

std::string NAVIGATOR::Quoted() const {
    std::string shown;
    // Typed text in a Unicode character set, or an expression, is UTF-8: its characters are
    // shown as they are where the status bar draws UTF-8; bytes and control codes as \xNN.
    const bool typed = (last_.charset != CHARSET_OEM || last_.regex) && ZqUtf8Text();
    const std::string& p = last_.pattern;
    for (size_t i = 0; i < p.size(); ++i) {
        const unsigned char c = (unsigned char)p[i];
        DWORD cp = 0;
        const int n = typed && c >= 0x80 ? ZqNextUtf8(p.data() + i, int(p.size() - i), &cp) : 0;
        // A character below U+00A0 is a control or a broken sequence here and falls through to
        // \xNN: U+0085, stored as C2 85, begins with \xC2. U+00E9, stored as C3 A9, is copied
        // whole.
        if (n > 1 && cp >= 0xA0) {
            shown.append(p, i, size_t(n));
            // The loop's own ++i steps over the last byte of the character.
            i += size_t(n) - 1;
        } else if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
        // Tested after a whole character or escape has been added, so the cut never splits one;
        // the text may run a few bytes over 40.
        if (shown.size() > 40) {
            shown += "...";
            break;
        }
    }
    return "\"" + shown + "\"";
}

DWORD NAVIGATOR::CursorOffset() const {
    const DISPLAY_SETTINGS* s = view_->settings;
    const unsigned long long at = (unsigned long long)s->cursorByte + s->headerLength;
    // Capped one below the DWORD maximum so that the + 1 in Find cannot wrap to 0 and restart at
    // the top of the file.
    return at > 0xFFFFFFFEull ? 0xFFFFFFFE : DWORD(at);
}

bool NAVIGATOR::Find(const FIND_REQUEST& request, FIND_ORIGIN origin) {
    // Stored before anything can fail, so FindAgain can repeat a request that could not start, for
    // instance in a mode without search.
    last_ = request;
    haveRequest_ = true;
    jump_.Cancel();
    // The cast also gives null when there is no view, which keeps the reads of view_->settings
    // below from a null pointer.
    if (!dynamic_cast<C_HEX*>(view_)) {
        task_.Cancel();
        SetStatus("Find works in the text and record modes");
        return false;
    }
    const DISPLAY_SETTINGS* s = view_->settings;
    DWORD from;
    if (origin == FIND_ORIGIN::Ends)
        from = request.backward ? 0xFFFFFFFF : s->headerLength;
    else if (origin == FIND_ORIGIN::Next && !request.backward)
        from = CursorOffset() + 1;
    else
        from = CursorOffset();
    // No percentage equals -1, so the SearchStep call below gets past its early return and shows
    // the new search at once.
    shownPercent_ = -1;
    if (!task_.Start(path_, request, s->headerLength, from)) {
        SetStatus(task_.search.Message());
        return false;
    }
    SearchStep();
    return true;
}

bool NAVIGATOR::FindAgain(bool backward) {
    if (!haveRequest_) return false;
    // A copy with the direction set anew: F3 goes forward even after a backward search. The result
    // is true even if Find fails, as the reason is then in the status.
    FIND_REQUEST request = last_;
    request.backward = backward;
    Find(request, FIND_ORIGIN::Next);
    return true;
}

void NAVIGATOR::SearchStep() {
    const int percent = int(task_.search.Progress() * 100);
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    std::string text = "Searching for " + Quoted() + "... " + std::to_string(percent) + "%";
    if (!task_.search.Message().empty()) text += " (" + task_.search.Message() + ")";
    SetStatus(text + " - Esc cancels");
}

void NAVIGATOR::SearchDone() {
    const FILE_SEARCH& search = task_.search;
    switch (search.State()) {
    case FIND_STATE::Found:
        if (!view_) break;
        // True means the search was restarted or its status already set, so there is no match to
        // jump to.
        if (SkipHiddenMatch()) break;
        shownPercent_ = -1;
        // Set before the jump because a jump that waits ends in jump_.onDone, which shows this
        // text; one made at once shows it here.
        afterJump_ = "Found " + Quoted() + " at " + Offset(search.MatchOffset());
        if (jump_.Jump(view_, JUMP_TARGET{JUMP_TARGET::Byte, search.MatchOffset()})) {
            SetStatus(afterJump_);
            afterJump_.clear();
        } else {
            JumpWaits();
        }
        break;
    case FIND_STATE::NotFound: {
        auto* text = dynamic_cast<C_TEXT*>(view_);
        SetStatus(Quoted() +
                  (text && text->LineMap() ? " not found in the lines shown" : " not found"));
        break;
    }
    default:
        SetStatus(search.Message());
        break;
    }
}

// When the match is hidden, line is the shown line after it. With a match at 500 and that line
// starting at 620, a forward search restarts at 620; backward, with the line before covering 300
// to 340, it restarts at 340.
bool NAVIGATOR::SkipHiddenMatch() {
    auto* text = dynamic_cast<C_TEXT*>(view_);
    if (!text || !text->LineMap()) return false;
    const DWORD match = task_.search.MatchOffset();
    DWORD line = 0;
    if (ShownLineHolding(text, match, &line)) return false;
    // Filtered, only the lines shown are searched: go on from the next shown line (forward)
    // or the end of the one before (backward).
    TEXT_FORMAT e{};
    const DISPLAY_SETTINGS* s = view_->settings;
    DWORD from = 0;
    bool more = false;
    if (!last_.backward && line < text->ShownLines() && text->GetTxtInfo(line, &e, 0)) {
        from = e.lineOffset;
        // The new start must lie past the match, otherwise the same hidden match could be found
        // again without end.
        more = from > match;
    } else if (last_.backward && line > 0 && text->GetTxtInfo(line - 1, &e, 0)) {
        from = e.lineOffset + e.lineLength;
        more = from <= match;
    }
    if (!more) {
        SetStatus(Quoted() + " not found in the lines shown");
        return true;
    }
    if (!task_.Start(path_, last_, s->headerLength, from)) SetStatus(task_.search.Message());
    return true;
}

GOTO_CONTEXT NAVIGATOR::Context() const {
    GOTO_CONTEXT c;
    if (!view_) return c;
    const DISPLAY_SETTINGS* s = view_->settings;
    c.fileSize = s->fileSize;
    c.headerLength = s->headerLength;
    c.cursorOffset = CursorOffset();
    if (dynamic_cast<C_TEXT*>(view_))
        c.cursorLine = s->currentLine;
    else
        c.cursorLine = s->recordLength ? s->cursorByte / s->recordLength : 0;
    return c;
}

void NAVIGATOR::Jump(const JUMP_TARGET& target) {
    if (!view_) return;
    // A search left running would move the cursor to its match after this jump.
    task_.Cancel();
    shownPercent_ = -1;
    // Left empty, it makes jump_.onDone wipe the waiting message once the jump is made.
    afterJump_.clear();
    if (jump_.Jump(view_, target))
        SetStatus("");
    else
        JumpWaits();
}

void NAVIGATOR::JumpWaits() {
    const C_TEXT* text = dynamic_cast<const C_TEXT*>(view_);
    if (!text) return;
    const DISPLAY_SETTINGS* s = text->settings;
    const JUMP_TARGET& t = jump_.Target();
    const int percent = s->fileSize ? int(100.0 * text->nextLineStart / s->fileSize) : 100;
    // The line count changes at every step; a status line per percent is enough.
    if (percent == shownPercent_ && !status_.empty()) return;
    shownPercent_ = percent;
    // Header lines are not counted; until the indexer is past them the unsigned difference would
    // wrap, so 0 is shown.
    const DWORD lines = s->lineCount > s->headerLine ? s->lineCount - s->headerLine : 0;
    if (text->LineMap() && t.kind != JUMP_TARGET::End) {
        SetStatus("Waiting for the filter to reach it: " + std::to_string(lines) +
                  " lines read - Esc cancels");
        return;
    }
    std::string what = t.kind == JUMP_TARGET::End    ? std::string("the last line")
                       : t.kind == JUMP_TARGET::Line ? "line " + std::to_string(t.value + 1)
                                                     : "offset " + Offset(t.value);
    SetStatus("Waiting for " + what + ": " + std::to_string(lines) + " lines read (" +
              std::to_string(percent) + "%) - Esc cancels");
}

// Find cancels the jump and Jump cancels the search, so one press of Escape has at most one of
// them to stop.
bool NAVIGATOR::Cancel() {
    if (task_.Running()) {
        task_.Cancel();
        SetStatus("Search cancelled");
        return true;
    }
    if (jump_.Waiting()) {
        jump_.Cancel();
        SetStatus("Go to cancelled");
        return true;
    }
    return false;
}

void NAVIGATOR::SetFollow(bool on) {
    if (on == followWanted_) return;
    followWanted_ = on;
    if (on) {
        // Without a view only the wish and the timer are set; SetView starts following once a view
        // arrives.
        if (view_) follow_.Start(view_, hWnd_, watch_);
        SetTimer(hWnd_, followTimer, FOLLOW::tickMilliseconds, nullptr);
        SetStatus("Following the end of the file");
    } else {
        follow_.Stop();
        KillTimer(hWnd_, followTimer);
        SetStatus("");
    }
}

void NAVIGATOR::Tick() {
    if (followWanted_) follow_.Tick();
}

void NAVIGATOR::UserMoved() {
    // A jump that waits stays: the window is the user's meanwhile, and Escape drops the jump.
    if (followWanted_ && !follow_.UserMoved()) {
        followWanted_ = false;
        KillTimer(hWnd_, followTimer);
        SetStatus("Follow stopped");
    }
}
