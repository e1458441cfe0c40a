// The viewer's profile sections: [Recent] File1..File9, [Memory] Slot0..99 and Path0..99,
// and [Frame]. Paths and layout names travel through the profile's 128-byte values: a recent
// path longer than 127 characters is not listed (its memory is kept under its hash).
#include "settings.h"

#include "window/char_column.h"
#include "zqtools.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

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

// One read-modify-write of the profile: no other viewer's update falls between its read and
// its writes. Without the lock the update still runs, as single writes would.
class Update {
  public:
    explicit Update(HINSTANCE h) : h_(h), held_(BeginProfileUpdate(h) != 0) {}
    ~Update() {
        if (held_) EndProfileUpdate(h_);
    }
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;

  private:
    HINSTANCE h_;
    bool held_;
};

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
    // Colours off rides in the mask number's second bit: a value written before there were
    // colours reads back with them on, their default.
    const unsigned mask = (m.mask ? 1u : 0u) | (m.colours ? 0u : 2u);
    std::snprintf(text, sizeof text, "%d %lu %u %lu %u %u %lu", int(m.mode),
                  (unsigned long)m.cursor, unsigned(m.record), (unsigned long)m.header,
                  unsigned(m.radix), mask, (unsigned long)stamp);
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
    if (!ValidMode(mode) || record > 0xFFFF || (radix != 10 && radix != 16) || mask > 3 ||
        cursor > 0xFFFFFFFFul || header > 0xFFFFFFFFul || st > 0xFFFFFFFFul)
        return false;
    m->mode = Mode(mode);
    m->cursor = DWORD(cursor);
    m->record = WORD(record);
    m->header = DWORD(header);
    m->radix = WORD(radix);
    m->mask = WORD(mask & 1);
    m->colours = (mask & 2) == 0;
    *stamp = DWORD(st);
    return true;
}

std::string FormatTextOptions(const FileMemory& m) {
    char text[64];
    std::snprintf(text, sizeof text, "%u %u %u", unsigned(m.charset), unsigned(m.tabWidth),
                  m.lineEnds ? 1u : 0u);
    // Only a choice made adds a number, so a value of the usual column reads as it always did.
    if (m.charColumn) return text + (" " + std::to_string(m.charColumn));
    return text;
}

bool ParseTextOptions(const std::string& text, FileMemory* m) {
    unsigned charset = 0, tab = 0, ends = 0, column = 0;
    char extra = 0;
    const int n =
        std::sscanf(text.c_str(), "%u %u %u %u %c", &charset, &tab, &ends, &column, &extra);
    if (n != 3 && n != 4) return false;
    if (charset >= kCharsetCount || tab > kMaxTabWidth || ends > 1 || column >= kCharColumnCount)
        return false;
    m->charset = WORD(charset);
    m->tabWidth = WORD(tab);
    m->lineEnds = ends == 1;
    m->charColumn = WORD(column);
    return true;
}

namespace {

// The filter beside a slot: "Filter<slot>" holds "<on> <any> <invert> <patterns>", and each
// pattern a key of its own (FilterA<slot>, FilterB<slot>, ...) as "<regex><case> <text>", the
// text with %, spaces and bytes outside printable ASCII written %XX, so that any value reads
// back as it was. A pattern too long for a value is not remembered.
const char* const kFilterKeys[] = {"FilterA", "FilterB", "FilterC", "FilterD"};
constexpr size_t kFilterKeyCount = sizeof kFilterKeys / sizeof kFilterKeys[0];

std::string EscapeFilterText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c > 0x20 && c < 0x7F && c != '%') {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

bool UnescapeFilterText(const std::string& text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        unsigned v = 0;
        if (std::sscanf(text.substr(i + 1, 2).c_str(), "%2x", &v) != 1) return false;
        *out += char(v);
        i += 2;
    }
    return true;
}

void ReadFilter(HINSTANCE h, int slot, FileMemory* m) {
    unsigned on = 0, any = 0, invert = 0, count = 0;
    char extra = 0;
    const std::string flags = Get(h, kMemory, "Filter", SHORT(slot));
    if (std::sscanf(flags.c_str(), "%u %u %u %u %c", &on, &any, &invert, &count, &extra) != 4 ||
        on > 1 || any > 1 || invert > 1 || count > kFilterKeyCount)
        return;
    std::vector<FILTER_PATTERN> patterns;
    for (unsigned k = 0; k < count; ++k) {
        const std::string value = Get(h, kMemory, kFilterKeys[k], SHORT(slot));
        FILTER_PATTERN p;
        if (value.size() < 4 || (value[0] != '0' && value[0] != '1') ||
            (value[1] != '0' && value[1] != '1') || value[2] != ' ' ||
            !UnescapeFilterText(value.substr(3), &p.text) || p.text.empty())
            return;
        p.regex = value[0] == '1';
        p.ignoreCase = value[1] == '0';
        patterns.push_back(p);
    }
    m->filterOn = on == 1 && !patterns.empty();
    m->filterAny = any == 1;
    m->filterInvert = invert == 1;
    m->filter = patterns;
}

void WriteFilter(HINSTANCE h, int slot, const FileMemory& m) {
    std::vector<std::string> values;
    for (const FILTER_PATTERN& p : m.filter) {
        if (values.size() == kFilterKeyCount) break;
        std::string v = std::string(p.regex ? "1" : "0") + (p.ignoreCase ? "0" : "1") + " " +
                        EscapeFilterText(p.text);
        if (v.size() <= kValueMax && !p.text.empty()) values.push_back(v);
    }
    char flags[32];
    std::snprintf(flags, sizeof flags, "%u %u %u %u", m.filterOn && !values.empty() ? 1u : 0u,
                  m.filterAny ? 1u : 0u, m.filterInvert ? 1u : 0u, unsigned(values.size()));
    const std::string none = values.empty() ? "" : flags;
    if (Get(h, kMemory, "Filter", SHORT(slot)) != none)
        WriteProfile(h, kMemory, "Filter", none.c_str(), SHORT(slot));
    for (size_t k = 0; k < kFilterKeyCount; ++k) {
        const std::string v = k < values.size() ? values[k] : "";
        if (Get(h, kMemory, kFilterKeys[k], SHORT(slot)) != v)
            WriteProfile(h, kMemory, kFilterKeys[k], v.c_str(), SHORT(slot));
    }
}

} // namespace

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
    Update update(hInst);
    std::vector<std::string> files = RecentFiles();
    std::vector<std::string> next;
    if (fullPath.size() <= kValueMax) next.push_back(fullPath);
    for (const std::string& f : files)
        if (f != fullPath && next.size() < kRecentCount) next.push_back(f);
    WriteRecent(files, next);
}

void Settings::RemoveRecent(const std::string& fullPath) const {
    Update update(hInst);
    std::vector<std::string> files = RecentFiles(), next;
    for (const std::string& f : files)
        if (f != fullPath) next.push_back(f);
    WriteRecent(files, next);
}

void Settings::WriteRecent(const std::vector<std::string>& before,
                           const std::vector<std::string>& after) const {
    // Only the entries that change are written: each write replaces the whole file.
    for (size_t i = 0; i < kRecentCount; ++i) {
        const std::string* was = i < before.size() ? &before[i] : nullptr;
        const std::string* now = i < after.size() ? &after[i] : nullptr;
        if (now && (!was || *was != *now))
            WriteProfile(hInst, kRecent, "File", now->c_str(), SHORT(i + 1));
        else if (!now && was)
            DeleteEntry(hInst, kRecent, "File", WORD(i + 1));
    }
}

namespace {

// One slot of [Memory]: "Slot<i>=<key> <state> [<layout>]", so that finding a file's slot
// reads one value per slot.
bool ParseSlot(const std::string& value, MemorySlot* slot) {
    size_t space = value.find(' ');
    if (space != 16) return false;
    // The state's seven numbers, then the layout name, if any, to the end of the value.
    size_t at = space + 1;
    for (int field = 0; field < 7 && at != std::string::npos; ++field) {
        at = value.find(' ', at);
        if (at != std::string::npos) ++at;
    }
    std::string state =
        at == std::string::npos ? value.substr(space + 1) : value.substr(space + 1, at - space - 2);
    if (!ParseState(state, &slot->memory, &slot->stamp)) return false;
    slot->key = value.substr(0, 16);
    slot->memory.layout = at == std::string::npos ? "" : value.substr(at);
    return true;
}

} // namespace

int Settings::FindSlot(const std::string& key, bool* found) const {
    int empty = -1, oldest = 0, match = -1;
    DWORD oldestStamp = 0xFFFFFFFF;
    lastStamp = 0;
    // Every slot is read: the newest stamp is needed to give the next one.
    for (int i = 0; i < kMemoryCount; ++i) {
        MemorySlot slot;
        if (!ParseSlot(Get(hInst, kMemory, "Slot", SHORT(i)), &slot)) {
            if (empty < 0) empty = i;
            continue;
        }
        lastStamp = std::max(lastStamp, slot.stamp);
        if (slot.key == key && match < 0) {
            match = i;
            found_ = slot;
        }
        if (slot.stamp < oldestStamp) {
            oldestStamp = slot.stamp;
            oldest = i;
        }
    }
    *found = match >= 0;
    return match >= 0 ? match : empty >= 0 ? empty : oldest;
}

bool Settings::Recall(const std::string& fullPath, FileMemory* memory) const {
    bool found = false;
    const int slot = FindSlot(MemoryKey(fullPath), &found);
    if (!found) return false;
    *memory = found_.memory;
    // The font size has a key of its own beside the slot, which older profiles lack.
    const long size = std::strtol(Get(hInst, kMemory, "Font", SHORT(slot)).c_str(), nullptr, 10);
    memory->fontSize = size >= 4 && size <= 200 ? WORD(size) : 0;
    // Files remembered before the text options were kept read as they were shown then.
    memory->charset = CHARSET_OEM;
    ParseTextOptions(Get(hInst, kMemory, "Text", SHORT(slot)), memory);
    ReadFilter(hInst, slot, memory);
    return true;
}

void Settings::Remember(const std::string& fullPath, const FileMemory& memory) const {
    Update update(hInst);
    bool found = false;
    const std::string key = MemoryKey(fullPath);
    const int slot = FindSlot(key, &found);
    // The stamp orders the slots by use.
    DWORD stamp = lastStamp + 1;
    if (stamp == 0) stamp = 1;
    // The layout name travels only when it cannot break the value or the file.
    std::string layout =
        memory.layout.size() <= 64 && memory.layout.find_first_of("\r\n") == std::string::npos
            ? memory.layout
            : std::string();
    std::string value = key + " " + FormatState(memory, stamp);
    if (!layout.empty()) value += " " + layout;
    WriteProfile(hInst, kMemory, "Slot", value.c_str(), SHORT(slot));
    const std::string font = memory.fontSize ? std::to_string(memory.fontSize) : "";
    if (Get(hInst, kMemory, "Font", SHORT(slot)) != font)
        WriteProfile(hInst, kMemory, "Font", font.c_str(), SHORT(slot));
    WriteProfile(hInst, kMemory, "Text", FormatTextOptions(memory).c_str(), SHORT(slot));
    WriteFilter(hInst, slot, memory);
    // A human can tell the slots apart; the key alone decides.
    std::string shown =
        fullPath.size() <= kValueMax ? fullPath : "..." + fullPath.substr(fullPath.size() - 120);
    if (!found || Get(hInst, kMemory, "Path", SHORT(slot)) != shown)
        WriteProfile(hInst, kMemory, "Path", shown.c_str(), SHORT(slot));
}

std::string Settings::OversizedMessage() const {
    const char* file = ProfileFileName(hInst);
    struct stat st {};
    if (!file || stat(file, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= ZQ_PROFILE_LIMIT)
        return "";
    char resolved[PATH_MAX];
    const std::string shown = realpath(file, resolved) ? resolved : file;
    return shown + ": larger than " + std::to_string(ZQ_PROFILE_LIMIT >> 20) +
           " MiB, so its settings are not used (the file is left as it is)";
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
    // With no place of its own yet, the frame takes the whole screen, and its documents the
    // whole of the frame.
    WORD v = 0;
    GetProfile(hInst, kFrame, "Maximized", v, WORD(p.valid ? 0 : 1));
    p.maximized = v == 1;
    GetProfile(hInst, kFrame, "DocumentsMaximized", v, WORD(1));
    p.documentsMaximized = v != 0;
    GetProfile(hInst, kFrame, "SpeedBar", v, WORD(1));
    p.speedBar = v != 0;
    GetProfile(hInst, kFrame, "StatusBar", v, WORD(1));
    p.statusBar = v != 0;
    GetProfile(hInst, kFrame, "Inspector", v, WORD(0));
    p.inspector = v == 1;
    GetProfile(hInst, kFrame, "InspectorWidth", v, WORD(0));
    p.inspectorWidth = v <= 4096 ? int(v) : 0;
    GetProfile(hInst, kFrame, "InspectorBigEndian", v, WORD(0));
    p.inspectorBig = v == 1;
    RECT native{};
    GetProfile(hInst, kFrame, "Window", native, none);
    // Whether it lies on a screen is the display's to say when it opens.
    if (native.right - native.left >= 100 && native.bottom - native.top >= 80 &&
        native.right - native.left <= 16384 && native.bottom - native.top <= 16384 &&
        std::abs(native.left) < 65536 && std::abs(native.top) < 65536) {
        p.nativeRect = native;
        p.nativeValid = true;
    }
    GetProfile(hInst, kFrame, "WindowMaximized", v, WORD(0));
    p.nativeMaximized = v == 1;
    return p;
}

void Settings::SavePlacement(const FramePlacement& p) const {
    Update update(hInst);
    if (p.valid) WriteProfile(hInst, kFrame, "Placement", p.rect);
    WriteProfile(hInst, kFrame, "Maximized", WORD(p.maximized ? 1 : 0));
    WriteProfile(hInst, kFrame, "DocumentsMaximized", WORD(p.documentsMaximized ? 1 : 0));
    WriteProfile(hInst, kFrame, "SpeedBar", WORD(p.speedBar ? 1 : 0));
    WriteProfile(hInst, kFrame, "StatusBar", WORD(p.statusBar ? 1 : 0));
    WriteProfile(hInst, kFrame, "Inspector", WORD(p.inspector ? 1 : 0));
    WriteProfile(hInst, kFrame, "InspectorWidth", WORD(std::clamp(p.inspectorWidth, 0, 4096)));
    WriteProfile(hInst, kFrame, "InspectorBigEndian", WORD(p.inspectorBig ? 1 : 0));
    if (p.nativeValid) {
        WriteProfile(hInst, kFrame, "Window", p.nativeRect);
        WriteProfile(hInst, kFrame, "WindowMaximized", WORD(p.nativeMaximized ? 1 : 0));
    }
}

int RemoveAbandonedIndexFiles() {
    char module[PATH_MAX];
    int n = GetModuleFileName(0, module, sizeof module);
    if (n <= 0) return 0;
    std::string folder(module, size_t(n));
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return 0;
    folder.resize(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() != 12 || name.compare(8, 4, ".tmp") != 0 ||
            name.find_first_not_of("0123456789") != 8)
            continue;
        if (ZqRemoveAbandonedFile((folder + name).c_str())) ++removed;
    }
    closedir(dir);
    return removed;
}
