// The keys list.
#include "key_help.h"

#include "commands.h"
#include "keys.h"

#include <algorithm>

namespace {

// A menu text without its mnemonic marks ("&Open..." is "Open...").
std::string Plain(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the mark and copies the character after it unseen, so "&&" gives one "&"; a lone
        // "&" at the end stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// The accelerator's name when the menu text does not show it.
std::string AcceleratorName(const CommandEntry& c) {
    std::string name;
    if (c.accelFlags & FCONTROL) name += "Ctrl+";
    if (c.accelFlags & FSHIFT) name += "Shift+";
    if (c.accelFlags & FALT) name += "Alt+";
    return name + KeyName(c.accelKey);
}

} // namespace

// Builds the sections afresh from the key, command and popup tables on each call, so a row added
// to a table appears here by itself.
std::vector<KeyHelpSection> KeyHelp() {
    std::vector<KeyHelpSection> help;

    KeyHelpSection view{"In the view", {}};
    for (size_t i = 0; i < kKeyCount; ++i)
        view.rows.push_back({kKeyTable[i].keys, kKeyTable[i].action});
    for (size_t i = 0; i < kViewInputCount; ++i)
        view.rows.push_back({kViewInputs[i].keys, kViewInputs[i].action});
    view.rows.push_back({"mouse wheel", std::to_string(kWheelLines) + " lines a notch"});
    help.push_back(view);

    KeyHelpSection pager{"In Text mode, as in a pager", {}};
    for (size_t i = 0; i < kLessKeyCount; ++i)
        pager.rows.push_back({kLessKeys[i].keys, kLessKeys[i].action});
    help.push_back(pager);

    KeyHelpSection commands{"Commands", {}};
    for (size_t i = 0; i < kCommandCount; ++i) {
        const CommandEntry& c = kCommands[i];
        // An entry whose accelFlags is zero is left out even if its text names a key.
        if (!c.id || !c.accelFlags || !c.text) continue;
        const std::string text = c.text;
        const size_t tab = text.find('\t');
        // The menu text's own wording after the tab wins: "&Open...\tCtrl+O" gives "Ctrl+O" here
        // and "Open..." below. Without a tab, substr(0, npos) below takes the whole text.
        const std::string keys =
            tab == std::string::npos ? AcceleratorName(c) : text.substr(tab + 1);
        commands.rows.push_back(
            {keys, Plain(kPopupNames[c.popup]) + " > " + Plain(text.substr(0, tab))});
    }
    help.push_back(commands);

    KeyHelpSection menus{"Menus and windows", {}};
    std::string alts, names;
    for (int p = 0; p < kPopupCount; ++p) {
        const std::string name = kPopupNames[p];
        const size_t mark = name.find('&');
        // A popup with no letter after a mark has no Alt key. Skipping it for both strings keeps
        // keys and names in the same order: "&File" adds "Alt+F" and "File".
        if (mark == std::string::npos || mark + 1 >= name.size()) continue;
        alts += std::string(alts.empty() ? "" : ", ") + "Alt+" + name[mark + 1];
        names += std::string(names.empty() ? "" : ", ") + Plain(name);
    }
    menus.rows.push_back({alts, "opens that menu (" + names + ")"});
    for (size_t i = 0; i < kOtherInputCount; ++i)
        menus.rows.push_back({kOtherInputs[i].keys, kOtherInputs[i].action});
    help.push_back(menus);
    return help;
}

std::vector<std::string> KeyHelpLines() {
    const std::vector<KeyHelpSection> help = KeyHelp();
    // The widest keys text of all sections, found before any line is made, so that the actions
    // line up in one column throughout.
    size_t width = 0;
    for (const KeyHelpSection& s : help)
        for (const KeyHelpRow& r : s.rows)
            width = std::max(width, r.keys.size());
    std::vector<std::string> lines;
    for (const KeyHelpSection& s : help) {
        lines.push_back(s.title);
        // Since width is the maximum, the unsigned subtraction cannot wrap. With width 10,
        // "Ctrl+O" gets 4 + 2 spaces and the longest keys text gets 2.
        for (const KeyHelpRow& r : s.rows)
            lines.push_back("  " + r.keys + std::string(width - r.keys.size() + 2, ' ') + r.action);
    }
    return lines;
}

std::string KeyHelpText() {
    std::string text;
    // The last line ends in a newline too.
    for (const std::string& line : KeyHelpLines())
        text += line + "\n";
    return text;
}
