// Finds the file of a module to load. ".DLL" is added to a name without an
// extension. A name with a folder is taken as it is (a DOS name such as
// C:\KY\PDF.DRV through the drives, a host path as it is); a bare name is
// looked for in the folders of search_folders(): the system folder (the
// running program's own), the current directory, then PATH. In a host
// folder the name is tried as given, in capitals and in small letters.
// Only regular files are taken; a folder, FIFO or device of that name makes
// the search answer "not a module" when nothing else is found.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kernel {

// The name with ".DLL" added when its last component has no extension.
std::string module_file_name(std::string_view name);

// The host path of the module file, or nullopt with `error` set to
// load_error::kFileNotFound, kPathNotFound or kNotModule.
std::optional<std::string> find_module_file(std::string_view name, int& error);

}  // namespace kernel
