// A compiled icon: 32 x 32 pixels, each an index into a 16-colour palette,
// and a transparency mask.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#pragma GCC visibility push(default)

namespace kernel {

struct IconImage {
    static constexpr int kSize = 32;

    // Rows top to bottom, kSize * kSize entries each.
    std::vector<std::uint8_t> pixels;         // palette index 0..15
    std::vector<bool> transparent;            // true where the mask lets the background show
    std::array<std::uint32_t, 16> palette{};  // 0x00RRGGBB per index

    // The 16 standard colours in their usual order: black, dark red, dark
    // green, dark yellow, dark blue, dark magenta, dark cyan, light grey, dark
    // grey, red, green, yellow, blue, magenta, cyan, white (0x00RRGGBB).
    static const std::array<std::uint32_t, 16>& standard_palette();

    // Pixels as 0xAARRGGBB, rows top to bottom; transparent pixels are 0.
    std::vector<std::uint32_t> to_argb() const;

    // Parses the compiled layout (resource_formats.h); nullopt for anything
    // but a 32 x 32 image of 4 bits per pixel, or data cut short.
    static std::optional<IconImage> parse(std::span<const std::uint8_t> data);
};

}  // namespace kernel

#pragma GCC visibility pop
