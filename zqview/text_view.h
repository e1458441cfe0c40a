#pragma once
// The text view: a file shown as lines of any length. Its line index, one 6-byte entry per
// line in a file of its own, is built by an idle task a slice at a time, so a large file can
// be browsed while the rest of it is still being read.
#include "fixed.h"

// One index entry, stored in the index file as 6 packed little-endian bytes.
#pragma pack(push, 1)
struct TEXT_FORMAT {
    WORD lineLength;  // bytes in the line, its line feed included
    DWORD lineOffset; // file offset of the line's first byte
};
#pragma pack(pop)
static_assert(sizeof(TEXT_FORMAT) == 6, "index entries are stored by byte layout");

// Which of the index's entries a text view shows, when it is asked to show only some: shown
// line n is index entry Entry(n), the entries ascending. The host owns it and keeps it
// alive while the view uses it.
class TEXT_LINE_MAP {
  public:
    virtual ~TEXT_LINE_MAP() = default;
    // Shown lines known so far (every one of them in the index already).
    virtual DWORD Lines() = 0;
    // The index entry of shown line n; false when there is none.
    virtual bool Entry(DWORD shown, DWORD* entry) = 0;
    // Index entries looked at so far: every shown line among them is known.
    virtual DWORD Tested() = 0;
};

class C_TEXT : public C_FIXED {
  public:
    C_TEXT(C_OBJ* owner, HWND hWindow, HFONT hFont, const char* fileName,
           DISPLAY_SETTINGS* settings);
    ~C_TEXT() override;

    void ProcessingFunction(WORD taskId) override;

    void Display(HDC hDC, HWND hWindow, tagRECT* paint, SHORT scrollBars,
                 WORD requestedLength) override;
    void Up(HWND hWindow) override;
    void Down(HWND hWindow) override;
    void Right(HWND hWindow) override;
    void Left(HWND hWindow) override;
    void End(HWND hWindow) override;
    void Home(HWND hWindow) override;
    void PageUp(HWND hWindow, SHORT count) override;
    void PageDown(HWND hWindow, SHORT count) override;
    void EndOfRecord(HWND hWindow) override;
    void BegOfRecord(HWND hWindow) override;
    void TabLeft(HWND hWindow, SHORT count) override;
    void TabRight(HWND hWindow, SHORT count) override;
    void SetRecord(HWND hWindow, DWORD line) override;
    void SetRecord(HWND hWindow, double fraction) override;
    void SetColumn(HWND hWindow, WORD column) override;
    void SetColumn(HWND hWindow, double fraction) override;
    void SetByte(HWND hWindow, DWORD position) override;
    void SetHeader(HWND hWindow, DWORD header) override;
    void Reestablish() override;

    void ShowCursor(HDC hDC, HWND hWindow) override;
    void SetPosition(HWND hWindow) override;
    void SetScrollBars(HWND hWindow) override;

    // The entry of displayed line `line` through an open index handle, or by name when
    // hIndex is 0; 1 when the entry was read, else 0 with a zero entry.
    WORD GetTxtInfo(DWORD line, TEXT_FORMAT* entry, HFILE hIndex);
    // Prepares painting displayed line `line` (Display only, while hIndexFile is open).
    WORD SetLineSettings(HFILE hFile, WORD* cursorLength, DWORD line);

    HFILE hIndexFile;
    WORD locatingCursor;
    char indexFileName[128];
    DWORD nextLineStart;

    // Sizes of the indexer's work, fixed by the index format's users.
    static constexpr UINT indexBlock = 10240;
    static constexpr DWORD longestPendingLine = 32768;
    static constexpr WORD linesPerStep = 50;
    static constexpr WORD entriesPerWrite = 50;

    // Slices: with a budget set, one call of ProcessingFunction runs consecutive steps for as
    // long as no message waits and the budget has not passed, with both files kept open and
    // the entries written together. Every step reads, cuts and records exactly as a step on
    // its own, so the index file is the same; 0 (the default) runs one step a call.
    void SetIndexSlice(unsigned microseconds) { sliceMicroseconds = microseconds; }
    // Entries a slice buffers before it writes them: as many as one write's 16-bit count takes.
    static constexpr UINT sliceEntries = 0xFFFE / sizeof(TEXT_FORMAT);

    // Shows only the entries the map names (null: every entry, the view's own behaviour). The
    // cursor keeps its byte when it lies in a shown line; the caller places it otherwise.
    void SetLineMap(TEXT_LINE_MAP* map) { lineMap = map; }
    TEXT_LINE_MAP* LineMap() const { return lineMap; }
    // Displayed lines known so far: the indexed ones after the header, or the map's.
    DWORD ShownLines() const;

  private:
    unsigned sliceMicroseconds = 0;
    TEXT_LINE_MAP* lineMap = nullptr;
    // Steps with both files open; `indexEnd` is the index file's length before the first.
    // Runs one step, or with a slice budget the slice's steps; gives whether to repaint.
    bool IndexSteps(HFILE hIndex, HFILE hFile, BYTE* buffer, LONG indexEnd);

  protected:
    // Claims a fresh index file name in the application's folder; leaves indexFileName empty
    // when none can be had.
    void ClaimIndexFile();
    // Asks the desk's loop to (re)start the indexing task.
    void PostIndexTask();
    // Places the cursor on displayed line n in the current column (clamped to the line).
    // FALSE, with nothing changed, when the line's entry cannot be read.
    bool PlaceCursor(DWORD line);
    DWORD LastLine() const;
    bool Guarded() const;
    // A header whose end lies beyond the lines indexed so far is not mapped yet: the indexer
    // maps it when it records that line. Until then no displayed line exists.
    bool HeaderPending() const;
    // Displayed lines exist: some are indexed and the header is mapped.
    bool HasLines() const;
    // With the whole file indexed, a header still not mapped lies beyond the file's end and is
    // refused as SetHeader refuses one; the cursor is then placed on its byte within the file.
    void RefuseUnreachableHeader(HWND hWindow);
    // The start of every paint: says why nothing can be shown (the file or the index cannot be
    // opened), or shows nothing while the cursor is located or the header not mapped; else
    // opens the index (hIndexFile) and gives the viewed file's handle. HFILE_ERROR: no lines.
    HFILE OpenForDisplay(HDC hDC, HWND hWindow);
    // Where the line after displayed line `line` (whose entry is given) starts: right after
    // it, or with a map the next shown line's start; false when there is none.
    bool NextLineOffset(DWORD line, const TEXT_FORMAT& entry, unsigned long long* start);
};
