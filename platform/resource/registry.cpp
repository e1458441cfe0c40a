// The per-module resource registry: string tables and raw resources (bitmaps and icons as
// whole .bmp files, other kinds by type) that modules register at load time.
#include "internal/resources.h"
#include "resource/resource.h"

#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <tuple>

namespace {

// Keeps two process-wide maps, one of string texts by module and id, the other of raw bytes by
// module, type and name. Registration stores only pointers, and FindResourceData hands the same
// pointers back, so the data must stay valid as long as it is registered or in use. Names and
// types go through Key both when stored and when looked up, which is what makes them match.
struct Raw {
    const void* bytes;
    size_t size;
};

// Names compare without case, as resource names do; integer ids are kept as "#<id>".
std::string Key(LPCSTR name) {
    // Tested first because an integer id is not a readable pointer. MAKEINTRESOURCE(5) becomes
    // "#5", the same key as the string "#5".
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD(name));
    std::string s = name;
    for (char& c : s)
        c = (char)toupper((unsigned char)c);
    return s;
}

using RawKey = std::tuple<HINSTANCE, std::string, std::string>; // module, type, name

// The map is built on first use, so modules can register from static initializers whatever order
// those run in.
std::map<std::pair<HINSTANCE, UINT>, const char*>& Strings() {
    static std::map<std::pair<HINSTANCE, UINT>, const char*> strings;
    return strings;
}

std::map<RawKey, Raw>& Raws() {
    static std::map<RawKey, Raw> raws;
    return raws;
}

} // namespace

void ZqRegisterStrings(HINSTANCE hInstance, const ZqStringResource* table, size_t count) {
    if (!table) return;
    // Entries without text are skipped and leave an earlier registration in place; for a repeated
    // id the last text wins.
    for (size_t i = 0; i < count; ++i)
        if (table[i].text) Strings()[{hInstance, table[i].id}] = table[i].text;
}

void ZqRegisterResource(HINSTANCE hInstance, LPCSTR type, LPCSTR name, const void* bytes,
                        size_t size) {
    if (!type || !name || !bytes) return;
    Raws()[RawKey{hInstance, Key(type), Key(name)}] = Raw{bytes, size};
}

void ZqRegisterBitmap(HINSTANCE hInstance, LPCSTR name, const void* bytes, size_t size) {
    ZqRegisterResource(hInstance, RT_BITMAP, name, bytes, size);
}

void ZqRegisterIcon(HINSTANCE hInstance, LPCSTR name, const void* bytes, size_t size) {
    ZqRegisterResource(hInstance, RT_ICON, name, bytes, size);
}

// Removes the map entries but frees none of the registered bytes or texts, which this registry
// does not own.
void ZqUnregisterResources(HINSTANCE hInstance) {
    std::erase_if(Strings(), [&](const auto& e) { return e.first.first == hInstance; });
    std::erase_if(Raws(), [&](const auto& e) { return std::get<0>(e.first) == hInstance; });
}

int LoadString(HINSTANCE hInstance, UINT id, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount < 1) return 0;
    // Cleared before the lookup, so an unknown id leaves an empty string.
    buffer[0] = 0;
    auto it = Strings().find({hInstance, id});
    if (it == Strings().end()) return 0;
    // Leaves room for the terminator: "Hello" with maxCount 4 is stored as "Hel" and returns 3.
    size_t n = strnlen(it->second, (size_t)maxCount - 1);
    memcpy(buffer, it->second, n);
    buffer[n] = 0;
    return (int)n;
}

// Takes name before type, whereas the key holds type before name. Either output pointer may be
// null, and on failure neither output is changed.
bool zqp::FindResourceData(HINSTANCE hInstance, LPCSTR name, LPCSTR type, const void** data,
                           size_t* size) {
    if (!name || !type) return false;
    auto it = Raws().find(RawKey{hInstance, Key(type), Key(name)});
    if (it == Raws().end()) return false;
    if (data) *data = it->second.bytes;
    if (size) *size = it->second.size;
    return true;
}
