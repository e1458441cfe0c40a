// Command-line parsing.
#include "args.h"

#include "window/char_column.h"

#include <cctype>
#include <cstdlib>

// Turns the command line into an Options record and holds the usage text. Parsing works in two
// passes: a loop reads the arguments from left to right, storing values and checking each on its
// own, then a chain of checks rejects combinations that do not go together. Because the
// combinations wait until the loop is done, options may come in any order. The chain takes one
// kind of run after another, and most kinds return as soon as their own rules hold, so the later
// checks rely on the earlier ones having returned. A failure puts a message in the error string
// and returns false, with the options read so far left in the record.
const char* UsageText() {
    return "usage: zqviewer [FILE...]\n"
           "       zqviewer --dump [--mode M] [--size COLSxROWS] [--keys \"KEYS\"] [--record N]\n"
           "                [--header N] [--layout NAME] [--layouts FILE] [--marks] FILE\n"
           "       zqviewer --dump --all [--mode M] [--record N] [--header N] [--layout NAME] "
           "FILE\n"
           "       zqviewer --snapshot OUT.png [--mode M] [--size COLSxROWS] [--keys \"KEYS\"] "
           "FILE\n"
           "       zqviewer --find TEXT [--ignore-case] FILE | --find-hex HEX FILE\n"
           "       zqviewer --find-regex REGEX [--ignore-case] FILE\n"
           "       zqviewer --dump --all --filter PATTERN [--filter PATTERN...] [--filter-regex]\n"
           "                [--any] [--invert] [--ignore-case] [--line-numbers] FILE\n"
           "       zqviewer --compare [--dump] [--shift K] FILE1 FILE2\n"
           "       zqviewer --inspect OFFSET [--big-endian] FILE\n"
           "       zqviewer --extract OUT|- [--range START:END] FILE\n"
           "Text mode also takes [--charset utf-8|latin-1|utf-16le|utf-16be|oem] [--tab-width N];\n"
           "Hex, ASCII Dump and Fixed take [--char-column oem|latin-1|ascii].\n"
           "       zqviewer --help | --version | --keys-help\n"
           "--size also sizes the live window; --geometry prints \"document X Y W H\", where the\n"
           "document's client area is on the screen.\n"
           "\n"
           "Without a display ($DISPLAY, $WAYLAND_DISPLAY) the first screen is printed as text.\n"
           "Modes: text, hex, dump, binary, fixed, user, bitmap.\n"
           "--dump prints the document window's client area, one text row a line (--marks adds\n"
           "the inverted cells); --all streams every line of the file in the mode instead.\n"
           "KEYS are key names separated by spaces: Down PgDn Ctrl+End Shift+Tab F2 Down*5 ...\n"
           "--find prints the offset of each match, one a line (exit 0 when found, 1 when not);\n"
           "HEX is bytes as in \"de ad be ef\", spaces optional.\n"
           "--find-regex prints the offset of each match of a regular expression (RE2), one\n"
           "line at a time, as grep -b -o -E does. --filter prints the lines that contain every\n"
           "PATTERN (--any: one of them; --invert: the others), as grep prints them; with\n"
           "--filter-regex the patterns are regular expressions.\n"
           "--compare prints where two files differ, \"OFFSET LENGTH\" a line, offsets from 1 as\n"
           "cmp -l counts them (exit 0 equal, 1 different, 2 trouble), with --dump the hex rows\n"
           "of both instead, \"^\" under what differs; with --shift K byte n+K of\n"
           "FILE2 stands against byte n of FILE1.\n"
           "--inspect prints the data inspector's rows for the bytes at OFFSET (decimal or "
           "0x...).\n"
           "--range START:END (or START:+LENGTH; offsets as 1234, 0x4D2 or 4D2h, END exclusive)\n"
           "limits --dump --all and --extract, which writes the raw bytes to OUT (- for stdout).\n"

           "FILE - is the standard input; a pipe or FIFO is read as it arrives and followed.\n"
           "--keys-help prints every key and mouse action (Help > Keys, F1).\n";
}

namespace {

// Reads a whole string as decimal or 0x hexadecimal, at most limit, and leaves *out untouched on
// failure. The base is passed explicitly, so a leading zero does not mean octal: "010" is ten.
bool Unsigned(const std::string& text, unsigned long long limit, unsigned long long* out) {
    if (text.empty() || text.size() > 20) return false;
    char* end = nullptr;
    // The prefix counts only with something after it: "0x1F" is read in base 16 as 31, while a
    // bare "0x" stays in base 10 and fails the digit check on its x.
    int base = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 16 : 10;
    // Every character is checked first because strtoull would skip leading blanks and accept a
    // sign, turning "-1" into a huge value instead of an error.
    for (char c : text.substr(base == 16 ? 2 : 0))
        if (!(base == 16 ? std::isxdigit((unsigned char)c) : std::isdigit((unsigned char)c)))
            return false;
    unsigned long long v = std::strtoull(text.c_str(), &end, base);
    // Twenty digits can exceed 64 bits; strtoull then returns the largest unsigned long long,
    // which the limit turns away, since the callers here pass at most 0xFFFFFFFF.
    if (!end || *end || v > limit) return false;
    *out = v;
    return true;
}

} // namespace

// Expects a freshly constructed Options, since flags are set here but not cleared. When an option
// is repeated the last value wins, except that --filter patterns and file names add up in the
// order given.
bool ParseArguments(const std::vector<std::string>& args, Options* o, std::string* error) {
    bool endOfOptions = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // File names are whatever follows "--", an empty argument, a lone "-" (the standard input)
        // and anything that does not start with a dash.
        if (endOfOptions || a.empty() || a[0] != '-' || a == "-") {
            o->files.push_back(a);
            continue;
        }
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again. The value may itself start with a dash, which "--shift -16" and
        // "--extract -" need; it also means "--keys --dump" takes "--dump" as the keys.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        std::string v;
        unsigned long long n = 0;
        if (a == "--")
            endOfOptions = true;
        else if (a == "--help" || a == "-h")
            o->help = true;
        else if (a == "--version")
            o->version = true;
        else if (a == "--keys-help")
            o->keysHelp = true;
        else if (a == "--dump")
            o->dump = true;
        else if (a == "--all")
            o->all = true;
        else if (a == "--marks")
            o->marks = true;
        else if (a == "--geometry")
            o->geometry = true;
        else if (a == "--snapshot") {
            if (!value(&o->snapshot)) return false;
        } else if (a == "--mode") {
            if (!value(&v)) return false;
            if (!ParseMode(v, &o->mode)) {
                *error =
                    "unknown mode \"" + v + "\" (text, hex, dump, binary, fixed, user, bitmap)";
                return false;
            }
            o->haveMode = true;
        } else if (a == "--size") {
            if (!value(&v)) return false;
            // Splits at the first x of either case: "100x40" gives x = 3, hence 100 columns and 40
            // rows. Without an x, or with a side empty or zero, the size is refused, and cols and
            // rows keep their defaults.
            size_t x = v.find_first_of("xX");
            unsigned long long c = 0, r = 0;
            if (x == std::string::npos || !Unsigned(v.substr(0, x), 1000, &c) ||
                !Unsigned(v.substr(x + 1), 1000, &r) || c < 1 || r < 1) {
                *error = "--size wants COLSxROWS, each 1 to 1000 (\"" + v + "\")";
                return false;
            }
            o->cols = int(c);
            o->rows = int(r);
            o->haveSize = true;
        } else if (a == "--keys") {
            if (!value(&o->keys)) return false;
        } else if (a == "--record") {
            if (!value(&v)) return false;
            if (!Unsigned(v, 0xFFFF, &n)) {
                *error = "--record wants a number from 0 to 65535 (\"" + v + "\")";
                return false;
            }
            o->record = DWORD(n);
            o->haveRecord = true;
        } else if (a == "--header") {
            if (!value(&v)) return false;
            if (!Unsigned(v, 0xFFFFFFFFull, &n)) {
                *error = "--header wants a number from 0 to 4294967295 (\"" + v + "\")";
                return false;
            }
            o->header = DWORD(n);
            o->haveHeader = true;
        } else if (a == "--charset") {
            if (!value(&v)) return false;
            // Parsed into a local first, so o->charset changes only once the name has been
            // recognised.
            WORD cs = 0;
            if (!ParseCharset(v, &cs)) {
                *error =
                    "--charset wants utf-8, latin-1, utf-16le, utf-16be or oem (\"" + v + "\")";
                return false;
            }
            o->charset = cs;
            o->haveCharset = true;
        } else if (a == "--char-column") {
            if (!value(&v)) return false;
            if (!ParseCharColumn(v, &o->charColumn)) {
                *error = "--char-column wants oem, latin-1 or ascii (\"" + v + "\")";
                return false;
            }
            o->haveCharColumn = true;
        } else if (a == "--tab-width") {
            if (!value(&v)) return false;
            if (!Unsigned(v, kMaxTabWidth, &n)) {
                *error = "--tab-width wants a number from 0 to " + std::to_string(kMaxTabWidth) +
                         " (\"" + v + "\")";
                return false;
            }
            o->tabWidth = WORD(n);
            o->haveTabWidth = true;
        } else if (a == "--find" || a == "--find-hex") {
            if (!value(&o->pattern)) return false;
            o->find = true;
            // Assigned rather than just set to true: both options share one pattern, so if both
            // are given the later one decides how it is read.
            o->findHex = a == "--find-hex";
        } else if (a == "--find-regex") {
            if (!value(&o->pattern)) return false;
            o->findRegex = true;
        } else if (a == "--filter") {
            if (!value(&v)) return false;
            o->filters.push_back(v);
        } else if (a == "--filter-regex") {
            o->filterRegex = true;
        } else if (a == "--any") {
            o->anyFilter = true;
        } else if (a == "--invert") {
            o->invert = true;
        } else if (a == "--line-numbers") {
            o->lineNumbers = true;
        } else if (a == "--compare") {
            o->compare = true;
        } else if (a == "--shift") {
            if (!value(&v)) return false;
            // Unsigned takes no sign, so one leading + or - is removed here and put back below.
            // "-16" and "-0x10" both give -16, while "+-5" fails because "-5" is what reaches
            // Unsigned.
            const bool negative = !v.empty() && v[0] == '-';
            if (!Unsigned(negative || (!v.empty() && v[0] == '+') ? v.substr(1) : v, 0xFFFFFFFFull,
                          &n)) {
                *error = "--shift wants a whole number of bytes, -4294967295 to 4294967295 (\"" +
                         v + "\")";
                return false;
            }
            // The magnitude is at most 4294967295, so it fits in a long long and negating it
            // cannot overflow.
            o->shift = negative ? -(long long)n : (long long)n;
            o->haveShift = true;
        } else if (a == "--inspect") {
            if (!value(&v)) return false;
            if (!Unsigned(v, 0xFFFFFFFFull, &n)) {
                *error = "--inspect wants an offset from 0 to 4294967295, decimal or 0x... (\"" +
                         v + "\")";
                return false;
            }
            o->inspect = true;
            o->inspectOffset = n;
        } else if (a == "--big-endian") {
            o->bigEndian = true;
        } else if (a == "--extract") {
            if (!value(&o->extract)) return false;
            // An empty name must be refused here, because the checks below take an empty
            // o->extract to mean that the option was not given.
            if (o->extract.empty()) {
                *error = "--extract wants a file name, or - for stdout";
                return false;
            }
        } else if (a == "--range") {
            if (!value(&v)) return false;
            if (!ParseRange(v, &o->range, error)) return false;
            o->haveRange = true;
        } else if (a == "--ignore-case") {
            o->ignoreCase = true;
        } else if (a == "--layout") {
            if (!value(&o->layout)) return false;
        } else if (a == "--layouts") {
            if (!value(&o->layoutsFile)) return false;
        } else {
            *error = "unknown option " + a;
            return false;
        }
    }
    // These requests need no file and skip the combination checks, but an unknown option or a bad
    // value anywhere on the line has already failed in the loop.
    if (o->help || o->version || o->keysHelp) return true;
    if (!o->extract.empty()) {
        // Batch() stands for --dump or --snapshot. Extraction writes raw bytes, so no other kind
        // of output may be asked for with it.
        if (o->Batch() || o->find || o->findRegex || o->compare || o->inspect ||
            !o->filters.empty()) {
            *error = "--extract goes without --dump, --snapshot, --find, --compare and --inspect";
            return false;
        }
        if (o->files.size() != 1) {
            *error = o->files.empty() ? "which file?" : "--extract takes one file";
            return false;
        }
        return true;
    }
    // Runs with --extract have already returned, so the only use left for a range is --dump --all,
    // and there only without a filter.
    if (o->haveRange && (!(o->dump && o->all) || !o->filters.empty())) {
        *error = "--range goes with --extract or --dump --all";
        return false;
    }
    const bool filtering = !o->filters.empty();
    // --ignore-case is missing from this list because the searches use it too; it is checked
    // further down, once they have returned.
    if (!filtering && (o->filterRegex || o->anyFilter || o->invert || o->lineNumbers)) {
        *error = "--filter-regex, --any, --invert and --line-numbers go with --filter";
        return false;
    }
    // Filtering works on the stream of all lines, so --dump alone is not enough: "--dump --filter
    // x FILE" is refused for want of --all.
    if (filtering && (!o->dump || !o->all || o->find || o->findRegex)) {
        *error = "--filter goes with --dump --all";
        return false;
    }
    // Returning from here also keeps a regex search away from the --ignore-case check below, which
    // would refuse it.
    if (o->findRegex) {
        if (o->Batch() || o->find) {
            *error = "--find-regex goes without --dump, --snapshot and --find";
            return false;
        }
        if (o->files.size() != 1) {
            *error = o->files.empty() ? "which file?" : "--find-regex takes one file";
            return false;
        }
        return true;
    }
    if (o->bigEndian && !o->inspect) {
        *error = "--big-endian goes with --inspect";
        return false;
    }
    if (o->inspect) {
        if (o->Batch() || o->find || o->findRegex || o->compare) {
            *error = "--inspect goes without --dump, --snapshot, --find and --compare";
            return false;
        }
        if (o->files.size() != 1) {
            *error = o->files.empty() ? "which file?" : "--inspect takes one file";
            return false;
        }
        return true;
    }
    if (o->compare) {
        // Tests the snapshot and --all directly instead of calling Batch(), because --dump is
        // allowed here: it selects the hex rows of both files.
        if (!o->snapshot.empty() || o->all || o->find) {
            *error = "--compare goes without --all, --snapshot and --find";
            return false;
        }
        if (o->files.size() != 2) {
            *error = "--compare takes two files";
            return false;
        }
        return true;
    }
    // Comparisons have returned above, so a shift that gets this far has nothing to apply to, even
    // if it is 0.
    if (o->haveShift) {
        *error = "--shift goes with --compare";
        return false;
    }
    if (o->find) {
        if (o->Batch()) {
            *error = "--find goes without --dump and --snapshot";
            return false;
        }
        if (o->files.size() != 1) {
            *error = o->files.empty() ? "which file?" : "--find takes one file";
            return false;
        }
        return true;
    }
    // Both kinds of search have returned by now, leaving a filter as the only user of this flag.
    // Moving this check above them would refuse "--find TEXT --ignore-case FILE".
    if (o->ignoreCase && !filtering) {
        *error = "--ignore-case goes with --find, --find-regex and --filter";
        return false;
    }
    if (o->all && !o->dump) {
        *error = "--all goes with --dump";
        return false;
    }
    if (o->all && !o->snapshot.empty()) {
        *error = "--all streams lines; it takes no --snapshot";
        return false;
    }
    // Only batch runs are held to exactly one file; a live run may name several files, or none.
    if (o->Batch() && o->files.size() != 1) {
        *error = o->files.empty() ? "which file?" : "batch mode takes one file";
        return false;
    }
    // The mode starts as Hex, so only an explicit "--mode bitmap" is caught here.
    if (o->all && o->haveMode && o->mode == Mode::Bitmap) {
        *error = "--all streams lines; a bitmap has none (use --snapshot)";
        return false;
    }
    return true;
}
