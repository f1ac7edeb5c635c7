// Text a person typed (UTF-8, as the desktop delivers it) in the ANSI set
// (Windows-1252) that the programs read.
#pragma once

#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace backend {

struct TypedText {
    std::string ansi;  // the characters the set holds, in order
    int refused = 0;   // characters it cannot hold (and malformed bytes), left out
};

// Converts typed UTF-8 text; nothing is ever replaced by another character.
TypedText typed_text(std::string_view utf8);

}  // namespace backend

#pragma GCC visibility pop
