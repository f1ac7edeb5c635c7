/*
 * Builds resource ids from text or from the API's pointer form, turning a "#digits" text into a
 * number. In comparisons, numbers match only numbers and names match names without regard to case.
 */
#include "platform/kernel/module/resource_id.h"

#include <cctype>

#include "win/types.h"

namespace kernel {

// equal_ignoring_case is defined once for the kernel, in dos/dos_name.cpp.

ResourceId::ResourceId(std::string_view name) : name_(name) {
    if (name.size() > 1 && name[0] == '#') {
        unsigned value = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            // Stops at the first non-digit, or once the value passes 0xFFFF, leaving the id a
            // plain name; the check before each multiply keeps the value far inside unsigned
            // range.
            if (!std::isdigit(static_cast<unsigned char>(name[i])) || value > 0xFFFF) return;
            value = value * 10 + static_cast<unsigned>(name[i] - '0');
        }
        // "#123" becomes the number 123 with an empty name, while "#70000" ends above 0xFFFF and
        // stays the name "#70000".
        if (value <= 0xFFFF) {
            number_ = static_cast<std::uint16_t>(value);
            is_number_ = true;
            name_.clear();
        }
    }
}

ResourceId ResourceId::from_api(const char* p) {
    if (p == nullptr) return ResourceId(std::string_view{});
    if (IS_INTRESOURCE(p))
        return ResourceId(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p)));
    return ResourceId(std::string_view(p));
}

bool ResourceId::operator==(const ResourceId& other) const {
    if (is_number_ != other.is_number_) return false;
    if (is_number_) return number_ == other.number_;
    return equal_ignoring_case(name_, other.name_);
}

std::string ResourceId::to_string() const {
    return is_number_ ? "#" + std::to_string(number_) : name_;
}

}  // namespace kernel
