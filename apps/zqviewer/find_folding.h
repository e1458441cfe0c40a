#pragma once
// Text patterns in the file's character set: the typed text (UTF-8) encoded as the file
// writes it, and, for a search that ignores case, a matcher in which every letter also matches
// its other case as Unicode maps it (Latin, Greek, Cyrillic and the rest), built on RE2.
#include "find_pattern.h"
#include "zqview.h"

#include <memory>
#include <string>

// The matcher for a search: the bytes as they stand for CHARSET_OEM (A-Z folded when asked),
// else the text encoded in the character set. Null, with the reason in `why`, when the text
// cannot be written in that set.
std::unique_ptr<PATTERN_MATCHER> MakeMatcher(const std::string& pattern, bool ignoreCase,
                                             WORD charset, std::string* why);
