// The local-memory functions of the API, acting on the current task's heap.
#include "platform/kernel/memory/local_heap.h"
#include "platform/kernel/memory/near_pointer.h"
#include "platform/kernel/task.h"
#include "win/memory.h"

namespace {

// The current task's heap, or nullptr when no task is current.
kernel::LocalHeap* heap() {
    // The heap is looked up on every call, so each function below acts on whichever task is
    // current at that moment. With no current task they return a failure value and touch no heap.
    kernel::Task* task = kernel::current_task();
    return task ? &task->heap() : nullptr;
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    auto* h = heap();
    return h ? h->alloc(flags, bytes) : 0;
}

HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
    auto* h = heap();
    return h ? h->realloc(mem, bytes, flags) : 0;
}

char* LocalLock(HLOCAL mem) {
    auto* h = heap();
    return h ? h->lock(mem) : nullptr;
}

BOOL LocalUnlock(HLOCAL mem) {
    auto* h = heap();
    return h ? h->unlock(mem) : FALSE;
}

HLOCAL LocalFree(HLOCAL mem) {
    auto* h = heap();
    // With no heap the handle comes back unchanged, the same answer LocalHeap::free gives for a
    // handle it does not know.
    return h ? h->free(mem) : mem;
}

UINT LocalSize(HLOCAL mem) {
    auto* h = heap();
    return h ? h->size(mem) : 0;
}

HLOCAL LocalHandle(const void* address) {
    auto* h = heap();
    // An address outside the current segment becomes offset 0 and is answered with 0 without
    // asking the heap.
    const WORD offset = kernel::pointer_to_near(address);
    return h && offset ? h->handle_of(offset) : 0;
}

HLOCAL LocalHandle(UINT near_offset) {
    auto* h = heap();
    // The offset goes to handle_of unchecked; handle_of answers 0 unless the offset is the data
    // start of a fixed or moveable block.
    return h ? h->handle_of(near_offset) : 0;
}

UINT LocalCompact(UINT min_free) {
    auto* h = heap();
    return h ? h->compact(min_free) : 0;
}

UINT LocalFlags(HLOCAL mem) {
    auto* h = heap();
    return h ? h->flags(mem) : 0;
}
