/*
 * Parses a compiled menu: a version word and a header word that must both be zero, then items that
 * parse_items reads recursively. Each popup's sub-items come right after the popup's own text.
 */
#include "platform/kernel/module/menu_template.h"

#include "platform/kernel/module/byte_reader.h"
#include "win/styles.h"

namespace kernel {

bool MenuItem::is_popup() const {
    return (flags & MF_POPUP) != 0;
}
bool MenuItem::is_separator() const {
    return (flags & MF_SEPARATOR) != 0;
}

namespace {

constexpr int kMaxDepth = 8;

// Reads one level of items until an item carries MF_END. Nesting deeper than kMaxDepth levels
// fails, which bounds the recursion on corrupt data.
bool parse_items(ByteReader& in, std::vector<MenuItem>& out, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        MenuItem item;
        std::uint16_t flags = 0;
        if (!in.word(flags)) return false;
        const bool last = (flags & MF_END) != 0;
        // MF_END is dropped from the stored flags because it only marks the end of a level.
        item.flags = static_cast<std::uint16_t>(flags & ~MF_END);
        // Popups have no command word, so their text follows the flags directly.
        if (!item.is_popup() && !in.word(item.command)) return false;
        if (!in.text(item.text)) return false;
        if (item.is_popup()) {
            if (!parse_items(in, item.items, depth + 1)) return false;
        } else if (item.command == 0 && item.text.empty()) {
            item.flags |= MF_SEPARATOR;
        }
        out.push_back(std::move(item));
        if (last) return true;
    }
}

}  // namespace

std::optional<MenuTemplate> MenuTemplate::parse(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    std::uint16_t version = 0;
    std::uint16_t header = 0;
    if (!in.word(version) || !in.word(header) || version != 0 || header != 0) return std::nullopt;
    MenuTemplate menu;
    // Data that ends right after the header gives an empty menu rather than a failure.
    if (in.at_end()) return menu;
    if (!parse_items(in, menu.items, 0)) return std::nullopt;
    return menu;
}

}  // namespace kernel
