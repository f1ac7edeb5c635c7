/*
 * Decodes a 32 x 32 icon of 4 bits per pixel into palette indices and a transparency mask, and
 * converts them to ARGB pixels. parse checks the 40-byte header, then reads 16 palette entries,
 * the colour rows and the one-bit mask rows that follow. It flips the rows because they are stored
 * bottom first.
 */
#include "platform/kernel/module/icon_image.h"

#include "platform/kernel/module/byte_reader.h"

namespace kernel {

const std::array<std::uint32_t, 16>& IconImage::standard_palette() {
    static const std::array<std::uint32_t, 16> colours = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return colours;
}

std::vector<std::uint32_t> IconImage::to_argb() const {
    std::vector<std::uint32_t> out(pixels.size(), 0);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Opaque pixels get alpha 0xFF. Masking with 0x0F keeps the index inside the 16-entry
        // palette.
        if (!transparent[i]) out[i] = 0xFF000000u | palette[pixels[i] & 0x0F];
    }
    return out;
}

std::optional<IconImage> IconImage::parse(std::span<const std::uint8_t> data) {
    constexpr std::size_t kHeader = 40;
    constexpr std::size_t kColourRow = kSize / 2;
    constexpr std::size_t kMaskRow = kSize / 8;
    // The check covers the header, the palette, 32 colour rows of 16 bytes and 32 mask rows of 4
    // bytes: 40 + 64 + 32 * 20 = 744 bytes. So the unchecked reads below cannot run short.
    if (data.size() < kHeader + 16 * 4 + kSize * (kColourRow + kMaskRow)) return std::nullopt;
    ByteReader in(data);
    std::uint32_t header_size = 0, width = 0, height = 0;
    std::uint16_t planes = 0, bits = 0;
    std::uint32_t compression = 0;
    in.dword(header_size);
    in.dword(width);
    in.dword(height);
    in.word(planes);
    in.word(bits);
    in.dword(compression);
    // The height must be twice the width because the colour rows and the mask rows are counted
    // together.
    if (header_size != kHeader || width != kSize || height != 2 * kSize || planes != 1 ||
        bits != 4 || compression != 0)
        return std::nullopt;

    IconImage icon;
    const std::uint8_t* p = data.data() + kHeader;
    for (int i = 0; i < 16; ++i, p += 4) {
        // Entries are stored as blue, green, red and an unused byte, and are rebuilt here as
        // 0x00RRGGBB.
        icon.palette[i] = (static_cast<std::uint32_t>(p[2]) << 16) |
                          (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }
    const std::uint8_t* colour = p;
    const std::uint8_t* mask = colour + kSize * kColourRow;
    icon.pixels.resize(kSize * kSize);
    icon.transparent.resize(kSize * kSize);
    for (int row = 0; row < kSize; ++row) {
        const int stored = kSize - 1 - row;  // bottom row first
        for (int col = 0; col < kSize; ++col) {
            // Two pixels share a byte, high nibble first: in byte 0xA3, column 0 gets 10 and
            // column 1 gets 3.
            const std::uint8_t pair = colour[stored * kColourRow + col / 2];
            icon.pixels[row * kSize + col] =
                static_cast<std::uint8_t>(col % 2 == 0 ? pair >> 4 : pair & 0x0F);
            const std::uint8_t bitsbyte = mask[stored * kMaskRow + col / 8];
            // Mask bits run from the most significant bit, so column 9 is bit 6 of byte 1.
            icon.transparent[row * kSize + col] = ((bitsbyte >> (7 - col % 8)) & 1) != 0;
        }
    }
    return icon;
}

}  // namespace kernel
