#pragma once
// The markup inside a block's text: bold, italic, jumps, pop-ups, escapes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "help_model.h"

namespace help {

// Where a hot spot points, for resolving once every topic is known.
struct HotSpotUse {
    std::string target;
    bool popup = false;
    int line = 0;
};

// The line a position of the joined text came from.
using LineOf = std::function<int(std::size_t)>;

// Splits `text` into spans. Reports errors through `error(line, message)` and
// the hot spots it finds into `uses`.
std::vector<Span> parse_inline(std::string_view text, const LineOf& line_of,
                               std::vector<HotSpotUse>& uses,
                               const std::function<void(int, std::string)>& error);

// True for a valid context name: 1 to 64 letters, digits, '_' or '.'.
bool valid_context(std::string_view name);

}  // namespace help
