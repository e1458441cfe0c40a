#pragma once
// The viewer's commands: identifiers, and the one table from which the menu bar, the
// accelerator table, the speed bar's buttons and their hints are all made. A new command is
// one new row here (and its handler in the frame or the document).
#include "win16.h"

#include <cstddef>

// Speed-bar buttons show bitmaps n, n + 200 and n + 400, so button commands stay below 2200.
enum : UINT {
    IDM_OPEN = 2001,
    IDM_CLOSE = 2002,
    IDM_EXIT = 2003,
    IDM_SAVE_SELECTION = 2004,
    IDM_MODE_FIRST = 2011, // + ModeIndex: Text ... Bitmap
    IDM_MODE_LAST = 2017,
    IDM_OPTIONS = 2020,
    IDM_SPEEDBAR = 2021,
    IDM_STATUSBAR = 2022,
    IDM_CASCADE = 2030,
    IDM_TILE = 2031,
    IDM_ARRANGE = 2032,
    IDM_MINIMIZE = 2033, // the active document window
    IDM_MAXIMIZE = 2034,
    IDM_RESTORE = 2035,
    IDM_ABOUT = 2040,
    IDM_KEYS = 2041,
    IDM_FIND = 2050,
    IDM_FIND_NEXT = 2051,
    IDM_FIND_PREVIOUS = 2052,
    IDM_GOTO = 2053,
    IDM_FOLLOW = 2054,
    IDM_MARK_CHANGES = 2055,
    IDM_INSPECTOR = 2060,
    IDM_COLOUR_BYTES = 2061,
    IDM_GUESS_RECORD = 2062,
    IDM_HIGHLIGHTS = 2056,
    IDM_COMPARE = 2064,
    IDM_COMPARE_END = 2065,
    IDM_NEXT_DIFFERENCE = 2066,
    IDM_PREVIOUS_DIFFERENCE = 2067,
    IDM_COPY = 2070,
    IDM_COPY_FIRST = 2071, // + CopyFormat: Copy as hex bytes ... as text
    IDM_COPY_LAST = 2075,
    IDM_SELECT_ALL = 2076,
    IDM_FILTER = 2080,
    IDM_FILTER_OFF = 2081,
    IDM_CHARSET_FIRST = 2090, // + CHARSET_*: OEM bytes, UTF-8, Latin-1, UTF-16 LE, UTF-16 BE
    IDM_CHARSET_LAST = 2094,
    IDM_LINE_ENDS = 2095,
    IDM_CHAR_COLUMN_FIRST = 2096, // + CHAR_COLUMN_*: OEM, Latin-1, ASCII
    IDM_CHAR_COLUMN_LAST = 2098,
    IDM_RECENT_FIRST = 2101, // the last nine files, newest first
    IDM_RECENT_LAST = 2109,
};

// Pop-ups of the menu bar, in order; the Window pop-up holds the document list.
enum MenuPopup { kFileMenu, kEditMenu, kViewMenu, kWindowMenu, kHelpMenu, kPopupCount };
extern const char* const kPopupNames[kPopupCount];

struct CommandEntry {
    UINT id;          // 0: a separator
    MenuPopup popup;  // where the menu item goes
    const char* text; // menu text, the accelerator's name after a tab
    BYTE accelFlags;  // FVIRTKEY | FCONTROL ...; 0: no accelerator
    WORD accelKey;    // virtual key
    const char* hint; // status-bar hint while its speed-bar button is pressed; null: no button
};
extern const CommandEntry kCommands[];
extern const size_t kCommandCount;

// Second keys of commands whose first key is in the table (Ctrl+Insert for Copy).
struct ExtraAccelerator {
    BYTE flags;
    WORD key;
    UINT id;
};
extern const ExtraAccelerator kExtraAccelerators[];
extern const size_t kExtraAcceleratorCount;

// The status-bar hint of a menu item while it is highlighted: the speed-bar button's hint
// where it has one; "" for none.
const char* MenuHintOf(UINT id);

// Where the recent files go in the File pop-up: before this command.
constexpr UINT kRecentBefore = IDM_EXIT;
