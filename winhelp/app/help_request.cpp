/*
 * Turns the text of a help request into a HelpRequest. Two tabs split the head from the file and
 * the key, a blank splits the head, and each hex number must fill its field exactly.
 */
#include "help_request.h"

#include <charconv>

namespace winhelp {

namespace {

// Fails on an empty field, on any stray character or on a value too large for T, because the whole
// range must be read without error.
template <typename T>
bool hex_field(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<HelpRequest> parse_request(std::string_view text) {
    const auto tab1 = text.find('\t');
    if (tab1 == std::string_view::npos) return std::nullopt;
    const auto tab2 = text.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return std::nullopt;
    const std::string_view head = text.substr(0, tab1);
    const auto blank = head.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    HelpRequest r;
    // Example: the head "1 A" gives command 1 and data 10. A command above 0xFFFF is refused.
    if (!hex_field(head.substr(0, blank), r.command) || r.command > 0xFFFF) return std::nullopt;
    if (!hex_field(head.substr(blank + 1), r.data)) return std::nullopt;
    r.file = std::string(text.substr(tab1 + 1, tab2 - tab1 - 1));
    // The key is the rest of the text, so a third tab would land in it and is refused below.
    r.key = std::string(text.substr(tab2 + 1));
    if (r.file.empty() || r.key.find('\t') != std::string::npos) return std::nullopt;
    return r;
}

}  // namespace winhelp
