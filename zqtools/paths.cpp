// DOS-style path resolution against a current drive and directory: "." and ".." steps, drive
// letters, absolute and relative paths, and the split of a trailing file name or pattern.
#include "zqtools.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kWork = 128; // the work buffer; a resolved path holds at most 127 characters
constexpr size_t kName = 128; // the caller's name buffer

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A drive is one letter and a colon; anything else would give a path that names nothing.
bool IsDrive(const char* text) {
    return text && std::isalpha(static_cast<unsigned char>(text[0])) && text[0] < 0x7F &&
           text[1] == ':';
}

bool AllDots(std::string_view part) {
    return !part.empty() && part.find_first_not_of('.') == std::string_view::npos;
}

bool HasWildcard(std::string_view part) {
    return part.find_first_of("*?") != std::string_view::npos;
}

// The directories of a path, with its "." and ".." steps applied in the order they stand: a
// step of n dots goes up n - 1 levels, and never above the root. Empty parts (doubled or
// trailing backslashes) name nothing and are skipped.
void Walk(std::vector<std::string_view>& levels, std::string_view path) {
    while (!path.empty()) {
        size_t cut = path.find('\\');
        std::string_view part = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
        if (part.empty()) continue;
        if (AllDots(part)) {
            for (size_t up = part.size() - 1; up > 0 && !levels.empty(); --up)
                levels.pop_back();
        } else {
            levels.push_back(part);
        }
    }
}

} // namespace

SHORT BuildPath(char* drive, char* dir, char* path) {
    if (!drive || !dir || !path) return 0;
    char letter[2];
    char current[MAXDIR] = {0};
    std::string_view base, rest = path;
    if (path[0] && path[1] == ':') {
        if (!IsDrive(path)) return 0;
        int number = std::toupper((unsigned char)path[0]) - 'A' + 1;
        if (getcurdir(number, current) != 0) return 0;
        letter[0] = path[0];
        base = current;
        rest.remove_prefix(2);
    } else {
        if (!IsDrive(drive)) return 0;
        letter[0] = drive[0];
        base = dir;
        // The current drive and directory alone must fit the work buffer.
        if (2 + base.size() > kWork - 1) return 0;
    }
    letter[1] = ':';
    // A name that starts with a dot but is not made of dots is refused where the path starts.
    if (!rest.empty() && rest[0] == '.') {
        std::string_view first = rest.substr(0, rest.find('\\'));
        if (!AllDots(first)) return 0;
    }
    std::vector<std::string_view> levels;
    if (rest.empty() || rest[0] != '\\') Walk(levels, base); // else absolute on that drive
    // Wildcards belong to file names; a directory never holds them.
    if (HasWildcard(rest)) return 0;
    Walk(levels, rest);

    std::string work(letter, 2);
    for (std::string_view level : levels) {
        work += '\\';
        work += level;
    }
    if (work.size() > kWork - 1) return 0;
    if (levels.empty()) {
        // A bare drive: it must be selectable, and the result is its root.
        int previous = getdisk();
        bool selectable = _chdrive(std::toupper((unsigned char)work[0]) - 'A' + 1) == 0;
        _chdrive(previous + 1);
        if (!selectable) return 0;
        work += '\\';
    } else {
        ffblk found;
        if (findfirst(work.c_str(), &found, FA_DIREC) != 0 || !(found.ff_attrib & FA_DIREC))
            return 0;
    }
    std::memcpy(dir, work.c_str() + 2, work.size() - 1);
    drive[0] = work[0];
    drive[1] = work[1];
    return 1;
}

SHORT SplitPathAndName(char* dirSpec, char* name, char* path) {
    if (!dirSpec || !name || !path) return 0;
    while (IsBlank(*path))
        ++path;
    for (size_t len = strlen(path); len > 0 && IsBlank(path[len - 1]); --len)
        path[len - 1] = 0;
    if (!IsDrive(dirSpec)) return 0;
    char drive[3] = {dirSpec[0], dirSpec[1], 0};
    if (BuildPath(drive, dirSpec + 2, path)) {
        dirSpec[0] = drive[0];
        dirSpec[1] = drive[1];
        return 1;
    }
    size_t split = 0;
    for (size_t i = strlen(path); i-- > 1;) {
        if (path[i] == '\\') {
            split = i;
            break;
        }
    }
    size_t nameLength = strlen(path + split);
    if (nameLength > kName - 1) return 0;
    memcpy(name, path + split, nameLength + 1);
    // A name right after a leading backslash, or after a drive's colon and a backslash, lies in
    // the root: the backslash stays with the directory, so the root is meant, not the current
    // directory.
    bool inRoot = path[split] == '\\' && (split == 0 || (split == 2 && path[1] == ':'));
    path[inRoot ? split + 1 : split] = 0;
    if (!BuildPath(drive, dirSpec + 2, path)) return 0;
    dirSpec[0] = drive[0];
    dirSpec[1] = drive[1];
    return 1;
}
