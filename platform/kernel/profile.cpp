// Private profile (INI) files. A file is read whole into lines that keep their own line ends;
// a write changes only the lines it must and replaces the file atomically (a temporary file in
// the same folder, then rename), so a crash never leaves half a profile behind. Writers take
// an advisory lock on a lock file beside the profile for the whole read-modify-write, so
// processes that write the same profile never lose each other's updates; a caller may hold that
// lock across several reads and writes (ZqBeginProfileUpdate). The parsed file is kept while
// it is unchanged, so a large profile is read once, not once a value; one past
// ZQ_PROFILE_LIMIT bytes is neither read nor replaced.
#include "kernel/kernel.h"
#include "kernel/kernel_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <map>
#include <string_view>
#include <vector>

namespace {

struct Line {
    std::string text;   // without its line end
    std::string ending; // "\r\n", "\n", "\r", or "" for a last line without one
};

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // trimmed
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i])) return false;
    return true;
}

Parsed Parse(const std::string& text) {
    Parsed p;
    std::string_view s = Trim(text);
    if (s.empty() || s.front() == ';') return p;
    if (s.front() == '[') {
        // A header without "]" names the rest of the line.
        s.remove_prefix(1);
        size_t close = s.find(']');
        p.kind = Kind::Section;
        p.name = Trim(close == std::string_view::npos ? s : s.substr(0, close));
        return p;
    }
    size_t eq = s.find('=');
    if (eq == std::string_view::npos) return p;
    p.kind = Kind::Key;
    p.name = Trim(s.substr(0, eq));
    p.value = Trim(s.substr(eq + 1));
    return p;
}

std::vector<Line> SplitLines(const std::string& content) {
    std::vector<Line> lines;
    size_t start = 0;
    for (size_t i = 0; i < content.size(); ++i) {
        char c = content[i];
        if (c != '\n' && c != '\r') continue;
        size_t endLength = (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ? 2 : 1;
        lines.push_back(Line{content.substr(start, i - start), content.substr(i, endLength)});
        i += endLength - 1;
        start = i + 1;
    }
    if (start < content.size()) lines.push_back(Line{content.substr(start), ""});
    return lines;
}

// The host path of a profile file; false when it cannot be named.
bool ProfilePath(const char* file, std::string* host) {
    return file && *file && zqp::HostPath(file, host) && !host->empty();
}

enum class ReadResult { Ok, Missing, Failed };

// What tells one version of a file from the next: a replaced file is another inode, a
// rewritten one has other times or another length.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {
    }, changed{};
    bool operator==(const Identity& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

Identity IdentityOf(const struct stat& st) {
    return Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

ReadResult ReadWhole(const std::string& path, std::string* content, Identity* identity = nullptr) {
    // Non-blocking: a FIFO in the profile's place must not hang the caller; it is refused below.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > ZQ_PROFILE_LIMIT) {
        close(fd);
        return ReadResult::Failed;
    }
    if (identity) *identity = IdentityOf(st);
    content->clear();
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        content->append(chunk, (size_t)n);
        if (content->size() > (size_t)ZQ_PROFILE_LIMIT) { // it grew while we read
            close(fd);
            return ReadResult::Failed;
        }
    }
    close(fd);
    return ReadResult::Ok;
}

// Where a write really lands: beside the file that a symbolic link names, so that the link
// stays a link.
struct Target {
    std::string path;   // the file replaced
    std::string folder; // "" or ending in "/"
    std::string base;
};

Target TargetOf(const std::string& path) {
    Target t;
    t.path = path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) t.path = resolved;
    size_t slash = t.path.find_last_of('/');
    t.folder = slash == std::string::npos ? "" : t.path.substr(0, slash + 1);
    t.base = slash == std::string::npos ? t.path : t.path.substr(slash + 1);
    return t;
}

// The lock file of a profile lies beside the name the caller gave, in the caller's folder,
// even when that name is a link to a file elsewhere.
std::string LockNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + base + ".lock";
}

// The locks this process holds, by lock file name, with how many holders nest in each: a lock
// of one open file would wait for itself if a holder's write took it again.
struct HeldLock {
    int fd = -1;
    int depth = 0;
};

// A child made by fork shares the parent's lock files but holds none of its locks.
std::map<std::string, HeldLock>& HeldLocks() {
    static std::map<std::string, HeldLock> held;
    static pid_t owner = getpid();
    if (owner != getpid()) {
        for (auto& entry : held)
            if (entry.second.fd >= 0) close(entry.second.fd);
        held.clear();
        owner = getpid();
    }
    return held;
}

// The parsed profiles: lines and where each section begins, while the file is unchanged.
struct Loaded {
    Identity identity;
    std::vector<Line> lines;
    std::map<std::string, size_t> sections; // lower-case name -> its first header's line
};

std::map<std::string, Loaded>& LoadedFiles() {
    static std::map<std::string, Loaded> loaded;
    return loaded;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = (char)tolower((unsigned char)c);
    return out;
}

// Takes the lock of the profile at `path` (nesting in this process); false when it cannot.
bool Lock(const std::string& path) {
    std::string name = LockNameOf(path);
    HeldLock& h = HeldLocks()[name];
    if (h.depth > 0) {
        ++h.depth;
        return true;
    }
    int fd = open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    int r = -1;
    if (fd >= 0)
        while ((r = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
    if (r != 0) {
        if (fd >= 0) close(fd);
        HeldLocks().erase(name);
        return false;
    }
    h.fd = fd;
    h.depth = 1;
    // Whatever another process wrote before we held the lock is read again once.
    LoadedFiles().erase(path);
    return true;
}

// The lock file stays: removing it would let a later writer lock a new file while an
// earlier one still holds the old.
void Unlock(const std::string& path) {
    auto it = HeldLocks().find(LockNameOf(path));
    if (it == HeldLocks().end()) return;
    if (--it->second.depth > 0) return;
    close(it->second.fd); // closing releases the lock
    HeldLocks().erase(it);
}

// Holds the lock of one profile while it lives.
class WriteLock {
  public:
    explicit WriteLock(const std::string& path) : path_(path), held_(Lock(path)) {}
    ~WriteLock() {
        if (held_) Unlock(path_);
    }
    bool Held() const { return held_; }

  private:
    std::string path_;
    bool held_;
};

// mkstemp's names for this profile: "." base "." and six characters.
bool IsTemporaryOf(const char* name, const std::string& base) {
    size_t n = strlen(name);
    return n == base.size() + 8 && name[0] == '.' &&
           base.compare(0, base.size(), name + 1, base.size()) == 0 && name[base.size() + 1] == '.';
}

// Removes what writers killed in the middle of a write left behind. Only called with the lock
// held, so no temporary file found here is still being written.
void RemoveLeftovers(const Target& t) {
    std::string folder = t.folder.empty() ? "." : t.folder;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    int dfd = dirfd(dir);
    while (struct dirent* e = readdir(dir)) {
        if (!IsTemporaryOf(e->d_name, t.base)) continue;
        struct stat st;
        if (fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == geteuid())
            unlinkat(dfd, e->d_name, 0);
    }
    closedir(dir);
}

// A profile the user may not write is left as it is: replacing it would override its mode.
bool MayWrite(const Target& t) {
    struct stat st;
    if (stat(t.path.c_str(), &st) != 0) return errno == ENOENT;
    return (st.st_mode & 0222) != 0 && faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) == 0;
}

void Remember(const std::string& path, const Identity& identity, std::vector<Line> lines);

bool WriteAtomically(const std::string& path, const Target& t, const std::vector<Line>& lines) {
    struct stat st;
    bool exists = stat(t.path.c_str(), &st) == 0;
    std::string temp = t.folder + "." + t.base + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    std::string content;
    for (const Line& l : lines)
        content += l.text + l.ending;
    bool ok = true;
    size_t done = 0;
    while (ok && done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += (size_t)n;
    }
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), t.path.c_str()) == 0) {
        // What we wrote is what the next read finds, unless someone changes it first.
        if (stat(t.path.c_str(), &st) == 0) Remember(path, IdentityOf(st), lines);
        return true;
    }
    unlink(temp.c_str());
    return false;
}

void Remember(const std::string& path, const Identity& identity, std::vector<Line> lines) {
    Loaded l;
    l.identity = identity;
    l.lines = std::move(lines);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        Parsed p = Parse(l.lines[i].text);
        if (p.kind == Kind::Section) l.sections.emplace(Lower(p.name), i);
    }
    LoadedFiles()[path] = std::move(l);
}

// The profile at `path` as it is now: from memory while the file is unchanged. Null when it
// cannot be read (missing: no lines).
const Loaded* Load(const std::string& path) {
    static const Loaded kEmpty;
    std::map<std::string, Loaded>& loaded = LoadedFiles();
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        loaded.erase(path);
        return errno == ENOENT ? &kEmpty : nullptr;
    }
    auto it = loaded.find(path);
    if (it != loaded.end() && it->second.identity == IdentityOf(st)) return &it->second;
    std::string content;
    Identity identity;
    ReadResult r = ReadWhole(path, &content, &identity);
    if (r != ReadResult::Ok) {
        loaded.erase(path);
        return r == ReadResult::Missing ? &kEmpty : nullptr;
    }
    // A handful of profiles at most: a program with many drops the others.
    if (loaded.size() >= 16) loaded.clear();
    Remember(path, identity, SplitLines(content));
    return &loaded[path];
}

// Copies a list of zero-terminated names, ended by a second zero, cut to fit `size`.
int CopyList(const std::vector<std::string_view>& names, char* buffer, int size) {
    if (size <= 0) return 0;
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    std::string all;
    for (std::string_view n : names) {
        all.append(n.data(), n.size());
        all += '\0';
    }
    if (all.empty()) {
        buffer[0] = buffer[1] = 0;
        return 0;
    }
    if (all.size() + 1 <= (size_t)size) {
        memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = 0;
        return (int)all.size();
    }
    // Too small: as much as fits, then the two terminators.
    memcpy(buffer, all.data(), (size_t)size - 2);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

int CopyText(std::string_view text, char* buffer, int size) {
    if (size <= 0) return 0;
    size_t n = text.size() < (size_t)size - 1 ? text.size() : (size_t)size - 1;
    memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    // A NUL inside a value ends it, as it would for any caller reading the buffer.
    return (int)strnlen(buffer, n);
}

long FindSection(const Loaded& l, std::string_view section) {
    auto it = l.sections.find(Lower(section));
    return it == l.sections.end() ? -1 : (long)it->second;
}

// The line index of the first header naming `section`, or -1.
long FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        Parsed p = Parse(lines[i].text);
        if (p.kind == Kind::Section && SameName(p.name, section)) return (long)i;
    }
    return -1;
}

// One past the last line of the section whose header is at `header`.
size_t SectionEnd(const std::vector<Line>& lines, size_t header) {
    size_t i = header + 1;
    while (i < lines.size() && Parse(lines[i].text).kind != Kind::Section)
        ++i;
    return i;
}

bool Holds(std::string_view s, const char* chars) {
    return s.find_first_of(chars) != std::string_view::npos;
}

} // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
    if (!buffer || size <= 0) return 0;
    if (!defaultValue) defaultValue = "";
    static const Loaded kNone;
    std::string path;
    const Loaded* loaded = ProfilePath(file, &path) ? Load(path) : nullptr;
    const Loaded& l = loaded ? *loaded : kNone;
    const std::vector<Line>& lines = l.lines;
    if (!section) {
        std::vector<std::string_view> names;
        for (const Line& l : lines) {
            Parsed p = Parse(l.text);
            if (p.kind == Kind::Section) names.push_back(p.name);
        }
        if (names.empty()) return CopyText(defaultValue, buffer, size);
        return CopyList(names, buffer, size);
    }
    std::string_view wantedSection = Trim(section);
    long header = FindSection(l, wantedSection);
    if (header < 0) return CopyText(defaultValue, buffer, size);
    size_t end = SectionEnd(lines, (size_t)header);
    if (!key) {
        std::vector<std::string_view> names;
        for (size_t i = (size_t)header + 1; i < end; ++i) {
            Parsed p = Parse(lines[i].text);
            if (p.kind == Kind::Key) names.push_back(p.name);
        }
        return CopyList(names, buffer, size);
    }
    std::string_view wantedKey = Trim(key);
    for (size_t i = (size_t)header + 1; i < end; ++i) {
        Parsed p = Parse(lines[i].text);
        if (p.kind == Kind::Key && SameName(p.name, wantedKey))
            return CopyText(p.value, buffer, size);
    }
    return CopyText(defaultValue, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    char text[64];
    if (!section || !key || GetPrivateProfileString(section, key, "", text, sizeof text, file) == 0)
        return (UINT)defaultValue;
    // Digits from the start; a negative or non-numeric value reads as 0.
    UINT value = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p)
        value = (UINT)(value * 10 + (*p - '0'));
    return value;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    std::string path;
    if (!section || !ProfilePath(file, &path)) return FALSE;
    std::string_view wantedSection = Trim(section);
    if (Holds(wantedSection, "]\r\n")) return FALSE;
    std::string_view wantedKey = key ? Trim(key) : std::string_view();
    if (key && (Holds(wantedKey, "=\r\n") ||
                (!wantedKey.empty() && (wantedKey[0] == '[' || wantedKey[0] == ';'))))
        return FALSE;
    if (key && value && Holds(value, "\r\n")) return FALSE;

    const Target target = TargetOf(path);
    WriteLock lock(path);
    if (!lock.Held() || !MayWrite(target)) return FALSE;
    RemoveLeftovers(target);
    const Loaded* loaded = Load(path);
    if (!loaded) return FALSE; // never replace a file we could not read
    std::vector<Line> lines = loaded->lines;
    std::string newline = "\r\n";
    for (const Line& l : lines)
        if (!l.ending.empty()) {
            newline = l.ending;
            break;
        }

    if (!key) {
        // Delete every section of that name with all its lines.
        bool changed = false;
        for (long h; (h = FindSection(lines, wantedSection)) >= 0;) {
            size_t end = SectionEnd(lines, (size_t)h);
            lines.erase(lines.begin() + h, lines.begin() + (long)end);
            changed = true;
        }
        return changed ? WriteAtomically(path, target, lines) : TRUE;
    }

    if (!value) {
        bool changed = false;
        bool inSection = false;
        for (size_t i = 0; i < lines.size();) {
            Parsed p = Parse(lines[i].text);
            if (p.kind == Kind::Section) inSection = SameName(p.name, wantedSection);
            if (inSection && p.kind == Kind::Key && SameName(p.name, wantedKey)) {
                lines.erase(lines.begin() + (long)i);
                changed = true;
            } else {
                ++i;
            }
        }
        return changed ? WriteAtomically(path, target, lines) : TRUE;
    }

    std::string entry = std::string(wantedKey) + "=" + value;
    long header = FindSection(lines, wantedSection);
    if (header >= 0) {
        size_t end = SectionEnd(lines, (size_t)header);
        size_t last = (size_t)header; // the last line of the section that is not blank
        for (size_t i = (size_t)header + 1; i < end; ++i) {
            Parsed p = Parse(lines[i].text);
            if (p.kind == Kind::Key && SameName(p.name, wantedKey)) {
                lines[i].text = entry;
                return WriteAtomically(path, target, lines);
            }
            if (!Trim(lines[i].text).empty()) last = i;
        }
        // The new line ends as the line before it does: a lone "\r" before a line that
        // starts with "\n" would otherwise read back as one line end.
        if (lines[last].ending.empty()) lines[last].ending = newline;
        lines.insert(lines.begin() + (long)last + 1, Line{entry, lines[last].ending});
        return WriteAtomically(path, target, lines);
    }
    if (!lines.empty()) {
        if (lines.back().ending.empty()) lines.back().ending = newline;
        if (!Trim(lines.back().text).empty()) lines.push_back(Line{"", newline});
    }
    lines.push_back(Line{"[" + std::string(wantedSection) + "]", newline});
    lines.push_back(Line{entry, newline});
    return WriteAtomically(path, target, lines);
}

BOOL ZqBeginProfileUpdate(LPCSTR file) {
    std::string path;
    return ProfilePath(file, &path) && Lock(path) ? TRUE : FALSE;
}

void ZqEndProfileUpdate(LPCSTR file) {
    std::string path;
    if (ProfilePath(file, &path)) Unlock(path);
}
