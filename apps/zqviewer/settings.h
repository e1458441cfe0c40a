#pragma once
// What the viewer remembers in its profile file: the recent files, per file (the 100 latest,
// keyed by full path) the mode, cursor and display options, the frame's placement and which
// bars are shown. Every value read back is checked, so a damaged profile only loses settings.
#include "modes.h"
#include "navigate/line_filter.h"

#include <string>
#include <vector>

struct FileMemory {
    Mode mode = Mode::Hex;
    DWORD cursor = 0;
    WORD record = 0; // bytes per line; 0 = as many as fit
    DWORD header = 0;
    WORD radix = 16;
    WORD mask = 1;
    std::string layout;
    bool colours = true; // byte classes in colour (View > Colour bytes)
    WORD fontSize = 0;   // character cell height; 0: the default
    // Text mode's characters: the character set (CHARSET_*), the tab width (0: a tab is one
    // cell) and whether line ends are shown.
    WORD charset = 0;
    WORD tabWidth = 8;
    bool lineEnds = false;
    // The byte modes' character column (window/char_column.h): 0 OEM, 1 Latin-1, 2 ASCII.
    WORD charColumn = 0;
    // Text mode's filter: its patterns (kept after it is turned off, for the dialog) and
    // whether it is on.
    bool filterOn = false;
    bool filterAny = false;
    bool filterInvert = false;
    std::vector<FILTER_PATTERN> filter;
};

// One file's slot in the profile.
struct MemorySlot {
    std::string key;
    FileMemory memory;
    DWORD stamp = 0; // larger: used more lately
};

struct FramePlacement {
    RECT rect{};
    bool valid = false;
    bool maximized = false;
    bool documentsMaximized = false; // how the documents were shown when the frame closed
    bool speedBar = true;
    bool statusBar = true;
    bool inspector = false;    // the data inspector panel is shown
    int inspectorWidth = 0;    // its width in pixels; 0: the panel's own default
    bool inspectorBig = false; // it reads the bytes big endian
    // The native window on the desktop, in the desktop's pixels (the frame lies inside it).
    RECT nativeRect{};
    bool nativeValid = false;
    bool nativeMaximized = false;
};

class Settings {
  public:
    static constexpr size_t kRecentCount = 9;
    static constexpr int kMemoryCount = 100;

    explicit Settings(HINSTANCE hInstance) : hInst(hInstance) {}

    std::vector<std::string> RecentFiles() const;
    // Puts the file first in the list (once), dropping the oldest beyond nine.
    void AddRecent(const std::string& fullPath) const;
    void RemoveRecent(const std::string& fullPath) const;

    bool Recall(const std::string& fullPath, FileMemory* memory) const;
    // Stores the file's memory in its own slot, or in the slot used longest ago.
    void Remember(const std::string& fullPath, const FileMemory& memory) const;

    // When the profile is too large to be used ("" when it is not): what the user is told.
    // Such a profile is neither read nor replaced.
    std::string OversizedMessage() const;

    FramePlacement Placement() const;
    void SavePlacement(const FramePlacement& placement) const;

  private:
    void WriteRecent(const std::vector<std::string>& before,
                     const std::vector<std::string>& after) const;
    // The slot that holds the key (*found), else an empty one, else the one used longest ago.
    int FindSlot(const std::string& key, bool* found) const;
    HINSTANCE hInst;
    // What the last FindSlot saw: the found slot's memory and stamp, the newest stamp.
    mutable MemorySlot found_;
    mutable DWORD lastStamp = 0;
};

// The absolute, resolved path of a file (links and "." followed), the key of its memory.
std::string FullPath(const std::string& path);
// The key under which a path is remembered: 16 hexadecimal digits of a hash of the full path,
// so that a path of any length has a key of its own.
std::string MemoryKey(const std::string& fullPath);
// The state value of a file's memory and its reading; false for a malformed value.
std::string FormatState(const FileMemory& memory, DWORD stamp);
bool ParseState(const std::string& text, FileMemory* memory, DWORD* stamp);

// Removes the text views' index files ("%08u.tmp" in the viewer's folder) that no running
// viewer holds: those of viewers that were killed. The count removed.
int RemoveAbandonedIndexFiles();

// The text options of a file's memory ("<charset> <tab width> <line ends>", then the
// character column's choice when it is not OEM) and their reading; false, with nothing
// changed, for a malformed value.
std::string FormatTextOptions(const FileMemory& memory);
bool ParseTextOptions(const std::string& text, FileMemory* memory);
