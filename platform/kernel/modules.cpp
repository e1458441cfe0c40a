// The module table: the libraries that registered themselves at load time, the application
// module made by the platform's main (or the harness), and the calls that look them up.
#include "kernel/kernel.h"
#include "kernel/kernel_internal.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Instance handles start here so that they are never mistaken for LoadLibrary's error codes.
constexpr HINSTANCE kFirstInstance = 0x1000;
constexpr size_t kMaxModules = 0x1000;

struct Module {
    std::string name; // "ZQTOOLS", or the application's program name
    std::string path; // real .so path, or <home>/<program>
    HINSTANCE instance = 0;
    unsigned usage = 1;
    bool application = false;
};

struct ModuleTable {
    std::vector<Module> modules;
    HINSTANCE application = 0;
    std::string home;
    int homeFd = -1; // the checked home, held open while the process lives
    unsigned fileNameCalls = 0;
};

// A file name the API hands out fits OFSTRUCT's 128 bytes; the application's folder must leave
// room there for a DOS file name ("00000000.tmp") or the program's name with ".INI".
constexpr size_t kApiPath = 127;

// Libraries register from their static initializers, before main and in any order, so the
// table must exist on first use rather than at some point of static initialization.
ModuleTable& Table() {
    static ModuleTable table;
    return table;
}

Module* Find(HINSTANCE instance) {
    ModuleTable& t = Table();
    if (instance < kFirstInstance) return nullptr;
    size_t index = instance - kFirstInstance;
    return index < t.modules.size() ? &t.modules[index] : nullptr;
}

Module* Add(Module m) {
    ModuleTable& t = Table();
    if (t.modules.size() >= kMaxModules) return nullptr;
    m.instance = (HINSTANCE)(kFirstInstance + t.modules.size());
    t.modules.push_back(std::move(m));
    return &t.modules.back();
}

std::string RealPath(const char* path) {
    char resolved[PATH_MAX];
    if (path && realpath(path, resolved)) return resolved;
    return path ? path : "";
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "libzqtools.so" and "ZQTOOLS.DLL" both name the module ZQTOOLS.
bool NameMatches(const Module& m, const char* wanted) {
    std::string w = wanted;
    size_t slash = w.find_last_of("/\\");
    if (slash != std::string::npos) w = w.substr(slash + 1);
    if (strcasecmp(w.c_str(), m.name.c_str()) == 0) return true;
    std::string base = BaseName(m.path);
    if (strcasecmp(w.c_str(), base.c_str()) == 0) return true;
    std::string stem = w;
    size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos) stem = stem.substr(0, dot);
    if (strcasecmp(stem.c_str(), m.name.c_str()) == 0) return true;
    std::string libName = "lib" + stem + ".so";
    return strcasecmp(libName.c_str(), base.c_str()) == 0;
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/') {
            std::string part = folder.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The user's home: $HOME, else the password database's entry (a service started without an
// environment still has one); "" when neither names a folder.
std::string UserHome() {
    const char* home = getenv("HOME");
    if (home && *home == '/') return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char text[4096];
    if (getpwuid_r(getuid(), &entry, text, sizeof text, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return "";
}

std::string HomeFor(const std::string& program) {
    const char* home = getenv("ZQ_HOME");
    if (home && *home) return home;
    const char* state = getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::string(state) + "/" + program;
    std::string user = UserHome();
    return user.empty() ? "" : user + "/.local/state/" + program;
}

// Opens `home` as the folder it is, without following a link in its last part, and checks the
// open folder itself: what is checked is what the files land in, whatever is renamed later.
int OpenCheckedFolder(const std::string& home) {
    int fd = open(home.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    // The profile and the index files are written here: a folder someone else owns, or may
    // write to, could hold links planted to make us overwrite other files.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string RealFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    return realpath(folder.c_str(), resolved) ? resolved : "";
}

} // namespace

namespace zqp {

std::string ApplicationHomeFor(const char* program) {
    std::string home = HomeFor(program);
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    if (!MakeFolders(home)) return "";
    home = RealFolder(home);
    if (home.empty()) return "";
    int fd = OpenCheckedFolder(home);
    if (fd < 0) return "";
    close(fd);
    return home;
}

} // namespace zqp

HINSTANCE ZqRegisterLibrary(const char* name, const void* addressInside, LIBINITPROC init) {
    Module m;
    m.name = name ? name : "";
    Dl_info info;
    if (addressInside && dladdr(addressInside, &info) && info.dli_fname)
        m.path = RealPath(info.dli_fname);
    Module* added = Add(std::move(m));
    if (!added) return 0;
    HINSTANCE instance = added->instance; // init may register more modules and move the table
    if (init) init(instance);
    return instance;
}

HINSTANCE ZqCreateApplicationModule(const char* program) {
    ModuleTable& t = Table();
    if (t.application) return t.application;
    std::string name = program && *program ? program : "zq";
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.empty()) name = "zq";
    // Without a safe home the module still exists but has no file name, so nothing (profile,
    // index files) is ever written on its behalf.
    std::string home = zqp::ApplicationHomeFor(name.c_str());
    int fd = home.empty() ? -1 : OpenCheckedFolder(home);
    Module m;
    m.name = name;
    if (fd >= 0) {
        // A folder too long for the API's file names, or one whose name a DOS path reading
        // would change (a backslash), is named through the open folder itself: the same
        // folder, never a shorter different one.
        const size_t room = std::max<size_t>(12, name.size() + 4);
        if (home.size() + 1 + room <= kApiPath && home.find('\\') == std::string::npos)
            m.path = home + "/" + name;
        else
            m.path = "/proc/self/fd/" + std::to_string(fd) + "/" + name;
        t.homeFd = fd;
    }
    m.application = true;
    Module* added = Add(std::move(m));
    if (!added) return 0;
    t.application = added->instance;
    t.home = home;
    return t.application;
}

int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size) {
    ModuleTable& t = Table();
    ++t.fileNameCalls;
    if (!buffer || size <= 0) return 0;
    // 0 names the application, as it does for the current task.
    const Module* m = Find(instance ? instance : t.application);
    if (!m) {
        buffer[0] = 0;
        return 0;
    }
    // A name that does not fit is an error: a shorter name would be another file.
    size_t n = m->path.size();
    if (n > (size_t)size - 1) {
        buffer[0] = 0;
        return 0;
    }
    memcpy(buffer, m->path.data(), n);
    buffer[n] = 0;
    return (int)n;
}

HMODULE GetModuleHandle(LPCSTR name) {
    if (!name || !*name) return 0;
    for (const Module& m : Table().modules)
        if (NameMatches(m, name)) return m.instance;
    return 0;
}

HINSTANCE LoadLibrary(LPCSTR name) {
    if (!name || !*name) return 2; // file not found
    HMODULE known = GetModuleHandle(name);
    if (known) {
        ++Find(known)->usage;
        return known;
    }
    ModuleTable& t = Table();
    size_t before = t.modules.size();
    std::string stem = name;
    void* handle = nullptr;
    if (stem.find('/') != std::string::npos) {
        handle = dlopen(stem.c_str(), RTLD_NOW | RTLD_GLOBAL);
    } else {
        size_t dot = stem.find_last_of('.');
        if (dot != std::string::npos) stem = stem.substr(0, dot);
        std::string lower;
        for (char c : stem)
            lower += (char)tolower((unsigned char)c);
        std::string file = "lib" + lower + ".so";
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
    }
    if (!handle) return 2;
    // A library of this system registered itself while it was loaded.
    if (t.modules.size() > before) return t.modules[before].instance;
    HMODULE again = GetModuleHandle(name);
    if (again) {
        ++Find(again)->usage;
        return again;
    }
    // Some other shared library: enter it under its file name.
    Module m;
    std::string base = BaseName(stem);
    for (char& c : base)
        c = (char)toupper((unsigned char)c);
    m.name = base;
    struct link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        m.path = RealPath(map->l_name);
    Module* added = Add(std::move(m));
    return added ? added->instance : 8; // insufficient memory
}

void FreeLibrary(HINSTANCE instance) {
    Module* m = Find(instance);
    // Code is never unloaded: registrations and procedures point into it.
    if (m && !m->application && m->usage > 0) --m->usage;
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}
void FreeProcInstance(FARPROC) {}

namespace zqp {

std::string ApplicationHome() {
    return Table().home;
}
HINSTANCE ApplicationInstance() {
    return Table().application;
}
unsigned ModuleFileNameCalls() {
    return Table().fileNameCalls;
}

HINSTANCE AddModuleFile(const char* name, const char* path) {
    Module m;
    m.name = name ? name : "";
    m.path = path ? path : "";
    Module* added = Add(std::move(m));
    return added ? added->instance : 0;
}

} // namespace zqp
