// Parsing of the Go to dialog's text and resolving it against the file.
#include "goto.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns the text of the Go to dialog into a byte or line for the view, in two steps that share no
// state. ParseGoto strips blanks and a sign, recognises a percentage or a hexadecimal form and
// fills a GOTO_REQUEST, knowing nothing of the file. ResolveGoto then combines that request with
// the file's size, header length and cursor into a JUMP_TARGET or a message. An absolute line must
// have passed ParseGoto, since ResolveGoto subtracts 1 from it without testing for 0.
std::string Trim(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace((unsigned char)text[a]))
        ++a;
    while (b > a && std::isspace((unsigned char)text[b - 1]))
        --b;
    return text.substr(a, b - a);
}

// Digits of one radix, at most what 64 bits hold; false on anything else.
bool Number(const std::string& digits, unsigned radix, uint64_t& value) {
    if (digits.empty()) return false;
    value = 0;
    for (char c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9')
            d = unsigned(c - '0');
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = unsigned(c - 'a' + 10);
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = unsigned(c - 'A' + 10);
        else
            return false;
        // Tests before multiplying, as a wrapped product would look like a valid number. In
        // decimal, 1844674407370955161 followed by 5 just fits in 64 bits; followed by 6 it is
        // refused.
        if (value > (UINT64_MAX - d) / radix) return false;
        value = value * radix + d;
    }
    return true;
}

} // namespace

bool ParseGoto(const std::string& typed, GOTO_KIND kind, GOTO_REQUEST& request,
               std::string& error) {
    std::string text = Trim(typed);
    request = GOTO_REQUEST{};
    if (text.empty()) {
        error = "Type an offset, a line number or a percentage";
        return false;
    }
    if (text[0] == '+' || text[0] == '-') {
        request.relative = text[0] == '+' ? 1 : -1;
        // Blanks after the sign go too, so "+ 20" reads as +20; a sign alone leaves an empty text,
        // which Number refuses.
        text = Trim(text.substr(1));
    }
    if (!text.empty() && text.back() == '%') {
        text = Trim(text.substr(0, text.size() - 1));
        if (request.relative) {
            error = "A percentage is of the whole file: leave out the sign";
            return false;
        }
        // Digits with at most one point; strtod alone would take "1e2", "inf" and hex floats.
        int digits = 0, points = 0;
        for (char c : text) {
            if (std::isdigit((unsigned char)c))
                ++digits;
            else if (c == '.')
                ++points;
            else
                points = 2;
        }
        // No digits or a stray character gives -1, which the range test below turns into the
        // error.
        const double p = digits && points < 2 ? std::strtod(text.c_str(), nullptr) : -1;
        if (!(p >= 0 && p <= 100)) {
            error = "A percentage runs from 0 to 100";
            return false;
        }
        request.kind = GOTO_KIND::Percent;
        request.percent = p;
        return true;
    }
    unsigned radix = 10;
    // The prefix wins over the suffix: "0x1Fh" loses its 0x and then fails on the h.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text = text.substr(2);
        radix = 16;
    } else if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H')) {
        text.pop_back();
        radix = 16;
    }
    if (radix == 16) kind = GOTO_KIND::Offset;
    if (!Number(text, radix, request.value)) {
        error = radix == 16 ? "Not a hexadecimal number: write 0x1F or 1Fh"
                            : "Not a number: write 1234, 0x4D2 or 4D2h, or 50%";
        return false;
    }
    request.kind = kind;
    if (kind == GOTO_KIND::Line && !request.relative && request.value == 0) {
        error = "Lines are counted from 1";
        return false;
    }
    return true;
}

bool ResolveGoto(const GOTO_REQUEST& request, const GOTO_CONTEXT& context, JUMP_TARGET& target,
                 std::string& error) {
    const uint64_t size = context.fileSize;
    const uint64_t header = std::min<uint64_t>(context.headerLength, size);
    if (request.kind == GOTO_KIND::Line) {
        uint64_t line;
        if (request.relative > 0)
            line = context.cursorLine + request.value;
        else if (request.relative < 0)
            line = request.value > context.cursorLine ? 0 : context.cursorLine - request.value;
        else
            line = request.value - 1;
        // The cap keeps the cast to DWORD from dropping high bits; whether the file has such a
        // line is not checked here.
        target = {JUMP_TARGET::Line, DWORD(std::min<uint64_t>(line, 0xFFFFFFFEull))};
        return true;
    }
    if (size <= header) {
        error = "The file shows no bytes to go to";
        return false;
    }
    uint64_t offset;
    if (request.kind == GOTO_KIND::Percent) {
        // With 1000 bytes and a header of 200, 50% gives 200 + 400 = 600; 100% gives 1000, which
        // the next line pulls back to the last byte, 999.
        offset = header + uint64_t(std::floor(double(size - header) * request.percent / 100.0));
        if (offset >= size) offset = size - 1;
    } else if (request.relative > 0) {
        offset = uint64_t(context.cursorOffset) + request.value;
    } else if (request.relative < 0) {
        offset = request.value > context.cursorOffset
                     ? 0
                     : uint64_t(context.cursorOffset) - request.value;
    } else {
        offset = request.value;
    }
    if (offset >= size) {
        char text[120];
        std::snprintf(text, sizeof text,
                      "Beyond the end of the file: the last offset is %llu (%llXh)",
                      (unsigned long long)(size - 1), (unsigned long long)(size - 1));
        error = text;
        return false;
    }
    // An offset inside the header goes to the first shown byte; header is below size here, so the
    // result stays inside the file.
    if (offset < header) offset = header;
    target = {JUMP_TARGET::Byte, DWORD(offset)};
    return true;
}
