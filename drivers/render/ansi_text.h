// Text of the platform (Windows-1252 bytes) for the outside world.
#pragma once

#include <string>
#include <string_view>

namespace print_render {

// Answers the Unicode code point of byte `c`, or 0 for the five bytes the
// code page leaves undefined.
unsigned ansi_code_point(unsigned char c);
// Answers `text` as UTF-8 (an undefined byte becomes the C1 control of its value).
std::string ansi_to_utf8(std::string_view text);

}  // namespace print_render
