#include "shell/app_state.h"

#include "platform/kernel/task.h"

static_assert(sizeof(AppState) < kernel::Task::kSegmentSize / 4,
              "the state leaves the segment's room to the stack and the local heap");

// KY's module name, state record, and data-segment sizes.
KY_PROGRAM(KY, AppState, KY_HEAP_SIZE, KY_STACK_SIZE);

AppState& App() {
    kernel::Task* task = kernel::current_task();
    if (task != nullptr && task->layout().state_size >= sizeof(AppState))
        return *reinterpret_cast<AppState*>(task->state());
    thread_local AppState none{};
    return none;
}
