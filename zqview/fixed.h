#pragma once
// The fixed-record view: one record per line, its bytes as characters from a horizontal scroll
// position on. It is also the base of the user-record and text views, which inherit its record
// reading and line geometry.
#include "hex.h"

class C_FIXED : public C_HEX {
  public:
    C_FIXED(HWND hWindow, HFONT hFont, const char* path, DISPLAY_SETTINGS* displaySettings);
    ~C_FIXED() override;

    void Right(HWND hWindow) override;
    void Left(HWND hWindow) override;
    void End(HWND hWindow) override;
    void Home(HWND hWindow) override;
    void EndOfRecord(HWND hWindow) override;
    void BegOfRecord(HWND hWindow) override;

    void FormatLine(SHORT count, DWORD line, unsigned char* buffer, SHORT length) override;
    WORD GetRecordLength(HWND hWindow, WORD requestedLength) override;
    WORD GetRecord(unsigned char* buffer, HFILE hFile) override;
    WORD GetTotalLength(HWND hWindow) override;
    WORD GetStartingLine(tagRECT* paint) override;
    SHORT GetNumberLines(HWND hWindow, tagRECT* rect) override;
    void ShowCursor(HDC hDC, HWND hWindow) override;
    void SetPosition(HWND hWindow) override;
};
