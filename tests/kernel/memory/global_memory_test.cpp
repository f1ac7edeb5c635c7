/*
 * Checks the global memory calls: a block may exceed 64 KiB up to a 16 MiB limit, keeps its
 * contents when grown, cannot move while locked, is discarded at size zero, and gets a handle
 * distinct from every live one. Each test allocates, locks, reallocates and frees in turn, reading
 * back contents, sizes and lock counts between the steps.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "win/memory.h"

namespace {

TEST(GlobalMemory, BlocksHoldDataAcrossGrowth) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100000);  // no 64 KiB bound
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 100000u);
    char* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[99999], 0);
    std::memcpy(p, "hello", 5);
    // GlobalHandle answers a DWORD with the handle in both halves, as MAKELONG(h, h) builds it.
    EXPECT_EQ(GlobalHandle(p), static_cast<DWORD>(MAKELONG(h, h)));
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1);
    // Unlocking down to a lock count of zero returns false.
    EXPECT_FALSE(GlobalUnlock(h));

    ASSERT_EQ(GlobalReAlloc(h, 300000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    p = GlobalLock(h);
    EXPECT_EQ(std::memcmp(p, "hello", 5), 0);
    EXPECT_EQ(p[299999], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
    // A second free of the same handle fails and hands back the handle itself, and the freed
    // handle then reports size 0.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalSize(h), 0u);
}

TEST(GlobalMemory, LockedBlockDoesNotMove) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
    char* p = GlobalLock(h);
    // While the block is locked, growth that would need a move fails with 0 and the size stays 64.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 64u);
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    // Two unlocks balance the first lock and the GlobalLock inside the check above; only then may
    // the block grow.
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), h);
    GlobalFree(h);
}

TEST(GlobalMemory, SizeLimitIsSixteenMebibytes) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16u * 1024 * 1024 + 1), 0);
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 16u * 1024 * 1024);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalReAlloc(h, 16u * 1024 * 1024 + 1, GMEM_MOVEABLE), 0);
    GlobalFree(h);
}

TEST(GlobalMemory, EmptyMoveableBlockIsDiscarded) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDED, GMEM_DISCARDED);
    ASSERT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalFree(h);
}

TEST(GlobalMemory, HandlesAreDistinct) {
    HGLOBAL a = GlobalAlloc(GMEM_FIXED, 1);
    HGLOBAL b = GlobalAlloc(GMEM_FIXED, 1);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    GlobalFree(a);
    HGLOBAL c = GlobalAlloc(GMEM_FIXED, 1);
    EXPECT_NE(c, b);
    GlobalFree(b);
    GlobalFree(c);
}

}  // namespace
