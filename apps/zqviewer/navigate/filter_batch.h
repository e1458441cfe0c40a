#pragma once
// Batch runs over the lines of a whole file: `--dump --all --filter PATTERN ...` prints the
// lines that pass, as grep prints them (the line's bytes, "N:" before it with
// --line-numbers); `--find-regex PATTERN` prints the offset of every match, as grep -b -o -E,
// the file read in `charset` (Latin-1 and UTF-16 decoded for the expression, as Find does).
// Exit 0 when something was printed, 1 when not, 2 on trouble.
#include "navigate/line_filter.h"
#include "win16.h"

#include <string>

int RunFilterBatch(const std::string& path, const LINE_FILTER& filter, bool lineNumbers, int outFd,
                   int errFd);
int RunFindRegexBatch(const std::string& path, const FILTER_PATTERN& pattern, int outFd, int errFd,
                      WORD charset = 0);
