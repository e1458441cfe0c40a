// C_USER: turning the elements of a record into text, and one record into a displayed line.
// Multi-byte values are little-endian whatever the machine.
#include "user_view.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

const char kHexDigits[] = "0123456789abcdef";

// Assembles at most four bytes, starting from the highest address so that the lowest one ends in
// the low bits: the bytes 34 12 give 0x12 first, then 0x1234. The result is unsigned; a caller
// that wants a sign casts it to the signed type of the same width.
DWORD ReadLittle(const unsigned char* p, int bytes) {
    DWORD value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

unsigned long long ReadLittle64(const unsigned char* p) {
    return ReadLittle(p, 4) | (static_cast<unsigned long long>(ReadLittle(p + 4, 4)) << 32);
}

// Formats a floating-point value into exactly `width` characters: its text, or '*' across the
// width when the text is longer.
WORD FormatReal(char* output, double value, const char* format, WORD width) {
    // Formatting goes to a local buffer first because a large value can run far past the field.
    // The caller's output needs only width + 1 bytes.
    char text[512]; // "%.5f" of the largest double takes 316 characters
    const int length = std::snprintf(text, sizeof text, format, value);
    // The formats passed in pad to the field width, so shorter text cannot occur. A float of
    // -123456792 needs 16 characters with its five decimals and becomes 15 asterisks.
    if (length < 0 || length > width)
        std::memset(output, '*', width);
    else
        std::memcpy(output, text, size_t(length));
    output[width] = 0;
    return width;
}

} // namespace

// For numbers the size follows from the type alone and elementSize is ignored. LayOut stores this
// result back into elementSize, so a result of 0 makes the field occupy no bytes.
WORD C_USER::TypeLength(const USERDEFINITION& d) {
    switch (d.fieldType) {
    case typeInt8:
    case typeUInt8:
        return 1;
    case typeInt16:
    case typeUInt16:
    case typeBits:
        return 2;
    case typeInt32:
    case typeUInt32:
    case typeFloat:
        return 4;
    case typeDouble:
        return 8;
    case typeChars:
    case typeHex:
    case typeBinary:
        return d.elementSize;
    default:
        return 0;
    }
}

// Numeric widths hold the longest value with its sign, such as -128 in 4 or -2147483648 in 11, and
// are not cut to maxWidth. The cursor and scrolling code sums these widths, so they must equal
// what Convert returns.
WORD C_USER::OutputLen(const USERDEFINITION& d, WORD maxWidth) {
    switch (d.fieldType) {
    case typeInt8:
        return 4;
    case typeUInt8:
        return 3;
    case typeInt16:
        return 6;
    case typeUInt16:
    case typeBits:
        return 5;
    case typeInt32:
        return 11;
    case typeUInt32:
        return 10;
    case typeChars:
        return WORD(std::min<DWORD>(d.elementSize, maxWidth));
    case typeHex:
        return WORD(std::min<DWORD>(2 * DWORD(d.elementSize), maxWidth));
    case typeBinary:
        return WORD(std::min<DWORD>(8 * DWORD(d.elementSize), maxWidth));
    case typeFloat:
        return 15;
    case typeDouble:
        return 25;
    default:
        return 0;
    }
}

WORD C_USER::Hex(const unsigned char* source, char* output, WORD count, WORD maxWidth) {
    WORD written = 0;
    for (WORD i = 0; i < count && written < maxWidth; ++i) {
        output[written++] = kHexDigits[source[i] >> 4];
        // An odd maxWidth ends on the high digit of a byte: width 5 shows two whole bytes and half
        // of the third.
        if (written == maxWidth) break;
        output[written++] = kHexDigits[source[i] & 15];
    }
    return written;
}

WORD C_USER::Binary(const unsigned char* source, char* output, WORD count, WORD maxWidth) {
    WORD written = 0;
    for (WORD i = 0; i < count && written < maxWidth; ++i)
        for (int bit = 7; bit >= 0 && written < maxWidth; --bit)
            output[written++] = (source[i] >> bit) & 1 ? '1' : '0';
    return written;
}

WORD C_USER::Convert(const unsigned char* record, char* output, DWORD offset,
                     const USERDEFINITION& d, WORD maxWidth) {
    const unsigned char* p = record + offset;
    WORD width = OutputLen(d, maxWidth);
    switch (d.fieldType) {
    case typeInt8:
        std::snprintf(output, 5, "%4i", int(static_cast<signed char>(p[0])));
        break;
    case typeUInt8:
        std::snprintf(output, 4, "%3u", unsigned(p[0]));
        break;
    case typeInt16:
        std::snprintf(output, 7, "%6i", int(static_cast<int16_t>(ReadLittle(p, 2))));
        break;
    case typeUInt16:
        std::snprintf(output, 6, "%5u", unsigned(ReadLittle(p, 2)));
        break;
    case typeInt32:
        std::snprintf(output, 12, "%11li", long(static_cast<int32_t>(ReadLittle(p, 4))));
        break;
    case typeUInt32:
        std::snprintf(output, 11, "%10lu", static_cast<unsigned long>(ReadLittle(p, 4)));
        break;
    case typeChars:
        // Zero bytes within the text are copied too, so callers must go by the returned width and
        // not by the terminator.
        std::memcpy(output, p, width);
        output[width] = 0;
        break;
    case typeHex:
        width = Hex(p, output, d.elementSize, maxWidth);
        output[width] = 0;
        break;
    case typeBinary:
        width = Binary(p, output, d.elementSize, maxWidth);
        output[width] = 0;
        break;
    case typeFloat:
        FormatReal(output, std::bit_cast<float>(ReadLittle(p, 4)), "%15.5f", 15);
        break;
    case typeDouble:
        FormatReal(output, std::bit_cast<double>(ReadLittle64(p)), "%25.5lf", 25);
        break;
    case typeBits: {
        const DWORD mask = d.bitMask;
        // A mask of 0 has no lowest set bit to shift down to, and the shift count would be 32,
        // which is undefined for a DWORD. With mask 0x38 and word 0x2D, the masked value 0x28
        // shifts right by 3 and gives 5.
        const DWORD value = mask ? (ReadLittle(p, 2) & mask) >> std::countr_zero(mask) : 0;
        std::snprintf(output, 6, "%5u", unsigned(value));
        break;
    }
    default:
        output[0] = 0;
        break;
    }
    return width;
}

// On entry buffer holds raw record bytes, the first of them at record offset leftColumn, and count
// says how many are valid. On return it holds length characters of text.
void C_USER::FormatLine(SHORT count, DWORD /*line*/, unsigned char* buffer, SHORT length) {
    const WORD lineLength = WORD(length);
    if (!definitions) {
        std::memset(buffer, '?', lineLength);
        return;
    }
    // One block for the working element: its text, then a copy of its bytes in which those
    // not read from the record are spaces. Windows are far narrower than 16-bit counts.
    const WORD maxWidth = std::min<WORD>(lineLength, 32000);
    // A double writes 25 characters and a zero even when the line is narrower, and reads 8 bytes.
    // A line of 4 columns therefore still gets 26 and 8 bytes.
    const WORD textSize = std::max<WORD>(maxWidth, 25) + 1;
    const WORD bytesSize = std::max<WORD>(maxWidth, 8);
    HLOCAL hElement = LocalAlloc(LMEM_FIXED, WORD(textSize + bytesSize));
    if (!hElement) {
        std::memset(buffer, '?', lineLength);
        return;
    }
    // The line is built apart from buffer, since text is often longer than its source and would
    // overwrite bytes still to be converted.
    HLOCAL hLine = LocalAlloc(LMEM_FIXED, std::max<WORD>(lineLength, 1));
    if (!hLine) {
        LocalFree(hElement);
        MaskLine(SHORT(settings->maskMode), buffer, length);
        return;
    }
    char* text = static_cast<char*>(LocalLock(hElement));
    unsigned char* bytes = reinterpret_cast<unsigned char*>(text) + textSize;
    char* out = static_cast<char*>(LocalLock(hLine));
    std::memset(out, ' ', lineLength);

    const long long read = std::max<SHORT>(count, 0);
    const long long left = settings->leftColumn;
    WORD field = firstField, element = firstElement;
    Validate(field, element);
    DWORD position = 0;
    for (bool first = true; position < lineLength; first = false) {
        // Stepping past the last element wraps to the first, which marks the end of the record.
        // The first pass is exempt because an unscrolled window starts at that same position.
        if (!first && field == 0 && element == 0) break;
        const USERDEFINITION& d = definitions[field];
        if (d.elementCount == 0) {
            NextShown(field, element); // the window may start at a field without elements
            continue;
        }
        // Signed 64-bit arithmetic lets an element start before the bytes in buffer without
        // wrapping. An element at offset 12 with leftColumn 8 starts at buffer[4].
        const long long relative = static_cast<long long>(GetCurrentColumn(field, element)) - left;
        if (relative >= read) break;
        // Only the bytes the element can show are needed: all of a number, and of text, hex
        // and binary no more than the line's width can hold.
        DWORD needed = TypeLength(d);
        if (d.fieldType == typeHex)
            needed = std::min<DWORD>(needed, (maxWidth + 1) / 2);
        else if (d.fieldType == typeBinary)
            needed = std::min<DWORD>(needed, (maxWidth + 7) / 8);
        // This limits text to the line's width. Numbers are unaffected, as bytesSize is at least
        // 8.
        needed = std::min<DWORD>(needed, bytesSize);
        for (DWORD i = 0; i < needed; ++i) {
            const long long at = relative + i;
            bytes[i] = at >= 0 && at < read ? buffer[at] : ' ';
        }
        const WORD width = Convert(bytes, text, 0, d, maxWidth);
        // The last element is cut at the right edge, whatever its full width.
        const DWORD shown = std::min<DWORD>(width, lineLength - position);
        std::memcpy(out + position, text, shown);
        position += shown;
        NextShown(field, element);
    }
    std::memcpy(buffer, out, lineLength);
    MaskLine(SHORT(settings->maskMode), buffer, length);
    LocalUnlock(hLine);
    LocalFree(hLine);
    LocalUnlock(hElement);
    LocalFree(hElement);
}
