// Parser of the layouts file and the definition blocks made from it.
//
//   # comment
//   layout Directory entry      a layout's name: the rest of the line
//   align                       optional: wider fields on even offsets
//   chars   1  11  0  Name      type, count, size, bits, label (the rest of the line)
//   uint8   1   0  0  Attributes
//   end                         optional; the next layout line or the file's end also ends it
#include "layouts.h"

#include "user_view.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

// Reads record layouts from a text file and packs a chosen one into a global memory block.
// ReadLayouts loads the file within a size bound and hands the whole text to ParseLayouts, which
// collects fields in one current layout and adds it to the set once C_USER::LayOut accepts it.
// Errors are gathered and don't stop the parse: a faulty layout is dropped while the others stay
// usable. LayoutErrorsSummary joins the errors, each made printable by LayoutError::Text.
// MakeDefinitionBlock turns a finished layout into USERDEFINITION entries with an end marker.
struct TypeWord {
    const char* word;
    SHORT type;
};
// Searched both ways, by word and by type. The words must be lower case, because FieldTypeFromWord
// lowers its input before comparing.
const TypeWord kTypes[] = {
    {"int8", C_USER::typeInt8},     {"uint8", C_USER::typeUInt8},   {"int16", C_USER::typeInt16},
    {"uint16", C_USER::typeUInt16}, {"int32", C_USER::typeInt32},   {"uint32", C_USER::typeUInt32},
    {"chars", C_USER::typeChars},   {"hex", C_USER::typeHex},       {"binary", C_USER::typeBinary},
    {"float", C_USER::typeFloat},   {"double", C_USER::typeDouble}, {"bits", C_USER::typeBits},
};

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

// The early return is needed: for a blank text the first search gives npos, and substr from there
// would throw.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// A whole decimal number in 0..limit.
bool Number(const std::string& word, unsigned long limit, unsigned long* out) {
    // Six digits keep v below 1000000, so the sum can't overflow before the limit is tested. Signs
    // and an empty word are refused too, and on failure *out keeps its old value.
    if (word.empty() || word.size() > 6) return false;
    unsigned long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + unsigned(c - '0');
    }
    if (v > limit) return false;
    *out = v;
    return true;
}

// True for the types whose size the layout line must state. The other types bring their own size,
// and their lines must say 0.
bool FixedSizeType(SHORT t) {
    return t == C_USER::typeChars || t == C_USER::typeHex || t == C_USER::typeBinary;
}

} // namespace

// Returns -1 for an unknown word; ParseLayouts tests for a negative value.
SHORT FieldTypeFromWord(const std::string& word) {
    std::string w = Lower(word);
    for (const TypeWord& t : kTypes)
        if (w == t.word) return t.type;
    return -1;
}

const char* FieldTypeWord(SHORT type) {
    for (const TypeWord& t : kTypes)
        if (t.type == type) return t.word;
    return "?";
}

std::string LayoutError::Text() const {
    const std::string raw = file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
    std::string out;
    static const char digits[] = "0123456789abcdef";
    // Two hex digits, high half first: byte 0x1B becomes \x1b.
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 15];
    };
    for (size_t i = 0; i < raw.size();) {
        const unsigned char c = (unsigned char)raw[i];
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
            ++i;
            continue;
        }
        // Characters pass as UTF-8; a byte of no character and the C1 controls (which a
        // terminal takes for escapes as it takes ESC) are escaped like the C0 ones.
        DWORD cp = 0;
        // The length passed is cut to the bytes that remain, so a character broken off at the end
        // isn't read past it. ASCII bytes that get here are controls or DEL; n = 0 sends them to
        // the escape.
        const int n =
            c < 0x80 ? 0
                     : ZqNextUtf8(raw.data() + i, int(std::min<size_t>(raw.size() - i, 4)), &cp);
        // Only one byte is escaped and skipped, even if a longer character was decoded; the next
        // round judges the following byte by itself.
        if (n == 0 || cp < 0xA0) {
            escape(c);
            ++i;
            continue;
        }
        out.append(raw, i, size_t(n));
        i += size_t(n);
    }
    return out;
}

std::string LayoutErrorsSummary(const std::vector<LayoutError>& errors, size_t shown) {
    std::string text;
    for (size_t i = 0; i < errors.size() && i < shown; ++i)
        text += (i ? "\n" : "") + errors[i].Text();
    // This test also keeps the unsigned subtraction from wrapping. With 12 errors and 10 shown,
    // the last line speaks of "2 more errors".
    if (errors.size() > shown)
        text += "\n... and " + std::to_string(errors.size() - shown) + " more " +
                (errors.size() - shown == 1 ? "error" : "errors") +
                "; the layouts with errors are not offered.";
    return text;
}

// Ignores case. The pointer leads into the layouts vector, so it lasts only until the vector
// changes or the set goes.
const Layout* LayoutSet::Find(const std::string& name) const {
    for (const Layout& l : layouts)
        if (Lower(l.name) == Lower(name)) return &l;
    return nullptr;
}

// The file is looked for beside the program; a module path without a slash gives the current
// folder.
std::string DefaultLayoutsPath() {
    char module[260] = "";
    GetModuleFileName(0, module, sizeof module);
    std::string path = module;
    size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) +
           "/zqviewer.layouts";
}

LayoutSet ParseLayouts(const std::string& text, const std::string& file) {
    LayoutSet set;
    Layout current;
    // open: a layout line was read and its layout not yet closed. bad: that layout had an error,
    // so close drops it, though its remaining lines are still checked and reported.
    bool open = false, bad = false;
    int startLine = 0;                    // of the current layout
    std::unordered_set<std::string> seen; // lower-case names of every layout so far
    // Ends the current layout, whether at "end", at the next layout line or after the last line.
    // It does nothing but reset when none is open.
    auto close = [&]() {
        if (open && !bad) {
            // The view refuses a layout it cannot lay out; say so here, where the line is known.
            std::vector<USERDEFINITION> defs;
            for (const LayoutField& f : current.fields) {
                USERDEFINITION d{};
                d.fieldType = f.type;
                d.elementCount = f.count;
                d.elementSize = f.size;
                d.bitMask = f.bits;
                defs.push_back(d);
            }
            // The layout passes only if its length isn't 0 and LayOut kept each field. One without
            // fields skips the call and fails with length 0.
            WORD kept = 0;
            WORD length =
                defs.empty() ? 0 : C_USER::LayOut(defs.data(), defs.size(), current.align, kept);
            if (length == 0 || kept != defs.size()) {
                set.errors.push_back(
                    {file, startLine,
                     "layout \"" + current.name + "\" describes no record of 1 to 65535 bytes"});
            } else {
                set.layouts.push_back(current);
            }
        }
        open = bad = false;
        // Without this reset, the next layout would inherit the fields and the align flag.
        current = Layout{};
    };
    // A byte order mark is how some editors start a UTF-8 file.
    const size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string raw;
    int lineNo = 0;
    for (size_t at = bom; at < text.size();) {
        // A line ends in LF, CR LF or a lone CR.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        raw.assign(text, at, end - at);
        at = end;
        if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        std::string key = Lower(first);
        auto fail = [&](const std::string& message) {
            set.errors.push_back({file, lineNo, message});
            bad = true;
        };
        if (key == "layout") {
            // Must run before the new layout's state is set, because it clears open, bad and
            // current.
            close();
            std::string name = Trim(line.substr(first.size()));
            // Set even if the name turns out empty or taken, so the lines that follow are checked
            // as its fields and not each reported as outside a layout.
            open = true;
            current.name = name;
            startLine = lineNo;
            // Names of faulty layouts are kept too, so a second layout of the same name is refused
            // even when the first was dropped.
            const bool twice = !seen.insert(Lower(name)).second;
            if (name.empty())
                fail("a layout needs a name");
            else if (twice)
                fail("layout \"" + name + "\" is defined twice");
            continue;
        }
        if (!open) {
            set.errors.push_back({file, lineNo, "\"" + first + "\" outside a layout"});
            continue;
        }
        if (key == "end") {
            close();
            continue;
        }
        // May stand anywhere among the fields, as it is used only when the layout closes.
        if (key == "align") {
            current.align = true;
            continue;
        }
        LayoutField f;
        f.type = FieldTypeFromWord(first);
        if (f.type < 0) {
            fail("unknown field type \"" + first + "\"");
            continue;
        }
        // Missing columns leave empty strings, which Number refuses. In "uint8 1 0 Name" the label
        // lands in bits, so the error speaks of bits.
        std::string count, size, bits;
        words >> count >> size >> bits;
        std::string label;
        std::getline(words, label);
        label = Trim(label);
        unsigned long v = 0;
        if (!Number(count, 65535, &v) || v == 0) {
            fail("count must be a number from 1 to 65535");
            continue;
        }
        f.count = WORD(v);
        if (!Number(size, 65535, &v)) {
            fail("size must be a number (0 for the type's own size)");
            continue;
        }
        if (FixedSizeType(f.type)) {
            if (v == 0) {
                fail(std::string(FieldTypeWord(f.type)) + " fields need a size of 1 or more");
                continue;
            }
            f.size = WORD(v);
        } else if (v != 0) {
            fail(std::string("the size of a ") + FieldTypeWord(f.type) +
                 " field is fixed: write 0");
            continue;
        }
        if (!Number(bits, 16, &v)) {
            fail("bits must be a number from 0 to 16");
            continue;
        }
        // For example, "bits 1 0 3 Flags" passes with count 1, size 0 and a width of 3.
        if (f.type == C_USER::typeBits) {
            if (v == 0) {
                fail("bit fields need 1 to 16 bits");
                continue;
            }
            if (f.count != 1) {
                fail("a bit field has a count of 1");
                continue;
            }
            f.bits = WORD(v);
        } else {
            if (v != 0) {
                fail("only bit fields have bits: write 0");
                continue;
            }
        }
        if (label.empty()) {
            fail("a field needs a label");
            continue;
        }
        if (label.size() > 14) {
            fail("label \"" + label + "\" is longer than 14 characters");
            continue;
        }
        f.label = label;
        // Reached only by a line that passed all checks. The layout may already be bad from an
        // earlier line; close then drops it with this field.
        current.fields.push_back(f);
    }
    // Closes a last layout that has no "end" line.
    close();
    return set;
}

LayoutSet ReadLayouts(const std::string& path, bool named) {
    LayoutSet failed;
    auto fail = [&](const std::string& why) {
        failed.errors.push_back({path, 0, why});
        return failed;
    };
    // Never blocks in the open: a pipe without a writer is refused below like any other file
    // that is not a regular one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT && !named) return failed;
        return fail(errno == ENOENT ? "no such file"
                                    : std::string("cannot be read: ") + std::strerror(errno));
    }
    struct stat st {};
    std::string text;
    const char* refused = nullptr;
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read.
    if (fstat(fd, &st) != 0)
        refused = "cannot be read";
    else if (S_ISDIR(st.st_mode))
        refused = "is a folder, not a layouts file";
    else if (!S_ISREG(st.st_mode))
        refused = "is not a regular file (a device or a pipe is not read)";
    else if (st.st_size > off_t(kMostLayoutsBytes))
        refused = "is larger than 16 MiB: not read";
    else {
        // A file that grows while it is read is read up to the bound, one byte more tells.
        char block[65536];
        for (;;) {
            const ssize_t n = ::read(fd, block, sizeof block);
            // A read broken off by a signal is repeated, not taken for a failure.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                refused = "cannot be read";
                break;
            }
            if (n == 0) break;
            text.append(block, size_t(n));
            // Tested after each block, so the text never goes beyond the bound by more than one
            // block.
            if (text.size() > kMostLayoutsBytes) {
                refused = "is larger than 16 MiB: not read";
                break;
            }
        }
    }
    ::close(fd);
    // Tested after the close, so refusals give the descriptor back too. Text read before a failure
    // is not parsed.
    if (refused) return fail(refused);
    return ParseLayouts(text, path);
}

// Returns 0 if the memory can't be had. Otherwise the block is unlocked and passes to the caller;
// nothing here frees it.
HGLOBAL MakeDefinitionBlock(const Layout& layout) {
    // One entry more for the end marker: three fields make four entries, with the marker in
    // defs[3]. A layout without fields gives the marker alone.
    size_t n = layout.fields.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(n * sizeof(USERDEFINITION)));
    if (!block) return 0;
    auto* defs = static_cast<USERDEFINITION*>(GlobalLock(block));
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const LayoutField& f = layout.fields[i];
        defs[i].fieldType = f.type;
        defs[i].elementCount = f.count;
        defs[i].elementSize = f.size;
        defs[i].bitMask = f.bits;
        // strncpy writes no terminator when the label fills its length, but the last byte is left
        // out and is already zero from GMEM_ZEROINIT.
        std::strncpy(defs[i].label, f.label.c_str(), sizeof defs[i].label - 1);
    }
    defs[n - 1].fieldType = C_USER::typeEnd;
    GlobalUnlock(block);
    return block;
}
