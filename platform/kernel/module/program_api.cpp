// The application state record for programs (kyx/app_state.h).
#include "kyx/app_state.h"
#include "platform/kernel/module/program.h"
#include "platform/kernel/task.h"

// Ties the public segment size to the task's, so the build fails if the two differ.
static_assert(APP_SEGMENT_SIZE == kernel::Task::kSegmentSize);

BOOL DeclareProgram(LPCSTR lpszModule, DWORD cbState, DWORD cbHeap, DWORD cbStack) {
    return kernel::declare_program(
        kernel::ProgramLayout{lpszModule != nullptr ? lpszModule : "", cbState, cbStack, cbHeap});
}

LPVOID GetAppStateRecord(DWORD cbWanted) {
    kernel::Task* task = kernel::current_task();
    // Null when no task is current or its declared state record is smaller than asked; a request
    // of 0 bytes passes whenever a task exists.
    if (task == nullptr || task->layout().state_size < cbWanted) return nullptr;
    return task->state();
}
