// Reads the descriptor of a module loaded at run time (win/library_module.h)
// into a Module, checking every field and every address first: each must lie
// in the module's own image, texts must end within their bounds, procedures
// must be code, names and ordinals must be unique.
#pragma once

#include "platform/kernel/module/module.h"

namespace kernel {

// What reading a descriptor answers: 0 for a good one, or LoadLibrary's code.
namespace load_error {
constexpr int kOutOfMemory = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kWrongVersion = 10;
constexpr int kNotModule = 11;
}  // namespace load_error

// Reads the descriptor at `descriptor` of the object of `dl_handle` into
// `out` (a module of the descriptor's name). Answers 0, kWrongVersion for a
// module of another interface version, or kNotModule for a damaged one.
int read_module_descriptor(void* dl_handle, const void* descriptor, Module& out);

}  // namespace kernel
