// Batch find agrees with `grep -a -b -o -F` (byte offsets of non-overlapping matches) on random
// files with planted matches, with and without regard to case.
#include "find_all.h"
#include "../zqview/view_fixture.h"

#include <cstdio>
#include <random>
#include <vector>

namespace {

std::vector<DWORD> Grep(const std::string& path, const std::string& pattern, bool ignoreCase) {
    std::vector<DWORD> offsets;
    // The pattern goes through a file, so no byte of it meets the shell.
    const std::string patternFile = path + ".pattern";
    FILE* f = std::fopen(patternFile.c_str(), "wb");
    std::fwrite(pattern.data(), 1, pattern.size(), f);
    std::fclose(f);
    const std::string command = std::string("LC_ALL=C grep -a -b -o -F ") +
                                (ignoreCase ? "-i " : "") + "-f '" + patternFile + "' '" + path +
                                "'";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return offsets;
    std::string line;
    for (int c; (c = std::fgetc(p)) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        offsets.push_back(DWORD(std::stoul(line.substr(0, line.find(':')))));
        line.clear();
    }
    pclose(p);
    return offsets;
}

TEST(FindAll, AgreesWithGrepOnRandomFilesWithPlantedMatches) {
    if (std::system("command -v grep >/dev/null 2>&1") != 0) GTEST_SKIP() << "no grep";
    zqvt::TempDir dir;
    std::mt19937 rng(2024);
    const std::string alphabets[] = {"abAB\n", std::string("xy\0\xff\n", 5), "0123456789 \n"};
    for (int round = 0; round < 24; ++round) {
        const std::string& alphabet = alphabets[round % 3];
        // Mostly small files; every fourth one spans several reads.
        const size_t size =
            round % 4 == 3 ? 3 * FILE_SEARCH::readBytes + rng() % 5000 : 1 + rng() % 3000;
        std::string content(size, ' ');
        for (char& c : content)
            c = alphabet[rng() % alphabet.size()];
        std::string pattern(1 + rng() % 6, ' ');
        for (char& c : pattern) {
            do
                c = alphabet[rng() % alphabet.size()];
            while (c == '\n');
        }
        for (int k = 0, n = 1 + int(rng() % 20); k < n && pattern.size() <= size; ++k)
            content.replace(rng() % (size - pattern.size() + 1), pattern.size(), pattern);
        const std::string path = dir.Write("random" + std::to_string(round), content);
        const bool ignoreCase = round % 2;

        FIND_REQUEST request;
        request.pattern = pattern;
        request.ignoreCase = ignoreCase;
        std::vector<DWORD> ours;
        std::string error;
        const int status = FindAll(
            path.c_str(), request, [&](DWORD offset) { ours.push_back(offset); }, error);
        const std::vector<DWORD> grep = Grep(path, pattern, ignoreCase);
        ASSERT_EQ(ours, grep) << "round " << round << " pattern " << testing::PrintToString(pattern)
                              << " ignoreCase " << ignoreCase;
        EXPECT_EQ(status, grep.empty() ? 1 : 0) << "round " << round;
    }
}

TEST(FindAll, AFileThatCannotBeOpenedSaysSo) {
    zqvt::TempDir dir;
    FIND_REQUEST request;
    request.pattern = "x";
    std::string error;
    EXPECT_EQ(FindAll(
                  dir.Path("missing").c_str(), request, [](DWORD) {}, error),
              1);
    EXPECT_EQ(error, "Could not open file for reading");
}

} // namespace
