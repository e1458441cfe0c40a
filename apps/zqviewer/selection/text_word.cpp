// Words of decoded text for the double click.
#include "text_word.h"

#include <utf8proc.h>

#include <vector>

namespace {

// Finds the run of like characters around a byte in decoded text. TextWordAround decodes the line
// from its start into pieces with a byte range and a kind, notes the piece that holds the wanted
// byte, then widens from it over neighbours of the same kind. Decoding from the start keeps
// multi-byte characters whole.
enum WordKind { kWord, kSpace, kOther, kLineEnd, kIdeographs };

bool Ideographic(DWORD c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0x3190 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF66 && c <= 0xFF9F) || (c >= 0x20000 && c <= 0x3FFFF);
}

// before is the kind of the preceding character, which a combining mark needs; the caller must
// therefore go through the text in order.
WordKind KindOf(const TEXT_CHAR& c, WordKind before) {
    if (c.invalid) return kOther;
    const DWORD cp = c.codePoint;
    if (cp == '\n' || cp == '\r') return kLineEnd;
    if (cp == '\t') return kSpace;
    switch (utf8proc_category(utf8proc_int32_t(cp))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
        return Ideographic(cp) ? kIdeographs : kWord;
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
        // A mark belongs to the letter it goes with.
        return before == kIdeographs ? kIdeographs : kWord;
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC:
        return kWord;
    case UTF8PROC_CATEGORY_ZS:
        return kSpace;
    default:
        return kOther;
    }
}

} // namespace

void TextWordAround(const unsigned char* bytes, size_t count, size_t at, WORD charset,
                    unsigned long long offset, size_t* from, size_t* to) {
    *from = at;
    *to = at;
    if (at >= count) return;
    struct Piece {
        size_t start, end;
        WordKind kind;
    };
    std::vector<Piece> pieces;
    // UTF-16 units lie on even file offsets: a line that starts on an odd one starts with the
    // last byte of the line before's line feed.
    const bool utf16 = charset == CHARSET_UTF16LE || charset == CHARSET_UTF16BE;
    size_t i = utf16 && (offset & 1) ? 1 : 0;
    size_t hit = size_t(-1);
    WordKind before = kOther;
    while (i < count) {
        const TEXT_CHAR c = DecodeCharacter(bytes + i, count - i, charset);
        // A reported length of zero counts as one byte, so the loop always advances.
        const size_t n = c.length ? c.length : 1;
        before = KindOf(c, before);
        if (at >= i && at < i + n) hit = pieces.size();
        pieces.push_back({i, i + n, before});
        i += n;
    }
    // Happens when at is the odd byte skipped at the front of a UTF-16 line; that byte alone is
    // returned.
    if (hit == size_t(-1)) {
        *to = at + 1;
        return;
    }
    size_t a = hit, b = hit;
    const WordKind kind = pieces[hit].kind;
    // In UTF-8 "né x", at = 2 falls inside the piece [1, 3); it joins [0, 1) and stops at the
    // space, giving [0, 3).
    if (kind == kWord || kind == kSpace || kind == kIdeographs) {
        while (a > 0 && pieces[a - 1].kind == kind)
            --a;
        while (b + 1 < pieces.size() && pieces[b + 1].kind == kind)
            ++b;
    }
    *from = pieces[a].start;
    *to = pieces[b].end;
}
