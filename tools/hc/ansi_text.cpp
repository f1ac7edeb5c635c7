/*
 * Converts UTF-8 to Windows-1252, giving nothing when the converter sets its replaced flag.
 */
#include "ansi_text.h"

#include "platform/kernel/strings/cp1252.h"

namespace help {

std::optional<std::string> to_ansi(std::string_view s) {
    bool replaced = false;
    std::string out = kernel::utf8_to_cp1252(s, &replaced);
    if (replaced) return std::nullopt;
    return out;
}

}  // namespace help
