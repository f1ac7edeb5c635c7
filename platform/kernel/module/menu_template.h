// A compiled menu, parsed into items ready for the windowing layer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace kernel {

struct MenuItem {
    std::uint16_t flags = 0;      // MF_* as written (MF_POPUP, MF_GRAYED, ...), without MF_END;
                                  // separators carry MF_SEPARATOR
    std::uint16_t command = 0;    // command number; 0 for popups and separators
    std::string text;             // item text, '&' and '\t' as written
    std::vector<MenuItem> items;  // a popup's items

    bool is_popup() const;
    bool is_separator() const;
};

struct MenuTemplate {
    std::vector<MenuItem> items;  // the menu bar, left to right

    // Parses the compiled layout (resource_formats.h); nullopt when the data
    // is cut short or malformed.
    static std::optional<MenuTemplate> parse(std::span<const std::uint8_t> data);
};

}  // namespace kernel

#pragma GCC visibility pop
