/*
 * Converts text between Windows-1252 bytes and UTF-8 by way of one code point per byte. Decoding
 * looks up bytes 0x80..0x9F in kHigh and takes every other byte as its own value, and encoding
 * searches the same table the other way. Offsets and lengths are measured by how many UTF-8 bytes
 * each Windows-1252 byte becomes.
 */
#include "cp1252.h"

#include <array>
#include <cstdint>

namespace dba {
namespace {

// Code points of the bytes 0x80..0x9F; the undefined ones keep their value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Takes a byte; answers its code point.
char32_t code_point(unsigned char byte) {
    // Only this 32-byte band differs from Latin-1; for example 0x80 answers kHigh[0], which is
    // 0x20AC.
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

// Takes a code point; answers the number of UTF-8 bytes it needs.
std::size_t utf8_size(char32_t cp) {
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    return 4;
}

// Takes a code point; answers its Windows-1252 byte, or '?' when there is none.
char to_byte(char32_t cp) {
    // ASCII and 0xA0..0xFF have the same number in both; the linear search covers the rest, so
    // 0x20AC finds index 0 and answers byte 0x80.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string cp1252_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (unsigned char byte : text) {
        char32_t cp = code_point(byte);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // No code point from code_point reaches 0x10000, so three bytes is the widest form;
            // for example 0x20AC gives E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

void utf8_to_cp1252(std::string_view utf8, std::string& out) {
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        std::size_t j = 1;
        // The loop stops early at the end of the text or at a byte that is not 10xxxxxx; either
        // case leaves j at most extra.
        for (; j <= extra && i + j < n; ++j) {
            auto c = static_cast<unsigned char>(utf8[i + j]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (j <= extra) {
            out.push_back('?');
            // This skips only the lead byte and the continuation bytes that were read, so the byte
            // that broke the sequence is decoded again as a new lead.
            i += j;
            continue;
        }
        out.push_back(to_byte(cp));
        i += extra + 1;
    }
}

std::size_t utf8_offset_to_chars(std::string_view cp1252_text, std::size_t utf8_offset) {
    std::size_t bytes = 0;
    std::size_t chars = 0;
    for (unsigned char byte : cp1252_text) {
        // The test comes before the add, so a character whose UTF-8 bytes straddle the offset
        // still counts: for byte 0x80 (three UTF-8 bytes) and offset 1, bytes goes from 0 to 3 and
        // the answer is 1.
        if (bytes >= utf8_offset) break;
        bytes += utf8_size(code_point(byte));
        ++chars;
    }
    return chars;
}

std::size_t utf8_length_in_chars(std::string_view utf8) {
    std::size_t chars = 0;
    for (unsigned char byte : utf8) {
        if ((byte & 0xC0) != 0x80) ++chars;
    }
    return chars;
}

}  // namespace dba
