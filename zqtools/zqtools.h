#pragma once
// ZQTOOLS: the utilities an application uses beside the framework: DOS-style path building
// and splitting, its private profile (INI) file, and menu and dialog-item helpers.
#include "win16.h"

// ---------------------------------------------------------------- paths
// Applies `path` to the current drive ("C:", 3 bytes) and directory (leading backslash, no
// trailing one; the root is "\"; the buffer holds 126 bytes) and checks that the result is an
// existing directory. 1: `drive` and `dir` hold the new drive and directory; 0: both unchanged.
SHORT BuildPath(char* drive, char* dir, char* path);
// Applies a path that may end in a file name or pattern to `dirSpec` ("C:\DATA", 128 bytes):
// 1 when the path, or the part before its name, is an existing directory, which `dirSpec` then
// holds, with the split-off name (128 bytes) in `name`. Blanks around `path` are removed in place.
SHORT SplitPathAndName(char* dirSpec, char* name, char* path);

// ---------------------------------------------------------------- profile
// The profile file of module hInst is its file name with the extension replaced by "INI".
// An index below 0 leaves the key as it is; otherwise it is appended in decimal ("File3").
SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, const char* value,
                   SHORT index = -1);
SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, LONG value,
                   SHORT index = -1);
SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, DWORD value,
                   SHORT index = -1);
SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, SHORT value,
                   SHORT index = -1);
SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, WORD value,
                   SHORT index = -1);
SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, const tagRECT& value);
// 1 when the key has a non-empty value; 0 (and the default in `out`) otherwise. The text form's
// `out` holds 128 bytes.
SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, char* out,
                 const char* defaultValue, SHORT index = -1);
SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, LONG& out,
                 LONG defaultValue, SHORT index = -1);
SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, DWORD& out,
                 DWORD defaultValue, SHORT index = -1);
SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, SHORT& out,
                 SHORT defaultValue, SHORT index = -1);
SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, WORD& out,
                 WORD defaultValue, SHORT index = -1);
SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, tagRECT& out,
                 const tagRECT& defaultValue);
SHORT SectionExists(HINSTANCE hInst, const char* section);
SHORT DeleteSection(HINSTANCE hInst, const char* section);
SHORT DeleteEntry(HINSTANCE hInst, const char* section, const char* key);
SHORT DeleteEntry(HINSTANCE hInst, const char* section, const char* key, WORD index);
// Beside the calls above: holds the profile's lock from Begin to End (they nest), so that the
// reads and writes between are one update that no other process interleaves. Begin gives 1
// when the lock is held; End is called only after a Begin that gave 1.
SHORT BeginProfileUpdate(HINSTANCE hInst);
void EndProfileUpdate(HINSTANCE hInst);
// The profile file's full path, or null when the module has none.
const char* ProfileFileName(HINSTANCE hInst);

// ---------------------------------------------------------------- menus and dialog items
// 1 or 0. A command the menu does not have is neither checked nor selectable.
SHORT MenuIsChecked(HMENU hMenu, UINT commandId);
SHORT MenuIsSelectable(HMENU hMenu, UINT commandId);
// Enables the command (enable nonzero) or grays it; the item's previous MF_GRAYED/MF_DISABLED
// bits, or -1 when the menu has no such command.
SHORT MenuEnable(HMENU hMenu, UINT commandId, SHORT enable);
// Decimal ("%li" when isSigned is nonzero, else "%lu") and lower-case hexadecimal ("%lx")
// numbers in a dialog item's text. The readers take the item's whole text; digits beyond 32 bits
// are lost at the top.
void SetDlgItemLong(HWND hDlg, UINT itemId, DWORD value, SHORT isSigned);
void SetDlgItemHLong(HWND hDlg, UINT itemId, DWORD value);
LONG GetDlgItemLong(HWND hDlg, UINT itemId);
DWORD GetDlgItemHLong(HWND hDlg, UINT itemId);
// Paints one vertically centred line into the item's client area on white (not its window
// text); ReleaseDC's result, 0 when the dialog has no such item.
SHORT SetTextWithFont(HWND hDlg, UINT itemId, const char* text, HFONT hFont);
