// A module: the resources and exported procedures that a program was built
// with, or that a module loaded at run time carries, kept under the module's
// name (for example "KY" or "SAMPLE").
//
// A program's resources are registered at static initialisation by the code
// that the resource compiler (tools/rc) generates, its exports by EXPORT_PROC
// (win/module.h); a loaded module's come from its descriptor
// (win/library_module.h, read by library_loader.h).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/module/resource_id.h"
#include "win/types.h"

#pragma GCC visibility push(default)

namespace kernel {

class LibraryImage;

// One resource: its type, its name and its compiled bytes (which live as
// long as the program: they are static data).
struct Resource {
    ResourceId type;
    ResourceId name;
    std::span<const std::uint8_t> data;
};

// An entry of the name table: the resource `number` of type `type_number` is
// also called `name`. An entry with `number` 0 names the type itself.
struct NameTableEntry {
    std::uint16_t type_number = 0;
    std::uint16_t number = 0;
    std::string name;
};

class Module {
public:
    explicit Module(std::string name);
    ~Module();
    Module(Module&&) noexcept;
    Module& operator=(Module&&) noexcept;

    const std::string& name() const { return name_; }

    // The file of a module loaded at run time, which the module keeps loaded
    // while it lives (its resources and procedures are in it); nullptr for a
    // program's own module.
    void set_image(std::unique_ptr<LibraryImage> image);
    const LibraryImage* image() const { return image_.get(); }

    // Adds a resource; a later one of the same type and name replaces it.
    void add_resource(Resource resource);
    // Adds an entry of the name table.
    void add_name(NameTableEntry entry);
    // Records an exported procedure under its name (compared without case;
    // may be empty) and its ordinal number (0 for none).
    void add_export(std::string_view name, FARPROC proc, std::uint16_t ordinal = 0);

    // The resource of that type and name, or nullptr. A named type or name that
    // no resource carries is looked up through the name table: a type name
    // maps to a type number, a resource name (for that type) to a number.
    const Resource* find(const ResourceId& type, const ResourceId& name) const;

    // The exported procedure of that name, or nullptr.
    FARPROC find_export(std::string_view name) const;
    // The exported procedure of that ordinal number (not 0), or nullptr.
    FARPROC find_export(std::uint16_t ordinal) const;
    // The name `proc` is exported under, or "" when it is not exported.
    std::string export_name(FARPROC proc) const;

    // Resources stay where they are while others are added (handles point at them).
    const std::deque<Resource>& resources() const { return resources_; }
    const std::vector<NameTableEntry>& names() const { return names_; }

private:
    const Resource* find_exact(const ResourceId& type, const ResourceId& name) const;
    // The number a type name stands for, or the id unchanged.
    ResourceId type_number_of(const ResourceId& type) const;

    struct Export {
        std::string name;
        FARPROC proc;
        std::uint16_t ordinal;
    };

    // Declared first so that it is released last, after what points into it.
    std::unique_ptr<LibraryImage> image_;
    std::string name_;
    std::deque<Resource> resources_;
    std::vector<NameTableEntry> names_;
    std::vector<Export> exports_;
};

}  // namespace kernel

#pragma GCC visibility pop
