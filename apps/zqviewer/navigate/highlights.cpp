/*
 * Keeps the highlight rules in one process-wide list, moves them to and from the profile as short
 * strings, and works out which bytes of a text each rule marks. Loading parses each slot's string
 * into the list and saving formats the list back, so the formatter and the parser must agree on
 * the layout. Marking takes its rules as an argument and returns file offsets.
 */
#include "navigate/highlights.h"

#include "navigate/decoded_text.h"
#include "navigate/line_filter.h"
#include "zqtools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char kSection[] = "Highlights";

struct Tint {
    COLORREF colour;
    const char* name;
};
const Tint kPalette[kHighlightColours] = {
    {RGB(0xFF, 0xF0, 0x80), "Yellow"}, {RGB(0xFF, 0xC8, 0x8C), "Orange"},
    {RGB(0xFF, 0xB4, 0xC8), "Pink"},   {RGB(0xDC, 0xC8, 0xFF), "Lilac"},
    {RGB(0xAA, 0xD8, 0xFF), "Blue"},   {RGB(0xA8, 0xEC, 0xE0), "Teal"},
    {RGB(0xC8, 0xF0, 0xA8), "Green"},  {RGB(0xD8, 0xD8, 0xD8), "Grey"},
};

} // namespace

COLORREF HighlightColour(int index) {
    return kPalette[std::clamp(index, 0, kHighlightColours - 1)].colour;
}

const char* HighlightColourName(int index) {
    return kPalette[std::clamp(index, 0, kHighlightColours - 1)].name;
}

// The list has kHighlightCount slots from its first use, and loading and saving index it without a
// check, so whatever replaces it must keep that size.
std::vector<HIGHLIGHT_RULE>& Highlights() {
    static std::vector<HIGHLIGHT_RULE> rules(kHighlightCount);
    return rules;
}

// A text rule "error" that marks whole lines in colour 2 becomes "TL2 error". The colour is a
// single digit, so the format holds at most ten colours.
std::string FormatRule(const HIGHLIGHT_RULE& r) {
    if (r.pattern.empty()) return "";
    return std::string(r.regex ? "R" : "T") + (r.wholeLine ? "L" : "M") +
           char('0' + std::clamp(r.colour, 0, kHighlightColours - 1)) + " " + r.pattern;
}

// The shortest value accepted is five characters, such as "TM0 x". Every check comes before the
// first assignment, so a refused value leaves *r as it was.
bool ParseRule(const std::string& text, HIGHLIGHT_RULE* r) {
    if (text.size() < 5 || (text[0] != 'R' && text[0] != 'T') ||
        (text[1] != 'L' && text[1] != 'M') || text[2] < '0' || text[2] >= '0' + kHighlightColours ||
        text[3] != ' ')
        return false;
    r->regex = text[0] == 'R';
    r->wholeLine = text[1] == 'L';
    r->colour = text[2] - '0';
    r->pattern = text.substr(4);
    return true;
}

void LoadHighlights(HINSTANCE h) {
    std::vector<HIGHLIGHT_RULE>& rules = Highlights();
    for (int i = 0; i < kHighlightCount; ++i) {
        char value[128] = "";
        GetProfile(h, kSection, "Rule", value, "", SHORT(i + 1));
        value[sizeof value - 1] = 0;
        HIGHLIGHT_RULE r;
        // A malformed or empty value clears its slot, so the rules after it keep their places.
        rules[size_t(i)] = ParseRule(value, &r) ? r : HIGHLIGHT_RULE{};
    }
}

void SaveHighlights(HINSTANCE h) {
    const std::vector<HIGHLIGHT_RULE>& rules = Highlights();
    for (int i = 0; i < kHighlightCount; ++i)
        WriteProfile(h, kSection, "Rule", FormatRule(rules[size_t(i)]).c_str(), SHORT(i + 1));
}

std::vector<std::vector<DIFF_RANGE>> HighlightRanges(const std::vector<HIGHLIGHT_RULE>& rules,
                                                     const std::string& text,
                                                     unsigned long long start,
                                                     unsigned short charset) {
    // Unused rules and patterns that do not compile leave their list empty, so out[k] still
    // belongs to rules[k].
    std::vector<std::vector<DIFF_RANGE>> out(rules.size());
    DECODED_TEXT decoded; // for the regular expressions, made when the first one needs it
    bool haveDecoded = false;
    for (size_t k = 0; k < rules.size(); ++k) {
        const HIGHLIGHT_RULE& r = rules[k];
        if (r.pattern.empty()) continue;
        const LINE_PATTERN p(FILTER_PATTERN{r.pattern, r.regex, true, charset});
        if (!p.Ok()) continue;
        if (r.regex && !haveDecoded) {
            decoded.Decode(text.data(), text.size(), text.size(), charset, start);
            haveDecoded = true;
        }
        const auto next = [&](size_t pos, size_t* at, size_t* size) {
            return r.regex ? decoded.Next(p, pos, at, size)
                           : p.Next(text.data(), text.size(), pos, at, size);
        };
        size_t at = 0, size = 0;
        for (size_t pos = 0; pos < text.size() && next(pos, &at, &size);) {
            if (at >= text.size()) break;
            if (r.wholeLine) {
                const void* before = at ? memrchr(text.data(), '\n', at) : nullptr;
                const size_t from =
                    before ? size_t(static_cast<const char*>(before) - text.data()) + 1 : 0;
                const void* after = std::memchr(text.data() + at, '\n', text.size() - at);
                const size_t to =
                    after ? size_t(static_cast<const char*>(after) - text.data()) : text.size();
                out[k].push_back(DIFF_RANGE{start + from, to - from});
                // Going on after the newline marks a line once, however many matches it has. In
                // "ab\ncd\n" with start 100, a match at 3 gives offset 103, length 2, and the
                // search resumes at 6.
                pos = to + 1;
                continue;
            }
            if (size) out[k].push_back(DIFF_RANGE{start + at, size});
            // An empty match marks nothing but still moves on one byte, or the loop would find it
            // forever.
            pos = at + std::max<size_t>(size, 1);
        }
    }
    return out;
}
