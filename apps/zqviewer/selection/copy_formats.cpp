// The text forms of copied bytes.
#include "selection/copy_formats.h"

#include "win16.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Turns a run of bytes into one of several text forms for the clipboard, and fetches such a run
// from disk. The formatters are independent functions that share no state: they take a pointer and
// a count, reserve an estimated size, then append to a string, so a count of zero gives an empty
// string. ReadFileRange fills a string whose bytes can then be handed to a formatter. It reports
// failure through its result and an error text.
std::string HexBytesText(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string CArrayText(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Six characters a byte cover "0xde," and one separator; 17 bytes need 17 * 6 - 2 = 100, as
    // the last byte has neither comma nor separator.
    out.reserve(count * 6 + count / 16 + 1);
    for (size_t i = 0; i < count; ++i) {
        // The separator goes before a byte, so byte 16 starts a new line right after the comma of
        // byte 15, with no blank left at the line's end.
        if (i) out += i % 16 ? " " : "\n";
        out += "0x";
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        if (i + 1 < count) out += ',';
    }
    return out;
}

std::string Base64Text(const unsigned char* bytes, size_t count) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((count + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 3 <= count because count - 3 would wrap round for a count below 3. One or two
    // bytes may remain for the padded endings.
    for (; i + 3 <= count; i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indexes: 4d 61 6e gives 19, 22, 5, 46,
        // which is "TWFu".
        const unsigned v = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | bytes[i + 2];
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    if (count - i == 1) {
        // The missing low bits are zero: 4d alone gives indexes 19 and 16, so "TQ==".
        const unsigned v = unsigned(bytes[i]) << 16;
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += "==";
    } else if (count - i == 2) {
        const unsigned v = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8;
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string RawText(const unsigned char* bytes, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (bytes[i]) out += char(bytes[i]);
    return out;
}

namespace {

// Writes one to three bytes, so c must be below 0x10000: 0xE9 becomes C3 A9 and 0x2500 becomes E2
// 94 80.
void AppendUtf8(std::string& out, unsigned c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string OemText(const unsigned char* bytes, size_t count) {
    std::string out;
    out.reserve(count + count / 4);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char b = bytes[i];
        if ((b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n' || b == '\r') {
            out += char(b);
            continue;
        }
        const unsigned c = ZqOemCharacter(b);
        AppendUtf8(out, c ? c : ' ');
    }
    return out;
}

bool ReadFileRange(const std::string& path, unsigned long long start, unsigned long long length,
                   std::string* bytes, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "Could not open file for reading";
        return false;
    }
    bytes->resize(size_t(length));
    size_t got = 0;
    // pread may return less than asked, so the loop goes on from start + got until the range is
    // full. An interrupted call is retried.
    while (got < length) {
        const ssize_t n =
            ::pread(fd, bytes->data() + got, size_t(length) - got, off_t(start + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got < length) {
        // Even on failure the string holds just the bytes that were read, without the zero filling
        // from the first resize.
        bytes->resize(got);
        *error = "the file ends before the selection does (it has changed)";
        return false;
    }
    return true;
}
