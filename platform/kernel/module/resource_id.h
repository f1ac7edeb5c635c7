// A resource type or resource name: either a 16-bit number or a text that
// compares without regard to letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace kernel {

class ResourceId {
public:
    ResourceId() = default;
    // A numbered id.
    explicit ResourceId(std::uint16_t number) : number_(number), is_number_(true) {}
    // A named id. A name of the form "#123" is the number 123, as callers of
    // the period may write it.
    explicit ResourceId(std::string_view name);

    // Reads the pointer form of the API: a value made with MAKEINTRESOURCE is a
    // number, anything else a zero-terminated name. A null pointer gives an
    // empty name.
    static ResourceId from_api(const char* p);

    bool is_number() const { return is_number_; }
    std::uint16_t number() const { return number_; }
    const std::string& name() const { return name_; }

    // Numbers equal numbers; names equal names regardless of case.
    bool operator==(const ResourceId& other) const;

    // For messages: "#12" or the name.
    std::string to_string() const;

private:
    std::uint16_t number_ = 0;
    bool is_number_ = false;
    std::string name_;
};

// True when two names are equal regardless of ASCII letter case.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace kernel

#pragma GCC visibility pop
