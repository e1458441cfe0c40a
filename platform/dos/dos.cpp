// The drive table and DOS paths: each drive is a host folder with a current directory below
// it. ".." never climbs above a drive's folder, so a DOS path cannot leave its drive.
#include "dos/dos.h"
#include "kernel/kernel_internal.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// When followsProcess is set, current is ignored and CurrentOf asks the host instead. The paths it
// gets are absolute, so such a drive needs an empty root for the components to line up.
struct Drive {
    bool present = false;
    std::string root;                 // host folder, no trailing slash ("" for "/")
    std::vector<std::string> current; // host names of the current directory's components
    bool followsProcess = false;      // current directory = the process's working directory
};

struct DriveTable {
    Drive drives[26];
    int currentDrive = 3; // 1 = A:
    DriveTable() { Reset(); }
    void Reset() {
        for (Drive& d : drives)
            d = Drive{};
        // Index 2 is C:. Its root stays empty, so C: spans the whole host file system.
        drives[2].present = true;
        drives[2].followsProcess = true;
        currentDrive = 3;
    }
};

DriveTable& Table() {
    static DriveTable table;
    return table;
}

// Both separators split and empty pieces are dropped, so "\a\\b\" gives a, b. A leading separator
// leaves no trace, which is why Resolve tests for one itself.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

std::vector<std::string> CurrentOf(const Drive& d) {
    if (!d.followsProcess) return d.current;
    char cwd[PATH_MAX];
    // On failure the drive counts as being at its root.
    if (!getcwd(cwd, sizeof cwd)) return {};
    return Split(cwd);
}

std::string Join(const std::string& root, const std::vector<std::string>& parts) {
    std::string path = root;
    for (const std::string& p : parts)
        path += "/" + p;
    // An empty root with no parts means the host's "/"; with parts home and x it gives "/home/x".
    return path.empty() ? "/" : path;
}

// The host name of `name` inside `folder`: the exact name when it exists, else the first
// (in sorted order) that differs only in case, else `name` itself (a file about to be made).
std::string MatchName(const std::string& folder, const std::string& name) {
    std::string exact = (folder == "/" ? "" : folder) + "/" + name;
    struct stat st;
    // lstat lets a symbolic link count as an exact match even when its target is gone.
    if (lstat(exact.c_str(), &st) == 0) return name;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return name;
    std::string best;
    while (dirent* e = readdir(dir)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || e->d_name < best))
            best = e->d_name;
    }
    closedir(dir);
    return best.empty() ? name : best;
}

struct DosPath {
    int drive = 0;                  // 1 = A:
    std::vector<std::string> parts; // host names below the drive's folder
};

// Resolves a DOS path against the drive table; false for a drive not in the table.
bool Resolve(const char* path, DosPath* out) {
    DriveTable& t = Table();
    const char* rest = path;
    int drive = t.currentDrive;
    if (isalpha((unsigned char)path[0]) && path[1] == ':') {
        drive = toupper((unsigned char)path[0]) - 'A' + 1;
        rest = path + 2;
    }
    // The index stays in range because _chdrive only accepts present drives 1 to 26, and a letter
    // gives the same range.
    const Drive& d = t.drives[drive - 1];
    if (!d.present) return false;
    std::vector<std::string> parts;
    // Without a leading separator the path starts at that drive's own current directory, so "D:x"
    // and "D:\x" can differ. An empty path names the current directory.
    if (*rest != '\\' && *rest != '/') parts = CurrentOf(d);
    for (const std::string& p : Split(rest)) {
        if (p == ".") continue;
        if (p == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        // Names are matched one level at a time, each in the folder found so far, so "DATA\A.TXT"
        // can reach Data/a.txt. Names that don't exist keep the caller's spelling.
        std::string folder = Join(d.root, parts);
        parts.push_back(MatchName(folder, p));
    }
    out->drive = drive;
    out->parts = std::move(parts);
    return true;
}

std::string HostOf(const DosPath& p) {
    return Join(Table().drives[p.drive - 1].root, p.parts);
}

// DOS wildcard match without regard to case: "*" any run, "?" any one character; a pattern
// ending in ".*" also matches a name that has no extension.
bool Match(const char* pattern, const char* name) {
    if (!*pattern) return !*name;
    if (*pattern == '*') {
        // Tries the rest of the pattern at each position, including the terminator, so "*" can
        // also stand for nothing.
        for (const char* n = name;; ++n) {
            if (Match(pattern + 1, n)) return true;
            if (!*n) return false;
        }
    }
    // With "*.*" and README, the star takes the whole name and ".*" is left over, which counts as
    // a match. A leftover "?" does not.
    if (!*name) return strcmp(pattern, ".*") == 0;
    if (*pattern != '?' && tolower((unsigned char)*pattern) != tolower((unsigned char)*name))
        return false;
    return Match(pattern + 1, name + 1);
}

struct Found {
    std::string name;
    BYTE attrib;
    WORD time, date;
    DWORD size;
};

struct Search {
    // 0 marks a slot that holds no search; findnext rejects that id.
    WORD id = 0;
    std::vector<Found> entries;
};

// A search lives in slot id % 32, so ids 1 and 33 share slot 1. The later one replaces the
// earlier, whose findnext calls then return -1.
constexpr int kSearches = 32;

struct Searches {
    Search slots[kSearches];
    WORD nextId = 1;
};

Searches& AllSearches() {
    static Searches s;
    return s;
}

// The search's state travels in the caller's block: the id in reserved bytes 0-1 and the index of
// the next entry in bytes 2-5. The memset also supplies the terminator for a name cut to fit
// ff_name.
void Fill(ffblk* block, const Found& f, WORD id, uint32_t next) {
    memset(block, 0, sizeof *block);
    memcpy(block->ff_reserved, &id, sizeof id);
    memcpy(block->ff_reserved + 2, &next, sizeof next);
    block->ff_attrib = f.attrib;
    block->ff_ftime = f.time;
    block->ff_fdate = f.date;
    block->ff_fsize = f.size;
    size_t n = std::min(f.name.size(), sizeof block->ff_name - 1);
    memcpy(block->ff_name, f.name.data(), n);
}

} // namespace

namespace zqp {

bool HostPath(const char* path, std::string* host) {
    if (!path || !host) return false;
    // A path from the root is the host's own, whatever its names hold ("a\\b" and "c:x" are
    // file names there); the DOS paths built by the libraries begin with a drive or a
    // backslash, or are relative.
    bool dos = path[0] != '/' &&
               ((isalpha((unsigned char)path[0]) && path[1] == ':') || strchr(path, '\\'));
    if (!dos) {
        *host = path;
        return true;
    }
    DosPath p;
    if (!Resolve(path, &p)) return false;
    *host = HostOf(p);
    return true;
}

void MapDrive(char letter, const std::string& hostFolder) {
    int i = toupper((unsigned char)letter) - 'A';
    if (i < 0 || i >= 26) return;
    Drive& d = Table().drives[i];
    // Remapping a letter forgets its old current directory and, for C:, stops it following the
    // process.
    d = Drive{};
    d.present = true;
    d.root = hostFolder;
    // Join adds the slashes itself, so "/srv/d/" is kept as "/srv/d" and "/" as the empty string.
    while (!d.root.empty() && d.root.back() == '/')
        d.root.pop_back();
}

void ResetDrives() {
    Table().Reset();
    AllSearches() = Searches{};
}

} // namespace zqp

// Drive 0 means the current one and 1 means A:. The text has no drive or leading backslash, so a
// root gives an empty string. The buffer must hold MAXDIR bytes; a longer path returns -1 and
// leaves it untouched.
int getcurdir(int drive, char* directory) {
    DriveTable& t = Table();
    if (!directory) return -1;
    if (drive == 0) drive = t.currentDrive;
    if (drive < 1 || drive > 26 || !t.drives[drive - 1].present) return -1;
    std::string text;
    for (const std::string& p : CurrentOf(t.drives[drive - 1])) {
        if (!text.empty()) text += '\\';
        text += p;
    }
    if (text.size() > MAXDIR - 1) return -1;
    memcpy(directory, text.c_str(), text.size() + 1);
    return 0;
}

int getdisk() {
    return Table().currentDrive - 1;
}

// Counts from 0 for A:, unlike _chdrive. The result is 26 even if the drive is absent and the
// current one stays, so getdisk tells whether the switch happened.
int setdisk(int drive) {
    _chdrive(drive + 1);
    return 26;
}

int _getdrive() {
    return Table().currentDrive;
}

int _chdrive(int drive) {
    DriveTable& t = Table();
    if (drive < 1 || drive > 26 || !t.drives[drive - 1].present) return -1;
    t.currentDrive = drive;
    return 0;
}

// Changes the directory of the drive named in the path without making that drive current.
int _chdir(const char* path) {
    if (!path || !*path) return -1;
    DosPath p;
    if (!Resolve(path, &p)) return -1;
    std::string host = HostOf(p);
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
    Drive& d = Table().drives[p.drive - 1];
    // This moves the real working directory, so relative host paths elsewhere in the process shift
    // with it.
    if (d.followsProcess) return chdir(host.c_str()) == 0 ? 0 : -1;
    d.current = p.parts;
    return 0;
}

// Takes the whole listing at once, filters and sorts it, then stores it for findnext, so later
// changes to the folder don't disturb a running search. No match returns -1 and uses up no slot.
int findfirst(const char* path, ffblk* block, int attributes) {
    if (!path || !block || !*path) return -1;
    // The folder is everything before the last separator; the pattern is what follows.
    std::string text = path;
    size_t cut = text.find_last_of("\\/");
    std::string folderPart, pattern;
    if (cut == std::string::npos) {
        bool drive = text.size() >= 2 && text[1] == ':';
        folderPart = drive ? text.substr(0, 2) : "";
        pattern = drive ? text.substr(2) : text;
    } else {
        // The separator stays with the folder, so "\*.txt" searches the drive's root rather than
        // its current directory.
        folderPart = text.substr(0, cut + 1);
        pattern = text.substr(cut + 1);
    }
    if (pattern.empty() || pattern == "." || pattern == "..") return -1;
    DosPath folder;
    if (!Resolve(folderPart.empty() ? "." : folderPart.c_str(), &folder)) return -1;
    std::string host = HostOf(folder);
    DIR* dir = opendir(host.c_str());
    if (!dir) return -1;
    std::vector<Found> entries;
    while (dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        if (!strcmp(name, ".") || !strcmp(name, "..") || !Match(pattern.c_str(), name)) continue;
        struct stat st;
        std::string full = (host == "/" ? "" : host) + "/" + name;
        if (stat(full.c_str(), &st) != 0) continue;
        BYTE attrib = 0;
        if (S_ISDIR(st.st_mode)) attrib |= FA_DIREC;
        if (!(st.st_mode & S_IWUSR)) attrib |= FA_RDONLY;
        if (name[0] == '.') attrib |= FA_HIDDEN;
        // Directories and hidden names appear only when asked for; read-only files are listed
        // regardless.
        if ((attrib & FA_DIREC) && !(attributes & FA_DIREC)) continue;
        if ((attrib & FA_HIDDEN) && !(attributes & FA_HIDDEN)) continue;
        DWORD stamp = zqp::DosDateTime((int64_t)st.st_mtime);
        // Sizes that don't fit 32 bits are capped at 0xFFFFFFFF instead of wrapping.
        DWORD size = st.st_size >= 0xFFFFFFFFll ? 0xFFFFFFFF : (DWORD)st.st_size;
        entries.push_back(Found{name, attrib, (WORD)stamp, (WORD)(stamp >> 16), size});
    }
    closedir(dir);
    if (entries.empty()) return -1;
    // The exact spelling first, then by name, so that the result does not depend on the
    // order in which the host lists the folder.
    std::sort(entries.begin(), entries.end(), [&](const Found& a, const Found& b) {
        bool ea = a.name == pattern, eb = b.name == pattern;
        if (ea != eb) return ea;
        return a.name < b.name;
    });
    Searches& s = AllSearches();
    WORD id = s.nextId++;
    // After 65535 the counter wraps to 0, which is skipped because it means no search.
    if (s.nextId == 0) s.nextId = 1;
    Search& slot = s.slots[id % kSearches];
    slot.id = id;
    slot.entries = std::move(entries);
    Fill(block, slot.entries[0], id, 1);
    return 0;
}

int findnext(ffblk* block) {
    if (!block) return -1;
    WORD id;
    uint32_t next;
    memcpy(&id, block->ff_reserved, sizeof id);
    memcpy(&next, block->ff_reserved + 2, sizeof next);
    Search& slot = AllSearches().slots[id % kSearches];
    // The id check catches a slot since taken by another search. At the end of the list the block
    // is left unchanged, so further calls keep returning -1.
    if (id == 0 || slot.id != id || next >= slot.entries.size()) return -1;
    Fill(block, slot.entries[next], id, next + 1);
    return 0;
}
