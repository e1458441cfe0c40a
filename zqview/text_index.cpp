// C_TEXT's construction and its line index: the index file (claimed atomically in the
// application's folder, deleted with the view), the indexer that runs as an idle task, the
// restart after a change of the file, the two index lookups and the mapping of a header.
#include "text_view.h"
#include "desk.h"
#include "line_feeds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// Index files are "%08u.tmp" in the application's folder, tried from 0 up.
constexpr unsigned kMaxCandidates = 65000;
constexpr size_t kCandidateLength = 12; // "00000000.tmp"
// The file calls reach positions up to here.
constexpr unsigned long long kLastReachable = 0xFFFFFFFEull;
// So the index file holds at most this many entries, every one reachable for reading and the
// seek to the index's end still possible.
constexpr DWORD kMaxEntries = DWORD(kLastReachable / sizeof(TEXT_FORMAT));

} // namespace

C_TEXT::C_TEXT(C_OBJ* owner, HWND hWindow, HFONT hFont, const char* path,
               DISPLAY_SETTINGS* displaySettings)
    : C_FIXED(hWindow, hFont, path, displaySettings), hIndexFile(HFILE_ERROR), locatingCursor(1),
      nextLineStart(0) {
    indexFileName[0] = 0;
    parent = owner;
    settings->lineCount = 0;
    settings->currentLine = 0;
    settings->headerLine = 0;
    settings->headerColumn = 0;
    PostIndexTask();
    ClaimIndexFile();
    nextLineStart = 0;
    locatingCursor = 1;
}

C_TEXT::~C_TEXT() {
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
    // NOTE: a task message still waiting in the queue names this object; the desk would
    // register it after the object is gone. Take such messages out and put the others back.
    MSG waiting[16];
    int kept = 0;
    MSG msg;
    while (PeekMessage(&msg, hWnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE)) {
        if (msg.lParam != reinterpret_cast<LPARAM>(this) && kept < 16) waiting[kept++] = msg;
    }
    for (int i = 0; i < kept; ++i)
        PostMessage(waiting[i].hwnd, waiting[i].message, waiting[i].wParam, waiting[i].lParam);
    if (indexFileName[0]) {
        OFSTRUCT of;
        OpenFile(indexFileName, &of, OF_DELETE);
    }
}

void C_TEXT::PostIndexTask() {
    PostMessage(hWnd, MSG_BEGIN_THREAD, 0, reinterpret_cast<LPARAM>(static_cast<C_OBJ*>(this)));
}

void C_TEXT::ClaimIndexFile() {
    indexFileName[0] = 0;
    char program[sizeof indexFileName];
    int n = GetModuleFileName(Instance(), program, (int)sizeof program);
    if (n <= 0 || n >= (int)sizeof program) return;
    program[n] = 0;
    char* slash = std::strrchr(program, '/');
    if (!slash) return;
    size_t folder = (size_t)(slash - program) + 1;
    // A backslash would make the file calls read the name as a DOS path, so the file that the
    // view deletes could differ from the one it claimed.
    if (std::memchr(program, '\\', folder)) return;
    if (folder + kCandidateLength + 1 > sizeof indexFileName) return;
    for (unsigned j = 0; j < kMaxCandidates; ++j) {
        std::memcpy(indexFileName, program, folder);
        std::snprintf(indexFileName + folder, sizeof indexFileName - folder, "%08u.tmp", j);
        // Exclusive (two viewers never share an index) and held as this viewer's own while
        // it lives, so that a later viewer removes it only once this one is gone.
        if (ZqCreateOwnedFile(indexFileName)) return;
        // Only a taken name is worth trying the next one; any other failure (folder not
        // writable, missing, ...) would fail for every candidate.
        if (errno != EEXIST) break;
    }
    indexFileName[0] = 0;
}

WORD C_TEXT::GetTxtInfo(DWORD line, TEXT_FORMAT* entry, HFILE hIndex) {
    std::memset(entry, 0, sizeof *entry);
    bool opened = false;
    if (hIndex == 0) {
        if (!indexFileName[0]) return 0;
        hIndex = _lopen(indexFileName, OF_READ);
        if (hIndex == HFILE_ERROR) return 0;
        opened = true;
    }
    WORD result = 0;
    unsigned long long number = (unsigned long long)line + settings->headerLine;
    DWORD mapped = 0;
    const bool known = !lineMap || lineMap->Entry(line, &mapped);
    if (lineMap) number = mapped;
    unsigned long long at = number * sizeof *entry;
    if (known && at <= kLastReachable && _llseek(hIndex, (LONG)(DWORD)at, 0) != HFILE_ERROR) {
        if (_lread(hIndex, entry, sizeof *entry) == sizeof *entry)
            result = 1;
        else
            std::memset(entry, 0, sizeof *entry);
    }
    // Displayed line 0 begins at the header's end; with a map, the entry that holds it.
    if (lineMap ? known && number == settings->headerLine : line == 0) {
        entry->lineOffset += settings->headerColumn;
        entry->lineLength = (WORD)(entry->lineLength - settings->headerColumn);
    }
    if (opened) _lclose(hIndex);
    return result;
}

WORD C_TEXT::SetLineSettings(HFILE hFile, WORD* cursorLength, DWORD line) {
    TEXT_FORMAT entry;
    WORD result = GetTxtInfo(line, &entry, hIndexFile);
    if (settings->currentLine == line) *cursorLength = entry.lineLength;
    settings->recordLength = entry.lineLength;
    if (hFile != 0) _llseek(hFile, (LONG)entry.lineOffset, 0);
    return result;
}

void C_TEXT::SetHeader(HWND hWindow, DWORD header) {
    DISPLAY_SETTINGS* s = settings;
    s->headerLine = 0;
    s->headerColumn = 0;
    s->headerLength = 0;
    // At least two bytes of the file must remain after the header.
    if ((unsigned long long)header + 1 < s->fileSize) s->headerLength = header;
    HFILE hIndex = indexFileName[0] ? _lopen(indexFileName, OF_READ) : HFILE_ERROR;
    if (hIndex == HFILE_ERROR) {
        s->headerLength = 0;
        return;
    }
    // Entries are contiguous and ascending, so the line that holds the header's end is found
    // by halving; a header beyond the indexed lines leaves the mapping at line 0 until the
    // indexer reaches it (it maps the header again when it records that line).
    DWORD lo = 0, hi = s->lineCount;
    TEXT_FORMAT entry;
    // The search is over the index's own entries, whatever lines are shown.
    TEXT_LINE_MAP* const shown = lineMap;
    lineMap = nullptr;
    while (lo < hi) {
        DWORD mid = lo + (hi - lo) / 2;
        if (!GetTxtInfo(mid, &entry, hIndex)) {
            hi = mid;
            continue;
        }
        if (s->headerLength < entry.lineOffset) {
            hi = mid;
        } else if (s->headerLength - entry.lineOffset >= entry.lineLength) {
            lo = mid + 1;
        } else {
            s->headerLine = mid;
            s->headerColumn = (WORD)(s->headerLength - entry.lineOffset);
            break;
        }
    }
    lineMap = shown;
    if (ShownLines() > 0 && s->currentLine >= ShownLines()) s->currentLine = ShownLines() - 1;
    _lclose(hIndex);
    InvalidateRgn(hWindow, 0, TRUE);
}

void C_TEXT::Reestablish() {
    DWORD length, time;
    bool changed;
    if (!LookAtFile(&length, &time, &changed)) return;
    if (changed) {
        if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
        PostIndexTask();
        settings->lineCount = 0;
        settings->headerLine = 0;
        settings->headerColumn = 0;
        settings->fileSize = length;
        settings->fileTime = time;
        if (indexFileName[0]) {
            // Emptied in place, never through a link; re-created owner-only if someone removed
            // it meanwhile.
            int fd =
                ::open(indexFileName, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            else if (errno == ENOENT)
                ZqCreateOwnedFile(indexFileName);
        }
        nextLineStart = 0;
        locatingCursor = 1;
    }
}

namespace {

// The state one indexing step works on; it writes its entries in groups and can undo
// everything it changed when a read or a write fails.
//
// Nearly every line only needs its entry stored and the counts moved on; the few that hold
// the cursor, the header's end or would end out of reach take the full path. So the step
// keeps where the next line starts, the line count and the first offset that needs the full
// path in its own members (Load), and hands them back to the view (Store) before anything
// that reads them there.
struct IndexStep {
    C_TEXT& view;
    HFILE hIndex;
    // The entries not yet written: 50 for a step on its own, more for a slice of steps.
    TEXT_FORMAT* group;
    UINT groupSize;
    UINT grouped = 0;
    WORD lines = 0;
    bool repaint = false;
    bool failed = false;
    bool outOfReach = false;

    DWORD next = 0;
    DWORD count = 0;
    // A line ending past this offset takes the full path.
    unsigned long long watch = 0;
    // Line counts at which the new line lies in the window or just above it.
    unsigned long long shownFrom = 0;
    long long shownTo = -1;

    void Load() {
        const DISPLAY_SETTINGS* s = view.settings;
        next = view.nextLineStart;
        count = s->lineCount;
        watch = kLastReachable;
        const unsigned long long cursor = (unsigned long long)s->cursorByte + s->headerLength;
        if (cursor >= next && cursor < watch) watch = cursor;
        if (s->headerLength >= next && s->headerLength < watch) watch = s->headerLength;
        shownFrom = (unsigned long long)s->topLine + s->headerLine;
        shownTo = (long long)shownFrom + s->visibleLines;
    }
    void Store() {
        view.nextLineStart = next;
        view.settings->lineCount = count;
    }

    bool Flush() {
        if (grouped == 0) return true;
        UINT bytes = grouped * (UINT)sizeof(TEXT_FORMAT);
        bool ok = _lwrite(hIndex, group, bytes) == bytes;
        grouped = 0;
        if (!ok) failed = true;
        return ok;
    }

    // Records one line; the same as RecordInFull for the lines that need no checks.
    void Record(DWORD length) {
        DWORD pending = 0;
        Lines(&length, 0, pending);
    }

    // Records the lines of one block of `got` bytes, `pending` bytes of a line being already
    // before it; leaves in `pending` what no line feed ends yet.
    void Scan(const BYTE* block, UINT got, DWORD& pending) { Lines(block, got, pending); }

  private:
    // The one loop behind Record and Scan. What every line changes is held in locals (kept
    // in registers) and put back into the members before the full path and at the end.
    // Given a block it scans it; given a line's length it records that line.
    template <typename Source> void Lines(Source source, UINT got, DWORD& pendingBytes) {
        DWORD pending = pendingBytes, at = next, n = count;
        UINT inGroup = grouped;
        WORD recorded = lines;
        bool shown = repaint, stop = false;
        unsigned long long fullFrom = watch;
        // Below this count a new line is neither in the window nor the index's last possible
        // entry: the full path looks at the rest.
        DWORD fullAt = 0;
        const auto limitCount = [&] {
            fullAt = kMaxEntries;
            // The line recorded at count n is counted n + 1, and counts only grow: once past
            // the window's lines, no later line reaches it.
            if (!shown && (long long)n + 1 <= shownTo && shownFrom < kMaxEntries + 1ull)
                fullAt = shownFrom == 0 ? 0 : DWORD(shownFrom - 1);
        };
        limitCount();
        const auto put = [&] {
            next = at;
            count = n;
            grouped = inGroup;
            lines = recorded;
            repaint = shown;
        };
        const auto get = [&] {
            at = next;
            n = count;
            inGroup = grouped;
            recorded = lines;
            shown = repaint;
            fullFrom = watch;
            limitCount();
            stop = failed || outOfReach;
        };
        const auto record = [&](DWORD length) {
            if ((unsigned long long)at + length > fullFrom || n >= fullAt) {
                put();
                Store();
                RecordInFull(length);
                Load();
                get();
                return;
            }
            group[inGroup++] = TEXT_FORMAT{(WORD)length, at};
            if (inGroup == groupSize) {
                grouped = inGroup;
                Flush();
                inGroup = 0;
                stop = failed;
            }
            ++recorded;
            ++n;
            at += length;
        };
        if constexpr (std::is_same_v<Source, const BYTE*>) {
            ScanBlock(source, got, pending, record, stop);
        } else {
            record(*source);
        }
        put();
        pendingBytes = pending;
    }

    template <typename RecordLine>
    static void ScanBlock(const BYTE* block, UINT got, DWORD& pending, const RecordLine& record,
                          const bool& stop) {
        // The buffer holds a whole number of 64-byte chunks, as the search needs.
        static_assert(C_TEXT::indexBlock % 64 == 0, "the read buffer is searched in chunks");
        WORD lineFeeds[C_TEXT::indexBlock];
        const UINT found = FindLineFeeds(block, got, lineFeeds);
        UINT pos = 0;
        for (UINT k = 0; k < found; ++k) {
            const UINT lf = lineFeeds[k];
            record(pending + (lf + 1 - pos));
            pending = 0;
            pos = lf + 1;
            if (stop) return;
        }
        // No line feed in the rest of the block.
        while (pos < got) {
            pending += got - pos;
            pos = got;
            if (pending > C_TEXT::longestPendingLine) {
                // Invariant: before this block the line held at most 32768 bytes, so the cut
                // lies inside this block and the bytes after it (no line feed among them) are
                // taken again as the next line's start.
                DWORD after = pending - C_TEXT::longestPendingLine;
                record(C_TEXT::longestPendingLine);
                pending = 0;
                pos = got - after;
                if (stop) return;
            } else if (got < C_TEXT::indexBlock) {
                record(pending);
                pending = 0;
            }
        }
    }

    // Recording with every check, on the view's own members.
    void RecordInFull(DWORD length) {
        DISPLAY_SETTINGS* s = view.settings;
        const DWORD start = view.nextLineStart;
        // Offsets are 32-bit: a line that would end past the last reachable position of a
        // larger file cannot be described, and the index ends before it.
        if ((unsigned long long)start + length > kLastReachable || s->lineCount >= kMaxEntries) {
            outOfReach = true;
            return;
        }
        group[grouped++] = TEXT_FORMAT{(WORD)length, start};
        if (grouped == groupSize) Flush();
        ++lines;
        ++s->lineCount;

        const unsigned long long end = (unsigned long long)start + length;
        const unsigned long long cursor = (unsigned long long)s->cursorByte + s->headerLength;
        const bool holdsCursor = start <= cursor && cursor < end;
        const bool holdsHeaderEnd = start <= s->headerLength && s->headerLength < end;
        // NOTE: the header is mapped whenever the line that holds its end is recorded, not only
        // when the cursor is in that line too: otherwise a restored header with the cursor in a
        // later line would leave displayed line 0 at the file's start and currentLine off by
        // the header's lines.
        if (holdsHeaderEnd && (holdsCursor || s->headerLength != 0)) {
            if (!Flush()) return;
            view.SetHeader(view.hWnd, s->headerLength);
        }
        if (holdsCursor) {
            if (!Flush()) return;
            // With a line map the cursor's shown line is the host's to find.
            if (!view.LineMap()) {
                s->currentLine = s->lineCount - 1 - s->headerLine;
                WORD column = (WORD)(cursor - start);
                if (start <= s->headerLength) column = (WORD)(column - s->headerColumn);
                s->currentColumn = column;
            }
            repaint = true;
            view.locatingCursor = 0;
        }
        const unsigned long long top = (unsigned long long)s->topLine + s->headerLine;
        const long long visible = s->visibleLines;
        if (top <= s->lineCount && (long long)s->lineCount <= (long long)top + visible)
            repaint = true;
        view.nextLineStart = start + length;
    }
};

} // namespace

void C_TEXT::ProcessingFunction(WORD /*taskId*/) {
    if (!indexFileName[0]) {
        // No index file could be claimed, so no step can ever record anything: end the task
        // and let painting say that the index file cannot be opened.
        if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
        if (locatingCursor) {
            locatingCursor = 0;
            InvalidateRgn(hWnd, 0, TRUE);
        }
        return;
    }
    bool repaint = false;
    HGLOBAL hBuffer = GlobalAlloc(GMEM_FIXED, indexBlock);
    BYTE* buffer = hBuffer ? static_cast<BYTE*>(GlobalLock(hBuffer)) : nullptr;
    if (buffer) {
        // Never written through a link put in the index file's place after it was claimed.
        HFILE hIndex = ZqOpenNoFollow(indexFileName, OF_WRITE);
        HFILE hFile = OpenViewedFile();
        const LONG indexEnd =
            hIndex != HFILE_ERROR && hFile != HFILE_ERROR ? _llseek(hIndex, 0, 2) : HFILE_ERROR;
        if (indexEnd == HFILE_ERROR && hIndex != HFILE_ERROR && hFile != HFILE_ERROR) {
            // An index that cannot be sought to its end is past what the file calls reach:
            // nothing more can be added, so indexing ends as it does at a full index.
            if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
            if (locatingCursor) repaint = true;
            locatingCursor = 0;
        } else if (hIndex != HFILE_ERROR && hFile != HFILE_ERROR) {
            repaint = IndexSteps(hIndex, hFile, buffer, indexEnd);
        }
        if (hIndex != HFILE_ERROR) _lclose(hIndex);
        if (hFile != HFILE_ERROR) _lclose(hFile);
    }
    if (hBuffer) {
        GlobalUnlock(hBuffer);
        GlobalFree(hBuffer);
    }
    if (repaint) InvalidateRgn(hWnd, 0, TRUE);
    // The thumb follows the growing line count, so it is set after every step once the
    // cursor is known, not only after steps that repaint.
    if (locatingCursor == 0) SetScrollBars(hWnd);
}

bool C_TEXT::IndexSteps(HFILE hIndex, HFILE hFile, BYTE* buffer, LONG indexEnd) {
    // What the steps may change, so that a failed read or write undoes all of it.
    const DISPLAY_SETTINGS before = *settings;
    const DWORD startLine = nextLineStart;
    const WORD startLocating = locatingCursor;
    const bool slice = sliceMicroseconds != 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(sliceMicroseconds);

    TEXT_FORMAT fifty[entriesPerWrite];
    std::unique_ptr<TEXT_FORMAT[]> many;
    if (slice) many.reset(new (std::nothrow) TEXT_FORMAT[sliceEntries]);
    IndexStep step{*this, hIndex, many ? many.get() : fifty, many ? sliceEntries : entriesPerWrite};
    bool endOfFile = false;
    for (;;) {
        // Each step starts reading where the next line starts, a pending line again from its
        // first byte.
        _llseek(hFile, (LONG)nextLineStart, 0);
        step.Load();
        step.lines = 0;
        DWORD pending = 0;
        while (step.lines < linesPerStep && !endOfFile && !step.failed && !step.outOfReach) {
            UINT got = _lread(hFile, buffer, indexBlock);
            if (got == 0xFFFF) {
                step.failed = true;
                break;
            }
            if (got == 0) {
                endOfFile = true;
                if (pending) step.Record(pending);
                break;
            }
            step.Scan(buffer, got, pending);
        }
        step.Store();
        // A step that has something to show ends the slice, so that the window paints it now.
        if (!slice || endOfFile || step.failed || step.outOfReach || step.repaint) break;
        if (std::chrono::steady_clock::now() >= deadline) break;
        MSG waiting;
        if (PeekMessage(&waiting, 0, 0, 0, PM_NOREMOVE)) break;
    }
    if (!step.failed) step.Flush();
    // The task ends only once the last entries are safely written.
    if (!step.failed && (endOfFile || step.outOfReach)) {
        if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
        locatingCursor = 0;
        step.repaint = true;
    }
    if (!step.failed) return step.repaint;
    // Nothing of these steps is kept; the task stays and the next call tries again. Cut back
    // through the handle, which cannot have followed a link.
    if (_llseek(hIndex, indexEnd, 0) != HFILE_ERROR) _lwrite(hIndex, buffer, 0);
    DISPLAY_SETTINGS* s = settings;
    s->lineCount = before.lineCount;
    s->currentLine = before.currentLine;
    s->currentColumn = before.currentColumn;
    s->headerLine = before.headerLine;
    s->headerColumn = before.headerColumn;
    s->headerLength = before.headerLength;
    nextLineStart = startLine;
    locatingCursor = startLocating;
    return false;
}
