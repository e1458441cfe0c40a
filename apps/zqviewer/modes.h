#pragma once
// The seven view modes of a document window: which view each one makes, its menu name, and
// the mode a file gets the first time it is opened.
#include "zqview.h"

#include <string>

struct Layout;

enum class Mode : int { Text = 1, Hex, Dump, Binary, Fixed, User, Bitmap };
constexpr int kModeCount = 7;

inline int ModeIndex(Mode m) {
    return static_cast<int>(m) - 1;
}
inline Mode ModeAt(int index) {
    return static_cast<Mode>(index + 1);
}
bool ValidMode(int value);

// The menu name: the first five from the view library's string table, then our own two.
std::string ModeName(Mode mode);
// Parses a --mode word ("hex", "ascii-dump", "dump", "user", ...), case-insensitive.
bool ParseMode(const std::string& word, Mode* mode);
// A short lower-case word for the mode ("text", "hex", "dump", ...), the inverse of ParseMode.
const char* ModeWord(Mode mode);

// Whether the bitmap view accepts the file.
bool IsBitmapFile(const char* path);
// Whether the first bytes look like text: no NUL, and nearly all printable ASCII, white space,
// well-formed UTF-8 or the printable upper half of the 8-bit Latin code pages.
bool LooksLikeText(const unsigned char* bytes, size_t length);
// Bitmap when the bitmap view accepts it, Text when its first 64 KiB look like text, else Hex.
Mode DetectMode(const char* path);

// The character set a file is read in the first time it is opened (charset.h), from its
// first 64 KiB.
WORD DetectFileCharset(const char* path);
// The widest tab the Options dialog accepts.
constexpr WORD kMaxTabWidth = 32;

// Fixed-mode records when the host has no length of its own for the file.
constexpr WORD kDefaultFixedRecord = 80;
// The record length (bytes a line) a file gets in a mode before the user picks one: 16 for Hex,
// the dumpers' usual line; 64 characters for ASCII Dump and 8 bytes (64 bits) for Binary, each
// about as wide as 16 hex bytes; 80 for Fixed. The modes without records take Hex's.
WORD DefaultRecord(Mode mode);
// Bytes of the band buffer each bitmap paint reads through.
constexpr LONG kBitmapBand = 64 * 1024;
// How long one call of the text index task may run steps while no message waits.
constexpr unsigned kIndexSliceMicroseconds = 500;

// Makes the view of `mode` for the document's window. `layout` is needed for User records
// (null gives a view with nothing to show). The settings must be filled as a host fills them.
C_DISPLAY* MakeView(Mode mode, C_OBJ* owner, HWND hWindow, HFONT hFont, const char* path,
                    DISPLAY_SETTINGS* settings, const Layout* layout);
// Text mode in a Unicode character set: the Unicode text view (a C_TEXT on the same index);
// other modes and CHARSET_OEM as above.
C_DISPLAY* MakeTextView(Mode mode, C_OBJ* owner, HWND hWindow, HFONT hFont, const char* path,
                        DISPLAY_SETTINGS* settings, const Layout* layout,
                        const TEXT_LAYOUT_OPTIONS& text);
