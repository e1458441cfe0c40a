#pragma once
// The dialog manager, the predefined controls, menus, accelerators and the MDI client, built
// over the window manager's public calls; and the registration of dialog templates, menus and
// accelerator tables as C++ data of a module.
//
// Implemented:
//  [X] dialogs from registered or in-memory templates (dialog units from the dialog font),
//      modal (DialogBoxParam, WM_ENTERIDLE while idle, -1 when creation fails) and modeless
//  [X] DefDlgProc: WM_CLOSE -> IDCANCEL, DM_GETDEFID/DM_SETDEFID, WM_NEXTDLGCTL, focus memory
//  [X] IsDialogMessage: Tab/Shift+Tab over WS_TABSTOP items, arrows in groups, Enter = default
//      button (IDOK when none), Esc = IDCANCEL, Alt+mnemonic
//  [X] controls: STATIC, BUTTON (incl. owner-draw), EDIT (single line), LISTBOX, COMBOBOX
//  [X] menus: creation, editing, states, LoadMenu, menu bar strip, popup tracking; the bar from
//      the keyboard (DefWindowProc: Alt+mnemonic, F10, Alt alone, as WM_SYSCOMMAND SC_KEYMENU
//      to the top-level window), Left/Right from one bar pop-up to the next
//  [X] accelerators: LoadAccelerators, TranslateAccelerator
//  [X] MDICLIENT, DefFrameProc, DefMDIChildProc, TranslateMDISysAccel
//  [X] TrackPopupMenu (nested pop-ups, keyboard, mnemonics, a click outside cancels)
// Deviations:
//  - Templates are C++ records (ZqDialogTemplate), not packed resource bytes, so the
//    ...Indirect calls take a ZqDialogTemplate. EndDialog returns BOOL (FALSE for a bad handle).
//  - A modal dialog whose owner is a child window disables, and sends WM_ENTERIDLE to, that
//    child's top-level window.
//  - F10 and Alt alone open the first bar pop-up rather than only selecting the bar; Left and
//    Right pass over commands on the bar (they have no pop-up) as well as grayed items.
//  - The edit control keeps one line (ES_MULTILINE is accepted and edited as one line); cut and
//    paste use a clipboard inside the process. LB_DIR and CB_DIR answer LB_ERR/CB_ERR.
//  - LB_GETTEXT and CB_GETLBTEXT copy the whole item, as the API does: the caller's buffer must
//    hold LB_GETTEXTLEN + 1 bytes.
//  - The predefined classes carry no class cursor.

#include "types.h"

#include <cstddef>

// ---------------------------------------------------------------- constants of these calls
#ifndef MSGF_DIALOGBOX
#define MSGF_DIALOGBOX 0
#endif
#ifndef MSGF_MENU
#define MSGF_MENU 2
#endif
#ifndef TPM_LEFTBUTTON
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#endif
// Control messages and notifications beyond those the shared constants carry.
#ifndef LB_GETSELCOUNT
#define LB_GETSELCOUNT (WM_USER + 17)
#endif
#ifndef LB_GETITEMHEIGHT
#define LB_GETITEMHEIGHT (WM_USER + 34)
#endif
#ifndef CB_GETDROPPEDSTATE
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#endif
#ifndef CBN_CLOSEUP
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
#endif
#ifndef EM_REPLACESEL
#define EM_REPLACESEL (WM_USER + 18)
#endif
#ifndef EM_GETMODIFY
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#endif
#ifndef BST_UNCHECKED
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#endif

// ---------------------------------------------------------------- resources of our kinds
// One control of a dialog template. Coordinates are dialog units (x: 1/4 of the font's average
// character width, y: 1/8 of its height), relative to the dialog's client area.
struct ZqDialogItem {
    LPCSTR className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX" or a registered class
    LPCSTR text;      // window text; for SS_ICON the icon's name (string or MAKEINTRESOURCE)
    WORD id;
    DWORD style; // WS_CHILD is added; WS_VISIBLE is the template's choice
    int x, y, cx, cy;
};

struct ZqDialogTemplate {
    DWORD style; // window styles and DS_* bits (DS_SETFONT uses fontName/pointSize)
    int x, y, cx, cy;
    LPCSTR caption;  // null or "" for none
    LPCSTR fontName; // with DS_SETFONT; null = the system font
    int pointSize;   // with DS_SETFONT
    const ZqDialogItem* items;
    size_t itemCount;
    LPCSTR menu = nullptr;      // menu resource of the dialog's module, or null
    LPCSTR className = nullptr; // window class of the dialog, null = the dialog class
};

// A flat menu resource: items in order; an item with MF_POPUP opens a pop-up whose items
// follow it, and MF_END on an item closes the level that item belongs to (so the last item of
// every pop-up and of the bar carries MF_END; a missing MF_END at the end closes all levels).
struct ZqMenuItem {
    UINT flags; // MF_POPUP, MF_END, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HELP...
    UINT id;    // command identifier (ignored for pop-ups)
    LPCSTR text;
};

// Each copies what it is given (strings included). A second registration of the same name in
// the same module replaces the first. FALSE for a null or malformed description.
BOOL ZqRegisterDialog(HINSTANCE hInstance, LPCSTR name, const ZqDialogTemplate* dialog);
BOOL ZqRegisterMenu(HINSTANCE hInstance, LPCSTR name, const ZqMenuItem* items, size_t count);
BOOL ZqRegisterAccelerators(HINSTANCE hInstance, LPCSTR name, const ACCEL* entries, size_t count);
// The registered template, or null (for code that lays out a template itself).
const ZqDialogTemplate* ZqFindDialog(HINSTANCE hInstance, LPCSTR name);

// ---------------------------------------------------------------- dialog manager
HWND CreateDialog(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam);
HWND CreateDialogIndirect(HINSTANCE hInstance, const ZqDialogTemplate* dialog, HWND owner,
                          DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE hInstance, const ZqDialogTemplate* dialog, HWND owner,
                               DLGPROC proc, LPARAM initParam);
int DialogBox(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM initParam);
int DialogBoxIndirectParam(HINSTANCE hInstance, const ZqDialogTemplate* dialog, HWND owner,
                           DLGPROC proc, LPARAM initParam);
BOOL EndDialog(HWND hDlg, int result);
LRESULT DefDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND hDlg, LPMSG msg);
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL previous);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL previous);
void MapDialogRect(HWND hDlg, LPRECT rect);
LONG GetDialogBaseUnits(); // of the system font: LOWORD width, HIWORD height
UINT GetDlgItemInt(HWND hDlg, int id, BOOL* translated, BOOL isSigned);
void SetDlgItemInt(HWND hDlg, int id, UINT value, BOOL isSigned);
void CheckDlgButton(HWND hDlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND hDlg, int id);
void CheckRadioButton(HWND hDlg, int firstId, int lastId, int checkId);

// ---------------------------------------------------------------- menus
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu); // and its pop-ups
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT idNewItem, LPCSTR text); // MF_POPUP: id = HMENU
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags); // destroys a pop-up it removes
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags); // keeps a pop-up it removes
BOOL ChangeMenu(HMENU menu, UINT cmd, LPCSTR text, UINT idNewItem, UINT flags);
// Previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED, or MF_CHECKED/MF_UNCHECKED); -1 when the
// item does not exist.
BOOL EnableMenuItem(HMENU menu, UINT idEnableItem, UINT enable);
BOOL CheckMenuItem(HMENU menu, UINT idCheckItem, UINT check);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT idHiliteItem, UINT hilite);
// The item's flags; for a pop-up the high byte is its item count. 0xFFFF (-1) when missing.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuItemCount(HMENU menu);             // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position); // 0xFFFF for a pop-up or a bad position
int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int maxCount, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);

// ---------------------------------------------------------------- accelerators
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR name);
int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg);

// ---------------------------------------------------------------- MDI
LRESULT DefFrameProc(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL TranslateMDISysAccel(HWND hwndMDIClient, LPMSG msg);

// ---------------------------------------------------------------- for the window manager
namespace zqp {

// Registers the predefined classes ("BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX",
// "MDICLIENT", the dialog class "#32770" and the menu pop-up class "#32768") as global classes
// when they are not registered. Cheap to call again; every dialog and menu call does.
void EnsureControlClasses();

// The dialog font's base units (average character width and height in pixels) of a dialog.
SIZE DialogBaseUnits(HWND hDlg);

} // namespace zqp
