// Profile files from outside: any bytes are read without overrun, and a write into any of
// their sections reads back and keeps the size of the rest of the file.
#include "win16.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string& ProfilePath() {
    static std::string path = [] {
        char folder[] = "/tmp/zq-fuzz-profile-XXXXXX";
        if (!mkdtemp(folder)) abort();
        static std::string made = folder;
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return made + "/f.ini";
    }();
    return path;
}

void Check(bool ok) {
    if (!ok) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ProfilePath();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write((const char*)data, (long)size);
    const char* f = path.c_str();

    // Every section and key, through buffers of a few sizes.
    char sections[4096];
    int n = GetPrivateProfileString(nullptr, nullptr, "", sections, sizeof sections, f);
    Check(n >= 0 && n < (int)sizeof sections);
    for (int cut : {1, 2, 3, 9}) {
        char small[16];
        memset(small, 0x7F, sizeof small);
        GetPrivateProfileString(nullptr, nullptr, "", small, cut, f);
        Check(small[cut] == 0x7F);
    }
    std::string first;
    for (const char* s = sections; *s && s < sections + n; s += strlen(s) + 1) {
        if (first.empty()) first = s;
        char keys[4096];
        int k = GetPrivateProfileString(s, nullptr, "", keys, sizeof keys, f);
        for (const char* key = keys; *key && key < keys + k; key += strlen(key) + 1) {
            char value[128];
            GetPrivateProfileString(s, key, "", value, sizeof value, f);
            Check(strlen(value) < sizeof value);
            GetPrivateProfileInt(s, key, 0, f);
        }
    }

    // A write reads back; into a section of a file that had no such key, it adds one line and
    // changes no other byte (but for a line end given to a last line that had none).
    std::string original((const char*)data, size);
    std::string lower;
    for (char c : original)
        lower += (char)tolower((unsigned char)c);
    bool plain = original.find('\0') == std::string::npos &&
                 lower.find("fuzzkey") == std::string::npos && !first.empty();
    const char* section = first.empty() ? "fuzz" : first.c_str();
    if (WritePrivateProfileString(section, "fuzzkey", "fuzzvalue", f)) {
        char back[32];
        GetPrivateProfileString(section, "fuzzkey", "", back, sizeof back, f);
        Check(strcmp(back, "fuzzvalue") == 0);
        if (plain) {
            std::ifstream in(path, std::ios::binary);
            std::string after((std::istreambuf_iterator<char>(in)), {});
            size_t at = after.find("fuzzkey=fuzzvalue");
            Check(at != std::string::npos);
            bool same = false;
            for (const char* e : {"\r\n", "\n", "\r"}) {
                std::string line = std::string("fuzzkey=fuzzvalue") + e;
                if (after.compare(at, line.size(), line) != 0) continue;
                std::string rest = after;
                rest.erase(at, line.size());
                for (const char* added : {"", "\r\n", "\n", "\r"})
                    same = same || rest == original + added;
            }
            Check(same);
        }
        Check(WritePrivateProfileString(section, "fuzzkey", nullptr, f));
        GetPrivateProfileString(section, "fuzzkey", "gone", back, sizeof back, f);
        Check(strcmp(back, "gone") == 0);
    }
    return 0;
}
