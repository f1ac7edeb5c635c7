/*
 * Converts between 16-bit offsets and addresses in the current task's segment. In either
 * direction, no current task or a null input gives 0 or nullptr. A pointer outside the segment's
 * kSegmentSize bytes also gives 0.
 */
#include "platform/kernel/memory/near_pointer.h"

#include "platform/kernel/task.h"

namespace kernel {

char* near_to_pointer(WORD offset) {
    Task* task = current_task();
    if (task == nullptr || offset == 0) return nullptr;
    return reinterpret_cast<char*>(task->segment() + offset);
}

WORD pointer_to_near(const void* address) {
    Task* task = current_task();
    if (task == nullptr || address == nullptr) return 0;
    const auto* p = static_cast<const std::uint8_t*>(address);
    const std::uint8_t* base = task->segment();
    if (p < base || p >= base + Task::kSegmentSize) return 0;
    return static_cast<WORD>(p - base);
}

}  // namespace kernel
