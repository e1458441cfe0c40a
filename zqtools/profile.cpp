// The application's private profile: values turned into text and back, keys with an optional
// index, and the profile file's name derived from the module's file name (cached per module).
#include "zqtools.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPath = 128;
constexpr int kKey = 32;
constexpr int kText = 128;
constexpr int kNumber = 32; // a stored number or rectangle is read into this many bytes

HMODULE iniModule = 0;
char iniPath[kPath];

// The profile file of hInst: its file name with the extension replaced by "INI", or with
// ".INI" added when its last component has none (a dot in a folder name is not an extension).
bool MakeIniName(HINSTANCE hInst) {
    if (iniModule && hInst == iniModule) return true;
    char name[kPath];
    int length = GetModuleFileName(hInst, name, kPath);
    if (length <= 0) return false;
    int component = length;
    while (component > 0 && name[component - 1] != '/' && name[component - 1] != '\\')
        --component;
    int dot = length;
    while (dot > component && name[dot - 1] != '.')
        --dot;
    int stem = dot > component ? dot : length; // length of what is kept before "INI"
    const char* suffix = dot > component ? "INI" : ".INI";
    if (stem + (int)strlen(suffix) > kPath - 1) return false;
    memcpy(iniPath, name, (size_t)stem);
    strcpy(iniPath + stem, suffix);
    iniModule = hInst;
    return true;
}

// `key` with `index` appended when index >= 0; null when the name would not fit 31 characters.
const char* KeyName(const char* key, SHORT index, char (&buffer)[kKey]) {
    if (!key) return nullptr;
    if (index < 0) return key;
    int n = snprintf(buffer, sizeof buffer, "%s%i", key, (int)index);
    return n >= 0 && n < kKey ? buffer : nullptr;
}

SHORT Write(HINSTANCE hInst, const char* section, const char* key, const char* value, SHORT index) {
    if (!MakeIniName(hInst)) return 0;
    char buffer[kKey];
    const char* name = KeyName(key, index, buffer);
    if (!name) return 0;
    return WritePrivateProfileString(section, name, value, iniPath) ? 1 : 0;
}

// The text form's read into a buffer of `size` bytes: 1 for a non-empty value.
SHORT ReadText(HINSTANCE hInst, const char* section, const char* key, char* out, int size,
               SHORT index) {
    out[0] = 0;
    if (!MakeIniName(hInst)) return 0;
    char buffer[kKey];
    const char* name = KeyName(key, index, buffer);
    if (!name) return 0;
    GetPrivateProfileString(section, name, "", out, size, iniPath);
    return out[0] ? 1 : 0;
}

// atol: white space, an optional sign, decimal digits accumulated modulo 2^32.
DWORD ToNumber(const char* text, const char** end = nullptr) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    DWORD value = 0;
    while (*text >= '0' && *text <= '9')
        value = value * 10u + (DWORD)(*text++ - '0');
    if (end) *end = text;
    return negative ? 0u - value : value;
}

template <typename T>
SHORT ReadNumber(HINSTANCE hInst, const char* section, const char* key, T& out, T defaultValue,
                 SHORT index) {
    out = defaultValue;
    char text[kNumber];
    if (!ReadText(hInst, section, key, text, kNumber, index)) return 0;
    out = (T)ToNumber(text);
    return 1;
}

} // namespace

SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, const char* value,
                   SHORT index) {
    return Write(hInst, section, key, value, index);
}

SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, LONG value, SHORT index) {
    char text[16];
    snprintf(text, sizeof text, "%li", (long)value);
    return Write(hInst, section, key, text, index);
}

SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, DWORD value,
                   SHORT index) {
    char text[16];
    snprintf(text, sizeof text, "%lu", (unsigned long)value);
    return Write(hInst, section, key, text, index);
}

SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, SHORT value,
                   SHORT index) {
    char text[16];
    snprintf(text, sizeof text, "%i", (int)value);
    return Write(hInst, section, key, text, index);
}

SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, WORD value, SHORT index) {
    char text[16];
    snprintf(text, sizeof text, "%u", (unsigned)value);
    return Write(hInst, section, key, text, index);
}

SHORT WriteProfile(HINSTANCE hInst, const char* section, const char* key, const tagRECT& value) {
    // The record's fields are 16-bit: that is what is stored, and what fits 32 bytes.
    char text[32];
    snprintf(text, sizeof text, "%i,%i,%i,%i", (int)(SHORT)value.left, (int)(SHORT)value.top,
             (int)(SHORT)value.right, (int)(SHORT)value.bottom);
    return Write(hInst, section, key, text, -1);
}

SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, char* out,
                 const char* defaultValue, SHORT index) {
    if (!out) return 0;
    if (ReadText(hInst, section, key, out, kText, index)) return 1;
    // The default is cut to the 127 characters that `out` holds.
    size_t n = defaultValue ? strnlen(defaultValue, kText - 1) : 0;
    if (n) memmove(out, defaultValue, n);
    out[n] = 0;
    return 0;
}

SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, LONG& out,
                 LONG defaultValue, SHORT index) {
    return ReadNumber(hInst, section, key, out, defaultValue, index);
}

SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, DWORD& out,
                 DWORD defaultValue, SHORT index) {
    return ReadNumber(hInst, section, key, out, defaultValue, index);
}

SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, SHORT& out,
                 SHORT defaultValue, SHORT index) {
    return ReadNumber(hInst, section, key, out, defaultValue, index);
}

SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, WORD& out,
                 WORD defaultValue, SHORT index) {
    return ReadNumber(hInst, section, key, out, defaultValue, index);
}

SHORT GetProfile(HINSTANCE hInst, const char* section, const char* key, tagRECT& out,
                 const tagRECT& defaultValue) {
    char text[kNumber];
    if (!ReadText(hInst, section, key, text, kNumber, -1)) {
        out = defaultValue;
        return 0;
    }
    out = tagRECT{0, 0, 0, 0};
    int* fields[4] = {&out.left, &out.top, &out.right, &out.bottom};
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        *fields[i] = (SHORT)ToNumber(p);
        p = strchr(p, ',');
        if (!p) break; // the fields after a missing comma stay 0
        ++p;
    }
    return 1;
}

SHORT SectionExists(HINSTANCE hInst, const char* section) {
    if (!MakeIniName(hInst)) return 0;
    char keys[10];
    GetPrivateProfileString(section, nullptr, "NADA", keys, 9, iniPath);
    keys[9] = 0;
    return strcmp(keys, "NADA") != 0 ? 1 : 0;
}

SHORT DeleteSection(HINSTANCE hInst, const char* section) {
    if (!MakeIniName(hInst)) return 0;
    return WritePrivateProfileString(section, nullptr, nullptr, iniPath) ? 1 : 0;
}

SHORT DeleteEntry(HINSTANCE hInst, const char* section, const char* key) {
    return Write(hInst, section, key, nullptr, -1);
}

SHORT DeleteEntry(HINSTANCE hInst, const char* section, const char* key, WORD index) {
    if (!MakeIniName(hInst) || !key) return 0;
    // Always indexed, as a signed 16-bit number: 65535 appends "-1".
    char name[kKey];
    int n = snprintf(name, sizeof name, "%s%i", key, (int)(SHORT)index);
    if (n < 0 || n >= kKey) return 0;
    return WritePrivateProfileString(section, name, nullptr, iniPath) ? 1 : 0;
}

SHORT BeginProfileUpdate(HINSTANCE hInst) {
    if (!MakeIniName(hInst)) return 0;
    return ZqBeginProfileUpdate(iniPath) ? 1 : 0;
}

void EndProfileUpdate(HINSTANCE hInst) {
    if (MakeIniName(hInst)) ZqEndProfileUpdate(iniPath);
}

const char* ProfileFileName(HINSTANCE hInst) {
    return MakeIniName(hInst) ? iniPath : nullptr;
}
