// Writes the C++ source that registers a compiled script's resources with
// the platform's module registry at static initialisation.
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
};

}  // namespace rc
