// Registration of exported procedures, made at static initialisation.
#include "platform/kernel/module/module_registry.h"
#include "win/module.h"

namespace kernel {

bool register_export(const char* module, const char* name, FARPROC proc) {
    module_named(module).add_export(name, proc);
    return true;
}

}  // namespace kernel
