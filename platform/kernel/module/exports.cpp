// The API to reach exported procedures.
#include "platform/kernel/module/module_registry.h"
#include "win/module.h"

FARPROC GetProcAddress(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
    const kernel::Module* module = kernel::module_of_instance(instance);
    return module == nullptr ? nullptr : module->find_export(name);
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}

void FreeProcInstance(FARPROC) {}
