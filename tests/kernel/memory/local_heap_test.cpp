/*
 * Exercises the per-task local heap through the LocalAlloc family, with a fixture that makes its
 * own Task current for the thread and restores the previous one when destroyed. A fixed handle is
 * the near offset of its data, while a moveable handle names an entry word that holds the data's
 * offset. Tests cover lock nesting, which blocks compaction may slide, out-of-room failures that
 * leave every block intact, reallocation in place and by moving, and discarded zero-size blocks. A
 * seeded random walk checks every live block against a model and checks heap consistency after
 * each step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "platform/kernel/memory/local_heap.h"
#include "platform/kernel/memory/near_pointer.h"
#include "platform/kernel/task.h"
#include "win/memory.h"

namespace {

// A program with 1 KiB of state and 4 KiB of stack, current for the test.
class LocalHeapTest : public ::testing::Test {
protected:
    LocalHeapTest() : task_(kernel::ProgramLayout{"TEST", 1024, 4096, 0}) {
        // set_current_task returns the task it replaces, which is kept so the destructor can put
        // it back.
        previous_ = kernel::set_current_task(&task_);
    }
    ~LocalHeapTest() override { kernel::set_current_task(previous_); }

    kernel::LocalHeap& heap() { return task_.heap(); }

    // Fills a block with bytes derived from `seed`.
    static void fill(HLOCAL h, unsigned seed) {
        char* p = LocalLock(h);
        ASSERT_NE(p, nullptr);
        for (UINT i = 0; i < LocalSize(h); ++i)
            p[i] = static_cast<char>(seed * 31 + i);
        LocalUnlock(h);
    }
    // True when the block still holds what fill wrote.
    static bool holds(HLOCAL h, unsigned seed, UINT size) {
        // A size mismatch fails at once, before any lock is taken.
        if (LocalSize(h) != size) return false;
        char* p = LocalLock(h);
        bool same = p != nullptr;
        for (UINT i = 0; same && i < size; ++i)
            same = p[i] == static_cast<char>(seed * 31 + i);
        LocalUnlock(h);
        return same;
    }
    WORD offset_of(HLOCAL h) {
        // The lock is taken only to learn the offset and is released at once, so the block's lock
        // count does not change.
        WORD off = kernel::pointer_to_near(LocalLock(h));
        LocalUnlock(h);
        return off;
    }

    kernel::Task task_;
    kernel::Task* previous_ = nullptr;
};

TEST_F(LocalHeapTest, FixedHandleIsTheNearOffsetOfItsData) {
    HLOCAL h = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, 100);
    ASSERT_NE(h, 0);
    char* p = LocalLock(h);
    EXPECT_EQ(p, kernel::near_to_pointer(h));
    EXPECT_EQ(LocalSize(h), 100);
    EXPECT_EQ(LocalHandle(p), h);
    // LocalHandle takes the near offset as a UINT as well as a pointer.
    EXPECT_EQ(LocalHandle(static_cast<UINT>(h)), h);
    EXPECT_EQ(LocalFlags(h), 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0);
    EXPECT_GE(h, heap().begin());
    EXPECT_EQ(LocalFree(h), 0);
    EXPECT_EQ(LocalFree(h), h);  // no longer a block
    EXPECT_TRUE(heap().consistent());
}

TEST_F(LocalHeapTest, MoveableHandleNamesAnEntryHoldingTheDataOffset) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, 40);
    ASSERT_NE(h, 0);
    char* p = LocalLock(h);
    WORD entry_word = 0;
    // The handle is an offset into the task's segment, and the two bytes there hold the data's
    // near offset; memcpy reads them without an unaligned WORD access.
    std::memcpy(&entry_word, task_.segment() + h, 2);
    EXPECT_EQ(entry_word, kernel::pointer_to_near(p));
    EXPECT_NE(static_cast<WORD>(h), entry_word);
    EXPECT_EQ(LocalHandle(p), h);
    LocalUnlock(h);
}

TEST_F(LocalHeapTest, LocksNest) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, 16);
    ASSERT_NE(LocalLock(h), nullptr);
    ASSERT_NE(LocalLock(h), nullptr);
    EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 2);
    EXPECT_TRUE(LocalUnlock(h));
    EXPECT_FALSE(LocalUnlock(h));
    EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 0);
    EXPECT_FALSE(LocalUnlock(h));  // not locked: stays at 0
}

// Allocation order fixes the layout: a, locked, b, fixed, c, d, each 1000 bytes; freeing a and c
// leaves one hole below the locked block and one between fixed and d.
TEST_F(LocalHeapTest, CompactionMovesOnlyUnlockedMoveableBlocks) {
    HLOCAL a = LocalAlloc(LMEM_MOVEABLE, 1000);
    HLOCAL locked = LocalAlloc(LMEM_MOVEABLE, 1000);
    HLOCAL b = LocalAlloc(LMEM_MOVEABLE, 1000);
    HLOCAL fixed = LocalAlloc(LMEM_FIXED, 1000);
    HLOCAL c = LocalAlloc(LMEM_MOVEABLE, 1000);
    HLOCAL d = LocalAlloc(LMEM_MOVEABLE, 1000);
    const HLOCAL all[] = {a, locked, b, fixed, c, d};
    for (unsigned i = 0; i < 6; ++i)
        fill(all[i], i);
    char* pinned = LocalLock(locked);
    const WORD fixed_at = offset_of(fixed);
    const WORD b_at = offset_of(b);
    const WORD d_at = offset_of(d);

    LocalFree(a);
    LocalFree(c);
    LocalCompact(0);

    EXPECT_EQ(LocalLock(locked), pinned);  // the locked block stayed
    LocalUnlock(locked);
    EXPECT_EQ(offset_of(fixed), fixed_at);
    EXPECT_EQ(offset_of(b), b_at);  // nothing free in front of it below the locked block
    EXPECT_LT(offset_of(d), d_at);  // slid down over c's space
    // c's hole lets d slide down to just past fixed: fixed's offset plus its 1000 bytes plus d's
    // header.
    EXPECT_EQ(offset_of(d), fixed_at + 1000 + kernel::LocalHeap::kHeaderSize);
    EXPECT_TRUE(holds(locked, 1, 1000));
    EXPECT_TRUE(holds(b, 2, 1000));
    EXPECT_TRUE(holds(fixed, 3, 1000));
    EXPECT_TRUE(holds(d, 5, 1000));
    EXPECT_TRUE(heap().consistent());
    // This second unlock balances the lock taken into pinned before compaction; the lock in the
    // check above was already released.
    LocalUnlock(locked);
}

TEST_F(LocalHeapTest, CompactAnswersTheLargestFreeBlockAfterCompaction) {
    const UINT empty = LocalCompact(0);
    // An empty heap is one free block spanning all of it, less one header.
    EXPECT_EQ(empty, heap().end() - heap().begin() - kernel::LocalHeap::kHeaderSize);

    HLOCAL f = LocalAlloc(LMEM_FIXED, 999);  // takes 1000 bytes and a header
    // The 999 requested bytes round up to 1000, and the block also takes a header out of the free
    // space.
    EXPECT_EQ(LocalCompact(0), empty - 1000 - kernel::LocalHeap::kHeaderSize);
    LocalFree(f);
    EXPECT_EQ(LocalCompact(0), empty);

    // Holes between moveable blocks count once compacted.
    std::vector<HLOCAL> blocks;
    for (int i = 0; i < 8; ++i)
        blocks.push_back(LocalAlloc(LMEM_MOVEABLE, 2000));
    for (int i = 0; i < 8; i += 2)
        LocalFree(blocks[i]);
    // Freeing every other 2000-byte block leaves four separate holes, so before compaction the
    // largest free block is smaller than after.
    const UINT before = heap().largest_free();
    const UINT after = LocalCompact(0);
    EXPECT_GT(after, before);
    EXPECT_EQ(after, heap().largest_free());

    // All of it can be had by one allocation, and then nothing is left.
    HLOCAL all = LocalAlloc(LMEM_MOVEABLE, after);
    ASSERT_NE(all, 0);
    EXPECT_EQ(LocalCompact(0), 0);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 1), 0);
    EXPECT_TRUE(heap().consistent());
}

TEST_F(LocalHeapTest, OutOfRoomAnswersZeroAndKeepsEveryOtherBlock) {
    std::vector<HLOCAL> blocks;
    unsigned seed = 0;
    for (;;) {
        // Every third block is fixed, and seed rises only on success, so block i holds the pattern
        // for seed i.
        HLOCAL h = LocalAlloc(seed % 3 == 0 ? LMEM_FIXED : LMEM_MOVEABLE, 1500);
        if (h == 0) break;
        blocks.push_back(h);
        fill(h, seed++);
    }
    ASSERT_GT(blocks.size(), 10u);
    // blocks[4] is moveable, since 4 % 3 is not 0; locking it pins it for the reallocations below.
    LocalLock(blocks[4]);

    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 60000), 0);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 2000), 0);
    // blocks[1] is moveable but the heap is full, so growing it to 30000 bytes fails.
    EXPECT_EQ(LocalReAlloc(blocks[1], 30000, LMEM_MOVEABLE), 0);
    EXPECT_EQ(LocalReAlloc(blocks[3], 30000, LMEM_MOVEABLE), 0);  // fixed, may move: no room either
    EXPECT_EQ(LocalReAlloc(blocks[4], 1600, LMEM_MOVEABLE), 0);   // locked: in place only

    for (unsigned i = 0; i < blocks.size(); ++i) {
        // Every failed call must leave each block's size and bytes as they were.
        EXPECT_TRUE(holds(blocks[i], i, 1500)) << "block " << i;
    }
    EXPECT_TRUE(heap().consistent());
}

TEST_F(LocalHeapTest, GrowingAnUnlockedBlockCompactsToFindRoom) {
    HLOCAL a = LocalAlloc(LMEM_MOVEABLE, 10000);
    HLOCAL b = LocalAlloc(LMEM_MOVEABLE, 10000);
    HLOCAL c = LocalAlloc(LMEM_MOVEABLE, 10000);
    // The last block takes all but about 8000 bytes of the largest free block, so after b is freed
    // the heap has two holes.
    HLOCAL fill_rest = LocalAlloc(LMEM_MOVEABLE, LocalCompact(0) - 8000);
    ASSERT_NE(fill_rest, 0);
    fill(a, 1);
    fill(c, 3);
    LocalFree(b);
    // 10000 + ~8000 free in two holes; a needs 15000 more than in place allows.
    const WORD a_was = offset_of(a);
    // In place, a can reach only into b's 10000-byte hole, and neither hole alone fits 25000
    // bytes, so the call must compact first and a moves; its first 10000 bytes keep seed 1's
    // pattern, 31 + i, and LMEM_ZEROINIT zeroes the rest.
    ASSERT_EQ(LocalReAlloc(a, 25000, LMEM_MOVEABLE | LMEM_ZEROINIT), a);
    EXPECT_NE(offset_of(a), a_was);
    char* p = LocalLock(a);
    for (UINT i = 0; i < 10000; ++i)
        ASSERT_EQ(p[i], static_cast<char>(31 + i));
    for (UINT i = 10000; i < 25000; ++i)
        ASSERT_EQ(p[i], 0);
    LocalUnlock(a);
    EXPECT_TRUE(holds(c, 3, 10000));
    EXPECT_TRUE(heap().consistent());
}

TEST_F(LocalHeapTest, ReallocationShrinksAndGrowsInPlace) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, 300);
    fill(h, 7);
    char* p = LocalLock(h);
    EXPECT_EQ(LocalReAlloc(h, 100, LMEM_MOVEABLE), h);  // locked, shrinking: fine
    EXPECT_EQ(LocalSize(h), 100);
    EXPECT_EQ(LocalReAlloc(h, 500, LMEM_MOVEABLE | LMEM_ZEROINIT), h);  // room behind it
    // The same pointer shows the block grew without moving; this lock raises the count to 2, so
    // two unlocks follow.
    EXPECT_EQ(LocalLock(h), p);
    for (UINT i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], static_cast<char>(7 * 31 + i));
    for (UINT i = 100; i < 500; ++i)
        ASSERT_EQ(p[i], 0);
    LocalUnlock(h);
    LocalUnlock(h);
}

TEST_F(LocalHeapTest, FixedBlockMovesOnlyWhenAllowed) {
    HLOCAL f = LocalAlloc(LMEM_FIXED, 64);
    HLOCAL after = LocalAlloc(LMEM_FIXED, 64);
    ASSERT_NE(after, 0);
    fill(f, 9);
    // Without LMEM_MOVEABLE, a fixed block hemmed in by after can only grow in place, so the call
    // fails and the 64 bytes stay.
    EXPECT_EQ(LocalReAlloc(f, 1000, 0), 0);
    EXPECT_TRUE(holds(f, 9, 64));
    // Allowed to move, the fixed block goes elsewhere and, since a fixed handle is its data's
    // offset, comes back under a new handle.
    HLOCAL moved = LocalReAlloc(f, 1000, LMEM_MOVEABLE);
    ASSERT_NE(moved, 0);
    EXPECT_NE(moved, f);
    EXPECT_EQ(LocalSize(moved), 1000);
    char* p = LocalLock(moved);
    for (UINT i = 0; i < 64; ++i)
        ASSERT_EQ(p[i], static_cast<char>(9 * 31 + i));
    EXPECT_EQ(LocalFree(f), f);  // the old handle is gone
}

TEST_F(LocalHeapTest, EmptyMoveableBlockIsDiscardedUntilGrown) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(LocalFlags(h) & LMEM_DISCARDED, LMEM_DISCARDED);
    EXPECT_EQ(LocalLock(h), nullptr);
    EXPECT_EQ(LocalSize(h), 0);
    // Growing a discarded block revives it under the same handle, with its flags cleared.
    ASSERT_EQ(LocalReAlloc(h, 10, LMEM_MOVEABLE | LMEM_ZEROINIT), h);
    EXPECT_EQ(LocalFlags(h), 0);
    char* p = LocalLock(h);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p[i], 0);
    LocalUnlock(h);
    EXPECT_EQ(LocalFree(h), 0);
}

TEST_F(LocalHeapTest, NoCurrentTaskAnswersZero) {
    // With no current task, each call answers 0 or nullptr instead of touching a heap.
    kernel::set_current_task(nullptr);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 10), 0);
    EXPECT_EQ(LocalCompact(0), 0);
    EXPECT_EQ(LocalLock(1234), nullptr);
    kernel::set_current_task(&task_);
}

// The room test of a result that goes into a pad: a block 2048 bytes short of
// the largest free block, a 1 KiB buffer beside it, then the block shrunk.
TEST_F(LocalHeapTest, RoomForOneTextLeavesSpaceForItsBuffer) {
    const UINT room = LocalCompact(0);
    ASSERT_GT(room, 4096);
    // The text takes all but 2048 bytes of the largest free block, leaving room for the 1 KiB
    // buffer and its header.
    HLOCAL text = LocalAlloc(LMEM_MOVEABLE, room - 2048);
    ASSERT_NE(text, 0);
    char* p = LocalLock(text);
    // The text is locked and cannot move, so the buffer must fit in the 2048 bytes left beside it.
    HLOCAL buffer = LocalAlloc(LMEM_FIXED, 1024);
    EXPECT_NE(buffer, 0);
    std::memset(p, 'x', 5);
    LocalFree(buffer);
    LocalUnlock(text);
    // After unlocking, shrinking to 5 bytes keeps the same handle and the first 5 bytes.
    ASSERT_EQ(LocalReAlloc(text, 5, LMEM_MOVEABLE), text);
    EXPECT_EQ(LocalSize(text), 5);
    EXPECT_EQ(std::memcmp(LocalLock(text), "xxxxx", 5), 0);
}

// Random operations against a model of what each block must hold.
TEST_F(LocalHeapTest, RandomOperationsKeepContentsAndStructure) {
    // A fixed seed makes any failing step repeat exactly.
    std::mt19937 random(12345);
    struct Expected {
        std::vector<char> bytes;
        int locks = 0;
        bool fixed = false;
    };
    std::map<HLOCAL, Expected> live;
    for (int step = 0; step < 4000; ++step) {
        // Ops 0 and 1 allocate, so allocation is twice as likely as each other op: 2 frees, 3
        // reallocates, 4 locks or unlocks, 5 compacts.
        const int op = static_cast<int>(random() % 6);
        auto pick = [&]() -> std::map<HLOCAL, Expected>::iterator {
            if (live.empty()) return live.end();
            auto it = live.begin();
            std::advance(it, random() % live.size());
            return it;
        };
        if (op <= 1) {
            // One allocation in four is fixed, and sizes run from 0 to 2999, so zero-size
            // discarded blocks also occur.
            const bool fixed = random() % 4 == 0;
            const UINT size = static_cast<UINT>(random() % 3000);
            HLOCAL h = LocalAlloc(fixed ? LMEM_FIXED : LMEM_MOVEABLE, size);
            if (h == 0) continue;
            Expected e;
            e.fixed = fixed;
            e.bytes.resize(size);
            for (auto& b : e.bytes)
                b = static_cast<char>(random());
            // Zero-size blocks are not written, since locking a discarded block gives nullptr.
            if (size > 0) std::memcpy(LocalLock(h), e.bytes.data(), size), LocalUnlock(h);
            live[h] = e;
        } else if (op == 2) {
            auto it = pick();
            if (it == live.end()) continue;
            ASSERT_EQ(LocalFree(it->first), 0);
            live.erase(it);
        } else if (op == 3) {
            auto it = pick();
            // Only moveable blocks are reallocated, so the handle must stay the same; a locked
            // block that cannot grow in place answers 0 and is skipped.
            if (it == live.end() || it->second.fixed) continue;
            const UINT size = static_cast<UINT>(random() % 6000);
            HLOCAL h = LocalReAlloc(it->first, size, LMEM_MOVEABLE | LMEM_ZEROINIT);
            if (h == 0) continue;
            ASSERT_EQ(h, it->first);
            // LMEM_ZEROINIT zeroes any growth, which resize with 0 mirrors; a shrink simply cuts
            // the model.
            it->second.bytes.resize(size, 0);
        } else if (op == 4) {
            auto it = pick();
            // Empty blocks are discarded and cannot be locked, and each block's model lock count
            // stays between 0 and 2.
            if (it == live.end() || it->second.fixed || it->second.bytes.empty()) continue;
            if (it->second.locks < 2 && random() % 2) {
                LocalLock(it->first);
                ++it->second.locks;
            } else if (it->second.locks > 0) {
                LocalUnlock(it->first);
                --it->second.locks;
            }
        } else {
            LocalCompact(0);
        }
        // Structure is checked after every step, but contents only every 50 steps, since that
        // check locks every live block.
        ASSERT_TRUE(heap().consistent()) << "step " << step;
        if (step % 50 == 0) {
            for (const auto& [h, e] : live) {
                // Each block's size must equal its model's length; the lock taken to compare is
                // released at once, so the model's lock counts still hold.
                ASSERT_EQ(LocalSize(h), e.bytes.size());
                if (e.bytes.empty()) continue;
                char* p = LocalLock(h);
                ASSERT_EQ(std::memcmp(p, e.bytes.data(), e.bytes.size()), 0) << "step " << step;
                LocalUnlock(h);
            }
        }
    }
}

}  // namespace
