#pragma once
// The list of every key and mouse action, made from the key table, the scroll-bar and other
// input tables and the command table, so that Help > Keys and --keys-help can never disagree
// with what the program does.
#include <string>
#include <vector>

struct KeyHelpRow {
    std::string keys, action;
};
struct KeyHelpSection {
    std::string title;
    std::vector<KeyHelpRow> rows;
};
std::vector<KeyHelpSection> KeyHelp();

// The list as lines: a section's title, then its rows as "  KEYS  ACTION" with the actions
// in one column.
std::vector<std::string> KeyHelpLines();
// The lines, each ended by a line feed (what --keys-help prints).
std::string KeyHelpText();
