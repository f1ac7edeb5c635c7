// Case folding of Windows-1252 text the way the desktop compares names
// (atoms, window classes and titles): letters compare without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace desktop {

// Answers `c` in upper case: ASCII letters and the accented letters of
// Windows-1252 (0xE0-0xFE except 0xF7) move to their capitals; others stay.
char ansi_upper(char c);

// Answers `text` with every character passed through ansi_upper.
std::string ansi_upper(std::string_view text);

// True when `a` and `b` are equal without regard to case.
bool ansi_equal_nocase(std::string_view a, std::string_view b);

}  // namespace desktop
