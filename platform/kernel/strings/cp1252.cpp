/*
 * Converts between Windows-1252 bytes and Unicode code points or UTF-8, and gives that set's case
 * mapping and folded comparison. Only bytes 0x80 to 0x9F differ from Latin-1, so both directions
 * go through kHighControls: forward by index, backward by a linear search. Invalid UTF-8 and code
 * points with no byte both become '?'.
 */
#include "platform/kernel/strings/cp1252.h"

#include <algorithm>

namespace kernel {

namespace {

// Code points of the bytes 0x80 to 0x9F; the five undefined bytes keep the
// C1 control of their own value.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Picks one to four bytes by range; 0xE9 (below 0x800) gives 0xC0|3 and 0x80|0x29, that is C3 A9.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; answers the code point and the
// bytes it took, or -1 and 1 for a byte that does not start a valid sequence.
std::pair<long, std::size_t> decode_utf8(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return {-1, 1};
    }
    // A sequence cut off by the end of text is rejected, costing one byte, so each stray byte
    // becomes one '?'.
    if (i + length > text.size()) return {-1, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return {-1, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values past 0x10FFFF and surrogates; C0 80 builds 0, below the
    // minimum 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {-1, 1};
    return {static_cast<long>(cp), length};
}

}  // namespace

char32_t cp1252_to_unicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

int unicode_to_cp1252(char32_t code_point) {
    // These ranges map to themselves; 0x80 to 0x9F is left to the table search so that only code
    // points listed there map back.
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
        return static_cast<int>(code_point);
    }
    const auto* found = std::find(std::begin(kHighControls), std::end(kHighControls), code_point);
    if (found == std::end(kHighControls)) return -1;
    // The table index plus 0x80 is the byte, so a match at index 1 gives 0x81.
    return 0x80 + static_cast<int>(found - std::begin(kHighControls));
}

std::string cp1252_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        append_utf8(out, cp1252_to_unicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8_to_cp1252(std::string_view text, bool* replaced) {
    std::string out;
    out.reserve(text.size());
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto [cp, length] = decode_utf8(text, i);
        i += length;
        // A failed decode skips the table lookup and goes straight to '?'.
        const int byte = cp < 0 ? -1 : unicode_to_cp1252(static_cast<char32_t>(cp));
        if (byte < 0) {
            out += '?';
            any = true;
        } else {
            out += static_cast<char>(byte);
        }
    }
    // replaced may be null; when given, it is set on every call, false when nothing was
    // substituted.
    if (replaced) *replaced = any;
    return out;
}

bool ansi_is_upper(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    // 0xD7 sits inside the capital block but is not a letter.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return true;
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F;
}

bool ansi_is_lower(unsigned char c) {
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 0xDF && c != 0xF7) return true;  // 0xDF and 0xFF have no capital here
    return c == 0x9A || c == 0x9C || c == 0x9E || c == 0xB5 || c == 0xAA || c == 0xBA;
}

bool ansi_is_alpha(unsigned char c) {
    return ansi_is_upper(c) || ansi_is_lower(c);
}

unsigned char ansi_upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    // 0xF7 is skipped for the same reason; 0xDF is below this range and so stays itself.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x9A:
            return 0x8A;
        case 0x9C:
            return 0x8C;
        case 0x9E:
            return 0x8E;
        case 0xFF:
            // The reverse of ansi_lower's 0x9F case, so the pair round-trips.
            return 0x9F;
        default:
            return c;
    }
}

unsigned char ansi_lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

// Folds both sides to lower case, then the shorter wins on a common prefix: "ab" vs "AB" is 0,
// "ab" vs "abc" is -1, and "A" vs "_" is 1 since 'a' (0x61) exceeds '_' (0x5F).
int ansi_compare_folded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = ansi_lower(static_cast<unsigned char>(a[i]));
        const int cb = ansi_lower(static_cast<unsigned char>(b[i]));
        // Compares unsigned byte values, so bytes of 0x80 and above sort after ASCII.
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace kernel
