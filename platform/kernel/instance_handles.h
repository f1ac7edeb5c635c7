// Instance handles of running programs.
//
// The kernel hands out small 16-bit numbers, never below 32 (answers below 32
// mean failure for LoadLibrary and WinExec), unique within this process. A
// layer that must make them unique across several processes installs its own
// allocator.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

namespace kernel {

struct InstanceHandleAllocator {
    HINSTANCE (*allocate)() = nullptr;            // a fresh handle, or 0 when none is left
    void (*release)(HINSTANCE handle) = nullptr;  // gives a handle back
};

// Replaces how handles are made; an allocator with null members restores the
// kernel's own.
void set_instance_handle_allocator(const InstanceHandleAllocator& allocator);
// A fresh instance handle, or 0 when none is left.
HINSTANCE allocate_instance_handle();
// Gives `handle` back for reuse.
void release_instance_handle(HINSTANCE handle);

}  // namespace kernel

#pragma GCC visibility pop
