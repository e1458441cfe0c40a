// Text read in a character set, in batch: --dump --all prints each file's text as decoded
// (tabs expanded, line ends as line feeds, invalid bytes as U+FFFD), iconv agrees on the
// Latin-1 and UTF-16 files, --charset overrides the guess, and --find looks for the typed
// text as the file writes it, with Unicode case folding.
#include "viewer_fixture.h"

#include <cstdio>
#include <memory>

namespace {

using CharsetBatch = zqvt::ViewerTest;

// The UTF-8 that iconv makes of a file, or "" when there is no iconv to ask.
std::string Iconv(const std::string& path, const char* from) {
    const std::string command =
        std::string("iconv -f ") + from + " -t UTF-8 '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    if (!p) return "";
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p.get())) > 0;)
        out.append(buf, n);
    return out;
}

// "\t" expanded to stops of 8, as the dump prints it, CR LF as LF.
std::string Expanded(const std::string& text) {
    std::string out;
    size_t cell = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        if (c == '\t') {
            do
                out += ' ';
            while (++cell % 8);
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        } else {
            out += char(c);
            if (c == '\n')
                cell = 0;
            else if ((c & 0xC0) != 0x80)
                cell += (c >= 0xE3 && c <= 0xED) ? 2 : 1; // CJK here
        }
    }
    return out;
}

const std::string kText =
    "caf\xc3\xa9 na\xc3\xafve\t\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n"
    "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1\t\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0\r\n"
    "\ttab\xe6\x97\xa5\tx\n"
    "last line without a line feed";

TEST_F(CharsetBatch, Utf8FilesReproduceTheirText) {
    const std::string files[] = {kText,
                                 "plain ascii\n",
                                 "",
                                 "\n\n\n",
                                 "one line",
                                 "\xef\xbb\xbf"
                                 "with a mark\n"};
    for (const std::string& content : files) {
        const std::string f = dir.Write("u.txt", content);
        zqvt::RunResult r =
            zqvt::Run({"--dump", "--all", "--mode", "text", "--charset", "utf-8", f});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string want = Expanded(content);
        if (want.rfind("\xef\xbb\xbf", 0) == 0) want.erase(0, 3); // the mark is not text
        if (!want.empty() && want.back() != '\n') want += '\n';
        EXPECT_EQ(r.out, want) << content;
    }
}

TEST_F(CharsetBatch, IconvAgreesOnLatin1AndUtf16) {
    struct F {
        std::string bytes;
        const char* iconvName;
    };
    const F files[] = {
        {"K\xf6ln, caf\xe9, na\xefve, \xa3"
         "5\n",
         "ISO-8859-1"},
        {std::string("\xff\xfe"
                     "K\0\xf6\0l\0n\0\n\0\x3d\xd8\x00\xde\n\0",
                     18),
         "UTF-16"},
        {std::string("\xfe\xff\0K\0\xf6\0l\0n\0\n\x65\xe5\0\n", 16), "UTF-16"},
    };
    for (const F& file : files) {
        const std::string f = dir.Write("x.txt", file.bytes);
        const std::string want = Iconv(f, file.iconvName);
        if (want.empty()) GTEST_SKIP() << "no iconv";
        zqvt::RunResult r = zqvt::Run({"--dump", "--all", "--mode", "text", f});
        ASSERT_EQ(r.status, 0) << r.err;
        // iconv keeps nothing of the byte-order mark either.
        EXPECT_EQ(r.out, want) << file.iconvName;
    }
}

TEST_F(CharsetBatch, InvalidBytesPrintAsReplacementCharacters) {
    const std::string f = dir.Write("bad.txt", "a\xff"
                                               "b\xc3\n");
    zqvt::RunResult r = zqvt::Run({"--dump", "--all", "--mode", "text", "--charset", "utf-8", f});
    EXPECT_EQ(r.out, "a\xef\xbf\xbd"
                     "b\xef\xbf\xbd\n");
    // The same file in Latin-1 has no invalid bytes.
    r = zqvt::Run({"--dump", "--all", "--mode", "text", "--charset", "latin1", f});
    EXPECT_EQ(r.out, "a\xc3\xbf"
                     "b\xc3\x83\n");
    r = zqvt::Run({"--dump", "--all", "--mode", "text", "--tab-width", "4", "--charset", "utf-8",
                   dir.Write("t.txt", "a\tb\n")});
    EXPECT_EQ(r.out, "a   b\n");
    r = zqvt::Run({"--dump", "--charset", "klingon", f});
    EXPECT_NE(r.status, 0);
}

TEST_F(CharsetBatch, FindInTheFilesCharacterSet) {
    const std::string words =
        "K\xc3\xb6ln k\xc3\xb6ln K\xc3\x96LN \xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1 "
        "\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1 \xd0\x96\xd1\x83\xd0\xba "
        "\xd0\xb6\xd1\x83\xd0\xba\n";
    struct Q {
        std::string pattern;
        bool ignoreCase;
        const char* offsets;
    };
    const Q utf8[] = {
        {"K\xc3\xb6ln", false, "0\n"},
        {"K\xc3\x96LN", true, "0\n6\n12\n"},
        {"\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1", true, "18\n29\n"}, // σοφία
        {"\xd0\xb6\xd0\xa3\xd0\x9a", true, "40\n47\n"},                 // жУК
    };
    const std::string f = dir.Write("w.txt", words);
    for (const Q& q : utf8) {
        std::vector<std::string> args{"--find", q.pattern};
        if (q.ignoreCase) args.push_back("--ignore-case");
        args.push_back(f);
        EXPECT_EQ(zqvt::Run(args).out, q.offsets) << q.pattern;
    }
    // The same words in Latin-1 and UTF-16: the typed text is encoded as the file has it.
    const std::string latin = dir.Write("l.txt", "K\xf6ln k\xf6ln K\xd6LN\n");
    EXPECT_EQ(zqvt::Run({"--find", "k\xc3\xb6ln", "--ignore-case", latin}).out, "0\n5\n10\n");
    const std::string wide = dir.Write("w16.txt", std::string("\xff\xfe"
                                                              "K\0\xf6\0l\0n\0 \0k\0\xd6\0L\0N\0",
                                                              20));
    EXPECT_EQ(zqvt::Run({"--find", "K\xc3\xb6ln", "--ignore-case", wide}).out, "2\n12\n");
    // Text a set cannot hold is found nowhere.
    EXPECT_EQ(zqvt::Run({"--find", "\xe6\x97\xa5", latin}).status, 1);
}

TEST_F(CharsetBatch, RegularExpressionsFindTheTextAsTheFileWritesIt) {
    const std::string utf16le("K\0\xf6\0l\0n\0 \0k\0\xd6\0L\0N\0\n\0\xe9\0t\0\xe9\0\n\0", 28);
    std::string utf16be;
    for (size_t i = 0; i < utf16le.size(); i += 2)
        utf16be += std::string{utf16le[i + 1], utf16le[i]};
    struct F {
        std::string bytes;
        const char* charset;
        const char* pattern;
        bool ignoreCase;
        const char* offsets;
    } cases[] = {
        {"K\xf6ln k\xd6LN\n\xe9t\xe9\n", "latin-1", "k.ln", true, "0\n5\n"},
        {"K\xf6ln k\xd6LN\n\xe9t\xe9\n", "latin-1", "^\xc3\xa9.\xc3\xa9$", false, "10\n"},
        {"K\xf6ln k\xd6LN\n\xe9t\xe9\n", "latin-1", "[^ ]{4}$", false, "5\n"},
        {utf16le, "utf-16le", "k.ln", true, "0\n10\n"},
        {utf16le, "utf-16le", "^\xc3\xa9.\xc3\xa9$", false, "20\n"},
        {utf16be, "utf-16be", "K\xc3\xb6", false, "0\n"},
        {utf16be, "utf-16be", "t\xc3\xa9$", false, "22\n"},
        // UTF-8 bytes as they stand, as before.
        {"K\xc3\xb6ln\n", "utf-8", "\xc3\xb6.n", false, "1\n"},
    };
    for (const F& c : cases) {
        const std::string f = dir.Write("r.txt", c.bytes);
        std::vector<std::string> args{"--find-regex", c.pattern, "--charset", c.charset};
        if (c.ignoreCase) args.push_back("--ignore-case");
        args.push_back(f);
        const zqvt::RunResult r = zqvt::Run(args);
        EXPECT_EQ(r.out, c.offsets) << c.pattern << " in " << c.charset << ": " << r.err;
    }
}

} // namespace
