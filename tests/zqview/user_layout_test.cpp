// The user-record layout: offsets, sizes, masks and record lengths computed from a definition
// list, including the lists a host should never send (no end marker, empty elements, bit
// fields that overflow their word, records past 16 bits).
#include "zqview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Def {
    SHORT type;
    WORD count = 1;
    WORD size = 0; // types 6-8; bit count for type 11
};

std::vector<USERDEFINITION> Make(const std::vector<Def>& defs, bool endMarker = true) {
    std::vector<USERDEFINITION> list;
    for (const Def& d : defs) {
        USERDEFINITION u{};
        u.fieldType = d.type;
        u.elementCount = d.count;
        if (d.type == C_USER::typeBits)
            u.bitMask = d.size;
        else
            u.elementSize = d.size;
        std::snprintf(u.label, sizeof u.label, "f%u", unsigned(list.size() % 1000));
        list.push_back(u);
    }
    if (endMarker) {
        USERDEFINITION end{};
        end.fieldType = C_USER::typeEnd;
        list.push_back(end);
    }
    return list;
}

struct LayoutCase {
    const char* name;
    std::vector<Def> defs;
    SHORT align;
    WORD record;               // expected record length
    std::vector<WORD> offsets; // of the definitions kept (their number is the count)
    std::vector<WORD> sizes;   // elementSize after layout, share bit included
    std::vector<WORD> masks;   // bitMask after layout (only checked for bit fields)
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) {
    return os << c.name;
}

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, OffsetsSizesMasksAndRecordLength) {
    const LayoutCase& c = GetParam();
    std::vector<USERDEFINITION> list = Make(c.defs);
    WORD count = 0;
    const WORD record = C_USER::LayOut(list.data(), DWORD(list.size()), c.align, count);
    EXPECT_EQ(record, c.record);
    ASSERT_EQ(count, c.offsets.size());
    for (size_t i = 0; i < c.offsets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(+list[i].fieldOffset, c.offsets[i]);
        EXPECT_EQ(+list[i].elementSize, c.sizes[i]);
        if (list[i].fieldType == C_USER::typeBits) {
            EXPECT_EQ(+list[i].bitMask, c.masks[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        // u16, 4 characters, i8: packed one after the other.
        LayoutCase{"packed", {{3}, {6, 1, 4}, {0}}, 0, 7, {0, 2, 6}, {2, 4, 1}, {}},
        // The same with alignment: nothing moves, every 16-bit field is already even.
        LayoutCase{"alignedNoPad", {{3}, {6, 1, 4}, {0}}, 1, 7, {0, 2, 6}, {2, 4, 1}, {}},
        LayoutCase{"alignedPad", {{0}, {2}}, 1, 4, {0, 2}, {1, 2}, {}},
        LayoutCase{"unalignedNoPad", {{0}, {2}}, 0, 3, {0, 1}, {1, 2}, {}},
        // Doubles and floats are aligned to two bytes as well.
        LayoutCase{"alignedReal", {{1}, {10}, {1}, {9}}, 1, 16, {0, 2, 10, 12}, {1, 8, 1, 4}, {}},
        // Two bit fields share a word; the first carries the share bit.
        LayoutCase{"bitsShareWord",
                   {{11, 1, 3}, {11, 1, 5}, {1}},
                   0,
                   3,
                   {0, 0, 2},
                   {0x8002, 2, 1},
                   {0x0007, 0x00F8, 0}},
        // A bit field after a plain one opens a new word at the running offset.
        LayoutCase{"bitsAfterByte", {{1}, {11, 1, 4}}, 0, 3, {0, 1}, {1, 2}, {0, 0x000F}},
        LayoutCase{"bitsAligned", {{1}, {11, 1, 4}}, 1, 4, {0, 2}, {1, 2}, {0, 0x000F}},
        // A field that does not fit what is left of the word starts the next word, whole.
        LayoutCase{"bitsOverflowWord",
                   {{11, 1, 10}, {11, 1, 10}, {1}},
                   0,
                   5,
                   {0, 2, 4},
                   {2, 2, 1},
                   {0x03FF, 0x03FF, 0}},
        LayoutCase{"bitsExactlySixteen",
                   {{11, 1, 8}, {11, 1, 8}},
                   0,
                   2,
                   {0, 0},
                   {0x8002, 2},
                   {0x00FF, 0xFF00}},
        // Wider than a word: cut to 16 bits.
        LayoutCase{"bitsTooWide", {{11, 1, 40}}, 0, 2, {0}, {2}, {0xFFFF}},
        LayoutCase{"bitsZeroWide", {{11, 1, 0}, {1}}, 0, 3, {0, 2}, {2, 1}, {0, 0}},
        // Repeated bit fields take one word per element, so no element lies past the record.
        LayoutCase{"bitsRepeated",
                   {{11, 3, 4}, {11, 2, 4}, {1}},
                   0,
                   7,
                   {0, 0, 6},
                   {0x8002, 2, 1},
                   {0x000F, 0x00F0, 0}},
        // Empty definitions (text of size 0, a count of 0) describe no byte: like unknown
        // types they take none, are not aligned and close an open bit-field word.
        LayoutCase{
            "textSizeZero", {{6, 1, 0}, {7, 2, 0}, {8, 1, 0}}, 0, 0, {0, 0, 0}, {0, 0, 0}, {}},
        LayoutCase{"countZero", {{3, 0}, {1}}, 0, 1, {0, 0}, {2, 1}, {}},
        LayoutCase{"countZeroNotAligned", {{0}, {3, 0}, {1}}, 1, 2, {0, 1, 1}, {1, 2, 1}, {}},
        LayoutCase{"countZeroBitsCloseTheWord",
                   {{11, 1, 3}, {11, 0, 5}, {11, 1, 4}},
                   0,
                   4,
                   {0, 2, 2},
                   {2, 2, 2},
                   {0x0007, 0, 0x000F}},
        // Unknown types take no bytes.
        LayoutCase{"unknownType", {{1}, {42}, {1}}, 0, 2, {0, 1, 1}, {1, 0, 1}, {}},
        // A definition that would carry the record past 65535 bytes ends the layout.
        LayoutCase{"recordPast16Bits", {{6, 1, 40000}, {6, 1, 40000}}, 0, 40000, {0}, {40000}, {}},
        LayoutCase{"countTimesSizePast16Bits", {{1}, {4, 20000}}, 0, 1, {0}, {1}, {}},
        LayoutCase{
            "recordExactly65535", {{6, 1, 65534}, {1}}, 0, 65535, {0, 65534}, {65534, 1}, {}},
        LayoutCase{"bitGroupPast16Bits", {{6, 1, 65534}, {11, 1, 3}}, 0, 65534, {0}, {65534}, {}},
        LayoutCase{"noDefinitions", {}, 0, 0, {}, {}, {}},
        LayoutCase{"onlyUnknown", {{99}}, 0, 0, {0}, {0}, {}}));

TEST(LayoutBlock, WithoutEndMarkerTheBlockEndsTheList) {
    std::vector<USERDEFINITION> list = Make({{1}, {3}, {1}}, false);
    WORD count = 0;
    EXPECT_EQ(C_USER::LayOut(list.data(), DWORD(list.size()), 0, count), 4);
    EXPECT_EQ(count, 3);
}

TEST(LayoutBlock, AThousandDefinitions) {
    std::vector<Def> defs(1000, Def{3});
    std::vector<USERDEFINITION> list = Make(defs);
    WORD count = 0;
    EXPECT_EQ(C_USER::LayOut(list.data(), DWORD(list.size()), 0, count), 2000);
    EXPECT_EQ(count, 1000);
    EXPECT_EQ(+list[999].fieldOffset, 1998);
}

TEST(LayoutBlock, AnEndMarkerStopsTheWalkBeforeLaterDefinitions) {
    std::vector<USERDEFINITION> list = Make({{1}});
    std::vector<USERDEFINITION> more = Make({{6, 1, 9}});
    list.insert(list.end(), more.begin(), more.end());
    WORD count = 0;
    EXPECT_EQ(C_USER::LayOut(list.data(), DWORD(list.size()), 0, count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(+list[2].fieldOffset, 0); // untouched
}

} // namespace
