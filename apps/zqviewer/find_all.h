#pragma once
// Batch find (`zqviewer --find TEXT FILE`, `--find-hex HEX FILE`): every match of a pattern in
// a file, one after another without overlaps (as grep -o reports them), through the same
// incremental search that the window runs.
#include "search.h"

#include <functional>
#include <string>

// Calls found(offset) for each match, in file order; a match begins where the last one ended
// at the earliest. Returns 0 when something was found, 1 when nothing was, and 1 with the
// reason in `error` when the file could not be searched.
int FindAll(const char* path, const FIND_REQUEST& request,
            const std::function<void(DWORD offset)>& found, std::string& error);

// True for a regular file longer than 4 GiB - 1 bytes: the views and the search reach no more.
bool PastTheLastOffset(const std::string& path);

// `zqviewer --find TEXT FILE` and `--find-hex HEX FILE`: the decimal offset of each match,
// one a line, on outFd. Exit status 0 when found, 1 when not or when the file cannot be read
// ("zqviewer: FILE: ..." on errFd), 2 for hex that does not parse. `name` is the file as the
// user gave it, for messages; `path` is its full path, which is opened. `charset` is the
// file's character set (charset.h) a text pattern is encoded in.
int RunFindBatch(const std::string& name, const std::string& path, const std::string& pattern,
                 bool hex, bool ignoreCase, int outFd, int errFd, WORD charset = 0);
