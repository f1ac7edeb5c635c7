// The folders a bare file name of a program or module is looked for in, in
// order: the folder of the running program's file (which is also the
// platform's system folder, where modules are installed beside the
// programs), the current directory, then each folder of PATH (an empty entry
// meaning the current directory).
#pragma once

#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace kernel {

// The folder of the running program's file; "" when it cannot be told.
std::string system_folder();

// The folders of the search, in order (a folder may appear twice).
std::vector<std::string> search_folders();

}  // namespace kernel

#pragma GCC visibility pop
