// Fuzz target for the command line: the input is the arguments, separated by NUL bytes; short
// words of the input's first bytes are turned into the viewer's options, so that the fuzzer
// reaches their values rather than spelling them. Checked: a refusal says why and a success
// does not; every value taken lies in its option's range; a range that resolves lies in the
// file; the layouts file reader takes the same bytes as a layouts file.
#include "args.h"
#include "layouts.h"
#include "window/char_column.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const char* const kWords[] = {
    "--dump",   "--all",      "--mode",        "--size",         "--keys",
    "--record", "--header",   "--charset",     "--tab-width",    "--char-column",
    "--find",   "--find-hex", "--find-regex",  "--filter",       "--filter-regex",
    "--any",    "--invert",   "--ignore-case", "--line-numbers", "--compare",
    "--shift",  "--inspect",  "--big-endian",  "--extract",      "--range",
    "--layout", "--layouts",  "--snapshot",    "--marks",        "--geometry",
    "--",       "-",          "--help",        "--version",      "--keys-help",
    "text",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string word;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0) {
            // A one-byte argument from 0xC0 up stands for one of the options.
            if (word.size() == 1 && (unsigned char)word[0] >= 0xC0)
                word = kWords[((unsigned char)word[0] - 0xC0) % (sizeof kWords / sizeof *kWords)];
            args.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    Options o;
    std::string error;
    const bool ok = ParseArguments(args, &o, &error);
    Check(ok == error.empty());
    if (ok) {
        Check(o.cols >= 1 && o.cols <= 1000 && o.rows >= 1 && o.rows <= 1000);
        Check(o.record <= 0xFFFF);
        Check(o.charset < kCharsetCount && o.tabWidth <= kMaxTabWidth);
        Check(o.charColumn < kCharColumnCount);
        Check(o.shift >= -0xFFFFFFFFll && o.shift <= 0xFFFFFFFFll);
        if (o.haveRange) {
            for (unsigned long long fileSize : {0ull, 1ull, 4096ull, ~0ull}) {
                unsigned long long start = 0, end = 0;
                std::string why;
                if (ResolveRange(o.range, fileSize, &start, &end, &why))
                    Check(start <= end && end <= fileSize && why.empty());
                else
                    Check(!why.empty());
            }
        }
    }
    // The same bytes as a layouts file, and each layout it gives as the view's block.
    const LayoutSet set =
        ParseLayouts(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    for (const Layout& l : set.layouts) {
        Check(!l.name.empty() && set.Find(l.name) != nullptr);
        if (HGLOBAL block = MakeDefinitionBlock(l)) GlobalFree(block);
    }
    // Error texts reach a terminal: characters only, and no control among them.
    for (const LayoutError& e : set.errors) {
        const std::string t = e.Text();
        for (size_t i = 0; i < t.size();) {
            DWORD cp = 0;
            const int n = ZqNextUtf8(t.data() + i, int(std::min<size_t>(t.size() - i, 4)), &cp);
            Check(n > 0 && cp >= 0x20 && cp != 0x7F && (cp < 0x80 || cp >= 0xA0));
            i += size_t(n);
        }
    }
    return 0;
}
