#pragma once
// UTF-8 source text to the platform's character set (Windows-1252).

#include <optional>
#include <string>
#include <string_view>

namespace help {

// The Windows-1252 form of `utf8`; nothing if it is not valid UTF-8 or holds a
// character the character set lacks.
std::optional<std::string> to_ansi(std::string_view utf8);

}  // namespace help
