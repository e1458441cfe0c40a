#pragma once
// The open-file common dialog: a dialog of ours (file-name edit, file list, directory list,
// file-type combo box, OK and Cancel) that returns the chosen file's path.
//
// Implemented:
//  [X] GetOpenFileName: lpstrFile in (name or pattern) and out (absolute POSIX path),
//      lpstrFilter/nFilterIndex, lpstrInitialDir, lpstrTitle ("Open" when null),
//      lpstrFileTitle, lpstrDefExt, nFileOffset/nFileExtension, OFN_FILEMUSTEXIST,
//      OFN_PATHMUSTEXIST, OFN_NOCHANGEDIR, OFN_ENABLEHOOK (WM_INITDIALOG with lParam = the
//      record, then every dialog message first), OFN_ENABLETEMPLATE (a registered template)
//  [X] CommDlgExtendedError
// Deviations:
//  - Patterns match without regard to case (files named in upper case by older callers are
//    found); a name typed with backslashes is read with slashes; lpstrInitialDir is a POSIX
//    folder (a DOS path there falls back to the current directory).
//  - lStructSize may be the 16-bit record's 72 bytes or sizeof(OPENFILENAME); every field of the
//    record is read either way, so callers zero the whole record.
//  - A path longer than nMaxFile fails with FNERR_BUFFERTOOSMALL and leaves lpstrFile as it was
//    (the API writes the size it needs into the buffer's first bytes).
//  - Without OFN_NOCHANGEDIR the process's current directory becomes the chosen file's folder.

#include "types.h"

// Control identifiers of the dialog, for hooks and custom templates.
#define chx1 0x0410
#define stc1 0x0440 // current directory
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define lst1 0x0460 // files
#define lst2 0x0461 // directories
#define cmb1 0x0470 // file types
#define cmb2 0x0471
#define edt1 0x0480 // file name
#define psh15 0x040E

// CommDlgExtendedError codes
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_FINDRESFAILURE 0x0006
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

BOOL GetOpenFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();
