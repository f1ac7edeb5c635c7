// A compiled accelerator table, parsed into entries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#pragma GCC visibility push(default)

namespace kernel {

struct AcceleratorEntry {
    std::uint8_t flags = 0;     // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
    std::uint16_t key = 0;      // virtual key (with FVIRTKEY) or character code
    std::uint16_t command = 0;  // command number sent with WM_COMMAND
};

struct AcceleratorTable {
    std::vector<AcceleratorEntry> entries;  // in the order of the script

    // Parses the compiled layout (resource_formats.h); nullopt when the data
    // is cut short or has no last entry.
    static std::optional<AcceleratorTable> parse(std::span<const std::uint8_t> data);
};

}  // namespace kernel

#pragma GCC visibility pop
