// C_UTEXT's reading of lines and its cursor: every move lands on the first byte of a
// character, and the cell the cursor stands in comes from the layout of its line.
#include "utext_view.h"

#include <algorithm>

namespace {

// Bytes read beyond each end of a line, so that a character cut by the index's line break
// (a long line cut, a UTF-16 unit holding the byte 10) is read whole.
constexpr DWORD kSlack = 3;

} // namespace

// The C_TEXT constructor runs before options is set, and virtual calls made inside it reach
// C_TEXT's own versions, so no override of this class can lay out a line with unset options.
C_UTEXT::C_UTEXT(C_OBJ* owner, HWND hWindow, HFONT hFont, const char* fileName,
                 DISPLAY_SETTINGS* displaySettings, const TEXT_LAYOUT_OPTIONS& layoutOptions)
    : C_TEXT(owner, hWindow, hFont, fileName, displaySettings), options(layoutOptions) {}

// Reads the line's bytes with kSlack bytes around them and lays out the characters belonging to
// the line. False means that the index has no entry or the file did not open, and leaves the
// layout empty. A failed or short read still returns true, with whatever bytes arrived. A handle
// passed in stays open but has its file position moved; with none, the file is opened and closed
// here.
bool C_UTEXT::LayOutLine(DWORD line, TEXT_LINE_LAYOUT* layout, HFILE hFile, LONG stopCell) {
    layout->units.clear();
    layout->points.clear();
    layout->cells = 0;
    TEXT_FORMAT entry;
    if (!GetTxtInfo(line, &entry, hIndexFile == HFILE_ERROR ? 0 : hIndexFile)) return false;
    const bool own = hFile == 0 || hFile == HFILE_ERROR;
    if (own) hFile = OpenViewedFile();
    if (hFile == HFILE_ERROR) return false;
    // Near the start of the file there is less to read in front: a line at offset 2 with 10 bytes
    // gives back 2 and want 15, and its own bytes are then lineBytes[2] to [11].
    const DWORD back = std::min<DWORD>(kSlack, DWORD(entry.lineOffset)); // a packed field: by value
    const size_t want = size_t(back) + entry.lineLength + kSlack;
    lineBytes.resize(want);
    size_t got = 0;
    if (_llseek(hFile, LONG(entry.lineOffset - back), 0) != HFILE_ERROR) {
        // Reads of at most 32 KiB: a read's count is a 16-bit value.
        while (got < want) {
            const UINT part = UINT(std::min<size_t>(want - got, 32768));
            const UINT n = _lread(hFile, lineBytes.data() + got, part);
            if (n == UINT(HFILE_ERROR) || n == 0) break;
            got += n;
            if (n < part) break;
        }
    }
    if (own) _lclose(hFile);
    // A short read may stop inside the line or even inside the slack before it, so both bounds are
    // cut to the bytes that arrived.
    const size_t end = std::min<size_t>(got, size_t(back) + entry.lineLength);
    layout->LayOut(lineBytes.data(), got, std::min<size_t>(back, got), end, entry.lineOffset,
                   options, stopCell);
    return true;
}

// Puts a hidden line back into lineCount. Its index entry was never removed, so restoring the
// count is enough.
void C_UTEXT::ShowAllLines() {
    settings->lineCount += hiddenLines;
    hiddenLines = 0;
}

// Takes the last line out of lineCount when no character starts in it. A UTF-16 little-endian line
// feed is 0A 00: if the index breaks after 0A, the 00 is left as a line of its own although it
// belongs to the character before.
void C_UTEXT::HideEmptyLastLine() {
    DISPLAY_SETTINGS* s = settings;
    // Only once the whole file is indexed, and never the text's only line.
    if (hiddenLines || nextLineStart < s->fileSize || s->lineCount < s->headerLine + 2) return;
    const DWORD last = LastLine();
    TEXT_FORMAT entry;
    TEXT_LINE_LAYOUT layout;
    // The entry must end exactly at the file's end and its layout must hold no character; any
    // failure to read leaves the line visible.
    if (!GetTxtInfo(last, &entry, 0) ||
        (unsigned long long)entry.lineOffset + entry.lineLength != s->fileSize ||
        !LayOutLine(last, &layout) || !layout.units.empty())
        return;
    --s->lineCount;
    hiddenLines = 1;
    if (s->topLine > LastLine()) s->topLine = LastLine();
    if (s->currentLine > LastLine()) {
        // The cursor goes to the line end of the line that the hidden bytes finish.
        s->currentLine = LastLine();
        // The largest 16-bit column asks for the line's end. PlaceCursor has to succeed before
        // StandOn, which shifts cursorByte by a column difference and so needs both values to
        // agree.
        s->currentColumn = 0xFFFF;
        if (PlaceCursor(LastLine()) && LayOutLine(LastLine(), &layout))
            StandOn(layout, layout.UnitAtColumn(s->currentColumn));
    }
}

// The base class works on the full line count, so the hidden line returns first; whether the last
// line is to be hidden is then decided afresh.
void C_UTEXT::ProcessingFunction(WORD taskId) {
    ShowAllLines();
    C_TEXT::ProcessingFunction(taskId);
    HideEmptyLastLine();
}

void C_UTEXT::Reestablish() {
    ShowAllLines();
    C_TEXT::Reestablish();
    HideEmptyLastLine();
}

// Moves the cursor within its line. cursorByte changes by the column difference, so it must match
// currentColumn beforehand and the layout must be of the current line: going from column 7 to a
// unit at column 5 takes 2 off cursorByte. A negative unit leaves everything as it is.
void C_UTEXT::StandOn(const TEXT_LINE_LAYOUT& layout, int unit) {
    if (unit < 0) return;
    DISPLAY_SETTINGS* s = settings;
    const TEXT_UNIT& u = layout.units[size_t(unit)];
    const long long moved = (long long)u.column - s->currentColumn;
    s->cursorByte = DWORD((long long)s->cursorByte + moved);
    s->currentColumn = WORD(u.column);
    cursorCell = u.cell;
    // A character that takes no cell still gets a cursor one cell wide.
    cursorCells = u.cells ? u.cells : 1;
    lineCells = layout.cells;
}

LONG C_UTEXT::CurrentCell() {
    TEXT_LINE_LAYOUT layout;
    if (!LayOutLine(settings->currentLine, &layout)) return 0;
    const int i = layout.UnitAtColumn(settings->currentColumn);
    return i < 0 ? 0 : layout.units[size_t(i)].cell;
}

// Called after a base class move to another line, which knows bytes but not cells: it puts the
// cursor on the character at the wanted cell.
void C_UTEXT::KeepCell(LONG cell) {
    TEXT_LINE_LAYOUT layout;
    if (!LayOutLine(settings->currentLine, &layout)) return;
    StandOn(layout, layout.UnitAtCell(cell));
}

void C_UTEXT::Up(HWND hWindow) {
    // The first vertical move records the cell and later ones reuse it, so going from cell 40
    // through a line of 10 cells comes back to 40 on the next long line. Sideways moves reset it
    // to -1.
    if (goalCell < 0) goalCell = CurrentCell();
    const LONG goal = goalCell;
    C_TEXT::Up(hWindow);
    KeepCell(goal);
}

void C_UTEXT::Down(HWND hWindow) {
    if (goalCell < 0) goalCell = CurrentCell();
    const LONG goal = goalCell;
    C_TEXT::Down(hWindow);
    KeepCell(goal);
}

void C_UTEXT::PageUp(HWND hWindow, SHORT count) {
    if (goalCell < 0) goalCell = CurrentCell();
    const LONG goal = goalCell;
    C_TEXT::PageUp(hWindow, count);
    KeepCell(goal);
}

void C_UTEXT::PageDown(HWND hWindow, SHORT count) {
    if (goalCell < 0) goalCell = CurrentCell();
    const LONG goal = goalCell;
    C_TEXT::PageDown(hWindow, count);
    KeepCell(goal);
}

void C_UTEXT::End(HWND hWindow) {
    // A goal already held is used and kept, but a fresh one is not stored, unlike in Up and Down.
    const LONG goal = goalCell < 0 ? CurrentCell() : goalCell;
    C_TEXT::End(hWindow);
    KeepCell(goal);
}

void C_UTEXT::Home(HWND hWindow) {
    const LONG goal = goalCell < 0 ? CurrentCell() : goalCell;
    C_TEXT::Home(hWindow);
    KeepCell(goal);
}

void C_UTEXT::SetRecord(HWND hWindow, DWORD line) {
    // A jump to a given line starts from the cell the cursor is really in, not from a held goal,
    // and ends the run of vertical moves.
    const LONG goal = CurrentCell();
    C_TEXT::SetRecord(hWindow, line);
    KeepCell(goal);
    goalCell = -1;
}

void C_UTEXT::Right(HWND hWindow) {
    if (Guarded()) return;
    goalCell = -1;
    DISPLAY_SETTINGS* s = settings;
    TEXT_LINE_LAYOUT layout;
    if (!LayOutLine(s->currentLine, &layout)) return;
    const int i = layout.UnitAtColumn(s->currentColumn);
    if (i >= 0 && size_t(i) + 1 < layout.units.size()) {
        StandOn(layout, i + 1);
        // Scrolls just far enough to show the whole character: with 80 cells from column 0, a
        // character two cells wide at cell 79 ends at 81, so leftColumn becomes 1.
        if ((long long)cursorCell + cursorCells > (long long)s->leftColumn + s->lineWidth)
            s->leftColumn = std::max<LONG>(0, cursorCell + cursorCells - s->lineWidth);
        Repaint(hWindow, FALSE);
        return;
    }
    // From the line's last character to the next line, which need not be indexed yet (but
    // is no hidden one).
    if (hiddenLines && s->currentLine >= LastLine()) return;
    TEXT_FORMAT entry;
    if (!GetTxtInfo(s->currentLine, &entry, 0)) return;
    unsigned long long next = 0;
    if (!NextLineOffset(s->currentLine, entry, &next)) return;
    if (next >= s->fileSize || next < s->headerLength) return;
    // lineOffset counts from the start of the file, cursorByte from the end of the header. The
    // cursor is set to column 0 of the next line first, so that StandOn can shift it to the first
    // character; if that line cannot be laid out, it stays at column 0.
    s->cursorByte = DWORD(next - s->headerLength);
    ++s->currentLine;
    s->currentColumn = 0;
    if ((long long)s->currentLine >= (long long)s->topLine + s->visibleLines) ++s->topLine;
    s->leftColumn = 0;
    TEXT_LINE_LAYOUT nextLayout;
    if (LayOutLine(s->currentLine, &nextLayout)) StandOn(nextLayout, nextLayout.FirstUnit());
    Repaint(hWindow, FALSE);
}

void C_UTEXT::Left(HWND hWindow) {
    if (Guarded()) return;
    goalCell = -1;
    DISPLAY_SETTINGS* s = settings;
    if (s->cursorByte == 0) return;
    TEXT_LINE_LAYOUT layout;
    if (!LayOutLine(s->currentLine, &layout)) return;
    const int i = layout.UnitAtColumn(s->currentColumn);
    // Only when no earlier character is left in this line does the cursor go to the last one of
    // the line before.
    if (i > layout.FirstUnit()) {
        StandOn(layout, i - 1);
        if (cursorCell < s->leftColumn) s->leftColumn = cursorCell;
        Repaint(hWindow, FALSE);
        return;
    }
    if (s->currentLine == 0) return;
    TEXT_LINE_LAYOUT previous;
    TEXT_FORMAT entry;
    if (!LayOutLine(s->currentLine - 1, &previous) || previous.units.empty() ||
        !GetTxtInfo(s->currentLine - 1, &entry, 0))
        return;
    const TEXT_UNIT& last = previous.units.back();
    if ((unsigned long long)entry.lineOffset + last.column < s->headerLength) return;
    --s->currentLine;
    // The fields are set directly because StandOn works by difference and cursorByte still belongs
    // to the line being left. With lineOffset 100, column 8 and a 20-byte header, cursorByte
    // becomes 88.
    s->currentColumn = WORD(last.column);
    s->cursorByte = entry.lineOffset + last.column - s->headerLength;
    cursorCell = last.cell;
    cursorCells = last.cells ? last.cells : 1;
    lineCells = previous.cells;
    if (s->currentLine < s->topLine) {
        --s->topLine;
        // The entry read above is that of the line that has just become the top one.
        s->topByte = entry.lineOffset;
    }
    Repaint(hWindow, FALSE);
}

void C_UTEXT::EndOfRecord(HWND hWindow) {
    if (Guarded()) return;
    goalCell = -1;
    TEXT_LINE_LAYOUT layout;
    if (!LayOutLine(settings->currentLine, &layout) || layout.units.empty()) return;
    StandOn(layout, int(layout.units.size()) - 1);
    Repaint(hWindow, FALSE);
}

void C_UTEXT::BegOfRecord(HWND hWindow) {
    if (Guarded()) return;
    goalCell = -1;
    TEXT_LINE_LAYOUT layout;
    if (!LayOutLine(settings->currentLine, &layout) || layout.units.empty()) return;
    StandOn(layout, layout.FirstUnit());
    Repaint(hWindow, FALSE);
}

void C_UTEXT::TabRight(HWND hWindow, SHORT count) {
    for (SHORT i = 0; i < count; ++i) {
        const DWORD before = settings->cursorByte;
        Right(hWindow);
        // An unchanged cursorByte means that Right could not move, so further steps would do
        // nothing either.
        if (settings->cursorByte == before) break;
    }
}

void C_UTEXT::TabLeft(HWND hWindow, SHORT count) {
    for (SHORT i = 0; i < count; ++i) {
        const DWORD before = settings->cursorByte;
        Left(hWindow);
        if (settings->cursorByte == before) break;
    }
}

// The argument is a screen cell, not a byte column; UnitAtCell turns it into a character.
void C_UTEXT::SetColumn(HWND hWindow, WORD cell) {
    if (HeaderPending()) return;
    goalCell = -1;
    TEXT_LINE_LAYOUT layout;
    if (LayOutLine(settings->currentLine, &layout)) StandOn(layout, layout.UnitAtCell(cell));
    Repaint(hWindow, TRUE);
}

void C_UTEXT::SetColumn(HWND hWindow, double fraction) {
    TEXT_LINE_LAYOUT layout;
    if (!LayOutLine(settings->currentLine, &layout)) return;
    LONG cell = 0;
    if (fraction >= 1.0)
        cell = layout.cells;
    else if (fraction > 0.0)
        cell = LONG(layout.cells * fraction);
    // Limited before narrowing, since cell 70000 would otherwise wrap to 4464. In a line of 120
    // cells, a fraction of 0.25 gives cell 30.
    SetColumn(hWindow, WORD(std::min<LONG>(cell, 0xFFFF)));
}

void C_UTEXT::SetByte(HWND hWindow, DWORD position) {
    goalCell = -1;
    C_TEXT::SetByte(hWindow, position);
    // A byte inside a character puts the cursor on the character's first byte.
    TEXT_LINE_LAYOUT layout;
    if (HasLines() && LayOutLine(settings->currentLine, &layout))
        StandOn(layout, layout.UnitAtColumn(settings->currentColumn));
}

// Turns a window cell into a position counted from the end of the header, like cursorByte. On
// false, *position is not written.
bool C_UTEXT::PositionAtCell(WORD row, WORD column, DWORD* position) {
    DISPLAY_SETTINGS* s = settings;
    if (Guarded() || !HasLines()) return false;
    const DWORD line = s->topLine + row;
    if (line > LastLine()) return false;
    TEXT_LINE_LAYOUT layout;
    if (!LayOutLine(line, &layout)) return false;
    const int i = layout.UnitAtCell(s->leftColumn + column);
    TEXT_FORMAT entry;
    if (i < 0 || !GetTxtInfo(line, &entry, 0)) return false;
    const unsigned long long at =
        (unsigned long long)entry.lineOffset + layout.units[size_t(i)].column;
    // A character starting inside the header has no such position; the unsigned subtraction would
    // wrap.
    if (at < s->headerLength) return false;
    *position = DWORD(at - s->headerLength);
    return true;
}

std::string C_UTEXT::RowText(WORD row) {
    DISPLAY_SETTINGS* s = settings;
    if (Guarded() || !HasLines() || s->topLine + row > LastLine()) return "";
    TEXT_LINE_LAYOUT layout;
    // Layout may stop at the window's right edge, as no cell beyond it is used. An unreadable line
    // gives the same empty text as a blank row.
    if (!LayOutLine(s->topLine + row, &layout, 0, s->leftColumn + s->lineWidth)) return "";
    int lead = 0;
    std::string text = layout.Cells(s->leftColumn, s->lineWidth, &lead);
    // Text has no half of a wide character: the cell the window shows of it is a blank, so
    // that every other cell stays where the window has it.
    if (lead && s->lineWidth > 0)
        text = " " + layout.Cells(s->leftColumn + 1, s->lineWidth - 1, &lead);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
