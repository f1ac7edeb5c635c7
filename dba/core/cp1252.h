#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dba {

// Conversions between the pad's Windows-1252 text and the UTF-8 the engines
// speak. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 code points of the same value, so every byte
// string survives a round trip.

// Takes Windows-1252 bytes; answers the same text in UTF-8.
std::string cp1252_to_utf8(std::string_view text);

// Takes a UTF-8 text and appends it to out in Windows-1252: a character the
// code page cannot hold, and every malformed UTF-8 sequence, becomes '?'.
void utf8_to_cp1252(std::string_view utf8, std::string& out);

// Takes a Windows-1252 text and a byte offset into its UTF-8 form; answers the
// number of Windows-1252 characters that lie before that offset (an offset in
// the middle of a character counts that character as before it; an offset
// beyond the end answers the text's length).
std::size_t utf8_offset_to_chars(std::string_view cp1252_text, std::size_t utf8_offset);

// Takes a UTF-8 text; answers how many characters it holds (each lead byte
// counts one; continuation bytes count nothing).
std::size_t utf8_length_in_chars(std::string_view utf8);

}  // namespace dba
