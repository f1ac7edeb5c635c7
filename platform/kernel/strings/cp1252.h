// The ANSI character set (Windows-1252) and its conversions to and from
// UTF-8, used at the platform's edges (screen, clipboard, files of other
// programs, database). The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value,
// so that every byte string survives a round trip.
#pragma once

#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace kernel {

// The Unicode code point of one Windows-1252 byte.
char32_t cp1252_to_unicode(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when the set has none.
int unicode_to_cp1252(char32_t code_point);

// The UTF-8 form of a Windows-1252 string (every byte converts).
std::string cp1252_to_utf8(std::string_view text);
// The Windows-1252 form of a UTF-8 string. A character the set cannot hold,
// and a byte that is not valid UTF-8, becomes '?'; `replaced` (when given) is
// set to whether that happened.
std::string utf8_to_cp1252(std::string_view text, bool* replaced = nullptr);

// Letter case of one Windows-1252 character (accented letters included).
unsigned char ansi_upper(unsigned char c);
unsigned char ansi_lower(unsigned char c);
bool ansi_is_upper(unsigned char c);
bool ansi_is_lower(unsigned char c);
bool ansi_is_alpha(unsigned char c);

// Compares two strings with letter case folded: negative, 0 or positive.
int ansi_compare_folded(std::string_view a, std::string_view b);

}  // namespace kernel

#pragma GCC visibility pop
