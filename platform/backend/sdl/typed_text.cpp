/*
 * Converts UTF-8 text to Windows-1252 bytes one code point at a time. next_code_point decodes and
 * checks each sequence, and typed_text maps each result through the kernel's cp1252 table.
 * Anything either step rejects is counted, not substituted.
 */
#include "platform/backend/sdl/typed_text.h"

#include "platform/kernel/strings/cp1252.h"

namespace backend {

namespace {

// Decodes the character at `i`, moving `i` past it; answers -1 for a
// malformed sequence (then one byte is skipped).
long next_code_point(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes: 0xC3 gives 1, 0xE2 gives 2, 0xF0 gives
    // 3. A stray continuation byte (0x80-0xBF) or a byte from 0xF8 up gives -1.
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    // A sequence cut short by the end of the text is malformed, and only its lead byte is skipped.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return extra == 0 ? b : -1;
    }
    // The mask keeps the lead byte's payload bits. For example, 0xC3 0xA9 decodes to (0x03 << 6) |
    // 0x29 = 0xE9.
    long cp = b & (0x7F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded as a
        // character of its own on the next call.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest value each length may encode. An overlong form such as 0xC0 0x80 decodes to 0,
    // which is below 0x80, and is rejected.
    static constexpr long kMin[] = {0, 0x80, 0x800, 0x10000};
    // Moves past the whole sequence before the range check, so a well-formed but rejected sequence
    // (a surrogate, or a value above 0x10FFFF) counts once.
    i += static_cast<std::size_t>(extra) + 1;
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

}  // namespace

TypedText typed_text(std::string_view utf8) {
    TypedText out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        long cp = next_code_point(utf8, i);
        // A negative answer from either the decoder or the table sends the character to `refused`.
        int byte = cp < 0 ? -1 : kernel::unicode_to_cp1252(static_cast<char32_t>(cp));
        if (byte < 0)
            ++out.refused;
        else
            out.ansi.push_back(static_cast<char>(byte));
    }
    return out;
}

}  // namespace backend
