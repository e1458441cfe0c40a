#pragma once
// The Unicode text view: the text view's lines (the same index, built by the same task) read
// in a character set (UTF-8, Latin-1, UTF-16) and shown as characters in display cells: wide
// characters take two cells, tabs expand to their stops, line ends take none unless asked
// for. The cursor moves by character and stays a byte position; horizontal scrolling counts
// cells. A host that asks for nothing gets C_TEXT, one byte a cell, as before.
#include "text_layout.h"
#include "text_view.h"

class C_UTEXT : public C_TEXT {
  public:
    C_UTEXT(C_OBJ* owner, HWND hWindow, HFONT hFont, const char* fileName,
            DISPLAY_SETTINGS* settings, const TEXT_LAYOUT_OPTIONS& options);

    // Indexing and looking at the file again as the text view does; then a last line that
    // holds no character of its own (the second byte of a UTF-16 LE line feed at the file's
    // end, the rest of a character cut by a long line's break) is no line of the text, as a
    // final line feed in UTF-8 opens none.
    void ProcessingFunction(WORD taskId) override;
    void Reestablish() override;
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
    void SetColumn(HWND hWindow, WORD cell) override;
    void SetColumn(HWND hWindow, double fraction) override;
    void SetByte(HWND hWindow, DWORD position) override;

    void ShowCursor(HDC hDC, HWND hWindow) override;
    void SetPosition(HWND hWindow) override;
    void SetScrollBars(HWND hWindow) override;

    // The byte (from the header's end) shown in a cell of the window, row and column counted
    // from its top-left; false where no indexed line is shown.
    bool PositionAtCell(WORD row, WORD column, DWORD* position);
    // Lays out displayed line `line`; false when it is not indexed or cannot be read.
    // hFile may be 0 (the file is then opened for the call).
    bool LayOutLine(DWORD line, TEXT_LINE_LAYOUT* layout, HFILE hFile = 0,
                    LONG stopCell = 0x7FFFFFFF);
    // The text of a window row as shown (UTF-8, trailing blanks dropped), for batch output.
    std::string RowText(WORD row);

    TEXT_LAYOUT_OPTIONS options;
    LONG cursorCell = 0;  // first display cell of the cursor's character
    BYTE cursorCells = 1; // cells it takes (a hidden line end still shows one)
    LONG lineCells = 0;   // cells of the cursor's line

  private:
    // Moves the cursor within its line to a unit of the layout of that line.
    void StandOn(const TEXT_LINE_LAYOUT& layout, int unit);
    // After a move to another line: the character under the cell the cursor had.
    void KeepCell(LONG cell);
    LONG CurrentCell();
    // The index's last entry is left out of lineCount while it shows nothing (hiddenLines 1);
    // the text view's indexing and looking again always see the whole count.
    void ShowAllLines();
    void HideEmptyLastLine();
    DWORD hiddenLines = 0;
    // The vertical moves keep the cell the cursor had before the first of them.
    LONG goalCell = -1;
    std::vector<BYTE> lineBytes;
};
