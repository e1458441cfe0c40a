// Decoding for the regular expressions, and their matches traced back to the bytes.
#include "navigate/decoded_text.h"

#include <algorithm>

void DECODED_TEXT::Decode(const char* bytes, size_t length, size_t available, WORD charset,
                          unsigned long long offset) {
    bytes_ = bytes;
    length_ = length;
    direct_ = charset != CHARSET_LATIN1 && charset != CHARSET_UTF16LE && charset != CHARSET_UTF16BE;
    utf8_.clear();
    from_.clear();
    to_.clear();
    if (direct_) return;
    const auto* b = reinterpret_cast<const BYTE*>(bytes);
    const bool utf16 = charset != CHARSET_LATIN1;
    available = std::max(available, length);
    // A UTF-16 text that starts on an odd offset starts with the second byte of a unit.
    size_t i = utf16 && (offset & 1) ? 1 : 0;
    while (i < length) {
        TEXT_CHAR c = DecodeCharacter(b + i, available - i, charset);
        if (c.length == 0) c.length = 1;
        // The line feed of UTF-16 LE whose second byte lies past what was given.
        if (charset == CHARSET_UTF16LE && c.invalid && available - i == 1 && b[i] == '\n')
            c = TEXT_CHAR{'\n', 1, false};
        AppendUtf8(c.invalid ? 0xFFFD : c.codePoint, &utf8_);
        from_.resize(utf8_.size(), uint32_t(i));
        to_.resize(utf8_.size(), uint32_t(i + c.length));
        i += c.length;
    }
}

bool DECODED_TEXT::Next(const LINE_PATTERN& pattern, size_t from, size_t* start,
                        size_t* size) const {
    if (direct_) return pattern.Next(bytes_, length_, from, start, size);
    // The first decoded byte whose character starts at or after `from`.
    const size_t at =
        size_t(std::lower_bound(from_.begin(), from_.end(), uint32_t(from)) - from_.begin());
    size_t a = 0, n = 0;
    if (!pattern.Next(utf8_.data(), utf8_.size(), at, &a, &n)) return false;
    *start = a < from_.size() ? from_[a] : length_;
    *size = n ? to_[a + n - 1] - *start : 0;
    return true;
}
