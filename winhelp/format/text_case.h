#pragma once
// Case folding of the platform's character set (Windows-1252) for the keyword
// index and context names.

#include <string_view>

namespace help {

// The lower-case form of one Windows-1252 character.
unsigned char fold_case(unsigned char c);

// Compares two texts byte by byte after folding case: <0, 0 or >0.
int compare_without_case(std::string_view a, std::string_view b);

}  // namespace help
