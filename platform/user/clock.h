// The layer's clock: milliseconds since the program started (GetTickCount).
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

namespace user {

// Answers the milliseconds elapsed since the first call in this process.
DWORD now_ms();

}  // namespace user

#pragma GCC visibility pop
