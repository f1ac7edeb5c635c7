/*
 * Holds one module's resources, name table and exports in plain lists that are searched in order.
 * add_resource and add_export replace an existing entry that has the same key. find first tries
 * the type and name as given, then goes through the name table, which maps type names to type
 * numbers and resource names to numbers within a type. find_export matches names without case, or
 * ordinals by number, and export_name maps a procedure back to its name.
 */
#include "platform/kernel/module/module.h"

#include "platform/kernel/module/library_image.h"

namespace kernel {

Module::Module(std::string name) : name_(std::move(name)) {}
Module::~Module() = default;
Module::Module(Module&&) noexcept = default;
Module& Module::operator=(Module&&) noexcept = default;

void Module::set_image(std::unique_ptr<LibraryImage> image) {
    image_ = std::move(image);
}

void Module::add_resource(Resource resource) {
    for (auto& r : resources_) {
        // The same type and name overwrite the element in place, so its address stays the same and
        // handles to it remain valid.
        if (r.type == resource.type && r.name == resource.name) {
            r = resource;
            return;
        }
    }
    resources_.push_back(resource);
}

void Module::add_name(NameTableEntry entry) {
    names_.push_back(std::move(entry));
}

void Module::add_export(std::string_view name, FARPROC proc, std::uint16_t ordinal) {
    for (auto& e : exports_) {
        // Empty names never match, so each export without a name, such as one known only by
        // ordinal, gets its own entry.
        if (!name.empty() && equal_ignoring_case(e.name, name)) {
            e.proc = proc;
            e.ordinal = ordinal;
            return;
        }
    }
    exports_.push_back(Export{std::string(name), proc, ordinal});
}

const Resource* Module::find_exact(const ResourceId& type, const ResourceId& name) const {
    for (const auto& r : resources_) {
        if (r.type == type && r.name == name) return &r;
    }
    return nullptr;
}

ResourceId Module::type_number_of(const ResourceId& type) const {
    if (type.is_number()) return type;
    for (const auto& e : names_) {
        // Only entries with number 0 name a type. For example, the entry {type 5, number 0,
        // "DIALOG"} turns type "DIALOG" into type 5.
        if (e.number == 0 && equal_ignoring_case(e.name, type.name()))
            return ResourceId(e.type_number);
    }
    return type;
}

const Resource* Module::find(const ResourceId& type, const ResourceId& name) const {
    if (const Resource* r = find_exact(type, name)) return r;
    const ResourceId numbered_type = type_number_of(type);
    if (const Resource* r = find_exact(numbered_type, name)) return r;
    // Resource names go through the name table only when the name is not a number and the type has
    // resolved to a number.
    if (name.is_number() || !numbered_type.is_number()) return nullptr;
    for (const auto& e : names_) {
        if (e.number != 0 && e.type_number == numbered_type.number() &&
            equal_ignoring_case(e.name, name.name())) {
            // The entry {type 5, number 12, "ABOUT"} lets the name "ABOUT" of type 5 find resource
            // 12 of type 5.
            if (const Resource* r = find_exact(numbered_type, ResourceId(e.number))) return r;
        }
    }
    return nullptr;
}

FARPROC Module::find_export(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& e : exports_) {
        if (equal_ignoring_case(e.name, name)) return e.proc;
    }
    return nullptr;
}

FARPROC Module::find_export(std::uint16_t ordinal) const {
    // Ordinal 0 means none, so it never matches the exports added without an ordinal.
    if (ordinal == 0) return nullptr;
    for (const auto& e : exports_) {
        if (e.ordinal == ordinal) return e.proc;
    }
    return nullptr;
}

std::string Module::export_name(FARPROC proc) const {
    for (const auto& e : exports_) {
        // When a procedure is exported under several names, the first one recorded is answered.
        if (e.proc == proc) return e.name;
    }
    return {};
}

}  // namespace kernel
