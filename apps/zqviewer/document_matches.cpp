// A document's marks of the last search's matches (every match the window shows, the whole of
// it, until Escape or the next search) and of the highlight rules, tinted over what the view
// drew.
#include "document.h"

#include "find_folding.h"
#include "navigate/decoded_text.h"
#include "navigate/highlights.h"
#include "navigate/line_filter.h"

#include <algorithm>

namespace {

struct REGION {
    unsigned long long start;
    size_t length;
};

// What the window shows, to look for marks in: one stretch of the file, or, filtered, each
// line shown (the lines between them may be many and are not shown).
std::vector<REGION> ShownRegions(const DocClient& d) {
    std::vector<REGION> regions;
    auto* text =
        d.Filtered() && d.CurrentMode() == Mode::Text ? dynamic_cast<C_TEXT*>(d.View()) : nullptr;
    if (!text) {
        REGION r{};
        if (d.ShownRange(&r.start, &r.length)) regions.push_back(r);
        return regions;
    }
    const DISPLAY_SETTINGS& s = d.Settings();
    for (DWORD row = 0; row <= DWORD(std::max(int(s.visibleLines), 1)); ++row) {
        TEXT_FORMAT e{};
        if (!text->GetTxtInfo(s.topLine + row, &e, 0)) break;
        regions.push_back(REGION{e.lineOffset, e.lineLength});
    }
    return regions;
}

} // namespace

void DocClient::MarkMatches(const FIND_REQUEST& request) {
    matchRequest = request;
    markingMatches = !request.pattern.empty();
    InvalidateRect(hWnd, nullptr, TRUE);
}

bool DocClient::ClearMatches() {
    if (!markingMatches) return false;
    markingMatches = false;
    InvalidateRect(hWnd, nullptr, TRUE);
    return true;
}

std::vector<DIFF_RANGE> DocClient::ShownMatches() const {
    std::vector<DIFF_RANGE> found;
    if (!markingMatches) return found;
    for (const REGION& r : ShownRegions(*this))
        MatchesIn(r.start, r.length, &found);
    return found;
}

void DocClient::MatchesIn(unsigned long long start, size_t length,
                          std::vector<DIFF_RANGE>* out) const {
    std::vector<DIFF_RANGE>& found = *out;
    // A match that begins in view may end below it.
    const size_t reach = matchRequest.regex ? 0 : matchRequest.pattern.size();
    std::string bytes;
    if (!ReadShown(path, start, length + reach, &bytes)) return;
    if (matchRequest.regex) {
        const LINE_PATTERN p(FILTER_PATTERN{matchRequest.pattern, true, matchRequest.ignoreCase});
        DECODED_TEXT text; // in the file's character set, as Find searched it
        text.Decode(bytes.data(), bytes.size(), bytes.size(), matchRequest.charset, start);
        size_t at = 0, size = 0;
        for (size_t pos = 0; p.Ok() && pos <= bytes.size() && text.Next(p, pos, &at, &size);) {
            if (size) found.push_back(DIFF_RANGE{start + at, size});
            pos = at + std::max<size_t>(size, 1);
        }
        return;
    }
    // The matches Find finds: the text as the file's character set writes it.
    std::string why;
    const std::unique_ptr<PATTERN_MATCHER> m =
        MakeMatcher(matchRequest.pattern, matchRequest.ignoreCase, matchRequest.charset, &why);
    if (!m) return;
    if (m->Length() > reach && !ReadShown(path, start, length + m->Length(), &bytes)) return;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t pos = 0; pos < length;) {
        const size_t at = m->First(data + pos, bytes.size() - pos);
        if (at == PATTERN_MATCHER::npos || pos + at >= length) break;
        found.push_back(DIFF_RANGE{start + pos + at, m->Length()});
        pos += at + m->Length();
    }
}

void DocClient::DrawHighlights(HDC hdc) const {
    if (mode != Mode::Text) return;
    const std::vector<HIGHLIGHT_RULE>& rules = Highlights();
    if (std::all_of(rules.begin(), rules.end(),
                    [](const HIGHLIGHT_RULE& r) { return r.pattern.empty(); }))
        return;
    for (const REGION& r : ShownRegions(*this)) {
        std::string text;
        if (!ReadShown(path, r.start, r.length, &text)) continue;
        const std::vector<std::vector<DIFF_RANGE>> marks = HighlightRanges(rules, text, r.start, textOptions.charset);
        for (size_t k = 0; k < marks.size(); ++k)
            DrawByteMarks(hdc, marks[k], HighlightColour(rules[k].colour));
    }
}
