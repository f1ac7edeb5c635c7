// Loads modules at run time: finds the file (module_search.h), checks that it
// is a regular file and a shared object of this machine that lies whole in
// the file, opens it with dlopen (RTLD_NOW | RTLD_LOCAL: every symbol bound
// now, none lent to others), reads its descriptor (descriptor_reader.h) and
// registers the module. A file already loaded is not opened again: the
// module's usage count goes up. A bare name ("SAMPLE.DLL") of a module
// already loaded from a file of that name is that module, without a search.
#pragma once

#include <string_view>

#include "win/types.h"

namespace kernel {

// Answers the module's handle (32 or more) or a load_error code (below 32).
HINSTANCE load_library(std::string_view name);

}  // namespace kernel
