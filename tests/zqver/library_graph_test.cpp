// The libraries' dependency graph, read from the dynamic sections of the built files: the
// utilities depend on no library of the system, the framework on the utilities only, and the
// views, the bitmap view and the About box on the framework only; only the platform reaches
// the display, font and image libraries.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The DT_NEEDED names of a 64-bit ELF shared object, from its section headers; empty when the
// file cannot be read or is not such an object (the test then fails on the expected names).
std::vector<std::string> Needed(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    auto fits = [&](uint64_t offset, uint64_t size) {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    };
    Elf64_Ehdr eh;
    if (!fits(0, sizeof eh)) return out;
    std::memcpy(&eh, bytes.data(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_shentsize != sizeof(Elf64_Shdr))
        return out;
    auto section = [&](unsigned i, Elf64_Shdr* sh) {
        uint64_t at = eh.e_shoff + uint64_t(i) * sizeof(Elf64_Shdr);
        if (i >= eh.e_shnum || !fits(at, sizeof *sh)) return false;
        std::memcpy(sh, bytes.data() + at, sizeof *sh);
        return fits(sh->sh_offset, sh->sh_size);
    };
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr dyn, str;
        if (!section(i, &dyn) || dyn.sh_type != SHT_DYNAMIC || !section(dyn.sh_link, &str))
            continue;
        for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dyn.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d;
            std::memcpy(&d, bytes.data() + dyn.sh_offset + at, sizeof d);
            if (d.d_tag == DT_NULL) break;
            if (d.d_tag != DT_NEEDED || d.d_un.d_val >= str.sh_size) continue;
            const char* name = bytes.data() + str.sh_offset + d.d_un.d_val;
            out.emplace_back(name, strnlen(name, str.sh_size - d.d_un.d_val));
        }
    }
    return out;
}

std::string Library(const std::string& name) {
    return std::string(ZQ_BUILD_DIR) + "/lib/lib" + name + ".so";
}

TEST(LibraryGraph, EachLibraryLinksExactlyTheLibrariesOfTheSystemBelowIt) {
    struct Case {
        const char* library;
        std::set<std::string> system; // the system's libraries it may and must need
    } const cases[] = {
        {"zqtools", {}},
        {"zqbase", {"libzqtools.so"}},
        {"zqview", {"libzqbase.so"}},
        {"zqgrfx", {"libzqbase.so"}},
        {"zqver", {"libzqbase.so"}},
    };
    const char* platformOnly[] = {"libSDL2", "libfreetype", "libfontconfig", "libpng"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        std::vector<std::string> needed = Needed(Library(c.library));
        ASSERT_FALSE(needed.empty()) << "cannot read " << Library(c.library);
        std::set<std::string> system;
        for (const std::string& n : needed) {
            if (n.rfind("libzq", 0) == 0 && n != "libzqplatform.so") system.insert(n);
            for (const char* p : platformOnly)
                EXPECT_NE(n.rfind(p, 0), 0u) << n << " belongs to the platform alone";
        }
        EXPECT_EQ(system, c.system);
    }
}

} // namespace
