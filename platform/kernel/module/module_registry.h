// The modules of this process, by name (compared without regard to case).
#pragma once

#include <string_view>

#include "platform/kernel/module/module.h"

#pragma GCC visibility push(default)

namespace kernel {

// The module of that name, made empty on first use. Safe to call during
// static initialisation (the registry is built on first use).
Module& module_named(std::string_view name);

// The module of that name, or nullptr when nothing registered it.
const Module* find_module(std::string_view name);

// The module that the instance was started from: the task's module, or for
// instance 0 the current task's; nullptr when there is none.
const Module* module_of_instance(HINSTANCE instance);

}  // namespace kernel

#pragma GCC visibility pop
