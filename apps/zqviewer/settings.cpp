// The viewer's profile sections: [Recent] File1..File9, [Memory] Key/State/Layout0..99 and
// [Frame]. Paths and layout names travel through the profile's 128-byte values: a recent
// path longer than 127 characters is not listed (its memory is kept under its hash).
#include "settings.h"

#include "zqtools.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

const char kRecent[] = "Recent";
const char kMemory[] = "Memory";
const char kFrame[] = "Frame";
constexpr size_t kValueMax = 127;

std::string Get(HINSTANCE h, const char* section, const char* key, SHORT index = -1) {
    char out[128] = "";
    GetProfile(h, section, key, out, "", index);
    out[sizeof out - 1] = 0;
    return out;
}

} // namespace

std::string FullPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) return resolved;
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

std::string MemoryKey(const std::string& fullPath) {
    unsigned long long h = 1469598103934665603ull; // 64-bit FNV-1a
    for (unsigned char c : fullPath) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", h);
    return text;
}

std::string FormatState(const FileMemory& m, DWORD stamp) {
    char text[128];
    std::snprintf(text, sizeof text, "%d %lu %u %lu %u %u %lu", int(m.mode),
                  (unsigned long)m.cursor, unsigned(m.record), (unsigned long)m.header,
                  unsigned(m.radix), unsigned(m.mask), (unsigned long)stamp);
    return text;
}

bool ParseState(const std::string& text, FileMemory* m, DWORD* stamp) {
    int mode = 0;
    unsigned long cursor = 0, header = 0, st = 0;
    unsigned record = 0, radix = 0, mask = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d %lu %u %lu %u %u %lu %c", &mode, &cursor, &record, &header,
                    &radix, &mask, &st, &extra) != 7)
        return false;
    if (!ValidMode(mode) || record > 0xFFFF || (radix != 10 && radix != 16) || mask > 1 ||
        cursor > 0xFFFFFFFFul || header > 0xFFFFFFFFul || st > 0xFFFFFFFFul)
        return false;
    m->mode = Mode(mode);
    m->cursor = DWORD(cursor);
    m->record = WORD(record);
    m->header = DWORD(header);
    m->radix = WORD(radix);
    m->mask = WORD(mask);
    *stamp = DWORD(st);
    return true;
}

std::vector<std::string> Settings::RecentFiles() const {
    std::vector<std::string> files;
    for (SHORT i = 1; i <= SHORT(kRecentCount); ++i) {
        std::string f = Get(hInst, kRecent, "File", i);
        if (f.empty() || f[0] != '/') continue; // only absolute paths were ever written
        bool seen = false;
        for (const std::string& g : files)
            seen = seen || g == f;
        if (!seen) files.push_back(f);
    }
    return files;
}

void Settings::AddRecent(const std::string& fullPath) const {
    std::vector<std::string> files = RecentFiles();
    std::vector<std::string> next;
    if (fullPath.size() <= kValueMax) next.push_back(fullPath);
    for (const std::string& f : files)
        if (f != fullPath && next.size() < kRecentCount) next.push_back(f);
    for (SHORT i = 1; i <= SHORT(kRecentCount); ++i) {
        if (size_t(i) <= next.size())
            WriteProfile(hInst, kRecent, "File", next[i - 1].c_str(), i);
        else
            DeleteEntry(hInst, kRecent, "File", WORD(i));
    }
}

void Settings::RemoveRecent(const std::string& fullPath) const {
    std::vector<std::string> files = RecentFiles();
    SHORT i = 1;
    for (const std::string& f : files)
        if (f != fullPath) WriteProfile(hInst, kRecent, "File", f.c_str(), i++);
    for (; i <= SHORT(kRecentCount); ++i)
        DeleteEntry(hInst, kRecent, "File", WORD(i));
}

int Settings::FindSlot(const std::string& key, bool* found) const {
    int empty = -1, oldest = 0;
    DWORD oldestStamp = 0xFFFFFFFF;
    for (int i = 0; i < kMemoryCount; ++i) {
        std::string k = Get(hInst, kMemory, "Key", SHORT(i));
        if (k == key) {
            *found = true;
            return i;
        }
        FileMemory m;
        DWORD stamp = 0;
        bool valid = !k.empty() && ParseState(Get(hInst, kMemory, "State", SHORT(i)), &m, &stamp);
        if (!valid) {
            if (empty < 0) empty = i;
        } else if (stamp < oldestStamp) {
            oldestStamp = stamp;
            oldest = i;
        }
    }
    *found = false;
    return empty >= 0 ? empty : oldest;
}

bool Settings::Recall(const std::string& fullPath, FileMemory* memory) const {
    bool found = false;
    int slot = FindSlot(MemoryKey(fullPath), &found);
    if (!found) return false;
    FileMemory m;
    DWORD stamp = 0;
    if (!ParseState(Get(hInst, kMemory, "State", SHORT(slot)), &m, &stamp)) return false;
    m.layout = Get(hInst, kMemory, "Layout", SHORT(slot));
    *memory = m;
    return true;
}

void Settings::Remember(const std::string& fullPath, const FileMemory& memory) const {
    bool found = false;
    std::string key = MemoryKey(fullPath);
    int slot = FindSlot(key, &found);
    DWORD stamp = 0;
    GetProfile(hInst, kMemory, "Next", stamp, DWORD(1));
    if (stamp == 0xFFFFFFFF) stamp = 1;
    WriteProfile(hInst, kMemory, "Next", DWORD(stamp + 1));
    WriteProfile(hInst, kMemory, "Key", key.c_str(), SHORT(slot));
    WriteProfile(hInst, kMemory, "State", FormatState(memory, stamp).c_str(), SHORT(slot));
    // The layout name is written only when it can travel whole and cannot break the file.
    std::string layout = memory.layout.size() <= kValueMax &&
                                 memory.layout.find_first_of("\r\n") == std::string::npos
                             ? memory.layout
                             : std::string();
    if (layout.empty())
        DeleteEntry(hInst, kMemory, "Layout", WORD(slot));
    else
        WriteProfile(hInst, kMemory, "Layout", layout.c_str(), SHORT(slot));
    // A human can tell the slots apart; the key alone decides.
    std::string shown =
        fullPath.size() <= kValueMax ? fullPath : "..." + fullPath.substr(fullPath.size() - 120);
    WriteProfile(hInst, kMemory, "Path", shown.c_str(), SHORT(slot));
}

FramePlacement Settings::Placement() const {
    FramePlacement p;
    RECT none{0, 0, 0, 0}, r{};
    GetProfile(hInst, kFrame, "Placement", r, none);
    // Only a plausible rectangle is used; anything else falls back to the default placement.
    if (r.right - r.left >= 200 && r.bottom - r.top >= 150 && r.right - r.left <= 8192 &&
        r.bottom - r.top <= 8192 && r.left > -8192 && r.top > -8192 && r.left < 8192 &&
        r.top < 8192) {
        p.rect = r;
        p.valid = true;
    }
    WORD v = 0;
    GetProfile(hInst, kFrame, "Maximized", v, WORD(0));
    p.maximized = v == 1;
    GetProfile(hInst, kFrame, "SpeedBar", v, WORD(1));
    p.speedBar = v != 0;
    GetProfile(hInst, kFrame, "StatusBar", v, WORD(1));
    p.statusBar = v != 0;
    return p;
}

void Settings::SavePlacement(const FramePlacement& p) const {
    if (p.valid) WriteProfile(hInst, kFrame, "Placement", p.rect);
    WriteProfile(hInst, kFrame, "Maximized", WORD(p.maximized ? 1 : 0));
    WriteProfile(hInst, kFrame, "SpeedBar", WORD(p.speedBar ? 1 : 0));
    WriteProfile(hInst, kFrame, "StatusBar", WORD(p.statusBar ? 1 : 0));
}
