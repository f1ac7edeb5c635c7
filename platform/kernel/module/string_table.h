// Reading entries of a module's string table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/kernel/module/module.h"

#pragma GCC visibility push(default)

namespace kernel {

// The text of string `id`, or nullopt when the module has no such entry (an
// entry of length 0 counts as absent, as on the original platform).
std::optional<std::string> load_string(const Module& module, std::uint16_t id);

}  // namespace kernel

#pragma GCC visibility pop
