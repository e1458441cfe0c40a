#pragma once
// Folder listing for the open-file dialog: file and folder names of a directory that match a
// list of DOS-style patterns, and the path arithmetic the dialog needs.

#include <string>
#include <vector>

namespace zqc {

// "*.txt;*.doc" -> {"*.txt", "*.doc"}; blanks around the parts are dropped.
std::vector<std::string> SplitPatterns(const std::string& list);
bool HasWildcards(const std::string& text);
// DOS matching without regard to case: "*.*" matches every name, with or without a dot.
bool MatchesAny(const std::string& name, const std::vector<std::string>& patterns);

struct Listing {
    std::vector<std::string> files;   // sorted without regard to case
    std::vector<std::string> folders; // sorted; "." and ".." are not listed
    bool ok = false;                  // false when the folder cannot be read
};
Listing ListFolder(const std::string& folder, const std::vector<std::string>& patterns);

// An absolute path with "." and ".." resolved and no trailing slash (except "/").
std::string Normalize(const std::string& path);
// `name` taken relative to `folder` unless it is absolute.
std::string Join(const std::string& folder, const std::string& name);
std::string ParentOf(const std::string& path);
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);

} // namespace zqc
