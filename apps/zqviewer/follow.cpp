// The follower's ticks and the rule that moving up stops it.
#include "follow.h"

#include <algorithm>

void FOLLOW::Start(C_DISPLAY* view, HWND hWindow, FILE_WATCH* watch) {
    view_ = view;
    hWnd_ = hWindow;
    watch_ = watch ? watch : &ownWatch_;
    if (!watch) watch_->Look(view->fileName);
    Tick();
}

DWORD FOLLOW::Row() const {
    const DISPLAY_SETTINGS* s = view_->settings;
    if (dynamic_cast<C_TEXT*>(view_)) return s->currentLine;
    return s->recordLength ? s->cursorByte / s->recordLength : s->cursorByte;
}

bool FOLLOW::AtEnd() const {
    const DISPLAY_SETTINGS* s = view_->settings;
    if (auto* text = dynamic_cast<C_TEXT*>(view_)) {
        // Only a complete index knows which line is the last.
        const bool complete = !text->locatingCursor && text->nextLineStart >= s->fileSize;
        if (!complete || text->ShownLines() == 0 || s->currentLine + 1 != text->ShownLines())
            return false;
        // The cursor's byte must be in that line too: a file made again shorter can leave
        // the line number right by chance and the byte where the longer file had it.
        TEXT_FORMAT last{};
        if (!text->GetTxtInfo(s->currentLine, &last, 0)) return false;
        const unsigned long long cursor = (unsigned long long)s->cursorByte + s->headerLength;
        return cursor >= last.lineOffset &&
               cursor < (unsigned long long)last.lineOffset + std::max<WORD>(last.lineLength, 1);
    }
    const DWORD shown = s->fileSize > s->headerLength ? s->fileSize - s->headerLength : 0;
    return shown == 0 || s->cursorByte + 1 == shown;
}

void FOLLOW::Tick() {
    if (!view_) return;
    NudgeOnRewrite(*watch_, view_->fileName, view_->settings);
    view_->Reestablish();
    // End repaints the whole window; an unchanged file at its end needs nothing.
    if (!AtEnd()) view_->End(hWnd_);
    row_ = Row();
}

bool FOLLOW::UserMoved() {
    if (!view_) return false;
    const DWORD row = Row();
    if (row < row_) {
        Stop();
        return false;
    }
    row_ = row;
    return true;
}
