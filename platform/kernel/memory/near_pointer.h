// Near pointers: 16-bit offsets into the current program's data segment, as
// the local heap's fixed handles and the period's NPSTR values are.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

namespace kernel {

// The address of `offset` in the current task's segment; nullptr for offset 0
// or when no task is current.
char* near_to_pointer(WORD offset);
// The offset of `address` in the current task's segment; 0 when it lies
// outside the segment or no task is current.
WORD pointer_to_near(const void* address);

}  // namespace kernel

#pragma GCC visibility pop
