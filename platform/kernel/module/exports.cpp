// The API to reach exported procedures.
#include "platform/kernel/module/module_registry.h"
#include "win/module.h"

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
    if (name == nullptr) return nullptr;
    const kernel::Module* m = kernel::module_of_instance(module);
    if (m == nullptr) return nullptr;
    // A name with an integer value carries an ordinal in its low word and is looked up by number.
    // Any other name is compared without case.
    if (IS_INTRESOURCE(name))
        return m->find_export(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name)));
    return m->find_export(std::string_view(name));
}

// The procedure is answered unchanged and no thunk is made, so FreeProcInstance has nothing to
// release.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}

void FreeProcInstance(FARPROC) {}
