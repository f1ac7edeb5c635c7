// The modules of this process, by name (compared without regard to case) and
// by handle: the programs' own, registered at static initialisation, and those
// loaded at run time (library_loader.h), in one registry and one handle space
// with the program instances (instance_handles.h).
//
// A module found here stays where it is until it is unloaded: programs' own
// modules live as long as the process, a loaded module until its last
// FreeLibrary.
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
// instance 0 the current task's; a module handle stands for its module;
// nullptr when there is none.
const Module* module_of_instance(HINSTANCE instance);

// The module of a module handle, or nullptr.
const Module* module_from_handle(HMODULE handle);

// The handle of a registered module, made on first use (from the instance
// handles, so that it is never taken for a program instance); 0 when none is
// left.
HMODULE handle_of_module(const Module& module);

// Adds a module loaded at run time under a fresh handle; answers the handle,
// or 0 (and leaves the registry as it was) when the name is taken or no
// handle is left. The module's usage count starts at 1.
HMODULE add_loaded_module(Module module);
// Counts one more use of a loaded module; answers false for a handle that is
// no loaded module.
bool use_loaded_module(HMODULE handle);
// Undoes one use of a loaded module. With the last, the module leaves the
// registry, the handles of its found resources die, its file is unloaded and
// its handle is given back. Answers false for a handle that is no loaded
// module.
bool release_loaded_module(HMODULE handle);
// The loaded module whose file is that one (device and inode), or 0.
HMODULE loaded_module_of_file(std::uint64_t device, std::uint64_t inode);
// The loaded module whose file has that name (without its folder, compared
// without regard to case), or 0.
HMODULE loaded_module_named_by_file(std::string_view file_name);

// How many times the module is in use (see GetModuleUsage), 0 for no module.
int module_usage(HMODULE handle);

}  // namespace kernel

#pragma GCC visibility pop
