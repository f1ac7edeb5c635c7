/*
 * Hands out instance handles through an installed pair of function pointers, or else through a
 * default that records the numbers in use in a process-wide set. One mutex guards both the
 * installed allocator and the set. The public calls copy the allocator under the mutex and call it
 * after letting go, so release_default can take the mutex itself without deadlock.
 */
#include "platform/kernel/instance_handles.h"

#include <mutex>
#include <set>

namespace kernel {

namespace {

constexpr HINSTANCE kFirstHandle = 32;

std::mutex& handles_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<HINSTANCE>& handles_in_use() {
    static std::set<HINSTANCE> used;
    return used;
}

InstanceHandleAllocator& installed() {
    static InstanceHandleAllocator allocator;
    return allocator;
}

// The smallest free number from 32 up.
HINSTANCE allocate_default() {
    std::lock_guard lock(handles_mutex());
    auto& used = handles_in_use();
    // Searches upward from 32: with 32 and 33 taken, inserting 34 succeeds and 34 is answered.
    // When every number up to 0xFFFF is taken, the answer is 0.
    for (std::uint32_t candidate = kFirstHandle; candidate <= 0xFFFF; ++candidate) {
        if (used.insert(static_cast<HINSTANCE>(candidate)).second) {
            return static_cast<HINSTANCE>(candidate);
        }
    }
    return 0;
}

void release_default(HINSTANCE handle) {
    std::lock_guard lock(handles_mutex());
    handles_in_use().erase(handle);
}

}  // namespace

void set_instance_handle_allocator(const InstanceHandleAllocator& allocator) {
    std::lock_guard lock(handles_mutex());
    installed() = allocator;
}

HINSTANCE allocate_instance_handle() {
    InstanceHandleAllocator allocator;
    {
        std::lock_guard lock(handles_mutex());
        allocator = installed();
    }
    return allocator.allocate ? allocator.allocate() : allocate_default();
}

void release_instance_handle(HINSTANCE handle) {
    if (handle == 0) return;
    InstanceHandleAllocator allocator;
    {
        std::lock_guard lock(handles_mutex());
        allocator = installed();
    }
    if (allocator.release) {
        allocator.release(handle);
    } else {
        release_default(handle);
    }
}

}  // namespace kernel
