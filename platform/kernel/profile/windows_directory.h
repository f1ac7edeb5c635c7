// Where the platform keeps WIN.INI and the other files of its Windows
// directory.
#pragma once

#include <string>

#pragma GCC visibility push(default)

namespace kernel {

// The Windows directory: $KY_WINDIR when set and not empty, else
// ${XDG_CONFIG_HOME:-$HOME/.config}/ky. Read from the environment on every
// call; the folder need not exist yet.
std::string windows_directory();
// The same, creating the folder (mode 0700, parents as needed) when missing.
// Answers "" when it cannot be created.
std::string ensure_windows_directory();

}  // namespace kernel

#pragma GCC visibility pop
