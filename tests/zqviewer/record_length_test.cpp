// The record-length guess on generated files: records with constant, counter, text and random
// fields, and a DOS directory image.
#include "analyse/record_length.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds synthetic files with a known record length and checks that the guesser finds it. A list
// of pieces describes one record, Records repeats it with fresh counter, letter and random bytes,
// and DirectoryImage makes a more lifelike sample of 32-byte entries. The finished bytes go to
// GuessRecordLengths in one call, or to a RecordLengthScorer that is begun, stepped until it
// reports no more work, and only then asked for its best. EqualBytes is checked on its own against
// hand-counted differences.
enum class Field { Constant, Counter16, Counter32, Letters, Random };
struct Piece {
    Field kind;
    size_t size;
};

std::vector<unsigned char> Records(size_t length, const std::vector<Piece>& pieces, size_t count) {
    // Seeding from the length gives each case its own repeatable bytes, so a failure can be
    // reproduced.
    std::mt19937 random{unsigned(length)};
    std::vector<unsigned char> out;
    for (size_t r = 0; r < count; ++r) {
        size_t at = 0;
        for (const Piece& p : pieces) {
            // i restarts with each piece while at runs on through the whole record.
            for (size_t i = 0; i < p.size; ++i, ++at) {
                unsigned char b = 0;
                switch (p.kind) {
                case Field::Constant:
                    // No r here, so the byte is the same in every record: four constant bytes at
                    // the start are always "AIQY".
                    b = (unsigned char)(0x41 + (i * 7 + at) % 26);
                    break;
                case Field::Counter16:
                case Field::Counter32:
                    // Low byte first: record 300 (0x12C) gives 2C 01, then 00 00 in a four-byte
                    // field. The piece's size, not its kind, sets the width.
                    b = (unsigned char)((r >> (8 * i)) & 0xFF);
                    break;
                case Field::Letters:
                    b = (unsigned char)('a' + random() % 26);
                    break;
                case Field::Random:
                    b = (unsigned char)random();
                    break;
                }
                out.push_back(b);
            }
        }
        // A wrong sum would give the file a different period from the one the test expects.
        EXPECT_EQ(at, length) << "the pieces make the record";
    }
    return out;
}

// A FAT directory: 8.3 names padded with spaces, attributes, times and dates, first cluster and
// size; the unused entries at the end are zeros.
std::vector<unsigned char> DirectoryImage() {
    std::mt19937 random(32);
    const char* names[] = {"README", "CONFIG", "AUTOEXEC", "COMMAND", "IO",    "MSDOS",
                           "DATA",   "REPORT", "LETTER",   "GAME",    "SETUP", "INSTALL"};
    const char* exts[] = {"TXT", "SYS", "BAT", "COM", "EXE", "DAT", "DOC", "   "};
    std::vector<unsigned char> out;
    for (int e = 0; e < 512; ++e) {
        unsigned char entry[32] = {};
        if (e < 300) {
            std::string name = names[random() % 12];
            // Names must have at most 8 characters, or the unsigned subtraction wraps.
            name += std::string(8 - name.size(), ' ');
            std::string ext = exts[random() % 8];
            for (int i = 0; i < 8; ++i)
                entry[i] = (unsigned char)name[size_t(i)];
            for (int i = 0; i < 3; ++i)
                entry[8 + i] = (unsigned char)ext[size_t(i)];
            if (random() % 10 == 0) entry[0] = 0xE5; // deleted
            entry[11] = random() % 4 ? 0x20 : 0x10;
            // Hours, minutes and two-second units: 13:45:20 packs to 0x6DAA, stored as AA 6D.
            const unsigned time = (random() % 24) << 11 | (random() % 60) << 5 | random() % 30;
            // Years count from 1980, so these are 1985 to 1999; stopping at day 28 keeps the date
            // valid in every month.
            const unsigned date =
                (5 + random() % 15) << 9 | (1 + random() % 12) << 5 | (1 + random() % 28);
            entry[22] = (unsigned char)time;
            entry[23] = (unsigned char)(time >> 8);
            entry[24] = (unsigned char)date;
            entry[25] = (unsigned char)(date >> 8);
            // Data clusters start at 2; the last used entry, 299, gets 899, so the high byte
            // changes slowly.
            const unsigned cluster = 2 + unsigned(e) * 3;
            entry[26] = (unsigned char)cluster;
            entry[27] = (unsigned char)(cluster >> 8);
            const unsigned size = random() % 200000;
            for (int i = 0; i < 4; ++i)
                entry[28 + i] = (unsigned char)(size >> (8 * i));
        }
        out.insert(out.end(), entry, entry + 32);
    }
    return out;
}

TEST(RecordLength, TheRightLengthComesFirst) {
    const struct {
        size_t length;
        std::vector<Piece> pieces;
        size_t count;
    } cases[] = {
        {7, {{Field::Constant, 1}, {Field::Counter16, 2}, {Field::Random, 4}}, 30000},
        {16, {{Field::Constant, 4}, {Field::Counter32, 4}, {Field::Random, 8}}, 20000},
        {100,
         {{Field::Constant, 6}, {Field::Letters, 30}, {Field::Counter32, 4}, {Field::Random, 60}},
         5000},
        {513,
         {{Field::Constant, 3}, {Field::Counter32, 4}, {Field::Letters, 200}, {Field::Random, 306}},
         1000},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> file = Records(c.length, c.pieces, c.count);
        const std::vector<RecordScore> best = GuessRecordLengths(file.data(), file.size());
        ASSERT_FALSE(best.empty()) << c.length;
        EXPECT_EQ(best[0].length, c.length);
        EXPECT_EQ(best.size(), 3u);
        // Starts at 1 because the winner divides itself. For 16, a runner-up of 32 or 48 fails,
        // while 8 is allowed.
        for (size_t i = 1; i < best.size(); ++i)
            EXPECT_NE(best[i].length % c.length, 0u) << "a multiple is no runner-up";
    }
    const std::vector<unsigned char> dir = DirectoryImage();
    const std::vector<RecordScore> best = GuessRecordLengths(dir.data(), dir.size());
    ASSERT_FALSE(best.empty());
    EXPECT_EQ(best[0].length, 32u);
}

TEST(RecordLength, ShortAndFeaturelessSamples) {
    // Too short for two lengths to compare: nothing is guessed, nothing is read out of range.
    const unsigned char few[5] = {1, 2, 1, 2, 1};
    EXPECT_TRUE(GuessRecordLengths(few, 5).empty());
    EXPECT_TRUE(GuessRecordLengths(few, 0).empty());
    // A period of two in a tiny sample is still found.
    const unsigned char pairs[12] = {1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9};
    // Lengths 4 and 6 repeat just as perfectly here, so this also checks that the shortest period
    // wins.
    std::vector<RecordScore> best = GuessRecordLengths(pairs, 12);
    ASSERT_FALSE(best.empty());
    EXPECT_EQ(best[0].length, 2u);
    EXPECT_DOUBLE_EQ(best[0].score, 1.0);
}

TEST(RecordLength, StepsGiveTheSameGuessAsOneRun) {
    const std::vector<unsigned char> file =
        Records(16, {{Field::Constant, 4}, {Field::Counter32, 4}, {Field::Random, 8}}, 2000);
    RecordLengthScorer s;
    s.Begin(file);
    int steps = 0;
    double progress = 0;
    // Only calls that leave work over are counted, so more than ten proves the budget really
    // splits the run.
    while (s.Step(100000)) {
        ++steps;
        EXPECT_GE(s.Progress(), progress);
        progress = s.Progress();
    }
    EXPECT_GT(steps, 10);
    EXPECT_DOUBLE_EQ(s.Progress(), 1.0);
    EXPECT_EQ(s.Best(3)[0].length, GuessRecordLengths(file.data(), file.size())[0].length);
}

TEST(RecordLength, EqualBytesCountsEveryLaneAndTail) {
    std::vector<unsigned char> a(70000, 7), b(70000, 7);
    b[0] = 1;
    b[16] = 1;
    b[69999] = 1;
    // Three differing bytes, the first, the seventeenth and the last, leave 69997, a count too
    // large for 16 bits.
    EXPECT_EQ(EqualBytes(a.data(), b.data(), a.size()), 69997u);
    EXPECT_EQ(EqualBytes(a.data(), b.data(), 5), 4u);
}

} // namespace
