#pragma once
// The one table from keys, scroll-bar codes and the mouse wheel to the view's operations, and
// the key names that --keys and the README use.
#include "zqview.h"

#include <string>
#include <vector>

enum class ViewOp {
    None,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    BegOfRecord,
    EndOfRecord,
    Home,
    End,
    TabLeft,
    TabRight,
};

struct KeyBinding {
    WORD vk;
    bool shift;
    bool ctrl;
    ViewOp op;
    const char* keys;   // as the README shows them
    const char* action; // what the view does
};
extern const KeyBinding kKeyTable[];
extern const size_t kKeyCount;

// The pager's keys of Text mode: typed characters, each one a key or command of the viewer.
struct LessKey {
    char character;
    const char* keys;   // as the README shows them
    const char* action; // what it does
};
extern const LessKey kLessKeys[];
extern const size_t kLessKeyCount;

// Scroll-bar parts: line and page parts act as the keys; the thumb positions by fraction.
struct ScrollBinding {
    bool vertical;
    WORD code; // SB_*
    ViewOp op;
};
extern const ScrollBinding kScrollTable[];
extern const size_t kScrollCount;

// Inputs that Help > Keys lists beside the tables above: in the view (the mouse, the bitmap's
// steps) and around it (menus, the MDI client, the running find).
struct InputHelp {
    const char* keys;
    const char* action;
};
extern const InputHelp kViewInputs[];
extern const size_t kViewInputCount;
extern const InputHelp kOtherInputs[];
extern const size_t kOtherInputCount;

ViewOp KeyOp(WORD vk, bool shift, bool ctrl);
ViewOp ScrollOp(bool vertical, WORD code);

// Bytes a tab moves in the views that step by bytes.
constexpr SHORT kTabBytes = 8;
// Lines one notch of the mouse wheel moves.
constexpr int kWheelLines = 3;

// Calls the operation on the view; pages move by the lines the window shows.
void ApplyOp(C_DISPLAY* view, HWND hWindow, ViewOp op);
// Scroll-bar thumb: fraction of the file (vertical) or of the record (horizontal).
void ApplyThumb(C_DISPLAY* view, HWND hWindow, bool vertical, WORD position);

// One key press as --keys names it: "Down", "PgDn", "Ctrl+End", "Shift+Tab", "F2", "a",
// optionally repeated ("Down*5").
struct KeyStroke {
    WORD vk = 0;
    bool shift = false, ctrl = false, alt = false;
};
// Words separated by spaces or commas; false (and the bad word in *bad) for an unknown name
// or a malformed count, false with *bad empty for more than kMaxKeyStrokes presses in all.
constexpr size_t kMaxKeyRepeat = 100000;
constexpr size_t kMaxKeyStrokes = 1000000;
bool ParseKeys(const std::string& text, std::vector<KeyStroke>* keys, std::string* bad);
std::string KeyName(WORD vk);
