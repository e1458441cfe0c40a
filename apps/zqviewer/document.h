#pragma once
// One document window: an MDI child frame per open file (DocFrame) whose client window
// (DocClient) owns the file's view, its DISPLAY_SETTINGS record, its font and its mode, and
// turns keys, scroll bars, the mouse, focus and the timer into the view's operations.
#include "compare/change_marks.h"
#include "file_watch.h"
#include "grouped.h"
#include "layouts.h"
#include "search.h"
#include "modes.h"
#include "navigate/filter_task.h"
#include "selection/selection.h"
#include "settings.h"
#include "zqbase.h"
#include "zqview.h"

#include <memory>
#include <string>
#include <vector>

class ViewerFrame;
class DocFrame;
class NAVIGATOR;
class RecordGuessTask;
class C_SAVETASK;

// What a document is opened with: the remembered or guessed state of its file.
struct DocumentSetup {
    std::string path; // full path
    FileMemory memory;
    WORD fontSize = 16; // character cell height in pixels
    // A pipe's copy: the name to show ("standard input", the pipe's path) instead of the
    // copy's; it is followed, and neither remembered nor listed among the recent files.
    std::string shownName;
};

// Ids of the document's timer and the window message that asks for its status line.
constexpr UINT kReestablishTimer = 1;
// Marks of bytes changed in place stay this long (or until the next key).
constexpr UINT kChangesTimer = 3;
constexpr UINT kChangesMilliseconds = 3000;
// What differs from the document compared with: a rose tint, apart from the changes' amber.
constexpr COLORREF kDifferenceColour = RGB(0xFF, 0xA8, 0xB4);
// The last search's matches: a light green.
constexpr COLORREF kMatchColour = RGB(0xA8, 0xE6, 0x9A);
constexpr UINT kReestablishMilliseconds = 1000;

class DocClient : public C_CLIENT {
  public:
    DocClient(DocFrame* parent, WORD classNumber, ViewerFrame* frame, const DocumentSetup& setup);
    ~DocClient() override;

    // --- the document's operations, for the frame, the dialogs and batch mode
    Mode CurrentMode() const { return mode; }
    // Replaces the view by one of another mode; the cursor stays on its byte.
    void SetMode(Mode newMode);
    C_DISPLAY* View() const { return view; }
    DISPLAY_SETTINGS& Settings() { return settings; }
    const DISPLAY_SETTINGS& Settings() const { return settings; }
    const std::string& Path() const { return path; }
    // What the window calls its file: the path's name, or a pipe's (DocumentSetup).
    const std::string& ShownName() const { return shownName; }
    bool IsPipe() const { return !shownName.empty(); }
    // Whether the bitmap view accepts the file (looked at on opening and when it changes).
    bool IsBitmap() const { return bitmapFile; }
    HFONT Font() const { return font; }
    WORD FontSize() const { return fontSize; }
    // The cursor to a byte (counted from the end of the header), the window following it.
    void MoveCursorToByte(DWORD position);
    // The byte under the cursor (in Bitmap mode the one it had before).
    DWORD CursorByte() const;
    // Looks at the file again: new length, new lines, an error that came or went.
    void Reestablish();
    // Applies options that the Options dialog has checked.
    void ApplyOptions(WORD record, DWORD header, WORD radix, WORD mask, WORD newFontSize,
                      const std::string& layoutName);
    // Text mode's character set, tab width and line ends; remakes a text view that changes.
    void ApplyTextOptions(const TEXT_LAYOUT_OPTIONS& options);
    const TEXT_LAYOUT_OPTIONS& TextOptions() const { return textOptions; }
    // Bytes per line the host asks for (0: as many as fit); the fixed mode's record length.
    WORD RequestedRecord() const { return requestedRecord; }
    const std::string& LayoutName() const { return layoutName; }
    // Byte classes in colour in the byte modes (View > Colour bytes).
    bool ColourBytes() const { return colourBytes; }
    void SetColourBytes(bool on);
    // The byte modes' character column: OEM, Latin-1 or ASCII glyphs (window/char_column.h).
    WORD CharColumn() const { return charColumn; }
    void SetCharColumn(WORD choice);
    // What the file's memory holds now.
    FileMemory Memory() const;
    // The status line: mode, offset, line and column or field, size, indexing, size limit.
    std::string StatusText() const;
    // Cell of the client area (x, y in pixels) to the byte it shows; false when it shows none.
    bool ByteAt(int x, int y, DWORD* position) const;

    // The file offsets the window shows: [start, start + length); false where it shows none.
    bool ShownRange(unsigned long long* start, size_t* length) const;
    // The last search's matches in view, tinted until Escape or the next search
    // (document_matches.cpp); ClearMatches is true when there were marks to clear.
    void MarkMatches(const FIND_REQUEST& request);
    bool ClearMatches();
    std::vector<DIFF_RANGE> ShownMatches() const;
    // The matches in the file's bytes [start, start + length) (those that begin there).
    void MatchesIn(unsigned long long start, size_t length, std::vector<DIFF_RANGE>* out) const;
    // The highlight rules' marks over the text shown (Text mode only).
    void DrawHighlights(HDC hdc) const;
    // Bytes shown that changed in place at the last look, and the end of their marks.
    unsigned long long ChangedBytes() const;
    void ClearChanges();

    // --- find, go to and follow (document_find.cpp)
    NAVIGATOR* Navigator() const { return navigator.get(); }
    bool Following() const;
    // What a search, a waiting jump or following says for the status line ("" for nothing).
    std::string NavigatorStatus() const;

    // --- the filter of Text mode (document_filter.cpp)
    // Shows only the lines that pass; they are listed in the desk's idle steps, the window
    // showing those found so far. False with the reason reported when it cannot begin.
    bool SetFilter(const FILTER_SETUP& setup);
    // Every line again, the cursor on its line.
    void FilterOff();
    bool Filtered() const { return filterOn; }
    C_FILTERTASK* Filter() const { return filter.get(); }
    // "Filter: 1,234 lines match, 37%" for the status line ("" without a filter).
    std::string FilterStatus() const;
    // The file's line `line` (from 0, after the header) shown, or the next that passes.
    void GoToFileLine(DWORD line);

    // --- the selection (document_select.cpp)
    const SELECTION& Selection() const { return selection; }
    // Selects the file's bytes [from, to) (file offsets); an empty range clears it.
    void Select(unsigned long long from, unsigned long long to);
    void ClearSelection();
    // The text Copy (format -1: the mode's own) or Copy as... (a CopyFormat) gives for the
    // selection; false with the reason in *error.
    bool SelectionText(int format, std::string* text, std::string* error);
    // Copy and Copy as...: the text to the clipboard; false (and the reason reported or in the
    // status line) when there is nothing to copy or it is too much.
    bool CopySelection(int format);
    // Save selection as...: writes the selected bytes to `target` (a name the dialog has
    // checked) in the desk's idle steps; false with the reason reported when it cannot begin.
    bool SaveSelectionTo(const std::string& target);
    bool Saving() const;

    // --- messages
    LONG Go() override;
    LRESULT MessageFunction(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Paint(tagPAINTSTRUCT* ps) override;
    LRESULT CharDown(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27, SHORT bit28,
                     SHORT context) override;
    LRESULT LButtonDown(UINT keys, UINT x, UINT y) override;
    LRESULT LButtonUp(UINT keys, UINT x, UINT y) override;
    LRESULT LButtonDblClk(UINT keys, UINT x, UINT y) override;
    LRESULT MouseMove(UINT keys, UINT x, UINT y) override;
    LRESULT Timer(UINT id, TIMERPROC callback) override;
    LRESULT SetFocus(UINT other) override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;
    LRESULT Destroy() override;

  private:
    void MakeView();
    void DropView();
    void Changed(); // tells the frame that the status line may have changed
    void Scroll(bool vertical, WORD code, WORD position);
    const Layout* CurrentLayout() const;
    // Find, go to and follow (document_find.cpp): made in Go, gone in Destroy; the command,
    // the Escape and Ctrl+End keys and the follow timer each answer true when they were its own.
    void StartNavigator();
    void StopNavigator();
    bool NavigatorCommand(UINT id);
    bool NavigatorKey(UINT key, bool shift, bool ctrl);
    bool NavigatorTimer(UINT id);
    // Bytes changed in place since the window last looked (document_changes.cpp): kept after
    // a paint, compared at the next look, drawn after the view.
    void KeepShown();
    void LookForChanges();
    void DrawChanges(HDC hdc);
    // Tints the cells of the bytes of `ranges` (file offsets) that the window shows.
    void DrawByteMarks(HDC hdc, const std::vector<DIFF_RANGE>& ranges, COLORREF colour) const;
    SHOWN_BYTES shown;
    FIND_REQUEST matchRequest;
    bool markingMatches = false;
    std::vector<DIFF_RANGE> changed;
    // A key of the view as if pressed (Ctrl and Shift as given).
    LRESULT Key(UINT key, bool shift, bool ctrl);
    // The pager's keys in Text mode (document_find.cpp); true when the character was one.
    bool LessCharacter(UINT c);
    // After the user's key, scroll or click: moving up stops following.
    void UserMoved();
    std::unique_ptr<NAVIGATOR> navigator;
    // The filter (document_filter.cpp): set on a text view after MakeView, woken after the
    // view looks at its file.
    bool FilterCommand(UINT id);
    void AttachFilter();
    void WakeFilter();
    std::unique_ptr<C_FILTERTASK> filter;
    FILTER_SETUP filterSetup; // the last one set, kept when the filter is off
    bool filterOn = false;
    // View > Guess record length: its idle task, made on first use.
    void GuessRecordLength();
    std::unique_ptr<RecordGuessTask> guess;
    // The selection (document_select.cpp): Shift with a movement key, the mouse, the Edit
    // commands, and its highlight over what the view painted.
    bool SelectionKey(UINT key, bool shift, bool ctrl);
    bool SelectionCommand(UINT id);
    bool SelectionTimer(UINT id);
    void DrawSelection(HDC hdc);
    unsigned long long CursorOffset() const; // the cursor's file offset
    // The byte nearest to a point of a drag, which may lie outside the window or off the data.
    bool DragByteAt(int x, int y, DWORD* position) const;
    void DragTo(DWORD position);
    void EndDrag();
    void SelectionChanged();
    void SaveSelectionAs();
    void SaveProgress();
    void SaveDone();
    void StopSave();
    std::unique_ptr<C_SAVETASK> saver;
    std::string saveStatus;
    int savePercent = -1;
    SELECTION selection;
    bool dragging = false;
    bool dragSelected = false; // the drag has made a selection
    POINT dragPoint{};
    std::string selectionNote; // a word for the status line after an Edit command

    ViewerFrame* frame;
    std::string path;
    std::string shownName;
    DISPLAY_SETTINGS settings{};
    C_DISPLAY* view = nullptr;
    HFONT font = 0;
    WORD fontSize = 16;
    Mode mode = Mode::Hex;
    WORD requestedRecord = 0;
    std::string layoutName;
    bool colourBytes = true;
    WORD charColumn = 0;
    TEXT_LAYOUT_OPTIONS textOptions{CHARSET_OEM, 8, false};
    DWORD bitmapByte = 0; // the cursor's byte while the bitmap (which has none) is shown
    bool bitmapFile = false;
    unsigned long long lastSize = ~0ull; // the file's size when bitmapFile was decided
    FILE_WATCH watch;                    // the file's state when the view last looked at it
};

class DocFrame : public C_CHFRAME {
  public:
    DocFrame(ViewerFrame* parent, WORD classNumber, WORD clientClass, const DocumentSetup& setup);
    ~DocFrame() override;

    DocClient* Document() const { return document; }
    // The window title: file name and mode.
    void UpdateTitle();

    LRESULT Create(tagCREATESTRUCT* create) override;
    LRESULT Close() override;
    LRESULT SetFocus(UINT other) override;
    LRESULT MDIActivate(SHORT active, UINT activated, UINT deactivated) override;
    // The client goes first when the document closes: nothing may reach it afterwards, while
    // the frame's own window is still being taken down and the next document activated.
    void DeleteMe(C_OBJ* child) override;

  private:
    ViewerFrame* frame;
    DocumentSetup setup;
    DocClient* document = nullptr;
};
