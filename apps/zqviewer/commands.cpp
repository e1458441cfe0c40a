// The command table: menus, accelerators and speed-bar buttons in one place.
#include "commands.h"

// Indexed by MenuPopup, so the order of the names must follow that enum: kViewMenu is 2 and picks
// "&View".
const char* const kPopupNames[kPopupCount] = {"&File", "&Edit", "&View", "&Window", "&Help"};

// FVIRTKEY makes the key a virtual-key code. The codes of letters and digits equal their
// upper-case characters, which is why rows can say 'O' or '1', while a lower-case letter would
// name a different key. The macro is undefined again after the table.
#define CTRL (FVIRTKEY | FCONTROL)
// The order of the rows within one pop-up is the order of its items, and a row with id 0 separates
// groups. For the ids written as a FIRST plus a number, the number is what carries the meaning,
// not the place in the table: the character sets list + 0 last, and IDM_MODE_FIRST + 6 is 2017,
// which is IDM_MODE_LAST. The key named after the tab is only text, so it has to be kept in step
// with accelFlags and accelKey by hand. The header's extern declaration is what gives this const
// array external linkage.
const CommandEntry kCommands[] = {
    {IDM_OPEN, kFileMenu, "&Open...\tCtrl+O", CTRL, 'O', "Open a file"},
    {IDM_CLOSE, kFileMenu, "&Close\tCtrl+F4", CTRL, VK_F4, nullptr},
    {0, kFileMenu, nullptr, 0, 0, nullptr},
    {IDM_SAVE_SELECTION, kFileMenu, "&Save selection as...", 0, 0, nullptr},
    {0, kFileMenu, nullptr, 0, 0, nullptr},
    {IDM_EXIT, kFileMenu, "E&xit\tAlt+F4", FVIRTKEY | FALT, VK_F4, nullptr},
    {IDM_COPY, kEditMenu, "&Copy\tCtrl+C", CTRL, 'C', "Copy the selection"},
    {IDM_COPY_FIRST + 0, kEditMenu, "Copy as &hex bytes", 0, 0, nullptr},
    {IDM_COPY_FIRST + 1, kEditMenu, "Copy as the &lines shown", 0, 0, nullptr},
    {IDM_COPY_FIRST + 2, kEditMenu, "Copy as C &array", 0, 0, nullptr},
    {IDM_COPY_FIRST + 3, kEditMenu, "Copy as &Base64", 0, 0, nullptr},
    {IDM_COPY_FIRST + 4, kEditMenu, "Copy as &raw text", 0, 0, nullptr},
    {0, kEditMenu, nullptr, 0, 0, nullptr},
    {IDM_SELECT_ALL, kEditMenu, "Select &all\tCtrl+A", CTRL, 'A', nullptr},
    {IDM_MODE_FIRST + 0, kViewMenu, "&Text\tCtrl+1", CTRL, '1', "Show the file as text lines"},
    {IDM_MODE_FIRST + 1, kViewMenu, "&Hex\tCtrl+2", CTRL, '2', "Show the bytes in hexadecimal"},
    {IDM_MODE_FIRST + 2, kViewMenu, "&ASCII Dump\tCtrl+3", CTRL, '3',
     "Show the bytes as characters"},
    {IDM_MODE_FIRST + 3, kViewMenu, "&Binary\tCtrl+4", CTRL, '4', "Show the bytes as bits"},
    {IDM_MODE_FIRST + 4, kViewMenu, "&Fixed\tCtrl+5", CTRL, '5', "Show fixed-length records"},
    {IDM_MODE_FIRST + 5, kViewMenu, "&User records\tCtrl+6", CTRL, '6', "Show records of a layout"},
    {IDM_MODE_FIRST + 6, kViewMenu, "Bit&map\tCtrl+7", CTRL, '7', "Show the picture"},
    {0, kViewMenu, nullptr, 0, 0, nullptr},
    {IDM_CHARSET_FIRST + 1, kViewMenu, "Characters: UTF-&8", 0, 0, nullptr},
    {IDM_CHARSET_FIRST + 2, kViewMenu, "Characters: Latin-&1", 0, 0, nullptr},
    {IDM_CHARSET_FIRST + 3, kViewMenu, "Characters: UTF-16 L&E", 0, 0, nullptr},
    {IDM_CHARSET_FIRST + 4, kViewMenu, "Characters: UTF-16 BE (&6)", 0, 0, nullptr},
    {IDM_CHARSET_FIRST + 0, kViewMenu, "Characters: OEM b&ytes", 0, 0, nullptr},
    {IDM_LINE_ENDS, kViewMenu, "Show line en&ds", 0, 0, nullptr},
    {0, kViewMenu, nullptr, 0, 0, nullptr},
    {IDM_OPTIONS, kViewMenu, "&Options...\tF2", FVIRTKEY, VK_F2, "Record, header, radix, font"},
    {0, kViewMenu, nullptr, 0, 0, nullptr},
    {IDM_FIND, kViewMenu, "&Find...\tCtrl+F", CTRL, 'F', nullptr},
    {IDM_FIND_NEXT, kViewMenu, "Find &next\tF3", FVIRTKEY, VK_F3, nullptr},
    {IDM_FIND_PREVIOUS, kViewMenu, "Find &previous\tShift+F3", FVIRTKEY | FSHIFT, VK_F3, nullptr},
    {IDM_GOTO, kViewMenu, "&Go to...\tCtrl+G", CTRL, 'G', nullptr},
    {IDM_FOLLOW, kViewMenu, "Fo&llow\tF", FVIRTKEY, 'F', nullptr},
    {IDM_MARK_CHANGES, kViewMenu, "&Mark changes", 0, 0, nullptr},
    {IDM_HIGHLIGHTS, kViewMenu, "High&lights...", 0, 0, nullptr},
    {IDM_FILTER, kViewMenu, "Fil&ter...", 0, 0, nullptr},
    {IDM_FILTER_OFF, kViewMenu, "Filter o&ff", 0, 0, nullptr},
    {0, kViewMenu, nullptr, 0, 0, nullptr},
    {IDM_INSPECTOR, kViewMenu, "&Inspector\tCtrl+I", CTRL, 'I', nullptr},
    {IDM_COLOUR_BYTES, kViewMenu, "&Colour bytes", 0, 0, nullptr},
    {IDM_CHAR_COLUMN_FIRST + 0, kViewMenu, "Character column: OEM (&7)", 0, 0, nullptr},
    {IDM_CHAR_COLUMN_FIRST + 1, kViewMenu, "Character column: Latin-1 (&9)", 0, 0, nullptr},
    {IDM_CHAR_COLUMN_FIRST + 2, kViewMenu, "Character column: ASCII (&0)", 0, 0, nullptr},
    {IDM_GUESS_RECORD, kViewMenu, "Guess &record length...", 0, 0, nullptr},
    {0, kViewMenu, nullptr, 0, 0, nullptr},
    {IDM_SPEEDBAR, kViewMenu, "&Speed bar", 0, 0, nullptr},
    {IDM_STATUSBAR, kViewMenu, "St&atus bar", 0, 0, nullptr},
    {IDM_CASCADE, kWindowMenu, "&Cascade\tShift+F5", FVIRTKEY | FSHIFT, VK_F5, nullptr},
    {IDM_TILE, kWindowMenu, "&Tile\tShift+F4", FVIRTKEY | FSHIFT, VK_F4, nullptr},
    {IDM_ARRANGE, kWindowMenu, "&Arrange Icons", 0, 0, nullptr},
    {0, kWindowMenu, nullptr, 0, 0, nullptr},
    {IDM_COMPARE, kWindowMenu, "Com&pare...", 0, 0, nullptr},
    {IDM_NEXT_DIFFERENCE, kWindowMenu, "&Next difference\tF7", FVIRTKEY, VK_F7, nullptr},
    {IDM_PREVIOUS_DIFFERENCE, kWindowMenu, "P&revious difference\tShift+F7", FVIRTKEY | FSHIFT,
     VK_F7, nullptr},
    {IDM_COMPARE_END, kWindowMenu, "&End compare", 0, 0, nullptr},
    {0, kWindowMenu, nullptr, 0, 0, nullptr},
    // The document windows' own keys (the MDI client's), shown here so that they are found.
    {IDM_MINIMIZE, kWindowMenu, "Minimi&ze", 0, 0, nullptr},
    {IDM_MAXIMIZE, kWindowMenu, "Ma&ximize\tCtrl+F10", 0, 0, nullptr},
    {IDM_RESTORE, kWindowMenu, "Re&store\tCtrl+F5", 0, 0, nullptr},
    {IDM_KEYS, kHelpMenu, "&Keys...\tF1", FVIRTKEY, VK_F1, nullptr},
    {0, kHelpMenu, nullptr, 0, 0, nullptr},
    {IDM_ABOUT, kHelpMenu, "&About ZQ Viewer...", 0, 0, "About ZQ Viewer"},
};
#undef CTRL
// Has to be computed here, because the header declares the array without a size and sizeof cannot
// be used on it elsewhere. The separators are counted too, so loops over the table also meet rows
// with id 0 and null text.
const size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

// A row of kCommands has room for one key only, so a further key for the same command goes here.
// It adds no menu item and does not show in the menu text.
const ExtraAccelerator kExtraAccelerators[] = {
    {FVIRTKEY | FCONTROL, VK_INSERT, IDM_COPY},
};
// Counted from the array, so a new row needs no other change here.
const size_t kExtraAcceleratorCount = sizeof kExtraAccelerators / sizeof kExtraAccelerators[0];

namespace {

// Hints of the items that have no speed-bar button.
const struct {
    // Matched against the command id by a linear search that takes the first hit, so the order is
    // free and a second row for the same id would not be reached.
    UINT id;
    // Looked at only when the command's own row in kCommands has a null hint. Giving such a
    // command a hint there instead would also declare a speed-bar button for it.
    const char* hint;
} kMenuHints[] = {
    {IDM_CLOSE, "Close the document window"},
    {IDM_EXIT, "Close every document and end the viewer"},
    {IDM_FIND, "Find text or hex bytes"},
    {IDM_FIND_NEXT, "Find the next match of the last pattern"},
    {IDM_FIND_PREVIOUS, "Find the previous match of the last pattern"},
    {IDM_GOTO, "Go to an offset, a line or a percentage"},
    {IDM_FOLLOW, "Keep to the end of a growing file"},
    {IDM_FILTER, "Show only the lines that match (or do not match) patterns"},
    {IDM_FILTER_OFF, "Show every line again"},
    {IDM_SPEEDBAR, "Show or hide the speed bar"},
    {IDM_STATUSBAR, "Show or hide the status bar"},
    {IDM_CASCADE, "Lay the document windows over each other"},
    {IDM_TILE, "Lay the document windows side by side"},
    {IDM_ARRANGE, "Line up the minimized document windows"},
    {IDM_MINIMIZE, "Make the document window an icon"},
    {IDM_MAXIMIZE, "Let the document window fill the frame"},
    {IDM_RESTORE, "Give the document window back its own size"},
};

} // namespace

// Looks in three places in turn: the command table, the hints of items without a button, and the
// range of recent-file ids. The result is a string literal, so the caller has nothing to free and
// does not get a null pointer.
const char* MenuHintOf(UINT id) {
    // A row with a null hint does not end the search. IDM_FIND is in the table without a hint, so
    // it falls through to the list below, while IDM_OPEN is answered here.
    for (size_t i = 0; i < kCommandCount; ++i)
        if (kCommands[i].id == id && kCommands[i].hint) return kCommands[i].hint;
    // Separators have id 0, which is not in this list either, so asking for 0 ends with the empty
    // string.
    for (const auto& h : kMenuHints)
        if (h.id == id) return h.hint;
    // The recent files have no rows of their own, since their items depend on what was opened. The
    // nine ids 2101 to 2109 share one hint.
    if (id >= IDM_RECENT_FIRST && id <= IDM_RECENT_LAST) return "Open this file again";
    // Also the answer for commands that have no hint in either table, such as IDM_SELECT_ALL.
    return "";
}
