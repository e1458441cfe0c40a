/*
 * Supplies the shared vocabulary for code written against the 16-bit window API: fixed-width
 * integers, handles, procedure types, records and numeric constants, with no functions or stored
 * state. Messages carry their data in a 16-bit WPARAM and a pointer-sized LPARAM; the word helpers
 * pack and unpack that data, and many records below travel by pointer inside an LPARAM. The packed
 * bitmap, palette and file records have sizes pinned by static_assert, while the other records
 * follow host alignment. Constant families reuse the same numbers freely, so a value has meaning
 * only together with the call, message or field it is used for.
 */
#pragma once
// Integer types, handles, records and constants of the 16-bit window API that the
// libraries are written against. Widths follow that API (WORD, UINT, WPARAM and handles
// are 16 bits; DWORD, LONG 32 bits) except where a value carries a pointer: LPARAM and
// the object-pointer window slots are pointer-sized. Coordinates are plain int.
//
// Implemented: every type and constant below. Deviations: RECT/POINT/SIZE and the
// int parameters of drawing calls are 32-bit ints (the 16-bit API used 16-bit ints);
// records shared with files or hosts keep their packing and are size-checked.

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------- calling words
#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT
#define _export
#define CONST const

// ---------------------------------------------------------------- integers
typedef uint8_t BYTE;
typedef uint16_t WORD;
// A fixed 32-bit type rather than unsigned long, which has 64 bits on many Unix hosts and would
// change the size of the packed file records below.
typedef uint32_t DWORD;
typedef int32_t LONG;
// Values above 65535 wrap on assignment: 70000 is stored as 4464. Keep byte counts and host sizes
// in wider types.
typedef uint16_t UINT;
// Only the low 16 bits survive a conversion to BOOL. A masked test such as style & WS_VISIBLE
// (0x10000000) becomes 0 when stored here, so compare it with 0 first.
typedef int16_t BOOL;
typedef char CHAR;
typedef int16_t SHORT;
// Too narrow for a pointer. Handles, identifiers and flag words fit; addresses have to travel in
// LPARAM.
typedef uint16_t WPARAM;
typedef intptr_t LPARAM; // pointer-sized: low 32 bits carry LOWORD/HIWORD
// On a 64-bit host a pointer does not fit in the result, though handles and packed word pairs do.
typedef int32_t LRESULT; // handlers return a 32-bit result
typedef uint32_t COLORREF;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* PSTR;
typedef int* LPINT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

// ---------------------------------------------------------------- handles (16 bits)
typedef uint16_t HANDLE;
// The handle names are aliases of one uint16_t, so the compiler accepts an HDC where an HWND is
// meant, and functions cannot be overloaded on handle kind.
typedef HANDLE HWND;
typedef HANDLE HDROP; // files dropped on a window (WM_DROPFILES)
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HBRUSH;
typedef HANDLE HPEN;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HPALETTE;
typedef HANDLE HRGN;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HMENU;
typedef HANDLE HACCEL;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HRSRC;
typedef HANDLE HTASK;
// Signed, unlike the handles above, so that the failure value still compares equal to -1; in a
// uint16_t it would read as 65535.
typedef int16_t HFILE; // HFILE_ERROR is -1
#define HFILE_ERROR ((HFILE)-1)

// ---------------------------------------------------------------- word helpers
#define LOWORD(l) ((WORD)((DWORD)(uintptr_t)(l)&0xFFFF))
// Like LOWORD, this drops anything above bit 31 before extracting, so a sign-extended LPARAM
// decodes correctly. The result is unsigned: a coordinate of -10 comes out as 65526 and needs a
// cast to SHORT to become -10 again.
#define HIWORD(l) ((WORD)(((DWORD)(uintptr_t)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
// Each half is cut to a WORD first, so a negative low part cannot spill ones into the high part:
// MAKELONG(-1, 2) is 0x0002FFFF. The high part is widened to DWORD before the shift to keep bit 31
// out of signed arithmetic.
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | ((DWORD)((WORD)(hi))) << 16))
// The value passes through the signed LONG, so a high word of 0x8000 or more fills the upper half
// of a 64-bit LPARAM with ones. Read it back with LOWORD and HIWORD rather than comparing the
// whole value with an unsigned constant.
#define MAKELPARAM(lo, hi) ((LPARAM)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)MAKELONG(lo, hi))
// Hides a 16-bit identifier in a pointer that must not be dereferenced. Code that takes such a
// name has to test IS_INTRESOURCE before treating it as text.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
// Checks that nothing is set above the low 16 bits. A null pointer therefore also passes, as
// identifier 0.
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)
// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF. Components are cut to 8 bits, so
// 256 becomes 0. The top byte stays 0, which tells a plain colour from the two palette forms
// below.
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
// The low word is a palette index, not a colour: PALETTEINDEX(5) is 0x01000005, from which
// GetRValue would return 5. Check the top byte before splitting a COLORREF into components.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
// The cast to BYTE discards the top byte, so the blue of a PALETTERGB value is read correctly too.
#define GetBValue(c) ((BYTE)((c) >> 16))

// ---------------------------------------------------------------- procedures
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Returns a 16-bit BOOL where a WNDPROC returns a 32-bit LRESULT, so the two are distinct types
// and cannot stand in for each other. By the API's convention a dialog procedure delivers a full
// message result through the DWLP_MSGRESULT slot.
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);
// In C++ the empty parentheses mean no parameters, so a FARPROC must be cast to the routine's real
// signature before it is called with arguments.
typedef intptr_t (*FARPROC)();
// A library's initialization routine receives its instance handle; nonzero = success.
typedef int (*LIBINITPROC)(HINSTANCE hInstance);

// ---------------------------------------------------------------- records
struct tagRECT {
    // By the API's convention right and bottom lie just outside the rectangle: left 10 and right
    // 30 cover columns 10 to 29, a width of 20.
    int left, top, right, bottom;
};
typedef tagRECT RECT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct tagPOINT {
    int x, y;
};
typedef tagPOINT POINT;
typedef POINT* LPPOINT;

struct tagSIZE {
    int cx, cy;
};
typedef tagSIZE SIZE;

// One queued message. The coordinates in pt are full ints, whereas those packed into lParam have
// 16 bits each.
struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // A 32-bit count that can wrap. Take differences in DWORD arithmetic: 5 minus 0xFFFFFFFB gives
    // 10, as it should, while a plain less-than test would order the two wrongly.
    DWORD time;
    POINT pt;
};
typedef tagMSG MSG;
typedef MSG* LPMSG;

struct tagWNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    // Bytes reserved per window for slots with offsets from 0 up. A class whose windows use the
    // dialog slots needs at least DLGWINDOWEXTRA here.
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // The API also accepts a COLOR_ index plus 1 in place of a brush; the 1 keeps COLOR_SCROLLBAR,
    // index 0, distinct from no brush at all.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef tagWNDCLASS WNDCLASS;

// What WM_NCCREATE and WM_CREATE point to through lParam. It describes the request that is
// creating the window.
struct tagCREATESTRUCT {
    // The creator's own pointer, at full host width, which makes it the way to hand an object to a
    // new window.
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, the reverse of MDICREATESTRUCT, so a positional
    // initializer copied between the two would swap the values.
    int cy, cx, y, x;
    // Signed here, so a WS_POPUP window has a negative style. Test bits with a mask, not by
    // magnitude.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef tagCREATESTRUCT CREATESTRUCT;

// Passed as the creation parameter of an MDI client window.
struct tagCLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    // MDI children are numbered upward from this identifier, so leave a free range above it that
    // meets neither the menu's command identifiers nor the SC_ values from 0xF000.
    UINT idFirstChild;
};
typedef tagCLIENTCREATESTRUCT CLIENTCREATESTRUCT;

// Carried by WM_MDICREATE through lParam; the MDI client builds the child window from it.
struct tagMDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    int x, y, cx, cy;
    DWORD style;
    LPARAM lParam;
};
typedef tagMDICREATESTRUCT MDICREATESTRUCT;

// WM_GETMINMAXINFO passes this already filled with defaults, and the handler edits the limits in
// place. ptMaxSize is the maximized size, while ptMaxTrackSize limits sizing by dragging the
// border.
struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
typedef tagMINMAXINFO MINMAXINFO;

// The flags decide which fields count: with SWP_NOMOVE x and y carry no request, and with
// SWP_NOSIZE neither do cx and cy.
struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x, y, cx, cy;
    UINT flags;
};
typedef tagWINDOWPOS WINDOWPOS;

struct tagNCCALCSIZE_PARAMS {
    // For WM_NCCALCSIZE with a nonzero wParam, entry 0 arrives as the new window rectangle and
    // leaves as the new client rectangle; entries 1 and 2 hold the old window and old client
    // rectangles.
    RECT rgrc[3];
    WINDOWPOS* lppos;
};
typedef tagNCCALCSIZE_PARAMS NCCALCSIZE_PARAMS;

struct tagPAINTSTRUCT {
    HDC hdc;
    // Nonzero means the background still needs erasing, which is then left to the painting code.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};
typedef tagPAINTSTRUCT PAINTSTRUCT;

struct tagTEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily; // TMPF_FIXED_PITCH bit set means *variable* pitch, as the API has it
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
};
typedef tagTEXTMETRIC TEXTMETRIC;

// Counts the terminating NUL, so a face name has at most 31 characters.
#define LF_FACESIZE 32
struct tagLOGFONT {
    // The sign selects the meaning: positive asks for a cell height, negative for a character
    // height without internal leading, and 0 for a default size.
    int lfHeight;
    int lfWidth;
    // Measured in tenths of a degree, so 900 is a quarter turn.
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
typedef tagLOGFONT LOGFONT;

// lbStyle decides how the rest is read: a null brush needs no other field, a solid one uses
// lbColor, and a hatched one uses lbHatch as well.
struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int lbHatch;
};
typedef tagLOGBRUSH LOGBRUSH;

struct tagLOGPEN {
    UINT lopnStyle;
    // A POINT although a pen has one width; the API reads x and ignores y.
    POINT lopnWidth;
    COLORREF lopnColor;
};
typedef tagLOGPEN LOGPEN;

struct tagBITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    // The step from one row to the next, padding included. Use it to walk the pixels instead of
    // deriving the step from bmWidth.
    int bmWidthBytes;
    BYTE bmPlanes;
    // Bits per pixel in one plane; the full depth is this times bmPlanes.
    BYTE bmBitsPixel;
    void* bmBits;
};
typedef tagBITMAP BITMAP;

// Bitmap file records: stored in files, so packed and size-checked.
#pragma pack(push, 1)
struct tagBITMAPFILEHEADER {
    WORD bfType;
    // The packing keeps this at offset 2. With natural alignment it would move to offset 4, the
    // record would grow to 16 bytes, and headers read straight from a file would be misparsed.
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted from the start of the file, not from the end of the headers. An 8-bit image with a
    // 40-byte header and 256 colours normally has 14 + 40 + 1024 = 1078 here.
    DWORD bfOffBits;
};
typedef tagBITMAPFILEHEADER BITMAPFILEHEADER;

struct tagBITMAPCOREHEADER {
    // Tells the two header kinds apart: 12 means this record followed by 3-byte colours, 40 means
    // BITMAPINFOHEADER followed by 4-byte ones. Read it before interpreting anything after it.
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
typedef tagBITMAPCOREHEADER BITMAPCOREHEADER;

struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // A positive height means the bottom row is stored first, a negative one the top row. Rows are
    // padded to 4 bytes: 10 pixels at 24 bits use 30 bytes but occupy 32.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    // May be 0 for BI_RGB images, in which case the size has to be computed from the padded row
    // length and the height.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero stands for the full table at depths up to 8 bits, so a 4-bit image then has 16 colours,
    // not none.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
typedef tagBITMAPINFOHEADER BITMAPINFOHEADER;

// Blue comes first, the opposite of a COLORREF and of PALETTEENTRY, so convert component by
// component rather than copying the bytes.
struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
typedef tagRGBQUAD RGBQUAD;

struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};
typedef tagRGBTRIPLE RGBTRIPLE;

struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // The first of a table that runs past the end of the struct. Allocate header plus entries: 256
    // colours take 40 + 256 * 4 = 1064 bytes. With DIB_PAL_COLORS the same space holds 16-bit
    // palette indexes instead.
    RGBQUAD bmiColors[1];
};
typedef tagBITMAPINFO BITMAPINFO;
typedef BITMAPINFO* LPBITMAPINFO;

struct tagBITMAPCOREINFO {
    BITMAPCOREHEADER bmciHeader;
    // Also a variable-length table, with 3-byte entries: 256 colours make 12 + 768 = 780 bytes.
    RGBTRIPLE bmciColors[1];
};
typedef tagBITMAPCOREINFO BITMAPCOREINFO;

struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef tagPALETTEENTRY PALETTEENTRY;

struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // One entry is declared, but palNumEntries says how many follow. A palette of n entries needs
    // 4 + 4n bytes, 1028 for 256.
    PALETTEENTRY palPalEntry[1];
};
typedef tagLOGPALETTE LOGPALETTE;
#pragma pack(pop)
// These checks stop the build if a field's width or the packing changes, since file data is laid
// over these records. The LOGPALETTE figure includes its one declared entry.
static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPCOREHEADER) == 12);
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(RGBQUAD) == 4);
static_assert(sizeof(RGBTRIPLE) == 3);
static_assert(sizeof(PALETTEENTRY) == 4);
static_assert(sizeof(LOGPALETTE) == 8);

#define OFS_MAXPATHNAME 128
#pragma pack(push, 1)
struct tagOFSTRUCT {
    // Holds the record's own length; 136 still fits in a byte, but not much growth of szPathName
    // would.
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    // Room for 127 characters and the NUL, so longer host paths do not fit.
    char szPathName[OFS_MAXPATHNAME];
};
#pragma pack(pop)
typedef tagOFSTRUCT OFSTRUCT;
static_assert(sizeof(OFSTRUCT) == 136);

// Reaches the owner through the lParam of WM_DRAWITEM. CtlType takes an ODT_ value, itemAction
// ODA_ bits and itemState ODS_ bits.
struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    // An empty list reports item -1, which this 16-bit field holds as 65535. Compare with
    // (UINT)-1, because a comparison with plain -1 is made in int and fails.
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    // Has 32 bits, so on a 64-bit host it can carry an index or a handle but not a pointer.
    DWORD itemData;
};
typedef tagDRAWITEMSTRUCT DRAWITEMSTRUCT;

struct tagMEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    // For WM_MEASUREITEM this and itemHeight are outputs: the owner writes them and the control
    // lays out its items accordingly.
    UINT itemWidth;
    UINT itemHeight;
    DWORD itemData;
};
typedef tagMEASUREITEMSTRUCT MEASUREITEMSTRUCT;

// Sent as an item goes away, giving the owner the chance to release whatever itemData refers to.
struct tagDELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    DWORD itemData;
};
typedef tagDELETEITEMSTRUCT DELETEITEMSTRUCT;

// For sorted owner-drawn lists without strings: the owner answers WM_COMPAREITEM with -1, 0 or 1
// for item 1 sorting before, equal to or after item 2.
struct tagCOMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    DWORD itemData1;
    UINT itemID2;
    DWORD itemData2;
};
typedef tagCOMPAREITEMSTRUCT COMPAREITEMSTRUCT;

struct tagOPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of description and pattern, each ended by a NUL, with one more NUL closing the list.
    // In a literal such as "Text\0*.txt\0" the compiler's own terminator supplies the last one.
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    // Counts filter pairs from 1; 0 selects the custom filter.
    DWORD nFilterIndex;
    // Both input and output: it holds the suggested name on entry and the chosen path on return.
    // Without a suggestion its first byte must be NUL, since an uninitialized buffer would be read
    // as a name.
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    // An index into lpstrFile. For /tmp/a.txt the name starts at 5 and nFileExtension is 7, the
    // character after the dot.
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    // Ignored unless Flags contains OFN_ENABLEHOOK.
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef tagOPENFILENAME OPENFILENAME;

// Not packed: padding after fVirt makes this 6 bytes, while a byte-packed entry takes 5. Copy
// packed accelerator data field by field.
struct tagACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
typedef tagACCEL ACCEL;

// ---------------------------------------------------------------- window messages
#define WM_NULL 0x0000
// Returning -1 here makes the window's creation fail.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Generated while part of the window is invalid, so a handler that does not validate it, normally
// with BeginPaint, is asked to paint again and again.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// Makes GetMessage return 0 and so ends the message loop; it is not dispatched to a window
// procedure.
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SYSTEMERROR 0x0017
#define WM_SHOWWINDOW 0x0018
// One message for the different control kinds. The control's handle is in the low word of lParam,
// its CTLCOLOR_ type in the high word, and the handler returns a brush.
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_DEVMODECHANGE 0x001B
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_TIMECHANGE 0x001E
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_QUEUESYNC 0x0023
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_SPOOLERSTATUS 0x002A
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_COMPACTING 0x0041
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_POWER 0x0048
// Arrives before WM_CREATE; returning 0 abandons the window.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
// One past WM_SYSDEADCHAR. Together with WM_KEYFIRST it bounds a message filter that also lets
// character messages through.
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
// WPARAM holds just the identifier, so a control's handle goes in the low word of lParam and its
// notification code in the high word: a double click (5) from window 0x0124 gives 0x00050124.
// Menus send 0 there.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// The wheel message below is 0x020A and falls outside this range, so a filter from WM_MOUSEFIRST
// to WM_MOUSELAST does not pick it up.
#define WM_MOUSELAST 0x0209
// The wheel: wParam is the signed distance in units of WHEEL_DELTA per notch (positive away
// from the user); WPARAM has 16 bits here, so the distance fills it and the key flags come
// from GetKeyState. lParam is the cursor in screen coordinates.
#define WM_MOUSEWHEEL 0x020A
#define WHEEL_DELTA 120
// Reads the whole word, not a high half. One notch towards the user arrives as 0xFF88, which the
// cast to SHORT turns into -120.
#define GET_WHEEL_DELTA_WPARAM(wParam) ((SHORT)(WPARAM)(wParam))
#define WM_PARENTNOTIFY 0x0210
#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230
// wParam is an HDROP, which the receiver releases with DragFinish after reading the names.
#define WM_DROPFILES 0x0233
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306
#define WM_DESTROYCLIPBOARD 0x0307
#define WM_DRAWCLIPBOARD 0x0308
#define WM_PAINTCLIPBOARD 0x0309
#define WM_VSCROLLCLIPBOARD 0x030A
#define WM_SIZECLIPBOARD 0x030B
#define WM_ASKCBFORMATNAME 0x030C
#define WM_CHANGECBCHAIN 0x030D
#define WM_HSCROLLCLIPBOARD 0x030E
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTEISCHANGING 0x0310
#define WM_PALETTECHANGED 0x0311
// Start of the private range, shared by the standard controls: WM_USER + 9 is LB_GETCURSEL to a
// list box but CB_GETLBTEXTLEN to a combo box. The receiving window's class decides what such a
// number means.
#define WM_USER 0x0400

// ---------------------------------------------------------------- window styles
#define WS_OVERLAPPED 0x00000000L
// Where long has 64 bits this literal is positive, while a LONG holding the same bit is negative,
// so an equality test between them fails. Masking with & works.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// This is WS_BORDER and WS_DLGFRAME together. A nonzero mask result may mean just one of them, so
// test for a caption with (style & WS_CAPTION) == WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Same bit as WS_GROUP, and WS_MAXIMIZEBOX shares its bit with WS_TABSTOP. They are read as boxes
// on windows with a caption and as grouping and tab order on dialog controls.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

// The cast through int16_t gives -32768, so it matches an int coordinate that came from a signed
// 16-bit value but not +32768.
#define CW_USEDEFAULT ((int)(int16_t)0x8000)

// ---------------------------------------------------------------- class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
// Without this style a quick second press arrives as another button-down message, not as a DBLCLK
// message.
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// ---------------------------------------------------------------- window slots
#define GWL_WNDPROC (-4)
// Negative indexes name built-in slots; those from 0 up are byte offsets into the class's
// cbWndExtra area.
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// The GWLP_ names are the same numbers as the older ones, so both spellings reach one slot.
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWW_HINSTANCE
#define GWLP_HWNDPARENT GWW_HWNDPARENT
#define GWLP_ID GWW_ID
#define GWLP_USERDATA (-21)
// Class slots are numbered separately from window slots: -12 is GCW_HCURSOR here and GWW_ID above.
// Use them with the class calls alone.
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_STYLE (-26)
#define GCL_WNDPROC (-24)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCW_HMODULE (-16)
// Dialog window slots: offsets into the dialog's extra bytes. The user slot is pointer-sized.
#define DWLP_MSGRESULT 0
// With an 8-byte LPARAM the slots lie at 0, 8 and 16 and the area is 24 bytes; with 4 bytes they
// lie at 0, 4 and 8. Write the names, not literal offsets, or slots will overlap. The int cast
// avoids mixing unsigned sizeof with the negative indexes above.
#define DWLP_DLGPROC ((int)sizeof(LPARAM))
#define DWLP_USER ((int)(2 * sizeof(LPARAM)))
#define DLGWINDOWEXTRA ((int)(3 * sizeof(LPARAM)))
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER

// ---------------------------------------------------------------- ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// WM_SIZE wParam
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4
#define SIZENORMAL SIZE_RESTORED
#define SIZEICONIC SIZE_MINIMIZED
#define SIZEFULLSCREEN SIZE_MAXIMIZED

// WM_ACTIVATE wParam
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// SetWindowPos
#define SWP_NOSIZE 0x0001
// The SWP_NO flags switch actions off, so passing 0 moves, resizes and restacks the window at
// once.
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Needed after changing frame styles: it forces WM_NCCALCSIZE even when the size stays the same.
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// Becomes 0xFFFF in the 16-bit handle type, and HWND_NOTOPMOST 0xFFFE. Keep the cast when
// comparing; a bare -1 does not match.
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

// GetWindow
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// RedrawWindow
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// ScrollWindowEx
#define SW_SCROLLCHILDREN 0x0001
// Shares the SW_ prefix with ShowWindow but not its meaning: 2 is SW_SHOWMINIMIZED there. These
// are combinable bits, the others single commands.
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004

// PeekMessage
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// ---------------------------------------------------------------- scroll bars
#define SB_HORZ 0
// Bar selectors, numbered independently of the scroll codes that start at SB_LINEUP: SB_VERT and
// SB_LINEDOWN are both 1.
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
// Sent repeatedly while the thumb is dragged; SB_THUMBPOSITION follows once, on release.
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003

// ---------------------------------------------------------------- system commands
#define SC_SIZE 0xF000
// The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so mask with 0xFFF0 before
// comparing: 0xF012 is still SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_ICON SC_MINIMIZE
#define SC_ZOOM SC_MAXIMIZE

// ---------------------------------------------------------------- hit tests
#define HTERROR (-2)
// Tells the system to offer the point to the window underneath instead.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTSIZE 4
#define HTGROWBOX HTSIZE
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTREDUCE HTMINBUTTON
#define HTZOOM HTMAXBUTTON
// The eight sizing edges and corners run without a gap from 10 to 17, so a range test up to
// HTBOTTOMRIGHT recognizes them.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
// The close box of the caption (the later API's number; the 16-bit one had none).
#define HTCLOSE 20

// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
// Activates the window but discards the click that did it.
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

// ---------------------------------------------------------------- keys and mouse
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Key codes are single numbers, not bits, and differ from the MK_ flags: the middle button is 0x04
// here and 0x10 there.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
// Key codes overlap character codes: 0x25 is also the percent sign. Compare VK_ values with key
// messages, not with WM_CHAR.
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// Digits and letters have no names here because their codes are their ASCII values, 0x30 to 0x39
// and uppercase 0x41 to 0x5A.
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
// F14 to F23 follow the same sequence: key n is VK_F1 + n - 1, so 0x70 + 23 = 0x87.
#define VK_F24 0x87
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// The keys of punctuation, named after their place on the US keyboard.
#define VK_OEM_1 0xBA      // ; :
#define VK_OEM_PLUS 0xBB   // = +
#define VK_OEM_COMMA 0xBC  // , <
#define VK_OEM_MINUS 0xBD  // - _
#define VK_OEM_PERIOD 0xBE // . >
#define VK_OEM_2 0xBF      // / ?
#define VK_OEM_3 0xC0      // ` ~
#define VK_OEM_4 0xDB      // [ {
#define VK_OEM_5 0xDC      // \ |
#define VK_OEM_6 0xDD      // ] }
#define VK_OEM_7 0xDE      // ' "
#define VK_OEM_102 0xE2    // the extra key beside left Shift on 102-key keyboards

// Accelerator flags
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
// Combines with FVIRTKEY for a Ctrl key command: 0x09 in fVirt with 'S' as the key means Ctrl+S.
#define FCONTROL 0x08
#define FALT 0x10

// ---------------------------------------------------------------- message boxes
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
// The button set is a number, not separate bits: 3 is MB_YESNOCANCEL, not two other sets joined.
// Mask first, then compare; the icon and default-button fields work the same way.
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
// Shifting the masked value right by 8 gives the default button counted from 0.
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// ---------------------------------------------------------------- files (KERNEL)
#define OF_READ 0x0000
// Access modes are numbers in the low bits and OF_READ is 0, so it cannot be found with a plain &
// test.
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
// Same bit as OF_VERIFY; the two requests cannot be told apart by value.
#define OF_SEARCH 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

// _llseek origins are the C library's SEEK_SET (0), SEEK_CUR (1) and SEEK_END (2).

// ---------------------------------------------------------------- memory (KERNEL)
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
// A 16-bit handle cannot be a host address, so even fixed memory must be reached through the lock
// call, not by casting the handle.
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
// Four bits wide, unlike GMEM_DISCARDABLE, so do not interchange the LMEM_ and GMEM_ families.
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// ---------------------------------------------------------------- DOS find-first attributes
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
// In a DOS search, naming this, hidden or system widens the result: ordinary files are still
// returned, so check each entry's own attributes.
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// ---------------------------------------------------------------- GDI
// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// Raster operations (ternary, for PatBlt/BitBlt/StretchBlt)
#define SRCCOPY 0x00CC0020L
// Bits 16 to 23 are a truth table over pattern 0xF0, source 0xCC and destination 0xAA. Here 0xCC |
// 0xAA = 0xEE, and SRCAND has 0xCC & 0xAA = 0x88.
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
// The table byte 0xF0 does not depend on the source, so PatBlt can use it, as it can PATINVERT,
// DSTINVERT, BLACKNESS and WHITENESS.
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

// Binary raster operations for pens (SetROP2)
#define R2_BLACK 1
#define R2_NOT 6
// The code minus 1 is a four-bit truth table over pen 0xC and destination 0xA: 0xC ^ 0xA = 6,
// hence 7. Drawing the same line twice in this mode restores the picture.
#define R2_XORPEN 7
#define R2_COPYPEN 13
#define R2_WHITE 16

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Stretch modes
#define BLACKONWHITE 1
#define WHITEONBLACK 2
// Drops surplus rows and columns when shrinking. The two modes above combine them with AND or OR,
// which suits monochrome images but distorts colours.
#define COLORONCOLOR 3
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR

// Object types for GetObject
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_PAL 5

// Brush and pen styles
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

// DrawText
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
// Takes effect together with DT_SINGLELINE.
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
// Puts the tab width into bits 8 to 15 of the format, where DT_NOCLIP, DT_EXTERNALLEADING,
// DT_CALCRECT and DT_NOPREFIX also live, so it cannot be combined with them.
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800

// Fonts
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
// Families occupy the high four bits and pitch the low two, so one byte holds both: FF_MODERN |
// FIXED_PITCH is 0x31.
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// Same value as FIXED_PITCH but the opposite sense, so a LOGFONT pitch byte cannot be compared
// directly with a TEXTMETRIC one.
#define TMPF_FIXED_PITCH 0x01

// Text output options and alignment
#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define TA_NOUPDATECP 0x0000
#define TA_UPDATECP 0x0001
#define TA_LEFT 0x0000
#define TA_RIGHT 0x0002
// Contains the TA_RIGHT bit, as TA_BASELINE contains TA_BOTTOM. Mask with the larger value and
// compare for equality, or centred text will look right-aligned.
#define TA_CENTER 0x0006
#define TA_TOP 0x0000
#define TA_BOTTOM 0x0008
#define TA_BASELINE 0x0018
// Cannot collide with a colour from RGB, whose top byte is 0.
#define CLR_INVALID 0xFFFFFFFF

// More object types, binary raster operations and pen styles
#define OBJ_DC 3
#define OBJ_REGION 8
#define OBJ_MEMDC 10
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_INSIDEFRAME 6

// Regions: CombineRgn modes and the complexity results of region and clip calls
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The first region minus the second, so the order of the operands matters.
#define RGN_DIFF 4
#define RGN_COPY 5
// A macro with a very common name: an enumerator or variable called ERROR declared after this
// header is replaced by 0.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// Device-independent bitmaps and palettes
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
// Three DWORD colour masks follow the 40-byte header, in the place where a colour table would
// otherwise begin.
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04L
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

// GetDeviceCaps
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
// Multiply by BITSPIXEL for the depth: 4 planes of 1 bit give 16 colours.
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define RASTERCAPS 38
// Meaningful when RASTERCAPS contains RC_PALETTE.
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define RC_PALETTE 0x0100
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
// A result of the TECHNOLOGY query, not a DrawText flag despite the prefix; DT_CENTER has the same
// value.
#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// System colours
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

// System metrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
// The width of a vertical bar. SM_CYVSCROLL, further down, is the height of that bar's arrow
// button.
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
// The client area of a maximized window, smaller than SM_CXSCREEN by SM_CYSCREEN in height because
// of the caption.
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
// The size of a minimized child window's slot (the later API's numbers).
#define SM_CXMINIMIZED 57
#define SM_CYMINIMIZED 58

// Predefined icons and cursors (resource identifiers)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
// Icons and cursors reuse the same identifiers, 32512 being IDI_APPLICATION as well; the resource
// type keeps them apart.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

// ---------------------------------------------------------------- menus
#define MF_INSERT 0x0000
// The action bits double as item bits: 0x0080 is also MF_HILITE and MF_END, 0x0100 MF_OWNERDRAW
// and 0x0200 MF_USECHECKBITMAPS. Which reading applies depends on the call or data.
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080

// ---------------------------------------------------------------- dialogs and controls
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// Returned in the high word by DM_GETDEFID with the identifier in the low word, so that a reply of
// 0 can mean there is no default button.
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Static control styles
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
// The low five bits form one type number, so 3 is an icon, not centred plus right. SS_NOPREFIX is
// a true flag beside it.
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_NOPREFIX 0x00000080L
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// Button styles, messages, notifications
#define BS_PUSHBUTTON 0x00000000L
// Button types are numbers in the low four bits, with BS_LEFTTEXT as a separate flag. The brush
// styles above use the same prefix and numbers for LOGBRUSH.
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
#define BS_LEFTTEXT 0x00000020L
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

// Edit control
#define ES_LEFT 0x00000000L
#define ES_CENTER 0x00000001L
#define ES_RIGHT 0x00000002L
#define ES_MULTILINE 0x00000004L
#define ES_UPPERCASE 0x00000008L
#define ES_LOWERCASE 0x00000010L
#define ES_PASSWORD 0x00000020L
#define ES_AUTOVSCROLL 0x00000040L
#define ES_AUTOHSCROLL 0x00000080L
#define ES_NOHIDESEL 0x00000100L
#define ES_OEMCONVERT 0x00000400L
#define ES_READONLY 0x00000800L
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_SETREADONLY (WM_USER + 31)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501

// List box
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
// Includes two window styles besides the list box ones, for a total of 0x00A00003.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
// Keep list box results in a signed type. Stored in a UINT, -1 becomes 65535 and no longer equals
// LB_ERR.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LB_OKAY 0
// Arrives in the high word of lParam as 0xFFFE, so cast that word to SHORT before comparing. The
// combo box counterpart is -1, not -2.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// Combo box
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
// Equals the two styles above combined, so mask with 3 and compare to identify the kind of combo
// box.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7

// Owner draw
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
// State bits may arrive together, so test each with & rather than comparing the whole of
// itemState.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

// WM_CTLCOLOR types
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// MDI
#define MDIS_ALLCHILDSTYLES 0x0001
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002

// ---------------------------------------------------------------- common dialogs
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
// Set by the dialog on return when the chosen extension differs from lpstrDefExt, so read Flags
// again after the call.
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000

// ---------------------------------------------------------------- resource types
#define RT_CURSOR MAKEINTRESOURCE(1)
// Type codes are small identifiers in pointer form. Compare them by value; passing one to strcmp
// would read from address 2.
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
