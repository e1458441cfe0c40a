// Key table, scroll-bar table and key names.
#include "keys.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

// Maps keys and scroll-bar codes to operations of the view, and turns key scripts into key
// presses. KeyOp and ScrollOp look their input up in constant tables and answer with a ViewOp,
// which ApplyOp turns into one call on the view. ApplyThumb goes round ViewOp because a thumb
// carries a position, which an enumerator can't hold. ParseKeys works apart from the view: its
// KeyStroke values hold the code and the Shift and Ctrl flags in the form KeyOp takes. The tables
// keep the help text beside each binding, so a changed row needs both halves changed together.
const KeyBinding kKeyTable[] = {
    {VK_UP, false, false, ViewOp::Up, "Up", "cursor one line (record) up"},
    {VK_DOWN, false, false, ViewOp::Down, "Down", "cursor one line (record) down"},
    {VK_LEFT, false, false, ViewOp::Left, "Left", "cursor one position left"},
    {VK_RIGHT, false, false, ViewOp::Right, "Right", "cursor one position right"},
    {VK_PRIOR, false, false, ViewOp::PageUp, "PgUp", "a window's lines up"},
    {VK_NEXT, false, false, ViewOp::PageDown, "PgDn", "a window's lines down"},
    {VK_HOME, false, false, ViewOp::BegOfRecord, "Home", "start of the record (line)"},
    {VK_END, false, false, ViewOp::EndOfRecord, "End", "end of the record (line)"},
    {VK_HOME, false, true, ViewOp::Home, "Ctrl+Home", "first line of the file"},
    {VK_END, false, true, ViewOp::End, "Ctrl+End", "last line of the file"},
    {VK_TAB, false, false, ViewOp::TabRight, "Tab", "8 bytes (user records: a field) on"},
    {VK_TAB, true, false, ViewOp::TabLeft, "Shift+Tab", "8 bytes (user records: a field) back"},
};
// The header declares the arrays without a bound, so sizeof works only here, where the initializer
// is seen; code elsewhere needs these counts.
const size_t kKeyCount = sizeof kKeyTable / sizeof kKeyTable[0];

// Typed characters rather than virtual keys, so case counts: 'n' and 'N' are separate rows. The
// rows hold no ViewOp and KeyOp doesn't search them, so a new row here binds nothing through
// KeyOp.
const LessKey kLessKeys[] = {
    {'/', "/", "View > Find... forward"},
    {'?', "?", "View > Find... backward"},
    {'n', "n", "find again in the direction of the last search"},
    {'N', "N", "find again the other way"},
    {'g', "g", "first line of the file, as Ctrl+Home"},
    {'G', "G", "last line of the file, as Ctrl+End"},
    {' ', "Space", "a window's lines down, as PgDn"},
    {'b', "b", "a window's lines up, as PgUp"},
    {'q', "q", "File > Close"},
    {'&', "&", "View > Filter..."},
};
const size_t kLessKeyCount = sizeof kLessKeys / sizeof kLessKeys[0];

// Windows uses the same codes for both bars, so the flag is part of the lookup: SB_LINEUP is Up on
// the vertical bar and Left on the horizontal one. Thumb codes have no row and get None from
// ScrollOp.
const ScrollBinding kScrollTable[] = {
    {true, SB_LINEUP, ViewOp::Up},        {true, SB_LINEDOWN, ViewOp::Down},
    {true, SB_PAGEUP, ViewOp::PageUp},    {true, SB_PAGEDOWN, ViewOp::PageDown},
    {true, SB_TOP, ViewOp::Home},         {true, SB_BOTTOM, ViewOp::End},
    {false, SB_LINEUP, ViewOp::Left},     {false, SB_LINEDOWN, ViewOp::Right},
    {false, SB_PAGEUP, ViewOp::TabLeft},  {false, SB_PAGEDOWN, ViewOp::TabRight},
    {false, SB_TOP, ViewOp::BegOfRecord}, {false, SB_BOTTOM, ViewOp::EndOfRecord},
};
const size_t kScrollCount = sizeof kScrollTable / sizeof kScrollTable[0];

const InputHelp kViewInputs[] = {
    {"Shift+key", "as the key alone, where Shift has no binding"},
    {"scroll bars", "as the keys; the box to its fraction of the file"},
    {"click", "the cursor to the byte (line and column) clicked"},
    {"arrows (Bitmap)", "the picture one pixel"},
    {"PgUp, PgDn (Bitmap)", "the picture ten pixels; Tab, Shift+Tab as well"},
};
const size_t kViewInputCount = sizeof kViewInputs / sizeof kViewInputs[0];

const InputHelp kOtherInputs[] = {
    {"F10, Alt", "opens the File menu"},
    {"Left, Right (in a menu)", "the menu before, after it on the bar"},
    {"Enter, Escape (in a menu)", "chooses the item, closes the menu"},
    {"Ctrl+F6", "the next document window"},
    {"F6", "the keys to the inspector panel and back (Escape, Tab too)"},
    {"Ctrl+C, Ctrl+Shift+C (inspector)", "copies the selected row, every row"},
    {"E (inspector)", "the other byte order"},
    {"Escape", "cancels a running find or a go-to that waits"},
};
const size_t kOtherInputCount = sizeof kOtherInputs / sizeof kOtherInputs[0];

// The exact match must come first: Shift+Tab finds TabLeft there, while the second pass alone
// would give TabRight. Shift+Down has no row, so the second pass finds plain Down. Ctrl is never
// dropped: Ctrl+Shift+Home becomes Ctrl+Home, but Ctrl+Up gives None.
ViewOp KeyOp(WORD vk, bool shift, bool ctrl) {
    for (const KeyBinding& k : kKeyTable)
        if (k.vk == vk && k.shift == shift && k.ctrl == ctrl) return k.op;
    // Shift with a key that has no Shift binding of its own acts as the plain key.
    if (shift)
        for (const KeyBinding& k : kKeyTable)
            if (k.vk == vk && !k.shift && k.ctrl == ctrl) return k.op;
    return ViewOp::None;
}

ViewOp ScrollOp(bool vertical, WORD code) {
    for (const ScrollBinding& s : kScrollTable)
        if (s.vertical == vertical && s.code == code) return s.op;
    return ViewOp::None;
}

void ApplyOp(C_DISPLAY* view, HWND h, ViewOp op) {
    if (!view) return;
    // Without settings, or with a line count below 1, a page counts as one line, so the page
    // operations never get a zero or negative distance.
    SHORT page = view->settings ? view->settings->visibleLines : 1;
    if (page < 1) page = 1;
    // Every ViewOp has its case and there is no default, so a compiler that warns about unhandled
    // enumerators will point here when one is added.
    switch (op) {
    case ViewOp::None:
        break;
    case ViewOp::Up:
        view->Up(h);
        break;
    case ViewOp::Down:
        view->Down(h);
        break;
    case ViewOp::Left:
        view->Left(h);
        break;
    case ViewOp::Right:
        view->Right(h);
        break;
    case ViewOp::PageUp:
        view->PageUp(h, page);
        break;
    case ViewOp::PageDown:
        view->PageDown(h, page);
        break;
    case ViewOp::BegOfRecord:
        view->BegOfRecord(h);
        break;
    case ViewOp::EndOfRecord:
        view->EndOfRecord(h);
        break;
    case ViewOp::Home:
        view->Home(h);
        break;
    case ViewOp::End:
        view->End(h);
        break;
    case ViewOp::TabLeft:
        view->TabLeft(h, kTabBytes);
        break;
    case ViewOp::TabRight:
        view->TabRight(h, kTabBytes);
        break;
    }
}

void ApplyThumb(C_DISPLAY* view, HWND h, bool vertical, WORD position) {
    if (!view) return;
    // The position is in ten-thousandths: 2500 gives 0.25. Values from 10000 up give exactly 1.0,
    // and a WORD can't be negative, so the fraction stays within 0 to 1.
    double fraction = position >= 10000 ? 1.0 : position / 10000.0;
    if (vertical)
        view->SetRecord(h, fraction);
    else
        view->SetColumn(h, fraction);
}

namespace {

struct Named {
    const char* name;
    WORD vk;
};
// Several names may share one code. ParseOne accepts each of them, but KeyName returns the first
// match, so the name to be shown must stand first: VK_PRIOR reads back as "PgUp", not "PageUp" or
// "Prior".
const Named kNames[] = {
    {"Up", VK_UP},         {"Down", VK_DOWN},    {"Left", VK_LEFT},      {"Right", VK_RIGHT},
    {"PgUp", VK_PRIOR},    {"PageUp", VK_PRIOR}, {"Prior", VK_PRIOR},    {"PgDn", VK_NEXT},
    {"PageDown", VK_NEXT}, {"Next", VK_NEXT},    {"Home", VK_HOME},      {"End", VK_END},
    {"Tab", VK_TAB},       {"Enter", VK_RETURN}, {"Return", VK_RETURN},  {"Esc", VK_ESCAPE},
    {"Escape", VK_ESCAPE}, {"Space", VK_SPACE},  {"Backspace", VK_BACK}, {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
};

// Compares without regard to case. The loop stops at the end of the shorter text, so the last test
// must see both ended; otherwise "Page" would match "PageUp". The casts matter because tolower is
// undefined for negative char values.
bool Same(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return i == a.size() && !b[i];
}

// Takes one word without its repeat count. Modifiers are stored as they are peeled off, so after a
// false return *k may be half filled and must be dropped, as ParseKeys does.
bool ParseOne(std::string word, KeyStroke* k) {
    for (;;) {
        size_t plus = word.find('+');
        // A plus at either end separates nothing. "Ctrl+" stays whole, matches no key name below
        // and is refused.
        if (plus == std::string::npos || plus == 0 || plus + 1 == word.size()) break;
        std::string mod = word.substr(0, plus);
        if (Same(mod, "ctrl") || Same(mod, "control"))
            k->ctrl = true;
        else if (Same(mod, "shift"))
            k->shift = true;
        else if (Same(mod, "alt"))
            k->alt = true;
        else
            return false;
        word = word.substr(plus + 1);
    }
    for (const Named& n : kNames) {
        if (Same(word, n.name)) {
            k->vk = n.vk;
            return true;
        }
    }
    // At most two digits reach atoi. "F12" gives VK_F1 + 11, "F13" fails the range test and ends
    // as unknown, and a lone "F" falls through to the letter key.
    if ((word[0] == 'F' || word[0] == 'f') && word.size() >= 2 && word.size() <= 3 &&
        word.find_first_not_of("0123456789", 1) == std::string::npos) {
        int n = std::atoi(word.c_str() + 1);
        if (n >= 1 && n <= 12) {
            k->vk = WORD(VK_F1 + n - 1);
            return true;
        }
    }
    if (word.size() == 1 && std::isalnum((unsigned char)word[0])) {
        char c = word[0];
        // A capital stands for the shifted letter, so "G" sets Shift. After Ctrl it does not:
        // "Ctrl+C" is plain Ctrl and C, and Shift must be written out.
        if (std::isupper((unsigned char)c)) k->shift = k->shift || !k->ctrl;
        // Virtual-key codes of letters and digits equal their upper-case ASCII codes.
        k->vk = WORD(std::toupper((unsigned char)c));
        return true;
    }
    return false;
}

} // namespace

// Appends to *keys and leaves what is already there. On failure, the presses of the words before
// the bad one stay in *keys. Text with only separators succeeds and adds nothing.
bool ParseKeys(const std::string& text, std::vector<KeyStroke>* keys, std::string* bad) {
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::istringstream in(spaced);
    std::string word;
    // Starts from the presses already in *keys, so the bound holds over several calls that fill
    // one vector.
    size_t total = keys->size();
    while (in >> word) {
        size_t repeat = 1;
        // "Down*5" splits into "Down" and 5. A star in front is no repeat mark, so "*5" goes to
        // ParseOne whole and is refused.
        size_t star = word.rfind('*');
        if (star != std::string::npos && star > 0) {
            // Digits only, and no more than fit the limit: "*5x" and "*4294967297" are typos.
            const std::string count = word.substr(star + 1);
            // The tests run in order: stoul throws on text without digits or on overflow, so it
            // may only see one to six digits.
            if (count.empty() || count.size() > 6 ||
                count.find_first_not_of("0123456789") != std::string::npos ||
                (repeat = std::stoul(count)) < 1 || repeat > kMaxKeyRepeat) {
                *bad = word;
                return false;
            }
            word = word.substr(0, star);
        }
        // Made anew for each word, so modifiers don't carry over to the next one.
        KeyStroke k;
        if (!ParseOne(word, &k)) {
            *bad = word;
            return false;
        }
        // Counted before anything is stored: a script never takes more memory than the bound.
        total += repeat;
        if (total > kMaxKeyStrokes) {
            bad->clear();
            return false;
        }
        keys->insert(keys->end(), repeat, k);
    }
    return true;
}

// Names the key alone, without modifiers. The "?" for an unknown code is no name that ParseKeys
// would read back.
std::string KeyName(WORD vk) {
    for (const Named& n : kNames)
        if (n.vk == vk) return n.name;
    if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - VK_F1 + 1);
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, char(vk));
    return "?";
}
