// Global and local memory: flags, lock counts, reallocation, bad and stale handles, refused
// sizes and the limit on live blocks.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One heap's calls behind common signatures, so that each parameterized test below runs unchanged
// on both heaps.
struct Heap {
    const char* name;
    HANDLE (*alloc)(UINT, DWORD);
    void* (*lock)(HANDLE);
    BOOL (*unlock)(HANDLE);
    HANDLE (*free)(HANDLE);
    DWORD (*size)(HANDLE);
    HANDLE (*realloc)(HANDLE, DWORD, UINT);
};

// The lambdas bridge the differences: the local calls take their sizes as UINT. The tests hand
// GMEM_ flags to both heaps, so LocalAlloc and LocalReAlloc must read those bits in the same way.
const Heap kHeaps[] = {
    {"global", [](UINT f, DWORD n) { return GlobalAlloc(f, n); }, GlobalLock, GlobalUnlock,
     GlobalFree, GlobalSize, [](HANDLE h, DWORD n, UINT f) { return GlobalReAlloc(h, n, f); }},
    {"local", [](UINT f, DWORD n) { return LocalAlloc(f, (UINT)n); }, LocalLock, LocalUnlock,
     LocalFree, [](HANDLE h) { return (DWORD)LocalSize(h); },
     [](HANDLE h, DWORD n, UINT f) { return LocalReAlloc(h, (UINT)n, f); }},
};

class KernelMemory : public ::testing::TestWithParam<Heap> {};

TEST_P(KernelMemory, ZeroInitLockAndFree) {
    const Heap& heap = GetParam();
    HANDLE h = heap.alloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1000);
    ASSERT_NE(h, 0);
    EXPECT_EQ(heap.size(h), 1000u);
    auto* p = (unsigned char*)heap.lock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(p, p + 1000), std::vector<unsigned char>(1000, 0));
    EXPECT_EQ(heap.lock(h), p) << "a locked block stays where it is";
    // The block was locked twice. Unlock tells whether a lock remains: true at a count of 1, then
    // false at 0, so false is not a failure here.
    EXPECT_TRUE(heap.unlock(h)) << "still locked once";
    EXPECT_FALSE(heap.unlock(h));
    // Free returns 0 on success and the handle itself on failure, the reverse of a usual success
    // flag.
    EXPECT_EQ(heap.free(h), 0);
    EXPECT_EQ(heap.free(h), h) << "freed twice";
    EXPECT_EQ(heap.lock(h), nullptr);
    EXPECT_EQ(heap.size(h), 0u);
}

TEST_P(KernelMemory, ReAllocKeepsContentAndZeroesGrowth) {
    const Heap& heap = GetParam();
    HANDLE h = heap.alloc(GMEM_MOVEABLE, 4);
    memcpy(heap.lock(h), "abcd", 4);
    heap.unlock(h);
    ASSERT_EQ(heap.realloc(h, 5000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    // The handle survives the reallocation but the address may not, so the block is locked again.
    // Bytes 4 to 4999 are the growth that must be zero.
    auto* p = (char*)heap.lock(h);
    EXPECT_EQ(std::string(p, 4), "abcd");
    EXPECT_EQ(p[4], 0);
    EXPECT_EQ(p[4999], 0);
    EXPECT_EQ(heap.size(h), 5000u);
    heap.unlock(h);
    heap.free(h);

    HANDLE fixed = heap.alloc(GMEM_FIXED, 16);
    // Without GMEM_MOVEABLE in the flags, growing from 16 to 4096 is refused and the old block
    // stays valid at its old size.
    EXPECT_EQ(heap.realloc(fixed, 4096, 0), 0) << "a fixed block may not move unasked";
    EXPECT_EQ(heap.size(fixed), 16u);
    EXPECT_EQ(heap.realloc(fixed, 8, 0), fixed) << "shrinking is allowed";
    heap.free(fixed);
}

TEST_P(KernelMemory, BadHandlesAreErrors) {
    const Heap& heap = GetParam();
    // Zero is what a failed allocation returns, and the other two lie above the 65000 live blocks
    // that the limit test allows.
    for (HANDLE h : {(HANDLE)0, (HANDLE)65001, (HANDLE)0xFFFF}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(heap.lock(h), nullptr);
        EXPECT_FALSE(heap.unlock(h));
        EXPECT_EQ(heap.free(h), h);
        EXPECT_EQ(heap.size(h), 0u);
        EXPECT_EQ(heap.realloc(h, 10, GMEM_MOVEABLE), 0);
    }
}

TEST_P(KernelMemory, LiveBlocksAreLimitedAndHandlesAre16Bit) {
    const Heap& heap = GetParam();
    std::vector<HANDLE> blocks;
    // Allocates until the heap refuses. The cap of 70000 ends the loop even if no limit were
    // enforced, and the checks below would then fail.
    for (HANDLE h; (h = heap.alloc(GMEM_FIXED, 1)) != 0 && blocks.size() < 70000;)
        blocks.push_back(h);
    EXPECT_GE(blocks.size(), 64000u);
    EXPECT_LE(blocks.size(), 65000u);
    EXPECT_EQ(heap.alloc(GMEM_FIXED, 1), 0);
    HANDLE reused = blocks[100];
    EXPECT_EQ(heap.free(reused), 0);
    // With all other slots taken, the one just freed has to serve this request.
    HANDLE again = heap.alloc(GMEM_FIXED, 1);
    EXPECT_NE(again, 0) << "a freed slot is available again";
    // The new block may carry the same number as the freed one, so that number is skipped here and
    // freed once, below.
    for (HANDLE h : blocks)
        if (h != reused) heap.free(h);
    heap.free(again);
}

TEST_P(KernelMemory, AFreedHandleIsStaleAndNotHandedOutAgainAtOnce) {
    const Heap& heap = GetParam();
    // Many short-lived blocks, as an idle task makes one per step.
    HANDLE previous = 0;
    for (int i = 0; i < 2000; ++i) {
        HANDLE h = heap.alloc(GMEM_FIXED, 64);
        ASSERT_NE(h, 0);
        // Handing out the same number at once would make a stale handle name the new block.
        EXPECT_NE(h, previous) << "cycle " << i;
        EXPECT_EQ(heap.free(h), 0);
        EXPECT_EQ(heap.lock(h), nullptr) << "a freed handle names no block";
        previous = h;
    }
}

// Names each run after its heap, so a failure shows "global" or "local" instead of an index.
INSTANTIATE_TEST_SUITE_P(Heaps, KernelMemory, ::testing::ValuesIn(kHeaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KernelMemoryGlobal, AbsurdSizesAreRefused) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0x80000000u), 0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_EQ(GlobalReAlloc(h, 0xFFFFFFF0u, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 16u) << "a refused reallocation keeps the block";
    GlobalFree(h);
}

TEST(KernelMemoryGlobal, HeapsAreSeparate) {
    HGLOBAL g = GlobalAlloc(GMEM_FIXED, 8);
    HLOCAL l = LocalAlloc(LMEM_FIXED, 8);
    ASSERT_NE(g, 0);
    ASSERT_NE(l, 0);
    // Compares addresses and not handles, because the two heaps may give out equal numbers.
    EXPECT_NE(GlobalLock(g), LocalLock(l));
    EXPECT_EQ(GlobalHandle(GlobalLock(g)), g);
    GlobalFree(g);
    LocalFree(l);
}

} // namespace
