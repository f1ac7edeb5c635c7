// The global-memory functions of the API.
#include "platform/kernel/memory/global_heap.h"
#include "win/memory.h"

using kernel::GlobalHeap;

// Each function passes its arguments unchanged to GlobalHeap::instance() and returns that heap's
// answer. The rules for flags, handles and failures are therefore those of GlobalHeap.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    return GlobalHeap::instance().alloc(flags, bytes);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
    return GlobalHeap::instance().realloc(mem, bytes, flags);
}

char* GlobalLock(HGLOBAL mem) {
    return GlobalHeap::instance().lock(mem);
}

BOOL GlobalUnlock(HGLOBAL mem) {
    return GlobalHeap::instance().unlock(mem);
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    return GlobalHeap::instance().free(mem);
}

DWORD GlobalSize(HGLOBAL mem) {
    return GlobalHeap::instance().size(mem);
}

DWORD GlobalHandle(const void* address) {
    const HGLOBAL handle = GlobalHeap::instance().handle_of(address);
    // MAKELONG puts the handle in both the low word and the high word of the result.
    return static_cast<DWORD>(MAKELONG(handle, handle));
}

UINT GlobalFlags(HGLOBAL mem) {
    return GlobalHeap::instance().flags(mem);
}

// No compaction is done and min_free is ignored; the answer is always GlobalHeap::kMaxBlock.
DWORD GlobalCompact(DWORD /*min_free*/) {
    return GlobalHeap::kMaxBlock;
}
