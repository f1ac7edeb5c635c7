// A request of WinHelp as the viewer receives it (the text of its atom).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace winhelp {

struct HelpRequest {
    unsigned command = 0;
    std::uint32_t data = 0;  // context number of HELP_CONTEXT and HELP_SETINDEX
    std::string file;        // full DOS name, or a bare name to look for beside the viewer
    std::string key;         // HELP_KEY and HELP_PARTIALKEY
};

// Reads "<command hex> <data hex>\t<file>\t<key>"; nothing when malformed.
std::optional<HelpRequest> parse_request(std::string_view text);

}  // namespace winhelp
