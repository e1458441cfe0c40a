#pragma once
// The hex view and its two line-layout variants, the ASCII dump and the binary view. C_HEX is
// also the base of every record view: it owns the paint cycle (open, read the visible records,
// close), the cursor model and the hooks through which descendants change a line's layout.
#include "display.h"

class C_HEX : public C_DISPLAY {
  public:
    C_HEX(HWND hWindow, HFONT hFont, const char* path, DISPLAY_SETTINGS* displaySettings);
    ~C_HEX() override;

    void Display(HDC hDC, HWND hWindow, tagRECT* paint, SHORT scrollBars,
                 WORD requestedLength) override;
    void Up(HWND hWindow) override;
    void Down(HWND hWindow) override;
    void Right(HWND hWindow) override;
    void Left(HWND hWindow) override;
    void End(HWND hWindow) override;
    void Home(HWND hWindow) override;
    void PageUp(HWND hWindow, SHORT lines) override;
    void PageDown(HWND hWindow, SHORT lines) override;
    void EndOfRecord(HWND hWindow) override;
    void BegOfRecord(HWND hWindow) override;
    void TabLeft(HWND hWindow, SHORT count) override;
    void TabRight(HWND hWindow, SHORT count) override;
    void SetRecord(HWND hWindow, DWORD record) override;
    void SetRecord(HWND hWindow, double fraction) override;
    void SetColumn(HWND hWindow, WORD column) override;
    void SetColumn(HWND hWindow, double fraction) override;
    void SetByte(HWND hWindow, DWORD position) override;
    void SetHeader(HWND hWindow, DWORD headerLength) override;
    void Reestablish() override;
    void HaveFocus() override;

    // Hooks of the record views, in this order after HaveFocus. Painting calls them as
    // GetRecordLength, GetStartingLine, GetNumberLines, GetTotalLength, GetNumberLines,
    // SetPosition, then GetRecord and FormatLine per row, ShowCursor, SetScrollBars.
    virtual WORD FormatNumber(char* text, SHORT width, DWORD value, SHORT radix);
    // `length` is the line length from GetTotalLength; it is a 16-bit count that may exceed
    // 32767, so implementations read it as unsigned.
    virtual void FormatLine(SHORT count, DWORD line, unsigned char* buffer, SHORT length);
    virtual void MaskLine(SHORT mode, unsigned char* text, SHORT length);
    virtual WORD GetRecordLength(HWND hWindow, WORD requestedLength);
    virtual WORD GetRecord(unsigned char* buffer, HFILE hFile);
    virtual WORD GetTotalLength(HWND hWindow);
    virtual WORD GetStartingLine(tagRECT* paint);
    virtual SHORT GetNumberLines(HWND hWindow, tagRECT* rect);
    virtual void ShowCursor(HDC hDC, HWND hWindow);
    virtual void SetPosition(HWND hWindow);
    virtual void SetScrollBars(HWND hWindow);

    WORD charWidth;  // tmAveCharWidth of the view's font
    WORD charHeight; // tmHeight of the view's font

    // The longest record whose hex line (4R + 13 characters) fits a 16-bit count.
    static constexpr WORD maxHexRecord = 16380;

  protected:
    // Bytes after the header; 0 when the header reaches or passes the end of the file.
    DWORD DataLength() const;
    // Inverts one band of character cells with the cursor's brush (drawing twice erases).
    void InvertCells(HDC hDC, long column, long row, long columns, long rows);
    // Marks the whole client area for repainting.
    void Repaint(HWND hWindow, BOOL erase);
    // Stores a 64-bit result into cursorByte, clamped to the 32-bit range: a far position
    // stays far (SetPosition then takes it to the last byte) instead of wrapping to the start.
    void StoreCursor(long long position);
    // The common first half of Reestablish: opens the file once and compares its length and
    // time stamp with the settings. False when it cannot be opened (fileError set, repaint
    // asked for); otherwise fileError is cleared, the new length and time are returned and
    // `changed` says whether they differ from the settings or an error has just cleared.
    bool LookAtFile(DWORD* length, DWORD* time, bool* changed);
    // Opens the viewed file for shared reading; HFILE_ERROR also when it is not a file that
    // has a length and an end (a FIFO, socket or character device would never end, or block).
    HFILE OpenViewedFile();
};

// Offset column and the bytes as characters only.
class C_DUMP : public C_HEX {
  public:
    C_DUMP(HWND hWindow, HFONT hFont, const char* path, DISPLAY_SETTINGS* displaySettings);

    void FormatLine(SHORT count, DWORD line, unsigned char* buffer, SHORT length) override;
    WORD GetRecordLength(HWND hWindow, WORD requestedLength) override;
    WORD GetTotalLength(HWND hWindow) override;
    void ShowCursor(HDC hDC, HWND hWindow) override;

    // A record's byte count travels as a signed 16-bit count to FormatLine.
    static constexpr WORD maxDumpRecord = 32767;
};

// Offset column and every byte as eight binary digits.
class C_BINARY : public C_HEX {
  public:
    C_BINARY(HWND hWindow, HFONT hFont, const char* path, DISPLAY_SETTINGS* displaySettings);

    void FormatLine(SHORT count, DWORD line, unsigned char* buffer, SHORT length) override;
    WORD GetRecordLength(HWND hWindow, WORD requestedLength) override;
    WORD GetTotalLength(HWND hWindow) override;
    void ShowCursor(HDC hDC, HWND hWindow) override;

    // The longest record whose binary line (8R + 12 characters) fits a 16-bit count.
    static constexpr WORD maxBinaryRecord = 8190;
};
