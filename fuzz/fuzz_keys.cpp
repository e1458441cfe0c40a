// Fuzz target for the viewer's batch runs: the input picks a mode, a kind of file and a key
// script (each byte one key of the table below, among them the ones that open, switch, close
// and quit documents and dialogs), which a --dump run then types. Nothing may crash, read
// freed memory or loop without end, in any mode on any kind of file.
#include "app.h"
#include "harness.h"
#include "layouts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kScriptKeys[] = {
    "Up",
    "Down",
    "Left",
    "Right",
    "PgUp",
    "PgDn",
    "Home",
    "End",
    "Ctrl+Home",
    "Ctrl+End",
    "Tab",
    "Shift+Tab",
    "Enter",
    "Escape",
    "Space",
    "Backspace",
    "Ctrl+O",
    "Ctrl+F4",
    "Alt+F4",
    "Ctrl+F6",
    "Shift+F5",
    "Shift+F4",
    "F1",
    "F2",
    "Ctrl+F",
    "F3",
    "Shift+F3",
    "Ctrl+G",
    "F",
    "Alt+F",
    "Alt+V",
    "Alt+W",
    "Alt+H",
    "F10",
    "Ctrl+1",
    "Ctrl+2",
    "Ctrl+3",
    "Ctrl+4",
    "Ctrl+5",
    "Ctrl+6",
    "Ctrl+7",
    "A",
    "1",
    "0",
    "Delete",
    "Insert",
    // the pager keys of Text mode
    "q",
    "n",
    "N",
    "g",
    "G",
    "b",
};
constexpr size_t kScriptKeyCount = sizeof kScriptKeys / sizeof kScriptKeys[0];
const char* const kModes[] = {"text", "hex", "dump", "binary", "fixed", "user", "bitmap"};
constexpr size_t kMostKeys = 48;

void Put(const std::string& path, const std::string& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

std::string Bitmap() {
    std::string f(54 + 4 * 2, '\0');
    f[0] = 'B', f[1] = 'M', f[2] = char(f.size()), f[10] = 54, f[14] = 40;
    f[18] = 1, f[22] = 2, f[26] = 1, f[28] = 24;
    return f;
}

// The files a run may view, and that the open dialog lists beside them.
const std::vector<std::string>& Files() {
    static const std::vector<std::string> files = [] {
        static const std::string dir = "/tmp/zq-fuzz-keys-" + std::to_string(getpid());
        ::mkdir(dir.c_str(), 0700);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        std::string binary;
        for (int i = 0; i < 3000; ++i)
            binary += char(i * 7);
        std::string longLines(70000, 'x');
        longLines += "\nshort\n";
        const std::vector<std::pair<std::string, std::string>> made = {
            {"a.txt", "first line\nsecond\n\nfourth line, a longer one\n"},
            {"b.bin", binary},
            {"c.bmp", Bitmap()},
            {"d.empty", ""},
            {"e.txt", longLines},
            {"f.txt", "no line feed at the end"},
        };
        std::vector<std::string> paths;
        for (const auto& [name, bytes] : made) {
            paths.push_back(dir + "/" + name);
            Put(paths.back(), bytes);
        }
        Put(dir + "/zq.layouts", "layout Pair\nuint16 1 0 0 Id\nchars 1 3 0 Name\n");
        paths.push_back(dir + "/zq.layouts");
        return paths;
    }();
    return files;
}

bool Ready() {
    static const bool ready = (zqh::Init("zqfuzz"), Files(), true);
    return ready;
}

} // namespace

// The font library parses its configuration again now and then and keeps what it parsed
// until the process ends; a block of a system library, never of our own code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Ready();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Ready() || size < 2) return 0;
    const std::vector<std::string>& files = Files();
    const std::string& file = files[data[1] % (files.size() - 1)];
    std::string keys;
    for (size_t i = 2; i < size && i - 2 < kMostKeys; ++i) {
        if (!keys.empty()) keys += ' ';
        keys += kScriptKeys[data[i] % kScriptKeyCount];
    }
    std::vector<std::string> args = {"--dump", "--size", "40x8", "--layouts", files.back()};
    if (data[0] % 8 < 7) args.insert(args.end(), {"--mode", kModes[data[0] % 8]});
    if (!keys.empty()) args.insert(args.end(), {"--keys", keys});
    args.push_back(file);
    static const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    RunViewer(args, zqh::AppInstance(), null, null);
    return 0;
}
