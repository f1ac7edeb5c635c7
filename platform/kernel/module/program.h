// The program's own declaration of its module name, application state record
// and data-segment sizes (made once with KY_PROGRAM, kyx/app_state.h).
#pragma once

#include "platform/kernel/task.h"

#pragma GCC visibility push(default)

namespace kernel {

// Records the layout of the program linked into this process; answers true so
// that it can initialise a static. A second declaration replaces the first.
bool declare_program(const ProgramLayout& layout);

// The declared layout, or nullptr when the program declared none.
const ProgramLayout* declared_program();

}  // namespace kernel

#pragma GCC visibility pop
