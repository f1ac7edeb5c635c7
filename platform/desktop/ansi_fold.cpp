/*
 * Folds Windows-1252 letters to upper case by subtracting 0x20, the distance from each small
 * letter to its capital in ASCII and in the 0xE0-0xFE block. The string and comparison forms fold
 * character by character.
 */
#include "platform/desktop/ansi_fold.h"

namespace desktop {

char ansi_upper(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
    // 0xF7 is the division sign and has no capital. 0xFF is left alone because its capital is not
    // at 0xDF.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
    return c;
}

std::string ansi_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = ansi_upper(c);
    return out;
}

bool ansi_equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ansi_upper(a[i]) != ansi_upper(b[i])) return false;
    }
    return true;
}

}  // namespace desktop
