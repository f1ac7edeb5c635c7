// The resource functions of the API, over the modules and the handle table.
#include <algorithm>
#include <cstring>

#include "platform/kernel/module/module_registry.h"
#include "platform/kernel/module/resource_handles.h"
#include "platform/kernel/module/string_table.h"
#include "win/memory.h"
#include "win/module.h"

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    if (name == nullptr || type == nullptr) return 0;
    const kernel::Module* module = kernel::module_of_instance(instance);
    if (module == nullptr) return 0;
    const kernel::Resource* r =
        module->find(kernel::ResourceId::from_api(type), kernel::ResourceId::from_api(name));
    // Repeated finds of the same resource give the same small handle.
    return r == nullptr ? 0 : kernel::ResourceHandles::instance().handle_for(r);
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
    // The handle alone identifies the resource; a second load returns the same block with its
    // count raised.
    return kernel::ResourceHandles::instance().load(resource);
}

LPSTR LockResource(HGLOBAL resource) {
    return GlobalLock(resource);
}

BOOL UnlockResource(HGLOBAL resource) {
    return GlobalUnlock(resource);
}

BOOL FreeResource(HGLOBAL resource) {
    // The table's inverted answer, false on success, is passed through unchanged.
    return kernel::ResourceHandles::instance().free(resource) ? TRUE : FALSE;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    const kernel::Resource* r = kernel::ResourceHandles::instance().resource(resource);
    // A handle whose module has been unloaded maps to no resource and reports size 0.
    return r == nullptr ? 0 : static_cast<DWORD>(r->data.size());
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int buffer_size) {
    if (buffer == nullptr || buffer_size <= 0) return 0;
    // The buffer is emptied first, so every failure below leaves an empty string.
    buffer[0] = '\0';
    const kernel::Module* module = kernel::module_of_instance(instance);
    if (module == nullptr) return 0;
    const auto text = kernel::load_string(*module, id);
    if (!text) return 0;
    // Truncates to leave room for the terminator: "Hello" in a 4-byte buffer copies "Hel" and
    // returns 3, the count without the zero.
    const std::size_t n = std::min<std::size_t>(text->size(), buffer_size - 1);
    std::memcpy(buffer, text->data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
