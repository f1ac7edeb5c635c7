// The instance of the program running in this process, as the desktop knows
// it: its desktop-wide handle, the previous instance of the same program,
// and where its data segment is, so that other instances can read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#pragma GCC visibility push(default)

namespace desktop {

struct ThisInstance {
    std::uint16_t handle = 0;
    std::uint16_t previous = 0;
    std::uint8_t* segment = nullptr;
    std::size_t segment_size = 0;

    // The program's instance, once the start-up has set it; nullptr before.
    static const ThisInstance* get();

    // Records this program's instance and serves reads of its data segment
    // to other programs of the desktop.
    static void set(const ThisInstance& instance);

    // Answers `count` bytes at `offset` of this program's data segment when
    // `handle` is this instance and the range lies inside it; else nullopt.
    static std::optional<std::string> read(std::uint16_t handle, std::uint32_t offset,
                                           std::uint32_t count);
};

}  // namespace desktop

#pragma GCC visibility pop
