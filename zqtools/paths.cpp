// DOS-style path resolution against a current drive and directory: "." and ".." steps, drive
// letters, absolute and relative paths, and the split of a trailing file name or pattern.
#include "zqtools.h"

#include <cctype>
#include <cstring>

namespace {

constexpr size_t kWork = 128; // the work buffer; a resolved path holds at most 127 characters
constexpr size_t kName = 128; // the caller's name buffer

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Appends `text` to the work buffer; false (buffer unchanged) when it would not fit.
bool Append(char* work, const char* text) {
    size_t have = strlen(work), add = strlen(text);
    if (have + add > kWork - 1) return false;
    memcpy(work + have, text, add + 1);
    return true;
}

// One level up: back to the last backslash, keeping the first three characters ("X:\"), and
// that backslash too when it is the one after the colon.
void GoUp(char* work) {
    size_t len = strlen(work);
    while (len > 3 && work[len - 1] != '\\')
        --len;
    if (len > 3 || (len == 3 && work[2] != '\\')) --len;
    if (len < strlen(work)) work[len] = 0;
}

} // namespace

SHORT BuildPath(char* drive, char* dir, char* path) {
    if (!drive || !dir || !path) return 0;
    char work[kWork] = {0};
    const char* rest = path;
    if (path[0] && path[1] == ':') {
        int number = toupper((unsigned char)path[0]) - 'A' + 1;
        // MAXDIR bytes from the fourth character on fit the 128-byte buffer.
        static_assert(3 + MAXDIR <= kWork);
        if (number < 1 || number > 26 || getcurdir(number, work + 3) != 0) return 0;
        work[0] = path[0];
        work[1] = ':';
        work[2] = '\\';
        rest = path + 2;
    } else {
        if (!Append(work, drive) || !Append(work, dir)) return 0;
    }
    size_t len = strlen(work);
    if (len > 0 && work[len - 1] == '\\') work[len - 1] = 0;

    if (*rest == '.') {
        int dots = 0;
        while (*rest == '.')
            ++dots, ++rest;
        if (*rest && *rest != '\\') return 0; // a name that starts with a dot
        if (*rest == '\\') ++rest;
        for (int level = 1; level < dots; ++level)
            GoUp(work);
    } else if (*rest == '\\') {
        if (strlen(work) > 2) work[2] = 0;
        ++rest;
    }
    if (*rest && (!Append(work, "\\") || !Append(work, rest))) return 0;

    len = strlen(work);
    if (len <= 3) {
        int previous = getdisk();
        int wanted = toupper((unsigned char)work[0]) - 'A' + 1;
        bool selectable = len >= 2 && work[1] == ':' && _chdrive(wanted) == 0;
        _chdrive(previous + 1);
        if (!selectable) return 0;
        if (work[len - 1] != '\\' && !Append(work, "\\")) return 0;
    } else {
        for (size_t i = len - 1; i > 0 && work[i] != '\\'; --i)
            if (work[i] == '*' || work[i] == '?') return 0;
        ffblk found;
        if (findfirst(work, &found, FA_DIREC) != 0 || !(found.ff_attrib & FA_DIREC)) return 0;
    }
    memmove(dir, work + 2, strlen(work + 2) + 1);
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
    if (!dirSpec[0] || dirSpec[1] != ':') return 0;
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
    path[split] = 0;
    if (!BuildPath(drive, dirSpec + 2, path)) return 0;
    dirSpec[0] = drive[0];
    dirSpec[1] = drive[1];
    return 1;
}
