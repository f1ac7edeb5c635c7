/*
 * Parses a compiled dialog template into a DialogTemplate and its list of DialogControl. parse
 * reads the frame header (style, control count, rectangle), an optional menu id, the class name
 * and the caption, and the font only when DS_SETFONT is set. It then calls read_control once per
 * counted control. Both share one ByteReader that moves forward through the data, so the fields
 * must be read in exactly this order. Any short read or bad field makes the whole parse answer
 * nullopt.
 */
#include "platform/kernel/module/dialog_template.h"

#include "platform/kernel/module/byte_reader.h"
#include "win/styles.h"

namespace kernel {

namespace {

// The raw word is taken as signed, so 0xFFFF becomes -1 and coordinates can be negative.
bool read_short(ByteReader& in, std::int16_t& out) {
    std::uint16_t w = 0;
    if (!in.word(w)) return false;
    out = static_cast<std::int16_t>(w);
    return true;
}

bool read_rect(ByteReader& in, std::int16_t& x, std::int16_t& y, std::int16_t& cx,
               std::int16_t& cy) {
    return read_short(in, x) && read_short(in, y) && read_short(in, cx) && read_short(in, cy);
}

bool read_control(ByteReader& in, DialogControl& c) {
    if (!read_rect(in, c.x, c.y, c.cx, c.cy) || !in.word(c.id) || !in.dword(c.style)) return false;
    std::uint8_t first = 0;
    if (!in.byte(first)) return false;
    // A first byte of 0x80 or more is a predefined class ordinal. An ordinal that predefined_class
    // does not know, such as 0x86, fails the parse.
    if (first >= 0x80) {
        c.class_ordinal = first;
        c.class_name = DialogTemplate::predefined_class(first);
        if (c.class_name.empty()) return false;
    } else if (first == 0) {
        return false;  // a control needs a class
    } else {
        std::string rest;
        if (!in.text(rest)) return false;
        // Otherwise the byte already read is the first character of the class name, so it is put
        // back in front of the rest.
        c.class_name = static_cast<char>(first) + rest;
    }
    std::uint8_t marker = 0;
    if (!in.byte(marker)) return false;
    // 0xFF marks a numeric text whose number is the next word, and 0 means no text. Any other byte
    // starts the text string, as with the class name.
    if (marker == 0xFF) {
        c.text_is_number = true;
        if (!in.word(c.text_number)) return false;
    } else if (marker != 0) {
        std::string rest;
        if (!in.text(rest)) return false;
        c.text = static_cast<char>(marker) + rest;
    }
    // A count byte gives 0 to 255 bytes of creation data, copied as they are.
    std::uint8_t extra = 0;
    if (!in.byte(extra)) return false;
    for (unsigned i = 0; i < extra; ++i) {
        std::uint8_t b = 0;
        if (!in.byte(b)) return false;
        c.creation_data.push_back(b);
    }
    return true;
}

}  // namespace

std::string DialogTemplate::predefined_class(std::uint8_t ordinal) {
    switch (ordinal) {
        case CTLCLASS_BUTTON:
            return "BUTTON";
        case CTLCLASS_EDIT:
            return "EDIT";
        case CTLCLASS_STATIC:
            return "STATIC";
        case CTLCLASS_LISTBOX:
            return "LISTBOX";
        case CTLCLASS_SCROLLBAR:
            return "SCROLLBAR";
        case CTLCLASS_COMBOBOX:
            return "COMBOBOX";
        default:
            // Ordinals outside the six known classes give an empty name, which read_control treats
            // as a failure.
            return {};
    }
}

std::optional<DialogTemplate> DialogTemplate::parse(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    DialogTemplate d;
    std::uint8_t count = 0;
    if (!in.dword(d.style) || !in.byte(count) || !read_rect(in, d.x, d.y, d.cx, d.cy))
        return std::nullopt;
    std::uint8_t marker = 0;
    if (!in.byte(marker)) return std::nullopt;
    if (marker == 0xFF) {
        std::uint16_t number = 0;
        if (!in.word(number)) return std::nullopt;
        d.menu = ResourceId(number);
    } else if (marker != 0) {
        std::string rest;
        if (!in.text(rest)) return std::nullopt;
        d.menu = ResourceId(static_cast<char>(marker) + rest);
    }
    if (!in.text(d.class_name) || !in.text(d.caption)) return std::nullopt;
    // Only with DS_SETFONT do the point size and font name follow. Without it, the controls start
    // right after the caption.
    if (d.style & DS_SETFONT) {
        if (!in.word(d.point_size) || !in.text(d.font_name)) return std::nullopt;
    }
    // The count was read as a byte, so a dialog holds at most 255 controls.
    for (unsigned i = 0; i < count; ++i) {
        DialogControl c;
        if (!read_control(in, c)) return std::nullopt;
        d.controls.push_back(std::move(c));
    }
    return d;
}

}  // namespace kernel
