// Jumps now or as soon as the text view's indexer has reached the target.
#include "jump.h"

#include "task_start.h"
#include "text_index_state.h"

namespace {

// The index entry of the file's line `line` (counted after the header), read past any line map.
bool FileLineEntry(C_TEXT* view, DWORD line, TEXT_FORMAT* entry) {
    const unsigned long long number = (unsigned long long)line + view->settings->headerLine;
    if (number >= view->settings->lineCount || !view->indexFileName[0]) return false;
    HFILE h = _lopen(view->indexFileName, OF_READ);
    if (h == HFILE_ERROR) return false;
    const bool ok = _llseek(h, LONG(DWORD(number * sizeof *entry)), 0) != HFILE_ERROR &&
                    _lread(h, entry, sizeof *entry) == sizeof *entry;
    _lclose(h);
    return ok;
}

} // namespace

C_JUMPTASK::C_JUMPTASK(C_OBJ* owner, HWND hWindow) {
    parent = owner;
    hWnd = hWindow;
}

C_JUMPTASK::~C_JUMPTASK() {
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
    if (!posted_) return;
    DropQueuedStart(hWnd, this);
}

bool C_JUMPTASK::Reached(const C_TEXT* view, const JUMP_TARGET& target) {
    const DISPLAY_SETTINGS* s = view->settings;
    if (view->fileError) return false;
    // Filtered, the lines indexed must have been tested too.
    TEXT_LINE_MAP* map = view->LineMap();
    const bool filtered = !map || map->Tested() >= s->lineCount;
    // The indexer has read the whole file.
    if (!view->locatingCursor && view->nextLineStart >= s->fileSize) return filtered;
    // The last line is known once the index has ended, at the file's end or where Text mode's
    // offsets end.
    if (target.kind == JUMP_TARGET::End)
        return filtered &&
               TextIndexState(view, const_cast<C_TEXT*>(view)->Desk()) == TEXT_INDEX::OutOfReach;
    // Until the indexer has found the cursor's line it has not mapped the header either.
    if (view->locatingCursor && s->headerLength) return false;
    if (target.kind == JUMP_TARGET::Byte)
        return view->nextLineStart > target.value && (!map || map->Tested() >= s->lineCount);
    const bool indexed =
        s->lineCount > s->headerLine && s->lineCount - s->headerLine > target.value;
    return indexed && (!map || map->Tested() > (unsigned long long)target.value + s->headerLine);
}

void C_JUMPTASK::Apply(C_DISPLAY* view, HWND hWindow, const JUMP_TARGET& target) {
    DISPLAY_SETTINGS* s = view->settings;
    C_TEXT* text = dynamic_cast<C_TEXT*>(view);
    if (target.kind == JUMP_TARGET::End) {
        view->End(hWindow);
    } else if (target.kind == JUMP_TARGET::Byte) {
        view->SetByte(hWindow, target.value > s->headerLength ? target.value - s->headerLength : 0);
    } else if (text && text->LineMap()) {
        // A line of the file, filtered: that line if it passes, else the next one that does.
        TEXT_FORMAT entry{};
        if (FileLineEntry(text, target.value, &entry))
            view->SetByte(hWindow, entry.lineOffset >= s->headerLength
                                       ? entry.lineOffset - s->headerLength
                                       : 0);
        else
            view->End(hWindow);
        view->SetColumn(hWindow, WORD(0));
    } else {
        view->SetRecord(hWindow, target.value);
        if (text) view->SetColumn(hWindow, WORD(0));
    }
    // The cursor now lies in indexed lines: the indexer, still reading towards the old
    // cursor, would not paint until the end of the file.
    if (text) text->locatingCursor = 0;
}

bool C_JUMPTASK::Jump(C_DISPLAY* view, const JUMP_TARGET& target) {
    Cancel();
    failed_ = false;
    C_TEXT* text = dynamic_cast<C_TEXT*>(view);
    if (!text || Reached(text, target)) {
        Apply(view, view->hWnd, target);
        return true;
    }
    view_ = view;
    target_ = target;
    // A start still in the queue may be one the desk has already taken and a Cancel undone;
    // a second entry in the table would only be ended with the first.
    if (!TaskRegistered(this))
        posted_ =
            PostMessage(hWnd, MSG_BEGIN_THREAD, 0, reinterpret_cast<LPARAM>(this)) != 0 || posted_;
    return false;
}

void C_JUMPTASK::Cancel() {
    view_ = nullptr;
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
}

void C_JUMPTASK::ProcessingFunction(WORD) {
    posted_ = false;
    C_DISPLAY* view = view_;
    C_TEXT* text = dynamic_cast<C_TEXT*>(view);
    if (text && !Reached(text, target_)) {
        // With no indexer at work (the file is gone, say) nothing would ever change, and
        // polling would keep the idle loop spinning.
        bool indexing = false;
        for (const TASK_ENTRY& t : Desk()->tasks)
            indexing = indexing || t.obj == text;
        // A filter still testing the indexed lines gets on as well.
        if (TEXT_LINE_MAP* map = text->LineMap())
            indexing = indexing || map->Tested() < text->settings->lineCount;
        if (indexing) {
            if (onWait) onWait();
            return;
        }
        Cancel();
        failed_ = true;
        if (onDone) onDone();
        return;
    }
    Cancel();
    if (!view) return;
    Apply(view, view->hWnd, target_);
    if (onDone) onDone();
}
