// Local and global memory.
//
// The local heap lives in the calling program's 64 KiB data segment. A fixed
// block's handle is its near offset in that segment; a moveable block's handle
// names an entry of the heap's handle table. Moveable blocks move only while
// they are unlocked; locks nest. Global blocks live outside the segment, have
// 16-bit handles of their own and may be up to 16 MiB large.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

// Local memory flags.
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND (LMEM_MOVEABLE)
#define NONZEROLPTR (LMEM_FIXED)
// Answered by LocalFlags.
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF

// Global memory flags.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// Answered by GlobalFlags.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

// Local heap of the current program. Every function answers 0 (or NULL)
// when no program is current or the handle is not a live block.

// A new block of `bytes` bytes; 0 when the segment has no room even after
// compaction (other blocks stay intact). A moveable block of 0 bytes is made
// in the discarded state: it has a handle but no memory until reallocated.
HLOCAL LocalAlloc(UINT flags, UINT bytes);
// Resizes (or, with LMEM_MODIFY, changes the flags of) a block. A moveable
// unlocked block may move; a locked or fixed block only grows in place, except
// that a fixed block given LMEM_MOVEABLE may move and so get a new handle.
// Answers the (possibly new) handle, or 0 with the block unchanged.
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
// The block's address; a moveable block's lock count goes up by one (locks
// nest). NULL for a discarded block or a bad handle.
char* LocalLock(HLOCAL mem);
// Drops one lock. Answers nonzero while the block stays locked, 0 once its
// count reaches 0 (and for fixed blocks).
BOOL LocalUnlock(HLOCAL mem);
// Releases the block. Answers NULL when done, the handle when it is not a block.
HLOCAL LocalFree(HLOCAL mem);
// The block's size in bytes (at least what was asked for), 0 for a bad handle.
UINT LocalSize(HLOCAL mem);
// The handle of the block whose data starts at `address` (a pointer into the
// segment, as LocalLock answered), or 0.
HLOCAL LocalHandle(const void* address);
// The same for a near offset into the data segment.
HLOCAL LocalHandle(UINT near_offset);
// Moves every unlocked moveable block together and answers the size of the
// largest free block in bytes (what one LocalAlloc can then get).
UINT LocalCompact(UINT min_free);
// Lock count (LMEM_LOCKCOUNT) and LMEM_DISCARDED of a moveable block; 0 for a
// fixed block or a bad handle.
UINT LocalFlags(HLOCAL mem);

// Global memory: process-wide, any size up to 16 MiB.

// A new block; 0 when `bytes` is above 16 MiB or memory is exhausted.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Resizes a block (a locked or fixed block moves only when GMEM_MOVEABLE is
// given and keeps its handle). Answers the handle, or 0 with the block unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
// The block's address, raising the lock count of a moveable block; NULL for a
// bad handle or a discarded (0-byte moveable) block.
char* GlobalLock(HGLOBAL mem);
// Drops one lock; nonzero while still locked.
BOOL GlobalUnlock(HGLOBAL mem);
// Releases the block; NULL when done, the handle when it is not a block.
HGLOBAL GlobalFree(HGLOBAL mem);
// The block's size in bytes, 0 for a bad handle.
DWORD GlobalSize(HGLOBAL mem);
// The handle of the block whose data starts at `address`, in both words of
// the answer (the period's handle:selector pair); 0 when there is none.
DWORD GlobalHandle(const void* address);
// Lock count (GMEM_LOCKCOUNT) and GMEM_DISCARDED; 0 for a bad handle.
UINT GlobalFlags(HGLOBAL mem);
// The largest block GlobalAlloc could give (16 MiB).
DWORD GlobalCompact(DWORD min_free);

#pragma GCC visibility pop
