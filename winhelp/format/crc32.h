#pragma once
// CRC-32 (the reflected polynomial 0xEDB88320) of a byte range.

#include <cstdint>
#include <span>

namespace help {

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace help
