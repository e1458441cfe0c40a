#pragma once
// The character sets a text file can be read in: decoding one character at a time, encoding
// text typed by the user into the file's bytes, the names the host shows, and the guess for a
// file that has no remembered choice.
#include "win16.h"

#include <string>

enum TEXT_CHARSET : WORD {
    CHARSET_OEM = 0, // one byte a cell in the OEM font: the text view's own behaviour
    CHARSET_UTF8 = 1,
    CHARSET_LATIN1 = 2, // Windows-1252, the Latin-1 superset of Western files
    CHARSET_UTF16LE = 3,
    CHARSET_UTF16BE = 4,
};
constexpr WORD kCharsetCount = 5;

// What a decode step found at a position.
struct TEXT_CHAR {
    DWORD codePoint; // valid only when length > 0 and !invalid
    WORD length;     // bytes the character (or the invalid bytes) take
    bool invalid;    // bytes that are no character of the set: one replacement cell
};

// The character at data[0 .. left); for UTF-16 data[0] must lie on a unit boundary. Never
// reads past `left`; `left` 0 gives length 0.
TEXT_CHAR DecodeCharacter(const BYTE* data, size_t left, WORD charset);
// Appends the bytes of a code point in the character set; false (nothing appended) when the
// set has no such character.
bool EncodeCharacter(DWORD codePoint, WORD charset, std::string* out);
// The bytes of UTF-8 text in the character set; false when a character cannot be encoded
// or the text is not well-formed UTF-8.
bool EncodeText(const std::string& utf8, WORD charset, std::string* out);
// Appends the UTF-8 of a code point.
void AppendUtf8(DWORD codePoint, std::string* out);
// Bytes of the character set as UTF-8 text; each invalid byte (or UTF-16 unit) is a U+FFFD.
// `offset` is the file offset of data[0], which gives UTF-16 its unit boundaries.
std::string DecodeText(const BYTE* data, size_t length, WORD charset, DWORD offset = 0);

// "UTF-8", "Latin-1", "UTF-16 LE", "UTF-16 BE", "OEM bytes".
const char* CharsetName(WORD charset);
// Accepts the names above and the usual spellings (utf8, latin1, iso-8859-1, cp1252,
// windows-1252, utf-16le, utf16be, oem, cp437), case-insensitive.
bool ParseCharset(const std::string& name, WORD* charset);
// Bytes of a byte-order mark of that set at the file's start (0 when none).
WORD ByteOrderMark(const BYTE* data, size_t length, WORD charset);

// The guess from a file's first bytes: a byte-order mark decides; the NUL pattern of UTF-16
// text gives UTF-16; valid UTF-8 (pure ASCII included) gives UTF-8; other text gives Latin-1.
WORD DetectCharset(const BYTE* data, size_t length);
