// Folder listing and path arithmetic for the open-file dialog.
#include "commdlg/file_listing.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zqc {

namespace {

// Strips only spaces and tabs; a string of nothing else comes back empty, which SplitPatterns
// relies on to drop blank parts.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool LessNoCase(const std::string& a, const std::string& b) {
    int c = strcasecmp(a.c_str(), b.c_str());
    // Names equal but for case fall back to a byte comparison, so "A.TXT" and "a.txt" keep a fixed
    // order whatever order readdir gives them in.
    return c != 0 ? c < 0 : a < b;
}

} // namespace

std::vector<std::string> SplitPatterns(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    // For "*.txt;" the last pass starts at the end of the list and yields an empty part; start
    // then becomes size + 1, which ends the loop.
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string part = Trim(list.substr(start, end - start));
        if (!part.empty()) out.push_back(part);
        start = end + 1;
    }
    return out;
}

bool HasWildcards(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

bool MatchesAny(const std::string& name, const std::vector<std::string>& patterns) {
    for (const std::string& p : patterns) {
        // In DOS "*.*" is every file, also one without an extension.
        if (p == "*.*" || p == "*") return true;
        // FNM_PERIOD keeps a leading dot from matching a wildcard: "*.txt" skips ".txt", while
        // "*.*" has already accepted it above.
        if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) return true;
    }
    return false;
}

Listing ListFolder(const std::string& folder, const std::vector<std::string>& patterns) {
    Listing out;
    DIR* dir = opendir(folder.c_str());
    // ok stays false here, which tells an unreadable folder from an empty one.
    if (!dir) return out;
    out.ok = true;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string full = Join(folder, name);
        struct stat st {};
        // stat follows symbolic links, so a link is listed as what it points to and a dangling one
        // is skipped.
        if (stat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            out.folders.push_back(name);
        else if (S_ISREG(st.st_mode) && MatchesAny(name, patterns))
            out.files.push_back(name);
    }
    closedir(dir);
    std::sort(out.files.begin(), out.files.end(), LessNoCase);
    std::sort(out.folders.begin(), out.folders.end(), LessNoCase);
    return out;
}

// Works on the text alone, apart from getcwd for a relative path, so the path need not exist and
// links are not resolved. "/a/./b/../c/" leaves the parts a and c, giving "/a/c".
std::string Normalize(const std::string& path) {
    std::string p = path;
    if (p.empty() || p[0] != '/') {
        char buf[4096];
        std::string cwd = getcwd(buf, sizeof buf) ? buf : "/";
        p = cwd + "/" + p;
    }
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is ignored.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (!name.empty() && name[0] == '/') return Normalize(name);
    // An empty folder counts as the root, not as the current directory.
    if (folder.empty() || folder == "/") return Normalize("/" + name);
    return Normalize(folder + "/" + name);
}

std::string ParentOf(const std::string& path) {
    std::string p = Normalize(path);
    size_t slash = p.rfind('/');
    // "/a/b" gives "/a"; "/a" and "/" both have their last slash at 0 and give "/".
    return slash == 0 || slash == std::string::npos ? "/" : p.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace zqc
