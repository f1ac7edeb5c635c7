/*
 * Each Task carves a zero-filled 64 KiB segment into a 16-byte header, the state record, a stack
 * reserve and a local heap that runs to the segment's end. Construction records the task in a
 * process-wide map from instance handle to Task, guarded by a mutex, so that task_from_instance
 * finds it from any thread. The current task is a per-thread pointer that set_current_task swaps.
 * Destruction removes the map entry and clears this thread's current pointer.
 */
#include "platform/kernel/task.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/kernel/instance_handles.h"
#include "platform/kernel/memory/local_heap.h"

namespace kernel {

namespace {

thread_local Task* t_current = nullptr;

// Function-local statics are built on first use, so registration works even from other static
// initializers.
std::mutex& registry_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<HINSTANCE, Task*>& registry() {
    static std::map<HINSTANCE, Task*> tasks;
    return tasks;
}

// Rounds up to a multiple of 16: 20 gives 32, 16 stays 16.
constexpr std::size_t align16(std::size_t n) {
    return (n + 15) & ~std::size_t{15};
}

}  // namespace

Task::Task(const ProgramLayout& layout)
    : layout_(layout), segment_(new std::uint8_t[kSegmentSize]()) {
    // [header][state record][stack reserve][local heap to the end]; a layout
    // too large for the segment leaves the heap empty rather than overflowing.
    const std::size_t heap_begin = std::min(
        align16(kStateOffset + layout_.state_size) + align16(layout_.stack_size), kSegmentSize);
    // With state_size 100 and stack_size 4096: 16+100=116 rounds to 128, plus 4096 puts the heap
    // at 4224, running to 0x10000.
    heap_ = std::make_unique<LocalHeap>(segment_.get(), static_cast<std::uint32_t>(heap_begin),
                                        static_cast<std::uint32_t>(kSegmentSize));
    instance_ = allocate_instance_handle();
    // A zero handle is never registered, so task_from_instance cannot answer this task for it.
    if (instance_ != 0) {
        std::lock_guard lock(registry_mutex());
        registry()[instance_] = this;
    }
}

Task::~Task() {
    if (instance_ != 0) {
        std::lock_guard lock(registry_mutex());
        registry().erase(instance_);
    }
    release_instance_handle(instance_);
    // Only the destroying thread's pointer is cleared; other threads' pointers to this task are
    // untouched.
    if (t_current == this) t_current = nullptr;
}

Task* current_task() {
    return t_current;
}

Task* set_current_task(Task* task) {
    Task* previous = t_current;
    t_current = task;
    return previous;
}

Task* task_from_instance(HINSTANCE instance) {
    if (instance == 0) return nullptr;
    std::lock_guard lock(registry_mutex());
    auto it = registry().find(instance);
    return it == registry().end() ? nullptr : it->second;
}

}  // namespace kernel
