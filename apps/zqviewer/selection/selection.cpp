// The selection's range arithmetic, its status words and the word a double click takes.
#include "selection/selection.h"

#include "grouped.h"

#include <algorithm>
#include <cstdio>

// Keeps a half-open byte range that grows from a fixed anchor, words it for the status bar, and
// finds the byte run around a position. Set with an empty range leaves the selection inactive but
// keeps the anchor, from which Extend can go on.
void SELECTION::Set(unsigned long long from, unsigned long long to) {
    active = to > from;
    anchor = from;
    start = from;
    end = std::max(from, to);
}

void SELECTION::Extend(unsigned long long to, bool caret) {
    active = true;
    start = std::min(anchor, to);
    // With the anchor at 5 and to at 3, cells give [3, 6) and a caret gives [3, 5).
    end = std::max(anchor, to) + (caret ? 0 : 1);
    if (end == start) active = false;
}

std::string SelectionStatus(const SELECTION& s) {
    if (!s.active) return "";
    const std::string length = Grouped(s.end - s.start);
    char text[96];
    std::snprintf(text, sizeof text, "Selected 0x%llx - 0x%llx, %s byte%s", s.start, s.end - 1,
                  length.c_str(), s.end - s.start == 1 ? "" : "s");
    return text;
}

namespace {

int Kind(unsigned char c) {
    if (c == ' ' || c == '\t') return 1;
    if (c == '\n' || c == '\r') return 3;
    if (c == '_' || c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
        return 0;
    return 2;
}

} // namespace

void WordAround(const unsigned char* bytes, size_t count, size_t at, size_t* from, size_t* to) {
    *from = *to = at;
    if (at >= count) return;
    const int kind = Kind(bytes[at]);
    *to = at + 1;
    // Line ends and other single characters do not grow into runs.
    if (kind >= 2) return;
    while (*from > 0 && Kind(bytes[*from - 1]) == kind)
        --*from;
    while (*to < count && Kind(bytes[*to]) == kind)
        ++*to;
}
