/*
 * Hands each running copy its AppState record from its data segment, or a zero-filled record
 * private to the thread when no such record exists.
 */
#include "shell/app_state.h"

#include "kyx/app_state.h"

static_assert(sizeof(AppState) < APP_SEGMENT_SIZE / 4,
              "the state leaves the segment's room to the stack and the local heap");

// KY's module name, state record, and data-segment sizes.
KY_PROGRAM(KY, AppState, KY_HEAP_SIZE, KY_STACK_SIZE);

AppState& App() {
    if (LPVOID record = GetAppStateRecord(sizeof(AppState))) return *static_cast<AppState*>(record);
    thread_local AppState none{};
    return none;
}
