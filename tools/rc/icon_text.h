// Icons in their reviewable text form, compiled to the icon layout of the
// platform (a 32 x 32, 16-colour device-independent bitmap with a mask).
//
// The text form: lines beginning with '#' are comments and blank lines are
// skipped; then exactly 32 rows of exactly 32 characters, top row first. Each
// character is one pixel: a hexadecimal digit 0-F names one of the 16
// standard colours (0 black, 1 dark red, 2 dark green, 3 dark yellow, 4 dark
// blue, 5 dark magenta, 6 dark cyan, 7 light grey, 8 dark grey, 9 red,
// A green, B yellow, C blue, D magenta, E cyan, F white), '.' is transparent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

class IconText {
public:
    // Compiles the icon text; throws RcError naming `file` and the line of a
    // fault (a wrong row length, an unknown character, a wrong row count).
    static std::vector<std::uint8_t> compile(const std::string& text, const std::string& file);
};

}  // namespace rc
