#pragma once
// The abstract file view and the settings record it shares with its host. Every view reads and
// writes its cursor and scroll position in the host's DISPLAY_SETTINGS, which the host keeps
// alive, unmoved, for the life of the view.
#include "obj.h"
#include "win16.h"

// Shared with the host by byte layout: no gaps, size checked below.
#pragma pack(push, 1)
struct DISPLAY_SETTINGS {
    DWORD cursorByte; // counted from the end of the header
    DWORD topByte;    // first byte of the window's top row, counted like cursorByte
    DWORD headerLength;
    DWORD fileSize;
    DWORD fileTime; // DOS packed: time word low, date word high
    WORD recordLength;
    BYTE hostBlock[33]; // the host's; no view touches it
    LONG leftColumn;
    WORD maskMode;    // nonzero: every byte outside 0x20..0x7E shows as 0xFA; zero: only 0x00
    WORD offsetRadix; // 16 = hexadecimal, anything else decimal
    SHORT visibleLines;
    SHORT lineWidth;
    DWORD topLine;
    DWORD currentLine;
    WORD currentColumn;
    DWORD lineCount;
    DWORD headerLine;
    WORD headerColumn;
    WORD currentField;
    WORD currentElement;
    char fieldName[15];
};
#pragma pack(pop)
static_assert(sizeof(DISPLAY_SETTINGS) == 106, "DISPLAY_SETTINGS is shared by byte layout");

class C_DISPLAY : public C_OBJ {
  public:
    // The order of these operations is part of the interface (after the twenty of C_OBJ).
    virtual void Display(HDC hDC, HWND hWindow, tagRECT* paint, SHORT scrollBars,
                         WORD requestedLength) = 0;
    virtual void Up(HWND hWindow) = 0;
    virtual void Down(HWND hWindow) = 0;
    virtual void Right(HWND hWindow) = 0;
    virtual void Left(HWND hWindow) = 0;
    virtual void End(HWND hWindow) = 0;
    virtual void Home(HWND hWindow) = 0;
    virtual void PageUp(HWND hWindow, SHORT lines) = 0;
    virtual void PageDown(HWND hWindow, SHORT lines) = 0;
    virtual void EndOfRecord(HWND hWindow) = 0;
    virtual void BegOfRecord(HWND hWindow) = 0;
    virtual void TabLeft(HWND hWindow, SHORT count) = 0;
    virtual void TabRight(HWND hWindow, SHORT count) = 0;
    virtual void SetRecord(HWND hWindow, DWORD record) = 0;
    virtual void SetRecord(HWND hWindow, double fraction) = 0;
    virtual void SetColumn(HWND hWindow, WORD column) = 0;
    virtual void SetColumn(HWND hWindow, double fraction) = 0;
    virtual void SetByte(HWND hWindow, DWORD position) = 0;
    virtual void SetHeader(HWND hWindow, DWORD headerLength) = 0;
    virtual void Reestablish() = 0;
    virtual void HaveFocus() = 0;
    ~C_DISPLAY() override = default;

    SHORT fileError; // nonzero while the file cannot be opened
    DISPLAY_SETTINGS* settings;
    const char* fileName;

  protected:
    // Neither the path nor the settings are copied: the host owns both.
    // Inline, so that the bitmap library shares this interface without linking the views.
    C_DISPLAY(HWND hWindow, const char* path, DISPLAY_SETTINGS* displaySettings)
        : C_OBJ(), fileError(0), settings(displaySettings), fileName(path) {
        hWnd = hWindow;
    }
};
