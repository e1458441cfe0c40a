// Mode names, the first-open guess and the view factory.
#include "modes.h"

#include "layouts.h"
#include "zqgrfx.h"

#include <cctype>
#include <cstring>

// The range matches the Mode values 1 to 7, so a number from outside has to pass this test before
// it is cast to Mode. Zero is invalid, and ModeIndex would turn it into -1.
bool ValidMode(int value) {
    return value >= 1 && value <= kModeCount;
}

std::string ModeName(Mode mode) {
    switch (mode) {
    case Mode::User:
        return "User records";
    case Mode::Bitmap:
        return "Bitmap";
    default:
        break;
    }
    // One entry for each of the modes 1 to 5, in enum order. User and Bitmap have returned above;
    // without those cases their indexes 5 and 6 would run past the end.
    static const char* const fallback[] = {"Text", "Hex", "ASCII Dump", "Binary", "Fixed"};
    char text[32] = "";
    HINSTANCE views = GetModuleHandle("ZQVIEW");
    // The mode's number serves as the string id. A module that isn't loaded or a string that is
    // missing falls through to the built-in name.
    if (views && LoadString(views, UINT(mode), text, sizeof text) > 0) return text;
    return fallback[ModeIndex(mode)];
}

const char* ModeWord(Mode mode) {
    static const char* const words[] = {"text", "hex", "dump", "binary", "fixed", "user", "bitmap"};
    return words[ModeIndex(mode)];
}

bool ParseMode(const std::string& word, Mode* mode) {
    std::string w;
    // Spaces and underscores both become hyphens, so "ASCII_Dump" and "ascii dump" both match
    // "ascii-dump". The cast to unsigned char is needed because tolower is undefined for negative
    // values other than EOF.
    for (char c : word)
        w += c == ' ' || c == '_' ? '-' : char(std::tolower((unsigned char)c));
    struct Name {
        const char* word;
        Mode mode;
    };
    static const Name names[] = {
        {"text", Mode::Text},         {"hex", Mode::Hex},       {"dump", Mode::Dump},
        {"ascii-dump", Mode::Dump},   {"ascii", Mode::Dump},    {"binary", Mode::Binary},
        {"bin", Mode::Binary},        {"fixed", Mode::Fixed},   {"user", Mode::User},
        {"user-records", Mode::User}, {"bitmap", Mode::Bitmap}, {"bmp", Mode::Bitmap},
    };
    for (const Name& n : names) {
        if (w == n.word) {
            *mode = n.mode;
            return true;
        }
    }
    // *mode is left as it was, so the caller's default survives an unknown word.
    return false;
}

WORD DefaultRecord(Mode mode) {
    switch (mode) {
    case Mode::Dump:
        return 64;
    case Mode::Binary:
        return 8;
    case Mode::Fixed:
        return kDefaultFixedRecord;
    default:
        return 16;
    }
}

bool IsBitmapFile(const char* path) {
    DISPLAY_SETTINGS probe{};
    // The probe is a real view with no window and zeroed settings. It is a local, so it is
    // destroyed on return, before the caller opens the file itself.
    C_BMP view(0, path, &probe, kBitmapBand, 0);
    return !view.fileError && view.infoSize != 0;
}

namespace {

// Length of the well-formed UTF-8 sequence at s (2 to 4 bytes), or 0.
size_t Utf8Sequence(const unsigned char* s, size_t left) {
    // C0 and C1 are left out because they could only start overlong forms. F5 and above come out
    // of this line as 3, which is why the next line rejects them.
    size_t n = s[0] >= 0xF0 && s[0] <= 0xF4 ? 4 : s[0] >= 0xE0 ? 3 : s[0] >= 0xC2 ? 2 : 0;
    if (n == 0 || s[0] >= 0xF5) return 0;
    if (n > left) return left == 0 ? 0 : n; // cut off by the sample's end: give it the benefit
    for (size_t i = 1; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) return 0;
    return n;
}

} // namespace

bool LooksLikeText(const unsigned char* bytes, size_t length) {
    size_t odd = 0;
    for (size_t i = 0; i < length;) {
        unsigned char c = bytes[i];
        // A single NUL decides against text, whatever the rest holds.
        if (c == 0) return false;
        if ((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            size_t n = Utf8Sequence(bytes + i, length - i);
            if (n) {
                // A sequence cut off by the sample's end can carry i past length, which ends the
                // loop.
                i += n;
                continue;
            }
            // Letters and signs of the 8-bit Latin code pages read as text too.
            if (c >= 0xA0) {
                ++i;
                continue;
            }
        }
        ++odd;
        ++i;
    }
    // A stray escape here and there still reads as text.
    return odd * 100 <= length * 2;
}

namespace {

// The file's first 64 KiB into `sample`; false when it cannot be read.
bool ReadSample(const char* path, unsigned char* sample, size_t* got) {
    *got = 0;
    HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) return false;
    // 64 KiB in reads of 32 KiB: a read's count is a 16-bit value.
    for (int i = 0; i < 2; ++i) {
        UINT n = _lread(file, sample + *got, 32 * 1024);
        if (n == UINT(HFILE_ERROR)) {
            _lclose(file);
            return false;
        }
        *got += n;
        if (n < 32 * 1024) break;
    }
    _lclose(file);
    return true;
}

unsigned char sample[64 * 1024];

} // namespace

Mode DetectMode(const char* path) {
    if (IsBitmapFile(path)) return Mode::Bitmap;
    size_t got = 0;
    if (!ReadSample(path, sample, &got)) return Mode::Hex;
    // UTF-16 text is full of NUL bytes, which no other text has.
    const WORD charset = DetectCharset(sample, got);
    if ((charset == CHARSET_UTF16LE || charset == CHARSET_UTF16BE) && got >= 2) return Mode::Text;
    return LooksLikeText(sample, got) ? Mode::Text : Mode::Hex;
}

WORD DetectFileCharset(const char* path) {
    size_t got = 0;
    if (!ReadSample(path, sample, &got)) return CHARSET_UTF8;
    return DetectCharset(sample, got);
}

C_DISPLAY* MakeView(Mode mode, C_OBJ* owner, HWND hWindow, HFONT hFont, const char* path,
                    DISPLAY_SETTINGS* settings, const Layout* layout) {
    switch (mode) {
    case Mode::Text: {
        C_TEXT* text = new C_TEXT(owner, hWindow, hFont, path, settings);
        // Half a millisecond of steps a call with the files kept open: indexing runs several
        // times faster, and a key waits no longer than for one step before.
        text->SetIndexSlice(kIndexSliceMicroseconds);
        return text;
    }
    case Mode::Hex:
        return new C_HEX(hWindow, hFont, path, settings);
    case Mode::Dump:
        return new C_DUMP(hWindow, hFont, path, settings);
    case Mode::Binary:
        return new C_BINARY(hWindow, hFont, path, settings);
    case Mode::Fixed:
        if (settings->recordLength == 0) settings->recordLength = kDefaultFixedRecord;
        return new C_FIXED(hWindow, hFont, path, settings);
    case Mode::User: {
        HGLOBAL block = layout ? MakeDefinitionBlock(*layout) : 0;
        if (!block) block = MakeDefinitionBlock(Layout{});
        return new C_USER(hWindow, hFont, settings, block, layout && layout->align ? 1 : 0, path);
    }
    case Mode::Bitmap:
        return new C_BMP(hWindow, path, settings, kBitmapBand, 0);
    }
    return nullptr;
}

C_DISPLAY* MakeTextView(Mode mode, C_OBJ* owner, HWND hWindow, HFONT hFont, const char* path,
                        DISPLAY_SETTINGS* settings, const Layout* layout,
                        const TEXT_LAYOUT_OPTIONS& text) {
    if (mode == Mode::Text && text.charset != CHARSET_OEM)
        return new C_UTEXT(owner, hWindow, hFont, path, settings, text);
    return MakeView(mode, owner, hWindow, hFont, path, settings, layout);
}
