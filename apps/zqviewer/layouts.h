#pragma once
// The user layouts file: named record layouts, one typed field a line, read from the
// application's folder. A malformed line is reported with its file and line number and keeps
// its layout from being used; the other layouts stay usable.
#include "win16.h"

#include <string>
#include <vector>

struct LayoutField {
    SHORT type = 0; // C_USER's field types
    WORD count = 1;
    WORD size = 0; // bytes per element: characters, hex and binary fields only
    WORD bits = 0; // bit fields only
    std::string label;
};

struct Layout {
    std::string name;
    bool align = false; // 16-bit and wider fields start on even offsets
    std::vector<LayoutField> fields;
};

struct LayoutError {
    std::string file;
    int line = 0;
    std::string message;
    // "FILE:LINE: message" ("FILE: message" for the whole file), control bytes written as
    // \xNN so that a damaged file's bytes never reach a terminal or a box as they are.
    std::string Text() const;
};

struct LayoutSet {
    std::vector<Layout> layouts; // the usable ones, in file order
    std::vector<LayoutError> errors;
    const Layout* Find(const std::string& name) const; // case-insensitive; null when absent
};

// The layouts file's name in the application's folder.
std::string DefaultLayoutsPath();
// Parses the text of a layouts file; `file` names it in the errors. Lines end in LF, CR LF or
// a lone CR; a UTF-8 byte order mark at the start is skipped.
LayoutSet ParseLayouts(const std::string& text, const std::string& file);
// The largest layouts file that is read.
constexpr size_t kMostLayoutsBytes = 16u << 20;
// Reads and parses a file. A missing file is no error (no layouts) unless the user named it
// (`named`); a folder, a device, a pipe, a file that cannot be read or one larger than
// kMostLayoutsBytes is one, and is never opened in a way that could wait or read without end.
LayoutSet ReadLayouts(const std::string& path, bool named = false);
// The errors as one message for a box: the first `shown` lines and how many more there are.
std::string LayoutErrorsSummary(const std::vector<LayoutError>& errors, size_t shown = 5);

// The layout as the user view takes it: a movable global block of USERDEFINITION records
// ended by type -1. The view owns the block from its constructor on.
HGLOBAL MakeDefinitionBlock(const Layout& layout);
// Field-type words of the file ("int8", ..., "bits"); -1 when unknown.
SHORT FieldTypeFromWord(const std::string& word);
const char* FieldTypeWord(SHORT type);
