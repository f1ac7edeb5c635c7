// Writes the C++ source of a compiled script's resources: for a program, code
// that registers them with the platform's module registry at static
// initialisation; for a module loaded at run time, the resource table
// `ky_module_resources` that its descriptor points at (win/library_module.h).
#pragma once

#include <string>

#include "tools/rc/compiled_script.h"

namespace rc {

class CodeGenerator {
public:
    // The source text for module `module_name`; `script_name` is named in its
    // heading comment.
    static std::string generate(const CompiledScript& script, const std::string& module_name,
                                const std::string& script_name);
    // The resource table of a module loaded at run time.
    static std::string generate_table(const CompiledScript& script, const std::string& script_name);
};

}  // namespace rc
