/*
 * Reads 5-byte records (a flag byte, a key word, a command word) until one whose flag byte has the
 * 0x80 bit, and clears that bit before storing the entry. Data that ends before such a record
 * fails the whole parse.
 */
#include "platform/kernel/module/accelerator_table.h"

#include "platform/kernel/module/byte_reader.h"

namespace kernel {

std::optional<AcceleratorTable> AcceleratorTable::parse(std::span<const std::uint8_t> data) {
    constexpr std::uint8_t kLast = 0x80;
    ByteReader in(data);
    AcceleratorTable table;
    for (;;) {
        AcceleratorEntry entry;
        if (!in.byte(entry.flags) || !in.word(entry.key) || !in.word(entry.command))
            return std::nullopt;
        const bool last = (entry.flags & kLast) != 0;
        entry.flags = static_cast<std::uint8_t>(entry.flags & ~kLast);
        table.entries.push_back(entry);
        if (last) return table;
    }
}

}  // namespace kernel
