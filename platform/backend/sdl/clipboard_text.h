// Clipboard text as the desktop keeps it (UTF-8, lines ending in LF) and as
// the programs keep it (the ANSI set, Windows-1252, lines ending in CR LF).
#pragma once

#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace backend {

// The desktop form of program text: CR LF becomes LF, every byte its
// character. The text ends at a NUL.
std::string clipboard_to_desktop(std::string_view ansi);
// The program form of desktop text: every line end (LF, CR LF, a lone CR)
// becomes CR LF; a character the set cannot hold becomes '?'. The text ends
// at a NUL.
std::string clipboard_from_desktop(std::string_view utf8);

}  // namespace backend

#pragma GCC visibility pop
