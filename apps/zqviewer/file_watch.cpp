// The file watch: identities compared, the view's time stamp cleared on a hidden rewrite.
#include "file_watch.h"

bool SameFileState(const ZQFILEIDENTITY& a, const ZQFILEIDENTITY& b) {
    return a.wKind == b.wKind && a.qwDevice == b.qwDevice && a.qwInode == b.qwInode &&
           a.qwSize == b.qwSize && a.llModified == b.llModified && a.llChanged == b.llChanged;
}

bool FILE_WATCH::Look(const char* path, DWORD* length, DWORD* dosTime) {
    // Cleared first, so a look that fails never leaves an earlier change standing.
    changed_ = false;
    if (length) *length = 0;
    if (dosTime) *dosTime = 0;
    HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) {
        // The next look that succeeds counts as a first one and reports no change.
        known_ = false;
        return false;
    }
    ZQFILEIDENTITY now{};
    const bool ok = ZqFileIdentity(file, &now) != 0;
    if (length) *length = ZqFileLength(file);
    if (dosTime) *dosTime = ZqFileDosTime(file);
    _lclose(file);
    if (!ok) {
        known_ = false;
        return false;
    }
    // Compared before the new state replaces the old, so each change is reported by one look only.
    changed_ = known_ && !SameFileState(now, last_);
    last_ = now;
    known_ = true;
    return true;
}

bool FILE_WATCH::Changed(const char* path) {
    Look(path);
    return changed_;
}

void NudgeOnRewrite(FILE_WATCH& watch, const char* path, DISPLAY_SETTINGS* settings) {
    DWORD length = 0, time = 0;
    if (!watch.Look(path, &length, &time) || !settings) return;
    if (!watch.SawChange()) return;
    // If either value differs, the view's own check sees it. Otherwise the stamp is made to
    // differ: a nonzero time becomes 0, a zero time 1.
    if (length == settings->fileSize && time == settings->fileTime)
        settings->fileTime = time ? 0 : 1;
}
