// The template loaders for the module of an instance; kept apart because
// they reach the task list.
#include "platform/kernel/module/module_registry.h"
#include "platform/kernel/module/resource_formats.h"
#include "platform/kernel/module/template_loaders.h"

namespace kernel {

namespace {

// Shared body of the four instance loaders. It resolves the instance to its module, then looks up
// the resource by the numeric type and by the name as the API passes it (text or number). Finally
// it hands the raw bytes to T::parse. A missing module, a missing resource and data that does not
// parse all come back as nullopt, with nothing kept between calls.
template <typename T>
std::optional<T> load(HINSTANCE instance, std::uint16_t type, LPCSTR name) {
    const Module* module = module_of_instance(instance);
    if (module == nullptr) return std::nullopt;
    const Resource* r = module->find(ResourceId(type), ResourceId::from_api(name));
    if (r == nullptr) return std::nullopt;
    return T::parse(r->data);
}

}  // namespace

std::optional<MenuTemplate> load_menu(HINSTANCE instance, LPCSTR name) {
    return load<MenuTemplate>(instance, rt::kMenu, name);
}
std::optional<AcceleratorTable> load_accelerators(HINSTANCE instance, LPCSTR name) {
    return load<AcceleratorTable>(instance, rt::kAccelerator, name);
}
std::optional<IconImage> load_icon(HINSTANCE instance, LPCSTR name) {
    return load<IconImage>(instance, rt::kIcon, name);
}
std::optional<DialogTemplate> load_dialog(HINSTANCE instance, LPCSTR name) {
    return load<DialogTemplate>(instance, rt::kDialog, name);
}

}  // namespace kernel
