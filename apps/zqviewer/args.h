#pragma once
// The command line: live use (files to open), batch use (--dump, --all, --snapshot), and the
// plain answers (--help, --version). Parsing never exits; the caller prints and chooses the
// status.
#include "batch/extract.h"
#include "modes.h"

#include <string>
#include <vector>

struct Options {
    bool help = false, version = false, keysHelp = false;
    bool dump = false, all = false, marks = false;
    std::string snapshot; // PNG to write
    bool haveMode = false;
    Mode mode = Mode::Hex;
    int cols = 80, rows = 25; // the document's client area in character cells
    bool haveSize = false;
    bool geometry = false; // print where the document's client area is on the screen
    std::string keys;
    bool haveRecord = false, haveHeader = false;
    DWORD record = 0, header = 0;
    std::string layout;      // user layout by name
    std::string layoutsFile; // instead of the one in the application's folder
    std::vector<std::string> files;
    // --find TEXT, --find-hex HEX (find_all.h); --ignore-case goes with --find.
    bool find = false, findHex = false, ignoreCase = false;
    std::string pattern;
    // --find-regex PATTERN (navigate/filter_batch.h).
    bool findRegex = false;
    // --dump --all --filter PATTERN... [--filter-regex] [--any] [--invert] [--line-numbers].
    std::vector<std::string> filters;
    bool filterRegex = false, anyFilter = false, invert = false, lineNumbers = false;
    // --compare A B [--shift K] (compare/compare_batch.h).
    bool compare = false;
    long long shift = 0;
    bool haveShift = false;
    // --inspect OFFSET [--big-endian]: the data inspector's rows for the bytes at OFFSET.
    bool inspect = false, bigEndian = false;
    unsigned long long inspectOffset = 0;
    // --extract OUT: the raw bytes ("-": stdout); --range START:END limits it and --dump --all.
    std::string extract;
    bool haveRange = false;
    BYTE_RANGE range;
    // Text mode's character set (charset.h) and tab width, instead of the remembered ones.
    bool haveCharset = false, haveTabWidth = false;
    WORD charset = 0, tabWidth = 8;
    // The byte modes' character column (window/char_column.h), instead of the remembered one.
    bool haveCharColumn = false;
    WORD charColumn = 0;

    bool Batch() const { return dump || !snapshot.empty(); }
};

// False with a message (without the program name) for a usage error.
bool ParseArguments(const std::vector<std::string>& args, Options* options, std::string* error);
const char* UsageText();
