// The document window and its client: the view's life, mode switches, input to operations.
#include "document.h"

#include "commands.h"
#include "dialogs.h"
#include "frame.h"
#include "keys.h"
#include "navigator.h"
#include "analyse/record_guess.h"
#include "panels/inspector_panel.h"
#include "text_index_state.h"
#include "window/byte_colours.h"
#include "window/char_column.h"
#include "selection/save_task.h"
#include "wheel.h"
#include "zqgrfx.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#ifndef WM_MOUSEWHEEL
#define WM_MOUSEWHEEL 0x020A
#endif

namespace {

// Posted by the record-length guess when it is done: its dialog opens outside the task's step.
constexpr UINT kGuessDone = WM_USER + 64;

// Columns of the record views' lines (the views' own layouts).
constexpr int kOffsetColumns = 12; // ten digits, two spaces

// Gives 0 both for an empty file and when stat fails, so a caller cannot tell the two apart. The
// result is 64 bits wide because the views' own sizes stop at 4 GiB - 1.
unsigned long long DiskSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (unsigned long long)st.st_size : 0;
}

// A positive height asks Windows for the cell height, not the height of the letters alone. The
// pitch must stay fixed: ByteAt finds a column by dividing x by one character width. The caller
// owns the font and must delete it.
HFONT MakeFont(WORD size) {
    return CreateFont(size, 0, 0, 0, FW_NORMAL, 0, 0, 0, OEM_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                      "DejaVu Sans Mono");
}

} // namespace

// ---------------------------------------------------------------- DocClient

DocClient::DocClient(DocFrame* owner, WORD classNumber, ViewerFrame* viewer,
                     const DocumentSetup& setup)
    : C_CLIENT(owner, classNumber), frame(viewer), path(setup.path), shownName(setup.shownName),
      fontSize(setup.fontSize) {
    style |= WS_VSCROLL | WS_HSCROLL;
    const FileMemory& m = setup.memory;
    mode = m.mode;
    requestedRecord = m.record;
    layoutName = m.layout;
    settings.cursorByte = m.cursor;
    settings.headerLength = m.header;
    settings.offsetRadix = m.radix;
    settings.maskMode = m.mask;
    // Seeded along with settings.cursorByte so that CursorByte gives the remembered byte whichever
    // mode the document opens in.
    bitmapByte = m.cursor;
    colourBytes = m.colours;
    // Remembered values may be out of range, so each falls back to a default: OEM for the
    // character column and the character set, 8 for a tab width above kMaxTabWidth.
    // ApplyTextOptions applies the same limits to later choices.
    charColumn = m.charColumn < kCharColumnCount ? m.charColumn : WORD(CHAR_COLUMN_OEM);
    textOptions.charset = m.charset < kCharsetCount ? m.charset : WORD(CHARSET_OEM);
    textOptions.tabWidth = m.tabWidth <= kMaxTabWidth ? m.tabWidth : 8;
    textOptions.showLineEnds = m.lineEnds;
    filterSetup.patterns = m.filter;
    filterSetup.any = m.filterAny;
    filterSetup.invert = m.filterInvert;
    filterOn = m.filterOn && !m.filter.empty(); // set again once the view is made (Go)
}

// The guess goes first because its callbacks hold this object, and the view goes before the font
// it was made with. After Destroy has run, the first two steps find nothing left to do; the font
// is released here and not there.
DocClient::~DocClient() {
    guess.reset();
    DropView();
    if (font) DeleteObject(font);
}

// Without a window this returns early and leaves view null, which is why the other methods test
// view or hWnd before using them. The font must exist before MakeView, which hands it to the view.
LONG DocClient::Go() {
    LONG r = C_CLIENT::Go();
    if (!hWnd) return r;
    font = MakeFont(fontSize);
    // The range is fixed whatever the file's size, so a box position fits the 16-bit value that
    // Scroll receives.
    SetScrollRange(hWnd, SB_VERT, 0, 10000, FALSE);
    SetScrollRange(hWnd, SB_HORZ, 0, 10000, FALSE);
    // User mode needs a layout to show records by; with an empty layout set the document opens in
    // Hex instead.
    if (mode == Mode::User && !CurrentLayout()) mode = Mode::Hex;
    lastSize = DiskSize(path);
    bitmapFile = IsBitmapFile(path.c_str());
    MakeView();
    StartNavigator();
    if (filterOn) {
        // Cleared first so that the flag no longer repeats what was remembered: SetFilter decides
        // it anew in Text mode, and in another mode the filter stays off while filterSetup keeps
        // its patterns.
        filterOn = false;
        if (mode == Mode::Text) SetFilter(filterSetup);
    }
    SetTimer(hWnd, kReestablishTimer, kReestablishMilliseconds, nullptr);
    return r;
}

// A name that is not in the set falls back to the first layout, so null means that the set is
// empty. The pointer leads into the frame's set and holds only as long as that set does.
const Layout* DocClient::CurrentLayout() const {
    const LayoutSet& set = frame->Layouts();
    if (const Layout* l = set.Find(layoutName)) return l;
    return set.layouts.empty() ? nullptr : &set.layouts.front();
}

// Overwrites the view pointer without deleting what it held, so DropView must have run first. The
// view gets the address of settings and shares that record with this class, so mode, cursor and
// header must be filled in before the call. In User mode layoutName becomes the name of the layout
// really found, which may be the fallback.
void DocClient::MakeView() {
    const Layout* layout = mode == Mode::User ? CurrentLayout() : nullptr;
    if (layout) layoutName = layout->name;
    settings.recordLength = mode == Mode::Fixed ? requestedRecord : 0;
    view = MakeTextView(mode, this, hWnd, font, path.c_str(), &settings, layout, textOptions);
    watch.Look(path.c_str());
    AttachFilter();
    if (navigator) navigator->SetView(view);
}

// The navigator and the filter let go of the view before it is deleted, so neither is left with a
// dangling pointer. A second call in a row does no harm, and ApplyOptions makes one when the font
// changes.
void DocClient::DropView() {
    if (navigator) navigator->SetView(nullptr);
    if (filter) filter->SetView(nullptr);
    delete view;
    view = nullptr;
}

// The position counts from the end of the header; add settings.headerLength to get a file offset,
// as StatusText does.
DWORD DocClient::CursorByte() const {
    return mode == Mode::Bitmap ? bitmapByte : settings.cursorByte;
}

void DocClient::SetMode(Mode newMode) {
    if (newMode == mode || !hWnd) return;
    if (newMode == Mode::User && !CurrentLayout()) {
        frame->ReportError("There is no user layout to show the records with. Layouts are read "
                           "from " +
                           DefaultLayoutsPath() + " (see the README for the format).");
        return;
    }
    // Must be read before the mode changes, because CursorByte picks its source by the current
    // mode.
    const DWORD byte = CursorByte();
    DropView();
    // A length the user has not picked follows the mode; one he has picked stays.
    if (requestedRecord == DefaultRecord(mode)) requestedRecord = DefaultRecord(newMode);
    // Assigned only after the record length has been compared with the old mode's default; set
    // earlier, that test would use the new mode and a default length would be taken for the user's
    // choice.
    mode = newMode;
    // Scroll position, line, column and field mean different things in each mode, so they restart
    // at zero. Header, mask, radix, the file's size and time, and the cursor's byte hold in any
    // mode and are carried over.
    DISPLAY_SETTINGS fresh{};
    fresh.headerLength = settings.headerLength;
    fresh.maskMode = settings.maskMode;
    fresh.offsetRadix = settings.offsetRadix;
    fresh.fileSize = settings.fileSize;
    fresh.fileTime = settings.fileTime;
    fresh.cursorByte = byte;
    settings = fresh;
    bitmapByte = byte;
    MakeView();
    // The scroll boxes start where the new view puts them.
    SetScrollPos(hWnd, SB_VERT, 0, FALSE);
    SetScrollPos(hWnd, SB_HORZ, 0, FALSE);
    InvalidateRect(hWnd, nullptr, TRUE);
    Changed();
}

// In Bitmap mode there is no cursor to move: the byte is stored and takes effect when SetMode next
// builds another view.
void DocClient::MoveCursorToByte(DWORD position) {
    if (!view) return;
    if (mode == Mode::Bitmap) {
        bitmapByte = position;
        return;
    }
    view->SetByte(hWnd, position);
    InvalidateRect(hWnd, nullptr, TRUE);
    Changed();
}

// Runs from the timer, on focus and on activation. The order matters: the rewrite check may alter
// settings before the view looks, the search for changed bytes comes before the view takes in the
// file's new state, and the filter is woken once the view has done so.
void DocClient::Reestablish() {
    if (!view) return;
    // A rewrite of the same length within the DOS time's two seconds looks unchanged to the
    // view; the file's identity tells.
    NudgeOnRewrite(watch, path.c_str(), &settings);
    LookForChanges();
    view->Reestablish();
    WakeFilter();
    const unsigned long long size = DiskSize(path);
    // The bitmap test is repeated only when the size differs from the last one seen, which spares
    // opening the file at each timer tick.
    if (size != lastSize) {
        lastSize = size;
        bitmapFile = IsBitmapFile(path.c_str());
    }
    Changed();
}

void DocClient::ApplyOptions(WORD record, DWORD header, WORD radix, WORD mask, WORD newFontSize,
                             const std::string& newLayout) {
    const DWORD byte = CursorByte();
    // Worked out before the members below are overwritten. A new font must count as a reason to
    // remake, since the DropView in that branch leaves no view until MakeView runs. If only radix
    // or mask differ in a byte mode, the live settings are changed and the window is repainted.
    const bool remake = record != requestedRecord || newFontSize != fontSize ||
                        newLayout != layoutName || header != settings.headerLength ||
                        mode == Mode::Text || mode == Mode::User;
    requestedRecord = record;
    settings.offsetRadix = radix;
    settings.maskMode = mask;
    layoutName = newLayout;
    if (newFontSize != fontSize) {
        fontSize = newFontSize;
        HFONT old = font;
        DropView(); // the view measured the old font
        font = MakeFont(fontSize);
        // The old font may go only now, when the view that used it has been deleted.
        if (old) DeleteObject(old);
    }
    if (remake) {
        // The views keep positions counted from the header's end: keep the byte in the file.
        const long long fileByte = (long long)byte + settings.headerLength;
        // With the cursor at 100 and a header of 16 the file byte is 116; a new header of 64 puts
        // the cursor at 52. A header of 200 would give -84, so the cursor goes to 0, the first
        // byte after the header.
        const DWORD moved = DWORD(std::max<long long>(0, fileByte - (long long)header));
        DropView();
        DISPLAY_SETTINGS fresh{};
        fresh.headerLength = header;
        fresh.maskMode = mask;
        fresh.offsetRadix = radix;
        fresh.cursorByte = moved;
        settings = fresh;
        bitmapByte = moved;
        MakeView();
    }
    InvalidateRect(hWnd, nullptr, TRUE);
    Changed();
}

// Works in Fixed mode only, where a record length has a meaning. The task is made once and started
// again for later guesses.
void DocClient::GuessRecordLength() {
    if (!hWnd || mode != Mode::Fixed) return;
    if (!guess) {
        guess = std::make_unique<RecordGuessTask>(this, hWnd);
        guess->onStep = [this] { Changed(); };
        guess->onDone = [this] { PostMessage(hWnd, kGuessDone, 0, 0); };
    }
    // The task counts from the start of the file, so the header's length is added to the cursor's
    // position.
    if (!guess->Start(path, settings.headerLength + settings.cursorByte))
        frame->ReportError("Too many tasks running: try again when a window has finished reading");
    Changed();
}

// Colour is chosen in Paint, so the view need not be remade; a repaint without erasing the
// background is enough, and Paint itself reports the change to the frame.
void DocClient::SetColourBytes(bool on) {
    if (on == colourBytes) return;
    colourBytes = on;
    if (hWnd && ColoursBytes(mode)) InvalidateRect(hWnd, nullptr, FALSE);
}

// A choice out of range is ignored here, whereas the constructor replaces one with OEM.
void DocClient::SetCharColumn(WORD choice) {
    if (choice >= kCharColumnCount || choice == charColumn) return;
    charColumn = choice;
    if (hWnd && ShowsCharColumn(mode)) InvalidateRect(hWnd, nullptr, FALSE);
    Changed();
}

void DocClient::ApplyTextOptions(const TEXT_LAYOUT_OPTIONS& options) {
    TEXT_LAYOUT_OPTIONS o = options;
    if (o.charset >= kCharsetCount) o.charset = CHARSET_OEM;
    if (o.tabWidth > kMaxTabWidth) o.tabWidth = 8;
    const bool same = o.charset == textOptions.charset && o.tabWidth == textOptions.tabWidth &&
                      o.showLineEnds == textOptions.showLineEnds;
    textOptions = o;
    // The options are stored before this return, so a document without a window yet still gets
    // them from its first MakeView.
    if (same || !hWnd) return;
    if (mode != Mode::Text) {
        Changed(); // the status line and the menu say the new set
        return;
    }
    // The Unicode view and the text view share nothing but the file: remake it at the byte.
    const DWORD byte = CursorByte();
    DropView();
    DISPLAY_SETTINGS fresh{};
    fresh.headerLength = settings.headerLength;
    fresh.maskMode = settings.maskMode;
    fresh.offsetRadix = settings.offsetRadix;
    // The header's length stays the same here, so the position needs no shift of the kind
    // ApplyOptions makes.
    fresh.cursorByte = byte;
    settings = fresh;
    MakeView();
    InvalidateRect(hWnd, nullptr, TRUE);
    Changed();
}

// The counterpart of the constructor: what is gathered here is what a later opening reads back.
// Radix is reduced to 16 or 10 and the mask to 1 or 0. The filter's patterns are kept even while
// it is off, with filterOn recorded apart from them.
FileMemory DocClient::Memory() const {
    FileMemory m;
    m.mode = mode;
    m.cursor = CursorByte();
    m.record = requestedRecord;
    m.header = settings.headerLength;
    m.radix = settings.offsetRadix == 16 ? 16 : 10;
    m.mask = settings.maskMode ? 1 : 0;
    m.layout = layoutName;
    m.colours = colourBytes;
    m.charColumn = charColumn;
    m.fontSize = fontSize;
    m.charset = textOptions.charset;
    m.tabWidth = textOptions.tabWidth;
    m.lineEnds = textOptions.showLineEnds;
    m.filterOn = filterOn;
    m.filterAny = filterSetup.any;
    m.filterInvert = filterSetup.invert;
    m.filter = filterSetup.patterns;
    return m;
}

// Parts are joined from left to right and empty ones leave no gap. Without a view the text is
// empty, and after a file error it ends at the message, as position and size would mean nothing.
std::string DocClient::StatusText() const {
    if (!view) return "";
    char text[256];
    std::string s = ModeName(mode);
    if (IsPipe()) s += "   " + shownName + (frame && frame->PipeEnded(path) ? " (ended)" : "");
    const DISPLAY_SETTINGS& d = settings;
    if (view->fileError) return s + "   Could not open file for reading";
    // The bitmap view uses shared fields in its own way: leftColumn holds the width and lineCount
    // the height, both in pixels.
    if (mode == Mode::Bitmap) {
        std::snprintf(text, sizeof text, "   %lu x %lu pixels   top left at %u, %lu",
                      (unsigned long)d.leftColumn, (unsigned long)d.lineCount,
                      unsigned(d.currentColumn), (unsigned long)d.currentLine);
        s += text;
    } else {
        // Added in 64 bits because the sum can pass 32: cursor 0xFFFFFFF0 with a header of 0x20 is
        // 0x100000010, which would otherwise wrap to 0x10.
        const unsigned long long at = (unsigned long long)d.cursorByte + d.headerLength;
        std::snprintf(text, sizeof text, "   Offset 0x%08llx (%s)", at, Grouped(at).c_str());
        s += text;
        if (mode == Mode::Text) {
            // In a Unicode character set the column is the character's display cell.
            const auto* unicode = dynamic_cast<const C_UTEXT*>(view);
            const unsigned long column =
                unicode ? (unsigned long)unicode->cursorCell + 1 : unsigned(d.currentColumn) + 1ul;
            // Filtered, the line is the file's line, not the row among those that pass.
            unsigned long long line = d.currentLine;
            DWORD entry = 0;
            if (filterOn && filter && filter->Entry(d.currentLine, &entry))
                line = entry >= d.headerLine ? entry - d.headerLine : 0;
            std::snprintf(text, sizeof text, "   Line %llu, column %lu", line + 1, column);
            s += text;
            s += std::string("   ") + CharsetName(textOptions.charset);
        } else if (mode == Mode::User && d.fieldName[0]) {
            // The name may fill its array with no terminating zero, so it is copied into a zeroed
            // buffer one character longer.
            char name[sizeof d.fieldName + 1] = {};
            std::copy(d.fieldName, d.fieldName + sizeof d.fieldName, name);
            s += "   Field ";
            s += name;
        }
    }
    // The bitmap view keeps no file size of its own, and the others count in 32 bits: a file
    // of 4 GiB or more has its real size from the file system.
    const unsigned long long size =
        mode == Mode::Bitmap || d.fileSize == 0xFFFFFFFFu ? DiskSize(path) : d.fileSize;
    s += "   Size " + Grouped(size) + " bytes";
    if (mode == Mode::Text) {
        const auto* t = static_cast<const C_TEXT*>(view);
        // This is the view's own 32-bit size, not the disk size above, because nextLineStart is
        // counted on the same scale. While nextLineStart is below it, lines remain to be indexed.
        const unsigned long long size = d.fileSize;
        if (size && t->nextLineStart < size &&
            TextIndexState(t, const_cast<DocClient*>(this)->Desk()) == TEXT_INDEX::OutOfReach) {
            // The rest of a file of 4 GiB - 1 bytes or more lies past the last line that Text
            // mode can reach.
            s += "   " + Grouped(d.lineCount) + " lines   Indexed: first " +
                 Grouped(t->nextLineStart) + " bytes, the rest in the byte modes";
        } else if (size && t->nextLineStart < size) {
            // The product is taken in 64 bits: 1,500,000,000 * 100 would overflow 32. Division
            // rounds down, so 100% does not appear while bytes remain.
            std::snprintf(text, sizeof text, "   Indexing: %s lines, %d%%",
                          Grouped(d.lineCount).c_str(), int(t->nextLineStart * 100ull / size));
            s += text;
        } else {
            s += "   " + Grouped(d.lineCount) + " lines";
        }
    }
    // The views count in 32 bits: they report a larger file as 4 GiB - 1 bytes long.
    if (d.fileSize == 0xFFFFFFFFu && DiskSize(path) > 0xFFFFFFFFull)
        s += "   4 GiB or more: only the first 4 GiB - 1 bytes are shown";
    if (!FilterStatus().empty()) s += "   " + FilterStatus();
    if (!NavigatorStatus().empty()) s += "   " + NavigatorStatus();
    if (!changed.empty()) s += "   " + Grouped(ChangedBytes()) + " bytes shown changed";
    if (COMPARE_SESSION* c = frame->Compare(); c && c->Has(this)) s += "   " + c->Status(this);
    if (guess && guess->Running()) s += "   " + guess->Status();
    if (selection.active) s += "   " + SelectionStatus(selection);
    if (!selectionNote.empty()) s += "   " + selectionNote;
    if (!saveStatus.empty()) s += "   " + saveStatus;
    return s;
}

void DocClient::Changed() {
    if (frame) frame->DocumentChanged(this);
}

// Turns pixels into a column and row of character cells, then into a position counted from the
// header's end. The record modes set `in`, the byte within the line, where -1 means that the cell
// shows no byte; Text mode looks the line up and returns from its own case.
bool DocClient::ByteAt(int x, int y, DWORD* position) const {
    if (!view || mode == Mode::Bitmap || view->fileError) return false;
    const auto* hex = static_cast<const C_HEX*>(view);
    // At least 1, so that a view with no character size yet cannot cause a division by zero.
    const int cw = std::max<int>(1, hex->charWidth), ch = std::max<int>(1, hex->charHeight);
    const long long col = x / cw, row = y / ch;
    const DISPLAY_SETTINGS& d = settings;
    const long long R = d.recordLength;
    if (R <= 0) return false;
    long long in = -1; // byte within the record (line)
    // With topByte 0x100 and 16 bytes a line, row 2 starts at 0x120.
    long long lineStart = (long long)d.topByte + row * R;
    switch (mode) {
    case Mode::Hex:
        // For R = 16 the hex cells take columns 12 to 59, three to a byte, so column 20 is byte 2
        // and the blank after a pair belongs to that pair. Column 60 is a gap, and the characters
        // take 61 to 76, so column 65 is byte 4.
        if (col >= kOffsetColumns && col < kOffsetColumns + 3 * R)
            in = (col - kOffsetColumns) / 3;
        else if (col >= 3 * R + 13 && col < 4 * R + 13)
            in = col - (3 * R + 13);
        break;
    case Mode::Dump:
        if (col >= kOffsetColumns && col < kOffsetColumns + R) in = col - kOffsetColumns;
        break;
    case Mode::Binary:
        // Eight digits to a byte with no gap between them: column 29 gives 17 / 8, byte 2.
        if (col >= kOffsetColumns && col < kOffsetColumns + 8 * R) in = (col - kOffsetColumns) / 8;
        break;
    case Mode::Fixed:
        in = d.leftColumn + col;
        // This mode has no offset column but scrolls sideways. With R = 80 and leftColumn 70,
        // column 5 is byte 75, while column 12 would be 82, past the record.
        if (in >= R) in = -1;
        break;
    case Mode::User: {
        const auto* user = static_cast<const C_USER*>(view);
        if (!user->definitions) return false;
        // Walk the elements shown from the left edge until the clicked column.
        WORD field = user->firstField, element = user->firstElement;
        long long at = 0;
        // The guard bounds the walk however many elements a layout declares; if it runs out, no
        // byte is found.
        for (int guard = 0; guard < 70000 && field < user->fieldCount; ++guard) {
            const USERDEFINITION& def = user->definitions[field];
            const long long w = C_USER::OutputLen(def, WORD(std::max<int>(d.lineWidth, 1)));
            // `at` is the column where the current element starts. With widths 8 and 5, column 10
            // fails the first test, `at` becomes 8, and 10 < 13 picks the second element.
            if (col < at + w) {
                in = def.fieldOffset + (long long)(def.elementSize & 0x7FFF) * element;
                // Elements of a bit field do not each have bytes of their own, so a click on any
                // of them gives the field's first byte.
                if (def.fieldType == C_USER::typeBits) in = def.fieldOffset;
                break;
            }
            at += w;
            if (++element >= def.elementCount) {
                element = 0;
                ++field;
            }
        }
        break;
    }
    case Mode::Text: {
        // A Unicode view finds the byte from the cell itself, as a character may take several
        // bytes. The limits keep the WORD casts from folding a far cell onto a near one: row 65537
        // would become row 1.
        if (auto* unicode = dynamic_cast<C_UTEXT*>(view))
            return row <= 0xFFFF && col <= 0xFFFF &&
                   unicode->PositionAtCell(WORD(row), WORD(col), position);
        auto* text = const_cast<C_TEXT*>(static_cast<const C_TEXT*>(view));
        TEXT_FORMAT e{};
        if (!text->GetTxtInfo(DWORD(d.topLine + row), &e, 0) || e.lineLength == 0) return false;
        // A click to the right of the text takes the line's last byte: with 10 bytes and column
        // 25, c is 9.
        long long c = std::min<long long>(d.leftColumn + col, e.lineLength - 1);
        // lineOffset counts from the start of the file, so the header is taken off; a negative
        // result lies inside the header and is refused.
        long long p = (long long)e.lineOffset + c - d.headerLength;
        if (p < 0) return false;
        *position = DWORD(p);
        return true;
    }
    case Mode::Bitmap:
        return false;
    }
    if (in < 0) return false;
    const long long p = lineStart + in;
    // Cells after the end of a short last record show nothing. A file of 100 bytes with a header
    // of 20 has 80 bytes of data, so position 79 is the last one accepted. A header longer than
    // the file makes this negative and refuses every cell.
    const long long data = (long long)d.fileSize - d.headerLength;
    if (p >= data) return false;
    *position = DWORD(p);
    return true;
}

// ---------------------------------------------------------------- messages

LRESULT DocClient::MessageFunction(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(msg == WM_VSCROLL, WORD(wParam), LOWORD(lParam));
        return 0;
    case WM_MOUSEWHEEL: {
        // The wheel's distance: in the high word where the parameter is wide enough, else the
        // parameter itself, signed; 120 per notch.
        unsigned long long w = (unsigned long long)wParam;
        // The cast to SHORT restores the sign: 0xFF88 becomes -120, one notch towards the user.
        SHORT delta = (w >> 16) ? SHORT(w >> 16) : SHORT(w & 0xFFFF);
        int notches = delta / 120;
        // Fine wheels send less than 120 at a time. Nothing is accumulated between messages, so a
        // delta of 30 counts as a full notch instead of being lost.
        if (notches == 0 && delta) notches = delta > 0 ? 1 : -1;
        // Away from the user is up (Shift: left); the cursor stays on its byte when it can.
        const bool sideways = GetKeyState(VK_SHIFT) < 0;
        WheelScroll(view, mode, hWnd, -notches * kWheelLines, sideways);
        UserMoved();
        Changed();
        return 0;
    }
    case WM_CHAR:
        // Characters typed with Ctrl or Alt are commands' and menus', not the pager's.
        if (GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
            LessCharacter(UINT(wParam)))
            return 0;
        return C_CLIENT::MessageFunction(msg, wParam, lParam);
    case kGuessDone:
        // The message was posted, so the mode may have changed since the guess ended; its result
        // is offered only while the document is still in Fixed mode.
        if (guess && mode == Mode::Fixed) RunRecordGuessDialog(this, guess->Result());
        Changed();
        return 0;
    default:
        return C_CLIENT::MessageFunction(msg, wParam, lParam);
    }
}

// The position matters only for the two thumb codes; the others become the same kind of operation
// that keys give.
void DocClient::Scroll(bool vertical, WORD code, WORD position) {
    if (!view) return;
    // The view follows the box while it is dragged, and takes the place where it is let go.
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)
        ApplyThumb(view, hWnd, vertical, position);
    else
        ApplyOp(view, hWnd, ScrollOp(vertical, code));
    UserMoved();
    Changed();
}

// The view paints first and the selection, highlights, matches, changes and differences follow in
// that order, since the view would cover them and a later layer lies over an earlier one.
// KeepShown runs once the view's content is painted.
LRESULT DocClient::Paint(tagPAINTSTRUCT* ps) {
    if (!view) return 0;
    HGDIOBJ old = SelectObject(ps->hdc, font);
    const bool perLine = mode == Mode::Hex || mode == Mode::Dump || mode == Mode::Binary;
    const WORD requested = perLine ? requestedRecord : 0;
    // A character column in other glyphs is drawn again, in its colours, after the view.
    const bool ownColumn = charColumn != CHAR_COLUMN_OEM && ShowsCharColumn(mode);
    if (colourBytes && ColoursBytes(mode))
        DisplayInColour(ps->hdc, hWnd, static_cast<C_HEX*>(view), mode, &ps->rcPaint, 1, requested,
                        !ownColumn);
    else
        view->Display(ps->hdc, hWnd, &ps->rcPaint, 1, requested);
    if (ownColumn)
        PaintCharColumn(ps->hdc, hWnd, static_cast<C_HEX*>(view), mode, ps->rcPaint, font,
                        charColumn, colourBytes);
    DrawSelection(ps->hdc);
    // The font is taken out of the device context before the context is given back, because GDI
    // should not be asked to delete a font that is still selected.
    SelectObject(ps->hdc, old);
    KeepShown();
    DrawHighlights(ps->hdc);
    DrawByteMarks(ps->hdc, ShownMatches(), kMatchColour);
    DrawChanges(ps->hdc);
    if (COMPARE_SESSION* c = frame->Compare(); c && c->Has(this))
        DrawByteMarks(ps->hdc, c->Differences(this), kDifferenceColour);
    Changed();
    return 0;
}

LRESULT DocClient::CharDown(UINT key, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    return Key(key, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
}

// Each key goes to the first taker: a running comparison search, then a running guess, F6, the
// navigator, the selection, and last the view. One Escape therefore stops one thing at a time. A
// key that nobody wants is reported as not handled.
LRESULT DocClient::Key(UINT key, bool shift, bool ctrl) {
    ClearChanges();
    if (key == VK_ESCAPE && frame->Compare() && frame->Compare()->Seeking()) {
        frame->Compare()->Cancel();
        return 0;
    }
    if (key == VK_ESCAPE && guess && guess->Running()) {
        guess->Cancel();
        Changed();
        return 0;
    }
    if (key == VK_F6 && !ctrl) {
        // To the inspector and back (it gives the keys back on F6, Escape or Tab).
        if (InspectorPanel* p = frame->Inspector(); p && p->Shown() && p->hWnd) ::SetFocus(p->hWnd);
        return 0;
    }
    if (NavigatorKey(key, shift, ctrl)) return 0;
    if (SelectionKey(key, shift, ctrl)) return 0;
    ViewOp op = KeyOp(WORD(key), shift, ctrl);
    if (op == ViewOp::None || !view) return MSG_NOT_HANDLED;
    ApplyOp(view, hWnd, op);
    UserMoved();
    Changed();
    return 0;
}

LRESULT DocClient::Timer(UINT id, TIMERPROC) {
    if (NavigatorTimer(id)) return 0;
    if (id == kChangesTimer) {
        ClearChanges();
        return 0;
    }
    if (SelectionTimer(id)) return 0;
    if (id != kReestablishTimer) return MSG_NOT_HANDLED;
    Reestablish();
    return 0;
}

// Looks at the file at once, without waiting up to a second for the timer.
LRESULT DocClient::SetFocus(UINT) {
    if (view) {
        view->HaveFocus();
        Reestablish();
    }
    return 0;
}

LRESULT DocClient::Command(UINT id, UINT, UINT, LONG) {
    if (id >= IDM_MODE_FIRST && id <= IDM_MODE_LAST) {
        SetMode(ModeAt(int(id - IDM_MODE_FIRST)));
        return 0;
    }
    if (id == IDM_MARK_CHANGES) {
        SetMarkingChanges(!MarkingChanges());
        if (!MarkingChanges()) ClearChanges();
        // Forgets the bytes kept from the last paint, so that marking does not begin by comparing
        // with what was kept before the switch.
        shown.known = false;
        Changed();
        return 0;
    }
    if (id == IDM_OPTIONS) {
        RunOptionsDialog(this, frame->Layouts());
        return 0;
    }
    if (id == IDM_GUESS_RECORD) {
        GuessRecordLength();
        return 0;
    }
    if (id == IDM_COLOUR_BYTES) {
        SetColourBytes(!colourBytes);
        return 0;
    }
    if (id >= IDM_CHAR_COLUMN_FIRST && id <= IDM_CHAR_COLUMN_LAST) {
        SetCharColumn(WORD(id - IDM_CHAR_COLUMN_FIRST));
        return 0;
    }
    // Relies on IDM_LINE_ENDS closing the block of character set ids: any other id in the range is
    // taken as an index, and ApplyTextOptions replaces one that is too large with OEM.
    if (id >= IDM_CHARSET_FIRST && id <= IDM_LINE_ENDS) {
        TEXT_LAYOUT_OPTIONS o = textOptions;
        if (id == IDM_LINE_ENDS)
            o.showLineEnds = !o.showLineEnds;
        else
            o.charset = WORD(id - IDM_CHARSET_FIRST);
        ApplyTextOptions(o);
        return 0;
    }
    if (FilterCommand(id)) return 0;
    if (NavigatorCommand(id)) return 0;
    if (SelectionCommand(id)) return 0;
    return MSG_NOT_HANDLED;
}

// The order matters: the guess posts to this window and so ends while it exists, and the filter is
// freed after DropView has detached it from the view. The base class comes last.
LRESULT DocClient::Destroy() {
    if (hWnd) KillTimer(hWnd, kReestablishTimer);
    StopNavigator(); // its tasks and timer go while the window and the desk are there
    guess.reset();
    StopSave();
    DropView();
    filter.reset();
    return C_CLIENT::Destroy();
}

// ---------------------------------------------------------------- DocFrame

DocFrame::DocFrame(ViewerFrame* parent, WORD classNumber, WORD clientNumber,
                   const DocumentSetup& documentSetup)
    : C_CHFRAME(parent, classNumber, clientNumber,
                WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN),
      frame(parent), setup(documentSetup) {
    // A path without a slash works too: rfind gives npos, and adding 1 wraps it to 0, so the whole
    // path is the name.
    std::string name =
        setup.shownName.empty() ? setup.path.substr(setup.path.rfind('/') + 1) : setup.shownName;
    std::snprintf(title, sizeof title, "%s", name.c_str());
}

DocFrame::~DocFrame() = default;

void DocFrame::UpdateTitle() {
    if (!hWnd || !document) return;
    std::string name =
        setup.shownName.empty() ? setup.path.substr(setup.path.rfind('/') + 1) : setup.shownName;
    std::string text = name + " - " + ModeName(document->CurrentMode());
    SetWindowText(hWnd, text.c_str());
}

LRESULT DocFrame::Create(tagCREATESTRUCT*) {
    document = new DocClient(this, clientClass, frame, setup);
    client = document;
    document->Go();
    PostMessage(hWnd, WM_USER, 0, 0); // lay the client out once the child has its size
    return 1;
}

// The frame is told while the document still exists, before the base class begins to close it.
LRESULT DocFrame::Close() {
    if (document) frame->DocumentClosing(document);
    return C_CHFRAME::Close();
}

// Both pointers are cleared before the base class handles the child, so the null tests in
// UpdateTitle, Close and MDIActivate hold from then on.
void DocFrame::DeleteMe(C_OBJ* child) {
    if (child == document) {
        document = nullptr;
        client = nullptr;
    }
    C_CHFRAME::DeleteMe(child);
}

LRESULT DocFrame::SetFocus(UINT) {
    // The keys belong to the client, which owns the view.
    if (hWndClient) ::SetFocus(hWndClient);
    return 0;
}

LRESULT DocFrame::MDIActivate(SHORT active, UINT activated, UINT deactivated) {
    LRESULT r = C_CHFRAME::MDIActivate(active, activated, deactivated);
    if (active && document) {
        if (hWndClient) ::SetFocus(hWndClient);
        // Called here as well as on focus, because setting the focus to a window that already has
        // it sends no message.
        document->Reestablish();
        frame->DocumentChanged(document);
    }
    return r;
}
