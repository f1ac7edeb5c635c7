// The memory a loaded shared object maps (its loadable segments), so that the
// addresses its descriptor holds can be checked before they are followed: a
// damaged descriptor is refused instead of crashing the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kernel {

class ImageRanges {
public:
    // The segments of the object of a dlopen handle (none when it cannot be told).
    static ImageRanges of(void* dl_handle);

    // True when the `size` bytes at `p` lie in one readable segment.
    bool readable(const void* p, std::size_t size) const;
    // True when `p` lies in an executable segment.
    bool executable(const void* p) const;
    // The zero-terminated text at `p` when it lies in a readable segment and
    // has at most `longest` characters; nullopt otherwise.
    std::optional<std::string_view> text(const char* p, std::size_t longest) const;

private:
    struct Range {
        std::uintptr_t begin;
        std::uintptr_t end;
        bool readable;
        bool executable;
    };
    const Range* range_of(const void* p) const;

    std::vector<Range> ranges_;
};

}  // namespace kernel
