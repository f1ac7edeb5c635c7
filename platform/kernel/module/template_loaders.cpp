/*
 * Each loader fixes the resource type and hands the found bytes to the matching template type's
 * parse.
 */
#include "platform/kernel/module/template_loaders.h"

#include "platform/kernel/module/resource_formats.h"

namespace kernel {

namespace {

template <typename T>
std::optional<T> load(const Module& module, std::uint16_t type, const ResourceId& name) {
    const Resource* r = module.find(ResourceId(type), name);
    // A missing resource answers nullopt without calling parse; otherwise the answer is whatever
    // T::parse makes of the bytes.
    if (r == nullptr) return std::nullopt;
    return T::parse(r->data);
}

}  // namespace

std::optional<MenuTemplate> load_menu(const Module& module, const ResourceId& name) {
    return load<MenuTemplate>(module, rt::kMenu, name);
}
std::optional<AcceleratorTable> load_accelerators(const Module& module, const ResourceId& name) {
    return load<AcceleratorTable>(module, rt::kAccelerator, name);
}
std::optional<IconImage> load_icon(const Module& module, const ResourceId& name) {
    return load<IconImage>(module, rt::kIcon, name);
}
std::optional<DialogTemplate> load_dialog(const Module& module, const ResourceId& name) {
    return load<DialogTemplate>(module, rt::kDialog, name);
}

}  // namespace kernel
