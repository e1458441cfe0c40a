// A document's selection: Shift with the movement keys, the mouse (drag, double click,
// Shift+click), Edit > Copy, Copy as... and Select all, and the highlight drawn over what the
// view painted. The selection is the document's, not the view's, so it outlives mode switches.
#include "document.h"

#include "commands.h"
#include "frame.h"
#include "keys.h"
#include "panels/copy_text.h"
#include "selection/copy_formats.h"
#include "selection/text_word.h"
#include "stream.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The colour a selected blank cell gets (the tint of document_marks.cpp).
constexpr COLORREF kSelectionColour = RGB(0xB4, 0xD5, 0xFE);
// How often a drag that left the window scrolls it by a line.
constexpr UINT kDragTimer = 2;
constexpr UINT kDragMilliseconds = 50;

// The lines of the file's bytes [start, end) as `--dump --all` streams them, which is how
// the views format them: through a file in memory.
bool StreamedLines(StreamRequest r, unsigned long long start, unsigned long long end,
                   std::string* text, std::string* error) {
    // StreamAll writes to a file descriptor, so the lines go to a file that lives in memory only;
    // MFD_CLOEXEC keeps it out of programs the viewer starts.
    const int fd = memfd_create("zqviewer-copy", MFD_CLOEXEC);
    if (fd < 0) {
        *error = "no memory for the lines";
        return false;
    }
    r.ranged = true;
    r.rangeStart = start;
    r.rangeEnd = end;
    bool truncated = false;
    const int status = StreamAll(r, fd, error, &truncated);
    // The end of the file gives the size of the streamed text; a failed lseek returns -1 and
    // counts as empty. The reads below name their own offsets, so the position this leaves at the
    // end does not matter.
    const off_t size = lseek(fd, 0, SEEK_END);
    text->resize(size > 0 ? size_t(size) : 0);
    size_t got = 0;
    while (got < text->size()) {
        const ssize_t n = pread(fd, text->data() + got, text->size() - got, off_t(got));
        // An error or an early end stops the loop, and the resize below cuts the text to what was
        // really read.
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    text->resize(got);
    // The text is filled in even when streaming failed, so callers must go by the result, not by
    // whether the text is empty.
    return status == 0;
}

} // namespace

// CursorByte counts from the end of the header, the selection from the start of the file. With a
// header of 512 bytes, cursor byte 10 is offset 522. Anything compared with the selection or
// stored in it needs this sum.
unsigned long long DocClient::CursorOffset() const {
    return (unsigned long long)CursorByte() + settings.headerLength;
}

void DocClient::SelectionChanged() {
    if (hWnd) InvalidateRect(hWnd, nullptr, TRUE);
    Changed();
}

// The range is half open: `to` is the offset after the last selected byte, which is why Select all
// can pass the file size.
void DocClient::Select(unsigned long long from, unsigned long long to) {
    selection.Set(from, to);
    SelectionChanged();
}

void DocClient::ClearSelection() {
    // Callers need not ask first: without a selection there is neither a repaint nor a change
    // notice.
    if (!selection.active) return;
    selection.Clear();
    SelectionChanged();
}

// True means the key is used up here; false lets it go on to the ordinary key handling, even when
// a selection was just ended by it.
bool DocClient::SelectionKey(UINT key, bool shift, bool ctrl) {
    // The note of the last copy lasts until the next key, whichever key that is.
    if (!selectionNote.empty()) {
        selectionNote.clear();
        Changed();
    }
    // Escape does one thing at a time: it stops a running save first, and a second Escape is
    // needed to end the selection.
    if (key == VK_ESCAPE && Saving()) {
        StopSave();
        saveStatus = "Save cancelled";
        Changed();
        return true;
    }
    if (key == VK_ESCAPE && selection.active) {
        ClearSelection();
        return true;
    }
    const ViewOp op = KeyOp(WORD(key), shift, ctrl);
    if (op == ViewOp::None || !view || mode == Mode::Bitmap) return false;
    if (!shift) {
        ClearSelection(); // a plain movement ends it; the key moves on as usual
        return false;
    }
    // Taken before ApplyOp moves the cursor, because a new selection is anchored where the cursor
    // was, not where it lands.
    const unsigned long long before = CursorOffset();
    if (!selection.active) selection.anchor = before;
    ApplyOp(view, hWnd, op);
    const unsigned long long now = CursorOffset();
    // A movement that leaves the cursor in place, as at the end of the file, starts no selection,
    // but one that is already active is still updated.
    if (now != before || selection.active) selection.Extend(now, mode == Mode::Text);
    UserMoved();
    SelectionChanged();
    return true;
}

// ---------------------------------------------------------------- the mouse

bool DocClient::DragByteAt(int x, int y, DWORD* position) const {
    // A drag must find a byte for nearly every point, so the point is first pulled into the
    // visible rows and then moved along its row until ByteAt accepts it. Bitmap mode and a view
    // with a file error have no bytes to offer.
    if (!view || mode == Mode::Bitmap || view->fileError) return false;
    RECT client{};
    GetClientRect(hWnd, &client);
    const auto* hex = static_cast<const C_HEX*>(view);
    // The lower bounds of 1 keep the divisions by the cell width valid and the upper limit of the
    // clamp from falling below 0 before the font or the window has a size.
    const int cw = std::max<int>(1, hex->charWidth), ch = std::max<int>(1, hex->charHeight);
    const int rows = std::max<int>(1, settings.visibleLines);
    y = std::clamp(y, 0, rows * ch - 1);
    x = std::clamp(x, 0, std::max<int>(0, int(client.right) - 1));
    if (ByteAt(x, y, position)) return true;
    // Off the data on its row (the offset column, a gap, past a line's end): the nearest byte
    // on the left, else on the right.
    for (int c = x / cw - 1; c >= 0; --c)
        if (ByteAt(c * cw, y, position)) return true;
    // Reached only when no cell to the left holds a byte. With cells 8 wide and x = 83, the cell
    // is 10: the loop above tries 72, 64 and so on down to 0, then this one tries 88, 96 and on to
    // the right edge.
    for (int c = x / cw + 1; c * cw < client.right; ++c)
        if (ByteAt(c * cw, y, position)) return true;
    // Below the last line of the file: its last byte.
    const unsigned long long data =
        settings.fileSize > settings.headerLength ? settings.fileSize - settings.headerLength : 0;
    // With nothing after the header there is no last byte, and data - 1 would wrap around.
    if (data == 0) return false;
    *position = DWORD(data - 1);
    return true;
}

void DocClient::DragTo(DWORD position) {
    const unsigned long long at = (unsigned long long)position + settings.headerLength;
    // A press that wobbles within its own byte stays a plain click. Once the drag has selected
    // something, coming back to the anchor no longer returns here, so the selection can shrink
    // again.
    if (!dragSelected && at == selection.anchor) return;
    dragSelected = true;
    selection.Extend(at, false);
    // SelectionTimer passes the cursor's own byte, which ApplyOp has already reached; moving there
    // again is skipped.
    if (position != CursorByte()) MoveCursorToByte(position);
    SelectionChanged();
}

LRESULT DocClient::LButtonDown(UINT keys, UINT x, UINT y) {
    ::SetFocus(hWnd);
    DWORD position = 0;
    // Here the point must hit a byte exactly, unlike in a drag: a click beside the data starts no
    // drag and leaves the selection as it is.
    if (!ByteAt(int(SHORT(x)), int(SHORT(y)), &position)) {
        UserMoved();
        return 0;
    }
    if (keys & MK_SHIFT) {
        // Shift+click extends from the anchor, or from the cursor when there is none.
        if (!selection.active) selection.anchor = CursorOffset();
        // Set without waiting for a movement, so that EndDrag hands over the extended range even
        // if the mouse is released on the spot.
        dragSelected = true;
        selection.Extend((unsigned long long)position + settings.headerLength, false);
        MoveCursorToByte(position);
        SelectionChanged();
    } else {
        ClearSelection();
        // The anchor is set while the selection is still inactive; DragTo compares against it and
        // activates the selection once the mouse reaches another byte.
        selection.anchor = (unsigned long long)position + settings.headerLength;
        dragSelected = false;
        MoveCursorToByte(position);
    }
    dragging = true;
    dragPoint = POINT{SHORT(x), SHORT(y)};
    // With the capture, moves and the release reach this window even when the mouse has left it,
    // which the scrolling drag depends on.
    SetCapture(hWnd);
    UserMoved();
    return 0;
}

LRESULT DocClient::MouseMove(UINT keys, UINT x, UINT y) {
    if (!dragging) return MSG_NOT_HANDLED;
    // The button is up although no release was seen here, so the drag ends now instead of
    // following a mouse that nobody holds down.
    if (!(keys & MK_LBUTTON)) {
        EndDrag();
        return 0;
    }
    // Coordinates arrive as unsigned values; going through SHORT restores the sign, so 65531
    // becomes -5, a point above or left of the window.
    dragPoint = POINT{SHORT(x), SHORT(y)};
    RECT client{};
    GetClientRect(hWnd, &client);
    // Beyond the top or the bottom the window scrolls while the mouse stays there.
    if (dragPoint.y < 0 || dragPoint.y >= client.bottom)
        SetTimer(hWnd, kDragTimer, kDragMilliseconds, nullptr);
    else
        KillTimer(hWnd, kDragTimer);
    // DragByteAt pulls an outside point to the first or last visible row, so the selection follows
    // at once, before the timer's first tick.
    DWORD position = 0;
    if (DragByteAt(dragPoint.x, dragPoint.y, &position)) DragTo(position);
    return 0;
}

bool DocClient::SelectionTimer(UINT id) {
    // False leaves other timers to the caller.
    if (id != kDragTimer) return false;
    // A tick can still arrive after the drag has ended or the view has gone; it only stops the
    // timer.
    if (!dragging || !view) {
        KillTimer(hWnd, kDragTimer);
        return true;
    }
    RECT client{};
    GetClientRect(hWnd, &client);
    const bool up = dragPoint.y < 0, down = dragPoint.y >= client.bottom;
    if (!up && !down) {
        KillTimer(hWnd, kDragTimer);
        return true;
    }
    // One tick moves the cursor by one line from the last known mouse position, and DragTo then
    // extends the selection to where the cursor landed. No new mouse message is needed.
    ApplyOp(view, hWnd, up ? ViewOp::Up : ViewOp::Down);
    DragTo(CursorByte());
    UserMoved();
    return true;
}

void DocClient::EndDrag() {
    if (!dragging) return;
    // Cleared before the capture is released, so that a call coming back in here returns at the
    // top.
    dragging = false;
    KillTimer(hWnd, kDragTimer);
    if (GetCapture() == hWnd) ReleaseCapture();
    // What the mouse selected is the desktop's PRIMARY selection, as X programs do.
    if (dragSelected && selection.active && selection.Length() <= kCopyLimit) {
        // Format -1 gives decoded text in Text mode and hex elsewhere. A failure is dropped
        // silently, since the user asked for no copy; PRIMARY then keeps what it had.
        std::string text, error;
        if (SelectionText(-1, &text, &error)) ZqSetPrimarySelection(text.c_str());
    }
}

LRESULT DocClient::LButtonUp(UINT, UINT x, UINT y) {
    if (dragging) {
        DWORD position = 0;
        // The release adjusts the end of a selection that a move has begun, but does not start one
        // by itself.
        if (DragByteAt(int(SHORT(x)), int(SHORT(y)), &position) && dragSelected) DragTo(position);
        EndDrag();
    }
    return 0;
}

LRESULT DocClient::LButtonDblClk(UINT, UINT x, UINT y) {
    EndDrag();
    DWORD position = 0;
    if (!view || !ByteAt(int(SHORT(x)), int(SHORT(y)), &position)) return 0;
    const DISPLAY_SETTINGS& d = settings;
    const unsigned long long header = d.headerLength;
    const unsigned long long data = d.fileSize > header ? d.fileSize - header : 0;
    // Both count from the end of the header until Set adds it back. They begin as the one clicked
    // byte, which stays the selection when no word or field is found around it.
    unsigned long long from = position, to = (unsigned long long)position + 1;
    if (mode == Mode::Text) {
        // The word of the line: read the line around the byte.
        auto* text = static_cast<C_TEXT*>(view);
        const auto* hex = static_cast<const C_HEX*>(view);
        TEXT_FORMAT e{};
        const DWORD row = DWORD(SHORT(y)) / std::max<WORD>(1, hex->charHeight);
        std::string bytes, error;
        if (text->GetTxtInfo(d.topLine + row, &e, 0) &&
            ReadFileRange(path, e.lineOffset, e.lineLength, &bytes, &error)) {
            const unsigned long long at = position + header;
            size_t a = 0, b = 0;
            // The clicked byte must lie within what was really read before its index in the line
            // is used.
            if (at >= e.lineOffset && at < e.lineOffset + bytes.size()) {
                const auto* line = reinterpret_cast<const unsigned char*>(bytes.data());
                if (textOptions.charset == CHARSET_OEM)
                    WordAround(line, bytes.size(), size_t(at - e.lineOffset), &a, &b);
                else
                    TextWordAround(line, bytes.size(), size_t(at - e.lineOffset),
                                   textOptions.charset, e.lineOffset, &a, &b);
                // With a header of 16, a line at offset 100 and a word at 5 to 9 in it, from is 89
                // and to is 93; Set then gets 105 and 109.
                from = e.lineOffset + a - header;
                to = e.lineOffset + b - header;
            }
        }
    } else if (mode == Mode::User) {
        // The element (of a field) that was clicked: ByteAt gives its first byte.
        const auto* user = static_cast<const C_USER*>(view);
        const DWORD R = std::max<WORD>(1, d.recordLength);
        const DWORD in = position % R;
        for (WORD f = 0; user->definitions && f < user->fieldCount; ++f) {
            const USERDEFINITION& def = user->definitions[f];
            const DWORD size =
                def.fieldType == C_USER::typeBits ? 2 : std::max<WORD>(1, C_USER::TypeLength(def));
            if (in >= def.fieldOffset && in < def.fieldOffset + DWORD(def.elementCount) * size) {
                const DWORD element = def.fieldType == C_USER::typeBits
                                          ? def.fieldOffset
                                          : def.fieldOffset + (in - def.fieldOffset) / size * size;
                // For records of 32 bytes, position 74 is byte 10 of its record. In a field at 4
                // with three elements of 4 bytes, the element starts at 4 + 6 / 4 * 4 = 8, so
                // bytes 72 to 76 are selected.
                from = position - in + element;
                to = from + size;
                break;
            }
        }
    } else {
        // A record: the line's bytes.
        const DWORD R = std::max<WORD>(1, d.recordLength);
        // With R = 16, position 37 gives 32 to 48.
        from = position - position % R;
        to = from + R;
    }
    // The last record or element may be cut short by the end of the file: with 40 bytes of data,
    // 32 to 48 becomes 32 to 40.
    to = std::min(to, data);
    if (to <= from) return 0;
    selection.Set(from + header, to + header);
    dragSelected = true;
    MoveCursorToByte(DWORD(from));
    SelectionChanged();
    // Handed over here because the drag has already ended: the release that follows finds dragging
    // false and never gets to EndDrag.
    if (selection.Length() <= kCopyLimit) {
        std::string text, error;
        if (SelectionText(-1, &text, &error)) ZqSetPrimarySelection(text.c_str());
    }
    return 0;
}

// ---------------------------------------------------------------- the highlight

void DocClient::DrawSelection(HDC hdc) {
    if (selection.active && selection.end > selection.start)
        DrawByteMarks(hdc, {DIFF_RANGE{selection.start, selection.end - selection.start}},
                      kSelectionColour);
}

// ---------------------------------------------------------------- Edit commands

bool DocClient::SelectionText(int format, std::string* text, std::string* error) {
    // Copy and the PRIMARY selection both come through here. Lines are laid out by the streaming
    // code from a widened range, while the other formats work on exactly the selected bytes.
    if (!selection.active) {
        *error = "Nothing is selected";
        return false;
    }
    // Checked before anything is read, so a huge selection is never loaded into memory.
    if (selection.Length() > kCopyLimit) {
        *error = "The selection is " + std::to_string(selection.Length()) +
                 " bytes long; Copy takes at most 16 MiB. Use File > Save selection as... to "
                 "write it to a file.";
        return false;
    }
    if (format == int(CopyFormat::Lines)) {
        StreamRequest r;
        r.path = path;
        // A bitmap has no lines of text to copy, so its bytes go out as hex rows.
        r.mode = mode == Mode::Bitmap ? Mode::Hex : mode;
        r.header = settings.headerLength;
        r.radix = settings.offsetRadix;
        r.mask = settings.maskMode;
        r.record = mode == Mode::Text ? 0 : settings.recordLength;
        r.text = textOptions;
        r.charColumn = charColumn;
        if (mode == Mode::User) r.layout = CurrentLayout();
        unsigned long long from = selection.start, to = selection.end;
        if (mode == Mode::Text) {
            // Whole lines: from the start of the first line to the end of the last.
            std::string before, after, ignored;
            // Searches at most 32768 bytes back. With from = 100 and the last line feed at 89, 10
            // bytes are taken off and the line starts at 90. Without a line feed, from moves back
            // by all that was read.
            const unsigned long long back = std::min<unsigned long long>(from, 32768);
            ReadFileRange(path, from - back, back, &before, &ignored);
            const size_t lf = before.rfind('\n');
            from -= lf == std::string::npos ? before.size() : before.size() - lf - 1;
            if (to > 0) {
                // Reading begins at the last selected byte, so a selection that already ends with
                // a line feed finds it at index 0 and does not grow. With to = 120 and a line feed
                // at 125, next is 6 and to becomes 126, just after it.
                ReadFileRange(path, to - 1, 32768, &after, &ignored);
                const size_t next = after.find('\n');
                if (!after.empty()) to += next == std::string::npos ? after.size() - 1 : next;
            }
        } else if (mode != Mode::Bitmap && settings.recordLength) {
            // Whole records, as the rows show them.
            const unsigned long long R = settings.recordLength, h = settings.headerLength;
            // With R = 16 and h = 10, from = 30 goes back to 26 and to = 45 goes up to 58. The
            // outer % R leaves an end that is already on a record boundary alone.
            if (from >= h) from -= (from - h) % R;
            if (to > h) to += (R - (to - h) % R) % R;
        }
        if (filterOn && mode == Mode::Text) {
            // Filtered, the lines shown only, each laid out as the dump lays it out.
            auto* shownText = static_cast<C_TEXT*>(view);
            DWORD line = 0;
            ShownLineHolding(shownText, from, &line);
            text->clear();
            TEXT_FORMAT e{};
            for (; line < shownText->ShownLines() && shownText->GetTxtInfo(line, &e, 0) &&
                   e.lineOffset < to;
                 ++line) {
                // Each shown line is streamed by itself, as one range would bring in the hidden
                // lines between them.
                std::string part;
                if (!StreamedLines(r, e.lineOffset, (unsigned long long)e.lineOffset + e.lineLength,
                                   &part, error))
                    return false;
                *text += part;
                // The limit is checked again on the result, because laid out lines can be longer
                // than the bytes they show.
                if (text->size() > kCopyLimit) {
                    *error = "The lines shown take more than 16 MiB; Copy takes at most that";
                    return false;
                }
            }
            return true;
        }
        return StreamedLines(r, from, to, text, error);
    }
    std::string bytes;
    if (!ReadFileRange(path, selection.start, selection.Length(), &bytes, error)) return false;
    // Filtered, the lines the window hides are no part of what was selected.
    if (filterOn && mode == Mode::Text)
        bytes = ShownBytes(static_cast<C_TEXT*>(view), selection.start, bytes);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    switch (format) {
    case int(CopyFormat::Hex):
        *text = HexBytesText(b, bytes.size());
        break;
    case int(CopyFormat::CArray):
        *text = CArrayText(b, bytes.size());
        break;
    case int(CopyFormat::Base64):
        *text = Base64Text(b, bytes.size());
        break;
    case int(CopyFormat::Raw):
        *text = RawText(b, bytes.size());
        break;
    // Takes -1, the plain Copy: text decoded by the file's character set in Text mode, hex bytes
    // in the other modes.
    default:
        if (mode == Mode::Text && textOptions.charset != CHARSET_OEM)
            *text = DecodeText(b, bytes.size(), textOptions.charset, DWORD(selection.start));
        else
            *text = mode == Mode::Text ? OemText(b, bytes.size()) : HexBytesText(b, bytes.size());
        break;
    }
    return true;
}

bool DocClient::CopySelection(int format) {
    std::string text, error;
    if (!SelectionText(format, &text, &error)) {
        // A selection that could not be copied is an error for the frame to report; having none
        // only leaves a note that tells how to make one.
        if (selection.active) {
            frame->ReportError(error);
        } else {
            selectionNote = error + " (Shift with a movement key, or drag the mouse)";
            Changed();
        }
        return false;
    }
    const bool done = CopyText(text);
    // The count is of selected bytes, not of the text made from them: three bytes copied as hex
    // are still "3 bytes".
    selectionNote = done ? "Copied " + std::to_string(selection.Length()) + " bytes"
                         : "The clipboard could not take the text";
    Changed();
    return done;
}

// True means the command belongs here, whether or not it succeeded.
bool DocClient::SelectionCommand(UINT id) {
    if (id == IDM_COPY) {
        CopySelection(-1);
        return true;
    }
    if (id >= IDM_COPY_FIRST && id <= IDM_COPY_LAST) {
        // The distance from the first id is the format number, so the menu ids must stay
        // consecutive and in the order of CopyFormat.
        CopySelection(int(id - IDM_COPY_FIRST));
        return true;
    }
    if (id == IDM_SAVE_SELECTION) {
        SaveSelectionAs();
        return true;
    }
    if (id == IDM_SELECT_ALL) {
        // The header is left out, and a file with nothing after it keeps the selection it had.
        if (settings.fileSize > settings.headerLength)
            Select(settings.headerLength, settings.fileSize);
        return true;
    }
    return false;
}
