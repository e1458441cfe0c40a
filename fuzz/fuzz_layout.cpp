// Fuzz target for the Unicode line layout: the input's first byte chooses the character set,
// whether line ends show and the longest line, the second the tab width; the rest is a file.
// It is cut into lines as the index cuts it (at each line feed byte, a longer line in pieces),
// each line laid out from a buffer of its own bytes and the few on each side, and checked:
// every byte of the file belongs to exactly one unit of one line, units follow each other
// byte after byte and cell after cell, and each column and cell of a line finds the unit that
// holds it.
#include "text_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    TEXT_LAYOUT_OPTIONS o;
    o.charset = WORD(data[0] % kCharsetCount);
    o.showLineEnds = (data[0] >> 3) & 1;
    // The index's own cut (32768 bytes) or a short one, so that cuts fall inside characters.
    const size_t longest = (data[0] >> 4) == 0 ? 32768 : size_t(data[0] >> 4);
    o.tabWidth = WORD(data[1] % 33);
    const uint8_t* file = data + 2;
    const size_t n = size - 2;
    constexpr size_t kSlack = 3;

    size_t covered = 0; // every byte before this one is in a unit
    TEXT_LINE_LAYOUT layout;
    for (size_t begin = 0; begin < n;) {
        size_t end = begin;
        while (end < n && end - begin < longest && file[end] != '\n')
            ++end;
        if (end < n && file[end] == '\n' && end - begin < longest) ++end;
        // The line and up to kSlack bytes each side, in a buffer of exactly that size.
        const size_t back = begin < kSlack ? begin : kSlack;
        const size_t after = n - end < kSlack ? n - end : kSlack;
        std::vector<BYTE> bytes(file + begin - back, file + end + after);
        layout.LayOut(bytes.data(), bytes.size(), back, back + (end - begin), DWORD(begin), o);
        Check(layout.complete);
        LONG cell = 0;
        for (size_t i = 0; i < layout.units.size(); ++i) {
            const TEXT_UNIT& u = layout.units[i];
            Check(u.length > 0);
            Check(begin + u.column == covered);
            covered += u.length;
            // A character starts in its line and runs on at most into the slack.
            Check(u.column < end - begin && u.column + u.length <= end - begin + after);
            Check(u.cell == cell);
            cell += u.cells;
            Check(u.firstPoint + u.pointCount <= layout.points.size());
            if (u.kind == UNIT_TAB && o.tabWidth) Check((u.cell + u.cells) % o.tabWidth == 0);
            if (u.kind == UNIT_LINE_END) Check(i + 1 == layout.units.size());
            if (u.kind == UNIT_BOM) Check(begin + u.column == 0);
        }
        Check(layout.cells == cell);
        if (layout.units.empty()) {
            // Only the rest of a character of the line before.
            Check(covered >= end);
        } else {
            // Every column and cell of a short line; of a long one, a few hundred spread over it.
            const DWORD step = 1 + DWORD(end - begin) / 256;
            for (DWORD c = 0; c < end - begin; c += step) {
                const int k = layout.UnitAtColumn(c);
                Check(k >= 0 && size_t(k) < layout.units.size());
                size_t j = 0; // the unit that holds the column, the last for one past them
                while (j + 1 < layout.units.size() && layout.units[j + 1].column <= c)
                    ++j;
                if (layout.units[j].kind == UNIT_BOM && j + 1 < layout.units.size()) ++j;
                Check(size_t(k) == j);
            }
            for (LONG c = 0; c < cell + 2; c += LONG(step)) {
                const int k = layout.UnitAtCell(c);
                Check(k >= 0 && size_t(k) < layout.units.size());
                const TEXT_UNIT& u = layout.units[size_t(k)];
                if (c < cell && u.cells) Check(u.cell <= c && c < u.cell + u.cells);
            }
            const int first = layout.FirstUnit();
            Check(first >= 0 && size_t(first) < layout.units.size());
            // What each cell shows: a wide character's glyph is drawn from its first cell, the
            // other cells of a unit hold a symbol each (a tab's, a blank each).
            std::vector<std::string> slot(static_cast<size_t>(cell));
            std::vector<bool> half(static_cast<size_t>(cell), false), clipped(half);
            for (const TEXT_UNIT& u : layout.units) {
                if (!u.cells) continue;
                const bool tab = u.kind == UNIT_TAB && layout.points[u.firstPoint] == ' ';
                if (!tab && u.kind != UNIT_CHARACTER) Check(u.pointCount == u.cells);
                for (LONG k = 0; k < u.cells; ++k) {
                    const size_t c = size_t(u.cell + k);
                    clipped[c] = tab;
                    if (tab) {
                        slot[c] = " ";
                    } else if (u.kind == UNIT_CHARACTER) {
                        half[c] = k > 0;
                        if (k == 0)
                            for (WORD p = 0; p < u.pointCount; ++p)
                                AppendUtf8(layout.points[u.firstPoint + p], &slot[c]);
                    } else {
                        AppendUtf8(layout.points[u.firstPoint + DWORD(k)], &slot[c]);
                    }
                }
            }
            const LONG width = 1 + (data[1] >> 4);
            for (LONG from = 0; from <= cell + 1; from += LONG(step)) {
                int lead = 0;
                const std::string got = layout.Cells(from, width, &lead);
                const int expectLead = from < cell && half[size_t(from)] ? 1 : 0;
                Check(lead == expectLead);
                // A unit that starts in the window is drawn whole, but for a tab.
                LONG last = from + width;
                if (last - 1 < cell && !clipped[size_t(last - 1)]) {
                    const int k = layout.UnitAtCell(last - 1);
                    const TEXT_UNIT& u = layout.units[size_t(k)];
                    last = std::max(last, LONG(u.cell + u.cells));
                }
                std::string want;
                for (LONG c = from - expectLead; c < last && c < cell; ++c)
                    if (!half[size_t(c)] || c < from) want += slot[size_t(c)];
                const LONG filled = std::max<LONG>(0, std::min(last, cell) - from);
                if (filled < width) want.append(size_t(width - filled), ' ');
                Check(got == want);
            }
            (void)layout.Text();
            // A layout that stops at a cell holds the units up to it, as the whole one does.
            const LONG stop = cell / 2;
            TEXT_LINE_LAYOUT part;
            part.LayOut(bytes.data(), bytes.size(), back, back + (end - begin), DWORD(begin), o,
                        stop);
            Check(!part.units.empty() && part.units.size() <= layout.units.size());
            for (size_t i = 0; i < part.units.size(); ++i)
                Check(part.units[i].column == layout.units[i].column &&
                      part.units[i].cell == layout.units[i].cell);
        }
        begin = end;
    }
    Check(covered == n);
    return 0;
}
