// A compiled dialog template, parsed into the dialog's frame and its
// controls, ready for the windowing layer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/module/resource_id.h"

#pragma GCC visibility push(default)

namespace kernel {

struct DialogControl {
    std::uint16_t id = 0;            // 0xFFFF for the "no id" of -1
    std::string class_name;          // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR",
                                     // "COMBOBOX" for the predefined classes, else as written
    std::uint8_t class_ordinal = 0;  // 0x80..0x85 for a predefined class, else 0
    std::string text;                // the control's text (for an icon control, the icon's name)
    bool text_is_number = false;
    std::uint16_t text_number = 0;              // with text_is_number: the number written instead
    std::uint32_t style = 0;                    // WS_* | the class's styles
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::vector<std::uint8_t> creation_data;
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::optional<ResourceId> menu;             // the menu resource, if any
    std::string class_name;                     // empty: the dialog class
    std::string caption;
    std::uint16_t point_size = 0;         // with DS_SETFONT
    std::string font_name;                // with DS_SETFONT
    std::vector<DialogControl> controls;  // in tab order

    // The class name of a predefined control class ordinal (0x80..0x85), or
    // an empty text.
    static std::string predefined_class(std::uint8_t ordinal);

    // Parses the compiled layout (resource_formats.h); nullopt when the data
    // is cut short or malformed.
    static std::optional<DialogTemplate> parse(std::span<const std::uint8_t> data);
};

}  // namespace kernel

#pragma GCC visibility pop
