#pragma once
// Highlight rules (View > Highlights...): up to eight patterns, each a text or a regular
// expression with a colour, drawn over the matching text of every Text mode window, the match
// alone or its whole line. They are the viewer's, not a file's: kept in [Highlights] of the
// profile.
#include "compare/file_compare.h"
#include "zqbase.h"

#include <string>
#include <vector>

constexpr int kHighlightCount = 8;
constexpr int kHighlightColours = 8;

struct HIGHLIGHT_RULE {
    std::string pattern; // empty: the rule is unused
    bool regex = false;
    bool wholeLine = false;
    int colour = 0; // into the palette
};

// The palette: light tints that dark text stays readable on, with their names.
COLORREF HighlightColour(int index);
const char* HighlightColourName(int index);

// The rules in force (every window draws them), as the profile last gave them.
std::vector<HIGHLIGHT_RULE>& Highlights();
void LoadHighlights(HINSTANCE hInstance);
void SaveHighlights(HINSTANCE hInstance);
// A rule as the profile keeps it, and its reading; false for a malformed value.
std::string FormatRule(const HIGHLIGHT_RULE& rule);
bool ParseRule(const std::string& text, HIGHLIGHT_RULE* rule);

// The ranges (file offsets) each rule marks in `text`, whole lines that start at file offset
// `start`: one list a rule, in the rules' order. Case is ignored, as Find ignores it. In the
// text's character set `charset` (CHARSET_*): a text rule is looked for as the set writes it, a
// regular expression reads the text decoded, as Find and the filter do.
std::vector<std::vector<DIFF_RANGE>> HighlightRanges(const std::vector<HIGHLIGHT_RULE>& rules,
                                                     const std::string& text,
                                                     unsigned long long start,
                                                     unsigned short charset = 0);
