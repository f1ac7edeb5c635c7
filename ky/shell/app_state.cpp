#include "shell/app_state.h"

#include "platform/kernel/task.h"

static_assert(sizeof(AppState) < kernel::Task::kSegmentSize / 4,
              "the state leaves the segment's room to the stack and the local heap");

AppState& App() {
    return *reinterpret_cast<AppState*>(kernel::current_task()->state());
}
