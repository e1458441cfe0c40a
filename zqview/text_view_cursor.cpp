// C_TEXT's cursor movements and positioning requests. They work on the lines indexed so far,
// change only the settings record and ask for a repaint; the next Display moves the window to
// the cursor. A movement whose line entry cannot be read leaves everything as it was.
#include "text_view.h"

#include <cstring>

namespace {

// Counts travel as 16-bit signed values and are then used as unsigned 32-bit ones.
inline DWORD Widen(SHORT count) {
    // Sign extension lets a negative count work through unsigned wraparound: -1 becomes
    // 0xFFFFFFFF, and 40 + 0xFFFFFFFF gives 39.
    return (DWORD)(LONG)count;
}

} // namespace

bool C_TEXT::Guarded() const {
    return locatingCursor != 0 || fileError != 0 || HeaderPending();
}

// Equality still counts as pending: with headerLength 100, a nextLineStart of 100 means no line
// holding byte 100 is recorded yet, and 101 or more means one is.
bool C_TEXT::HeaderPending() const {
    return settings->headerLength != 0 && nextLineStart <= settings->headerLength;
}

// The comparison keeps the unsigned subtraction from wrapping: 10 lines with headerLine 3 give 7,
// while 2 lines give 0 and not a huge count.
DWORD C_TEXT::ShownLines() const {
    if (lineMap) return lineMap->Lines();
    return settings->lineCount > settings->headerLine ? settings->lineCount - settings->headerLine
                                                      : 0;
}

bool C_TEXT::HasLines() const {
    return ShownLines() > 0 && !HeaderPending();
}

bool C_TEXT::NextLineOffset(DWORD line, const TEXT_FORMAT& entry, unsigned long long* start) {
    // Without a map the lines are contiguous, so the answer needs no index read and is given even
    // when the next line is not indexed yet. The sum is 64-bit because offset plus length can pass
    // 32 bits.
    if (!lineMap) {
        *start = (unsigned long long)entry.lineOffset + entry.lineLength;
        return true;
    }
    TEXT_FORMAT next;
    if (line + 1 >= ShownLines() || !GetTxtInfo(line + 1, &next, 0)) return false;
    *start = next.lineOffset;
    return true;
}

void C_TEXT::RefuseUnreachableHeader(HWND hWindow) {
    // nextLineStart at or past fileSize is the sign that indexing is done; before that the header
    // may still be mapped.
    if (locatingCursor || !HeaderPending() || nextLineStart < settings->fileSize) return;
    // This has to come before SetByte, which returns without moving the cursor as long as
    // HeaderPending holds.
    SetHeader(hWindow, settings->headerLength);
    SetByte(hWindow, settings->cursorByte);
}

// -1 (as 0xFFFFFFFF) when no displayed line is indexed yet; callers check HasLines first.
DWORD C_TEXT::LastLine() const {
    return ShownLines() - 1;
}

// Leaves currentLine to the caller, which updates it after success, so a failed read changes
// nothing. Entries hold absolute file offsets while cursorByte counts from the header's end: for a
// line at 1000 of 50 bytes, headerLength 100 and column 90, the column becomes 49 and cursorByte
// 949. The clamped column is stored, so crossing a short line also shortens the column for the
// lines after it.
bool C_TEXT::PlaceCursor(DWORD line) {
    TEXT_FORMAT entry;
    if (!GetTxtInfo(line, &entry, 0)) return false;
    DISPLAY_SETTINGS* s = settings;
    if (s->currentColumn >= entry.lineLength)
        s->currentColumn = entry.lineLength ? (WORD)(entry.lineLength - 1) : 0;
    s->cursorByte = entry.lineOffset + s->currentColumn - s->headerLength;
    return true;
}

void C_TEXT::Down(HWND hWindow) {
    if (Guarded() || !HasLines()) return;
    DISPLAY_SETTINGS* s = settings;
    if (s->currentLine >= LastLine()) return;
    if (!PlaceCursor(s->currentLine + 1)) return;
    ++s->currentLine;
    if ((long long)s->currentLine >= (long long)s->topLine + s->visibleLines) ++s->topLine;
    Repaint(hWindow, FALSE);
}

void C_TEXT::Up(HWND hWindow) {
    if (Guarded() || !HasLines()) return;
    DISPLAY_SETTINGS* s = settings;
    if (s->currentLine == 0) return;
    if (!PlaceCursor(s->currentLine - 1)) return;
    --s->currentLine;
    if (s->topLine > s->currentLine) --s->topLine;
    Repaint(hWindow, FALSE);
}

void C_TEXT::End(HWND hWindow) {
    if (Guarded() || !HasLines()) return;
    if (!PlaceCursor(LastLine())) return;
    settings->currentLine = LastLine();
    Repaint(hWindow, TRUE);
}

void C_TEXT::Home(HWND hWindow) {
    if (Guarded()) return;
    TEXT_FORMAT entry;
    // This read also stands in for a HasLines check: with no entry to read, nothing is changed.
    if (!GetTxtInfo(0, &entry, 0)) return;
    DISPLAY_SETTINGS* s = settings;
    s->topLine = 0;
    s->topByte = 0;
    s->currentLine = 0;
    if (s->currentColumn >= entry.lineLength)
        s->currentColumn = entry.lineLength ? (WORD)(entry.lineLength - 1) : 0;
    s->cursorByte = s->currentColumn;
    // Shown line 0 of a map need not start at the header's end.
    if (lineMap) {
        s->topByte = entry.lineOffset;
        s->cursorByte = entry.lineOffset - s->headerLength + s->currentColumn;
    }
    Repaint(hWindow, TRUE);
}

void C_TEXT::PageDown(HWND hWindow, SHORT count) {
    if (Guarded() || !HasLines()) return;
    DISPLAY_SETTINGS* s = settings;
    DWORD target = s->currentLine + Widen(count);
    if (target >= LastLine()) target = LastLine();
    if (!PlaceCursor(target)) return;
    s->currentLine = target;
    Repaint(hWindow, FALSE);
}

void C_TEXT::PageUp(HWND hWindow, SHORT count) {
    if (Guarded() || !HasLines()) return;
    DISPLAY_SETTINGS* s = settings;
    DWORD c = Widen(count);
    DWORD target = c <= s->currentLine ? s->currentLine - c : 0;
    if (!PlaceCursor(target)) return;
    s->currentLine = target;
    Repaint(hWindow, FALSE);
}

void C_TEXT::Right(HWND hWindow) {
    if (Guarded()) return;
    DISPLAY_SETTINGS* s = settings;
    // The last position counts from the header's end: a 1000-byte file with a 100-byte header
    // stops at 899. Signed 64-bit arithmetic turns an empty file's limit into a negative number,
    // which stops the move too.
    if ((long long)s->cursorByte >= (long long)s->fileSize - s->headerLength - 1) return;
    TEXT_FORMAT entry;
    if (!GetTxtInfo(s->currentLine, &entry, 0)) return;
    unsigned long long next = 0;
    // Leaving a line under a map needs the next shown line's start, so it is fetched before any
    // setting changes. Without a map the next byte simply follows.
    if (lineMap && s->currentColumn + 1 >= entry.lineLength &&
        !NextLineOffset(s->currentLine, entry, &next))
        return;
    ++s->cursorByte;
    // Replaces the plain increment with a jump over the lines not shown. It must run before
    // currentColumn changes, since the column is what tells that the line is being left.
    if (lineMap && s->currentColumn + 1 >= entry.lineLength)
        s->cursorByte = DWORD(next - s->headerLength);
    if (s->currentColumn + 1 < entry.lineLength) {
        ++s->currentColumn;
        if ((long long)s->currentColumn >= (long long)s->leftColumn + s->lineWidth) ++s->leftColumn;
    } else {
        // The next line need not be indexed yet: the indexer finds the cursor in it.
        ++s->currentLine;
        s->currentColumn = 0;
        if ((long long)s->currentLine >= (long long)s->topLine + s->visibleLines) ++s->topLine;
    }
    Repaint(hWindow, FALSE);
}

void C_TEXT::Left(HWND hWindow) {
    if (Guarded()) return;
    DISPLAY_SETTINGS* s = settings;
    if (s->cursorByte == 0) return;
    if (s->currentColumn > 0) {
        --s->cursorByte;
        --s->currentColumn;
        if (s->currentColumn < s->leftColumn) --s->leftColumn;
    } else {
        // With a map, cursorByte can be above 0 on the first shown line, so the earlier test for 0
        // is not enough.
        if (s->currentLine == 0) return;
        TEXT_FORMAT entry;
        if (!GetTxtInfo(s->currentLine - 1, &entry, 0)) return;
        --s->cursorByte;
        --s->currentLine;
        s->currentColumn = entry.lineLength ? (WORD)(entry.lineLength - 1) : 0;
        // The shown line before need not end right before this one.
        if (lineMap) s->cursorByte = entry.lineOffset + s->currentColumn - s->headerLength;
        if (s->currentLine < s->topLine) {
            --s->topLine;
            s->topByte = entry.lineOffset;
        }
    }
    Repaint(hWindow, FALSE);
}

void C_TEXT::EndOfRecord(HWND hWindow) {
    if (Guarded()) return;
    DISPLAY_SETTINGS* s = settings;
    // A zero length would turn the last column, length minus 1, into 65535.
    if (s->recordLength == 0) return;
    // Taking the column off gives the line's start without an index read: cursorByte 949 at column
    // 49 gives 900, and a recordLength of 80 then leads to 979.
    s->cursorByte -= s->currentColumn;
    s->currentColumn = (WORD)(s->recordLength - 1);
    s->cursorByte += s->currentColumn;
    Repaint(hWindow, FALSE);
}

void C_TEXT::BegOfRecord(HWND hWindow) {
    if (Guarded()) return;
    DISPLAY_SETTINGS* s = settings;
    s->cursorByte -= s->currentColumn;
    s->currentColumn = 0;
    Repaint(hWindow, FALSE);
}

void C_TEXT::TabLeft(HWND hWindow, SHORT count) {
    if (Guarded()) return;
    DWORD c = Widen(count);
    // A step past the start is dropped, not shortened: 8 back from byte 5 leaves the cursor where
    // it is.
    if (c <= settings->cursorByte) SetByte(hWindow, settings->cursorByte - c);
}

void C_TEXT::TabRight(HWND hWindow, SHORT count) {
    if (Guarded()) return;
    // SetByte looks up the line again, so the step may cross line ends, and it limits a position
    // past the file's end.
    SetByte(hWindow, settings->cursorByte + Widen(count));
}

void C_TEXT::SetRecord(HWND hWindow, DWORD line) {
    DISPLAY_SETTINGS* s = settings;
    if (s->lineCount == 0 || !HasLines()) return;
    if (line >= ShownLines()) line = LastLine();
    TEXT_FORMAT entry;
    if (!GetTxtInfo(line, &entry, 0)) return;
    if (s->currentColumn >= entry.lineLength)
        s->currentColumn = entry.lineLength ? (WORD)(entry.lineLength - 1) : 0;
    s->cursorByte = entry.lineOffset - s->headerLength + s->currentColumn;
    s->currentLine = line;
    Repaint(hWindow, TRUE);
}

void C_TEXT::SetRecord(HWND hWindow, double fraction) {
    DISPLAY_SETTINGS* s = settings;
    if (s->lineCount == 0 || !HasLines()) return;
    const DWORD lines = ShownLines();
    // Out-of-range or NaN fractions would make the conversion undefined.
    DWORD line = 0;
    if (fraction >= 1.0)
        line = lines;
    else if (fraction > 0.0)
        line = (DWORD)(lines * fraction);
    // A fraction of 1.0 passes the line count itself, which the other overload clamps: of 200
    // lines it selects 199.
    SetRecord(hWindow, line);
}

void C_TEXT::SetColumn(HWND hWindow, WORD column) {
    if (HeaderPending()) return; // the cursor has no line to move in
    DISPLAY_SETTINGS* s = settings;
    // cursorByte and currentColumn move together, so their difference stays the line's start.
    s->cursorByte -= s->currentColumn;
    s->currentColumn = column;
    s->cursorByte += column;
    Repaint(hWindow, TRUE);
}

void C_TEXT::SetColumn(HWND hWindow, double fraction) {
    WORD column = 0;
    if (fraction >= 1.0)
        column = settings->recordLength;
    else if (fraction > 0.0)
        column = (WORD)(settings->recordLength * fraction);
    SetColumn(hWindow, column);
}

void C_TEXT::SetByte(HWND hWindow, DWORD position) {
    // One handle serves all the reads of the search, where GetTxtInfo would otherwise go by name
    // on each probe.
    HFILE hIndex = indexFileName[0] ? _lopen(indexFileName, OF_READ) : HFILE_ERROR;
    if (hIndex == HFILE_ERROR) return;
    DISPLAY_SETTINGS* s = settings;
    if (s->fileSize == 0)
        position = 0;
    else if (position >= s->fileSize)
        position = s->fileSize - 1;
    // The limit above ignores the header, so the target can lie past the file's end: position 950
    // in a 1000-byte file with a 100-byte header gives 1050. The search then ends on the last
    // line, at its last byte.
    const unsigned long long target = (unsigned long long)position + s->headerLength;
    if (!HasLines()) {
        _lclose(hIndex);
        return;
    }
    const DWORD n = ShownLines();
    DWORD lo = 0, hi = n - 1, mid = n / 2;
    TEXT_FORMAT entry;
    // Shown lines of a map leave gaps: a byte in a line not shown goes to the next shown
    // line (the first whose end lies past it), or the last one.
    if (lineMap) {
        lo = 0;
        hi = n;
        while (lo < hi) {
            const DWORD m = lo + (hi - lo) / 2;
            GetTxtInfo(m, &entry, hIndex);
            if ((unsigned long long)entry.lineOffset + entry.lineLength <= target)
                lo = m + 1;
            else
                hi = m;
        }
        mid = lo < n ? lo : n - 1;
        // Equal bounds make the loop below read this entry once and stop; the last one probed may
        // be another line's.
        lo = hi = mid;
    }
    for (;;) {
        GetTxtInfo(mid, &entry, hIndex);
        const bool holds = entry.lineOffset <= target &&
                           target < (unsigned long long)entry.lineOffset + entry.lineLength;
        if (lo == hi || holds) break;
        if (target < entry.lineOffset)
            hi = lo < mid ? mid - 1 : mid;
        else
            lo = hi > mid ? mid + 1 : mid;
        mid = lo + (hi - lo) / 2;
    }
    const WORD last = entry.lineLength ? (WORD)(entry.lineLength - 1) : 0;
    WORD column = last;
    if (target < entry.lineOffset)
        column = 0;
    else if (target < (unsigned long long)entry.lineOffset + entry.lineLength)
        column = (WORD)(target - entry.lineOffset);
    if (column > last) column = last;
    s->cursorByte = entry.lineOffset - s->headerLength + column;
    s->currentColumn = column;
    s->currentLine = mid;
    // Keeps EndOfRecord and the fractional SetColumn, which rely on recordLength, in step with the
    // new line.
    s->recordLength = entry.lineLength;
    Repaint(hWindow, TRUE);
    _lclose(hIndex);
}
