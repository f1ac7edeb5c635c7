// The result of compiling a resource script: each resource's type, name and
// bytes, and the name table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// A resource type or name: a 16-bit number or a text.
struct ResourceKey {
    bool is_number = true;
    std::uint16_t number = 0;
    std::string name;

    static ResourceKey of(std::uint16_t n) { return ResourceKey{true, n, {}}; }
    static ResourceKey of(const std::string& s) { return ResourceKey{false, 0, s}; }
    std::string describe() const { return is_number ? std::to_string(number) : "\"" + name + "\""; }
};

struct CompiledResource {
    ResourceKey type;
    ResourceKey name;
    std::vector<std::uint8_t> data;
};

// The resource `number` of type `type_number` is also called `name`; with
// `number` 0 the entry names the type itself.
struct NameEntry {
    std::uint16_t type_number = 0;
    std::uint16_t number = 0;
    std::string name;
};

struct CompiledScript {
    std::vector<CompiledResource> resources;
    std::vector<NameEntry> names;
};

}  // namespace rc
