#pragma once
// The clipboard: the calls of the 16-bit API over the desktop's clipboard. On the live display
// it is the window system's CLIPBOARD selection; headless (tests, batch mode) a clipboard of
// the process. CF_TEXT holds zero-terminated UTF-8, which is what the desktop exchanges.
//
// Implemented:
//  [X] OpenClipboard, CloseClipboard, EmptyClipboard, SetClipboardData, GetClipboardData,
//      IsClipboardFormatAvailable, CountClipboardFormats, GetClipboardOwner
//  [X] ZqSetPrimarySelection: the X PRIMARY selection after a mouse selection (live only)
// Deviations:
//  - CF_TEXT and CF_OEMTEXT carry UTF-8; other formats stay inside the process.
//  - Delayed rendering (SetClipboardData with a null handle) is refused.
#include "types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7

// FALSE while another window has it open.
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
// Empties it and makes the window that opened it its owner; FALSE when it is not open.
BOOL EmptyClipboard();
// The clipboard takes the global block (its caller no longer frees it); the handle, or 0 when
// the clipboard is not open or the block is bad.
HANDLE SetClipboardData(UINT format, HANDLE data);
// A block the clipboard owns (valid until it is emptied or closed); 0 when there is none.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();

// The text (UTF-8) as the X PRIMARY selection, which a middle click pastes elsewhere; FALSE
// where the window system has none (headless, or a backend without one).
BOOL ZqSetPrimarySelection(LPCSTR text);
