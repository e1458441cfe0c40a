#pragma once
// gdi: device contexts and drawing into window surfaces and bitmaps, fonts and text,
// bitmaps and device-independent bitmaps, palettes, icons and cursors, system colours,
// regions, and the rectangle helpers.
//
// Implemented:
//  [X] object table: stock objects, SelectObject/DeleteObject/GetObject/GetObjectType;
//      an object deleted while a DC holds it lives on until the DC lets go of it
//  [X] window DCs (made by user's GetDC/GetWindowDC/BeginPaint through zqp::CreateWindowDC),
//      memory DCs with a selected bitmap, SaveDC/RestoreDC, window and viewport origins
//  [X] solid brushes, pens (solid lines of any width), ROP2
//  [X] PatBlt (every raster operation without a source), FillRect, FrameRect, InvertRect,
//      Rectangle, MoveTo/LineTo, SetPixel/GetPixel
//  [X] fonts from fontconfig + FreeType, glyphs rasterised once per font and cached; CreateFont,
//      the stock fonts (the fixed ones share an 8 x 16 cell); OEM fonts map bytes through code
//      page 437, the others through Windows-1252
//  [X] TextOut, ExtTextOut (ETO_OPAQUE, ETO_CLIPPED, dx), DrawText (single line, alignment,
//      DT_CALCRECT, DT_NOPREFIX, DT_WORDBREAK, DT_EXPANDTABS, '&' prefixes), extents, metrics
//  [X] bitmaps (1 bit or true colour), BitBlt, StretchBlt with any raster operation
//  [X] DIBs of 1, 4, 8, 16, 24, 32 bits: SetDIBitsToDevice, StretchDIBits, CreateDIBitmap,
//      GetDIBits/SetDIBits; only the rows asked for are read; a header that makes no sense
//      draws nothing
//  [X] palettes: bookkeeping on a true-colour device (RealizePalette counts the entries)
//  [X] regions made of rectangles; clip regions of a DC
//  [X] icons (from .bmp resources; predefined ones are built in), cursors as handles
// Deviations: the device is always 24-bit true colour (no RC_PALETTE); only MM_TEXT; no
// metafiles; dashed pens draw solid; hatched brushes paint solid in their colour and pattern
// brushes in their bitmap's first pixel; stretching always picks the nearest pixel whatever
// the stretch mode; RLE-compressed DIBs draw nothing; coordinates beyond +-2^29 are pinned.

#include "types.h"

// ---------------------------------------------------------------- objects
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj); // for regions: like SelectClipRgn, returns the result
BOOL DeleteObject(HGDIOBJ obj);
int GetObject(HGDIOBJ obj, int cbBuffer, void* lpvObject); // bytes copied, 0 on failure
DWORD GetObjectType(HGDIOBJ obj);                          // OBJ_*, 0 for no object
BOOL UnrealizeObject(HGDIOBJ obj);

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);

// ---------------------------------------------------------------- device contexts
HDC CreateCompatibleDC(HDC hdc); // hdc may be 0 (the screen)
BOOL DeleteDC(HDC hdc);
HWND WindowFromDC(HDC hdc);           // 0 for memory DCs
int SaveDC(HDC hdc);                  // the saved state's level, 0 on failure
BOOL RestoreDC(HDC hdc, int savedDC); // negative: relative to the current level
int GetDeviceCaps(HDC hdc, int index);

// Origins (only MM_TEXT: logical = device - viewport origin + window origin, 1:1).
DWORD SetViewportOrg(HDC hdc, int x, int y); // previous origin, x low word, y high word
DWORD GetViewportOrg(HDC hdc);
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD GetWindowOrg(HDC hdc);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL DPtoLP(HDC hdc, POINT* points, int count);
BOOL LPtoDP(HDC hdc, POINT* points, int count);

// Colours and modes
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode); // TRANSPARENT, OPAQUE; previous mode, 0 on failure
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
DWORD SetBrushOrg(HDC hdc, int x, int y);
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// ---------------------------------------------------------------- clipping
int SelectClipRgn(HDC hdc, HRGN rgn); // a copy is kept; 0 removes the DC's own clip
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* rect); // logical coordinates; region complexity or ERROR
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

// ---------------------------------------------------------------- fills and lines
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
void DrawFocusRect(HDC hdc, const RECT* rect);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
DWORD MoveTo(HDC hdc, int x, int y); // previous position, x low word, y high word
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
DWORD GetCurrentPosition(HDC hdc);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y); // CLR_INVALID outside the clip

// ---------------------------------------------------------------- fonts and text
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirect(const LOGFONT* lf);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
int GetTextFace(HDC hdc, int count, LPSTR faceName); // characters copied, without the null
BOOL GetCharWidth(HDC hdc, UINT firstChar, UINT lastChar, int* widths);

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx);
// Returns the height of the text drawn (or measured with DT_CALCRECT), 0 on failure.
// count -1: text is null-terminated.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count); // width low word, height high word
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);
// Ours: the Unicode character that the OEM fonts draw for `byte` (code page 437 with its
// picture characters), 0 where they draw nothing (byte 0). Hosts that print what a window
// shows as text use it to print the same characters.
UINT ZqOemCharacter(BYTE byte);
// Ours, for Unicode text. The character cells a code point takes in a fixed-pitch font: 2 for
// wide East Asian characters, 0 for combining marks and other zero-width characters, else 1.
WORD ZqCharacterCells(DWORD codePoint);
// Ours: the simple lower-case form of a code point (Latin, Greek, Cyrillic and the rest of
// Unicode's simple case mappings); the code point itself where it has none.
DWORD ZqLowerCase(DWORD codePoint);
DWORD ZqUpperCase(DWORD codePoint);
// Ours: the length of the well-formed UTF-8 sequence at text (1 to 4 bytes, *codePoint set), or
// 0 when the byte there starts none (a stray, overlong, surrogate or cut-off sequence).
int ZqNextUtf8(LPCSTR text, int bytes, DWORD* codePoint);
// Ours: draws UTF-8 text at (x, y) in the DC's font, like TextOut. In a fixed-pitch font every
// character takes ZqCharacterCells cells and a combining mark is drawn on the character before
// it; characters the font lacks come from a fallback font found through fontconfig, and where
// no font has one a box is drawn. Each byte of a malformed sequence draws one U+FFFD. Returns
// the cells (fixed pitch) or pixels (proportional) the text took, -1 on failure.
int ZqTextOutUtf8(HDC hdc, int x, int y, LPCSTR text, int bytes);
// Ours: the width in pixels of UTF-8 text in the DC's font, as ZqTextOutUtf8 would draw it.
int ZqTextWidthUtf8(HDC hdc, LPCSTR text, int bytes);

// ---------------------------------------------------------------- bitmaps
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name); // a .bmp resource of the module
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop);

// ---------------------------------------------------------------- device-independent bitmaps
// `bits` holds `numScans` bottom-up rows starting at scan line `startScan` of a picture of
// the header's size; the result is the number of scan lines drawn.
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT numScans, const void* bits, const BITMAPINFO* info,
                      UINT colorUse);
int StretchDIBits(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc,
                  int widthSrc, int heightSrc, const void* bits, const BITMAPINFO* info,
                  UINT colorUse, DWORD rop);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT colorUse);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT numScans, const void* bits,
              const BITMAPINFO* info, UINT colorUse);
// Reads 24- or 32-bit rows (info->bmiHeader.biBitCount); with bits null only fills the header.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT numScans, void* bits, BITMAPINFO* info,
              UINT colorUse);

// ---------------------------------------------------------------- palettes
HPALETTE CreatePalette(const LOGPALETTE* lp);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc); // entries of the selected palette mapped
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
BOOL ResizePalette(HPALETTE palette, UINT entries);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);

// ---------------------------------------------------------------- system colours
COLORREF GetSysColor(int index);
void SetSysColors(int count, const int* indexes, const COLORREF* colors);
HBRUSH GetSysColorBrush(int index); // a shared brush: never delete it (DeleteObject refuses)

// ---------------------------------------------------------------- icons and cursors
// LoadIcon(0, IDI_*) and LoadCursor(0, IDC_*) give built-in shared pictures.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name);
HICON CreateIcon(HINSTANCE hInstance, int width, int height, BYTE planes, BYTE bitsPixel,
                 const void* andBits, const void* xorBits);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);

// ---------------------------------------------------------------- regions
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode); // complexity, ERROR on failure
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, RECT* rect);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN rgn);
BOOL InvertRgn(HDC hdc, HRGN rgn);

// ---------------------------------------------------------------- rectangles
// (helpers that never touch a device; all tolerate null pointers by doing nothing)
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dest, const RECT* src);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b); // empty dest and FALSE if disjoint
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b);
BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT pt);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
