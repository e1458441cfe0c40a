#pragma once
// What Copy and Copy as... put on the clipboard for a run of bytes: the text forms, and the
// reading of a range of the file that they start from.
#include <cstddef>
#include <string>

// The Copy as... choices, in the order of their commands.
enum class CopyFormat { Hex, Lines, CArray, Base64, Raw };
constexpr int kCopyFormatCount = 5;

// The most a copy takes; more goes through File > Save selection as...
constexpr unsigned long long kCopyLimit = 16ull << 20;

// "de ad be ef"
std::string HexBytesText(const unsigned char* bytes, size_t count);
// "0xde, 0xad, 0xbe, 0xef", sixteen a line.
std::string CArrayText(const unsigned char* bytes, size_t count);
// RFC 4648 Base64 with padding, on one line.
std::string Base64Text(const unsigned char* bytes, size_t count);
// The bytes as they are; a zero byte, which would end the clipboard's text, is left out.
std::string RawText(const unsigned char* bytes, size_t count);
// Text as the text view's font (code page 437) shows it, in UTF-8; tabs and line ends stay
// what they are, a zero byte is a blank as on the screen.
std::string OemText(const unsigned char* bytes, size_t count);

// The file's bytes [start, start + length); false (error says why) when it cannot be read or
// ends before them.
bool ReadFileRange(const std::string& path, unsigned long long start, unsigned long long length,
                   std::string* bytes, std::string* error);
