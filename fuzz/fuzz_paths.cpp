// Paths typed by a user: BuildPath and SplitPathAndName, over a drive C: mapped to a small
// folder tree, never write past the buffers the caller declares (each is allocated at its exact
// size, so the address sanitizer sees any overrun) and always leave zero-terminated texts.
#include "harness.h"
#include "zqtools.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) abort();
}

void MapTree() {
    static bool done = [] {
        char folder[] = "/tmp/zq-fuzz-paths-XXXXXX";
        if (!mkdtemp(folder)) abort();
        static std::string made = folder;
        std::filesystem::create_directories(made + "/WORK/SUB");
        std::filesystem::create_directories(made + "/WORK/OTHER");
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        zqh::MapDrive('C', made);
        return true;
    }();
    (void)done;
}

// A zero-terminated copy of `text` in a buffer of exactly `size` bytes (cut to fit).
std::unique_ptr<char[]> Buffer(const std::string& text, size_t size) {
    std::unique_ptr<char[]> b(new char[size]);
    size_t n = std::min(text.size(), size - 1);
    memcpy(b.get(), text.data(), n);
    b[n] = 0;
    return b;
}

bool Terminated(const char* b, size_t size) {
    return memchr(b, 0, size) != nullptr;
}

} // namespace

// Input: current directory text, a NUL, then the typed path (may be long, may hold anything).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MapTree();
    std::string all(reinterpret_cast<const char*>(data), size);
    size_t cut = all.find('\0');
    std::string current = cut == std::string::npos ? std::string("\\WORK") : all.substr(0, cut);
    std::string typed = cut == std::string::npos ? all : all.substr(cut + 1);
    typed = typed.substr(0, typed.find('\0'));

    auto drive = Buffer("C:", 3);
    auto dir = Buffer(current, 126);
    auto path = Buffer(typed, typed.size() + 1);
    BuildPath(drive.get(), dir.get(), path.get());
    Check(Terminated(drive.get(), 3) && Terminated(dir.get(), 126));

    auto dirSpec = Buffer("C:" + current, 128);
    auto name = Buffer("", 128);
    auto path2 = Buffer(typed, typed.size() + 1);
    SplitPathAndName(dirSpec.get(), name.get(), path2.get());
    Check(Terminated(dirSpec.get(), 128) && Terminated(name.get(), 128));
    return 0;
}
