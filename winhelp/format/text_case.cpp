/*
 * Case-insensitive ordering for Windows-1252 bytes: each byte maps to a lower form, then texts are
 * compared byte by byte, with a shorter prefix sorting first.
 */
#include "text_case.h"

namespace help {

unsigned char fold_case(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // À..Þ except ×, and the three letters of 0x80..0x9F with a lower form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    // For example, 0x8A becomes 0x9A.
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

int compare_without_case(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = fold_case(static_cast<unsigned char>(a[i]));
        unsigned char y = fold_case(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // With equal prefixes, as in "ab" and "ABC", the shorter text sorts first: -1.
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace help
