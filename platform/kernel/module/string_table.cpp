/*
 * Finds a string's block of 16, then walks the length-prefixed entries up to the wanted one.
 */
#include "platform/kernel/module/string_table.h"

#include "platform/kernel/module/resource_formats.h"

namespace kernel {

std::optional<std::string> load_string(const Module& module, std::uint16_t id) {
    // Id 35 lies in block 3 (35 >> 4 is 2, plus 1) at index 3 (35 & 0x0F).
    const auto block_number = static_cast<std::uint16_t>((id >> 4) + 1);
    const Resource* block = module.find(ResourceId(rt::kString), ResourceId(block_number));
    if (block == nullptr) return std::nullopt;
    std::size_t pos = 0;
    const auto& data = block->data;
    for (unsigned index = 0; index < 16; ++index) {
        if (pos >= data.size()) return std::nullopt;
        const std::size_t length = data[pos++];
        // An entry running past the block's bytes, or a block that ends before the wanted index,
        // answers nullopt.
        if (pos + length > data.size()) return std::nullopt;
        if (index == (id & 0x0F)) {
            if (length == 0) return std::nullopt;
            return std::string(reinterpret_cast<const char*>(data.data() + pos), length);
        }
        pos += length;
    }
    return std::nullopt;
}

}  // namespace kernel
