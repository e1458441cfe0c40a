#pragma once
// ZQGRFX: the bitmap view. C_BMP shows a Windows bitmap file either as a view, reading only the
// rows each paint needs, band by band, or as a picture object loaded once into memory and drawn
// stretched into any rectangle.
#include "display.h"

class C_BMP : public C_DISPLAY {
  public:
    // A view of the bitmap that starts bitmapOffset bytes into the file; every paint reads its
    // rows through a band buffer of bufferSize bytes.
    C_BMP(HWND hWindow, const char* fileName, DISPLAY_SETTINGS* displaySettings, LONG bufferSize,
          LONG bitmapOffset);
    // A picture object: the whole picture is loaded here. It has no settings record: only the
    // picture form of Display, HaveFocus and the destructor may be called on it.
    C_BMP(HWND hWindow, const char* fileName, LONG bitmapOffset);
    ~C_BMP() override;

    void Display(HDC hDC, HWND hWindow, tagRECT* paint, SHORT updateBars,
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
    void SetRecord(HWND hWindow, DWORD record) override;
    void SetRecord(HWND hWindow, double fraction) override;
    void SetColumn(HWND hWindow, WORD column) override;
    void SetColumn(HWND hWindow, double fraction) override;
    void SetByte(HWND hWindow, DWORD position) override;
    void SetHeader(HWND hWindow, DWORD headerLength) override;
    void Reestablish() override;
    void HaveFocus() override;
    // The picture object's paint: the whole picture stretched into rect.
    virtual void Display(HDC hDC, WORD unused, const tagRECT& rect);

    // Reads the headers and colour table of the bitmap at bitmapOffset. On success returns 1
    // and a new header block (BITMAPINFO with n colours, biSize 40, biClrUsed n) in *hInfo; the
    // other outputs are optional. Returns 0 and allocates nothing for data that is not a
    // bitmap this view can show safely (see bmp_read.cpp for the rules).
    WORD ReadBitmapInfo(HFILE hFile, HLOCAL* hInfo, LONG* imageSize, HLOCAL* hLogPalette,
                        WORD* infoSizeOut);
    void SetupPalette();
    void GetRecordLength(const BITMAPINFOHEADER& info, LONG imageSize);
    WORD FillBuffer(HDC hDC, HFILE hFile, char* buffer, WORD rowsDone, WORD& rowsRead,
                    const BITMAPINFOHEADER& info, tagRECT* rect);
    void SetStartPosition(HFILE hFile, tagRECT* rect, const BITMAPINFOHEADER& info, WORD& firstRow);
    void SetScrollBars(HWND hWindow);

    HPALETTE hPalette; // made from the colour table; 0 when none was made
    LONG bitmapOffset; // where the bitmap's file header starts in the viewed file
    LONG bufferSize;   // band buffer of a view; 0 for a picture object
    SHORT inMemory;    // 1 for a picture object
    HGLOBAL hBits;     // a view: the band buffer during a paint; a picture object: the picture
    WORD infoSize;     // bytes of the header block, 40 + 4 x colours

    // A picture object refuses a picture (header block and pixels) larger than this.
    static constexpr DWORD maxPicture = 256u << 20;
    // Colour entries a header block can hold within its 16-bit size.
    static constexpr DWORD maxColours = (0xFFFF - sizeof(BITMAPINFOHEADER)) / sizeof(RGBQUAD);

  private:
    // Loads the pixel data that follows the colour table into a new picture block.
    void LoadPicture(HFILE hFile, HLOCAL hInfo, LONG imageSize);
};
