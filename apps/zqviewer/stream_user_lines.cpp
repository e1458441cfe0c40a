// The elements of a user record's line, walked once as the view's FormatLine walks them, then
// written for every record.
#include "stream_user_lines.h"

#include "zqview.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kMostWidth = 32000; // the view's widest line

// A field occupies bytes of the record: a known type with elements of at least one byte.
bool Shown(const USERDEFINITION& d) {
    return d.elementCount != 0 && C_USER::TypeLength(d) != 0;
}

DWORD Little(const unsigned char* p, int bytes) {
    DWORD value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

const char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536"
                      "37383940414243444546474849505152535455565758596061626364656667686970717273"
                      "7475767778798081828384858687888990919293949596979899";

// The number in `width` characters, right-aligned, as "%*i" writes one that fits (every
// element's number does: its width is its type's widest). Two digits a step.
void Number(char* out, long long value, size_t width) {
    uint32_t u = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    char* p = out + width;
    while (u >= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (u % 100), 2);
        u /= 100;
    }
    if (u >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * u, 2);
    } else {
        *--p = char('0' + u);
    }
    if (value < 0) *--p = '-';
    std::memset(out, ' ', size_t(p - out));
}

} // namespace

bool StreamUserLines::Serve(size_t width) {
    return width > 0 && width <= kMostWidth && StreamLines::Serve(Mode::Fixed, width);
}

StreamUserLines::StreamUserLines(C_USER& view, size_t recordLength, size_t lineWidth,
                                 std::unique_ptr<StreamLines> lineCells)
    : record(recordLength), width(lineWidth), maxWidth(std::min(lineWidth, kMostWidth)),
      cells(std::move(lineCells)) {
    const USERDEFINITION* defs = view.definitions;
    const WORD count = view.fieldCount;
    if (!defs || count == 0) return;
    // The walk of FormatLine over a whole record, from the window's first element.
    WORD field = view.firstField, element = view.firstElement;
    if (field >= count) field = 0, element = 0;
    if (element >= defs[field].elementCount) element = 0;
    auto nextShown = [&] {
        view.NextField(field, element);
        for (WORD guard = 0; guard < count && !Shown(defs[field]); ++guard) {
            if (field == 0 && element == 0) break;
            element = WORD(defs[field].elementCount - 1);
            view.NextField(field, element);
        }
    };
    const long long left = view.settings->leftColumn;
    const size_t bytesSize = std::max<size_t>(maxWidth, 8);
    std::vector<char> text(std::max<size_t>(maxWidth, 25) + 1);
    std::vector<unsigned char> blank(bytesSize, ' ');
    size_t position = 0;
    for (bool first = true; position < width; first = false) {
        if (!first && field == 0 && element == 0) break;
        const USERDEFINITION& d = defs[field];
        if (d.elementCount == 0) {
            nextShown();
            continue;
        }
        const long long relative = (long long)view.GetCurrentColumn(field, element) - left;
        if (relative < 0 || relative >= (long long)record) break;
        size_t needed = C_USER::TypeLength(d);
        if (d.fieldType == C_USER::typeHex)
            needed = std::min(needed, (maxWidth + 1) / 2);
        else if (d.fieldType == C_USER::typeBinary)
            needed = std::min(needed, (maxWidth + 7) / 8);
        needed = std::min(needed, bytesSize);
        // The width of its text depends on its definition alone.
        const size_t wide = C_USER::Convert(blank.data(), text.data(), 0, d, WORD(maxWidth));
        const size_t shown = std::min(wide, width - position);
        elements.push_back(Element{&d, size_t(relative), needed, position, shown});
        position += shown;
        nextShown();
    }
}

size_t StreamUserLines::Bound(size_t count) const {
    return count / record * (3 * width + 1) + 8;
}

void StreamUserLines::Line(const unsigned char* in, unsigned char* line) const {
    std::memset(line, ' ', width);
    char text[kMostWidth + 1];
    unsigned char bytes[kMostWidth];
    char number[12];
    for (const Element& e : elements) {
        const USERDEFINITION& d = *static_cast<const USERDEFINITION*>(e.definition);
        char* to = reinterpret_cast<char*>(line) + e.position;
        // The numbers of whole records straight from the record, as "%4i" ... "%10lu" do.
        if (e.at + e.needed <= record) {
            const unsigned char* p = in + e.at;
            size_t w = 0;
            long long v = 0;
            switch (d.fieldType) {
            case C_USER::typeInt8:
                w = 4, v = (signed char)p[0];
                break;
            case C_USER::typeUInt8:
                w = 3, v = p[0];
                break;
            case C_USER::typeInt16:
                w = 6, v = (int16_t)Little(p, 2);
                break;
            case C_USER::typeUInt16:
                w = 5, v = Little(p, 2);
                break;
            case C_USER::typeInt32:
                w = 11, v = (int32_t)Little(p, 4);
                break;
            case C_USER::typeUInt32:
                w = 10, v = Little(p, 4);
                break;
            default:
                break;
            }
            if (w) {
                Number(number, v, w);
                std::memcpy(to, number, std::min(w, e.shown));
                continue;
            }
        }
        for (size_t i = 0; i < e.needed; ++i)
            bytes[i] = e.at + i < record ? in[e.at + i] : ' ';
        C_USER::Convert(bytes, text, 0, d, WORD(maxWidth));
        std::memcpy(to, text, e.shown);
    }
}

size_t StreamUserLines::Format(const unsigned char* in, size_t count, char* out) const {
    std::vector<unsigned char> line(width);
    char* p = out;
    for (size_t at = 0; at + record <= count; at += record) {
        Line(in + at, line.data());
        p += cells->Format(line.data(), width, 0, p);
    }
    return size_t(p - out);
}
