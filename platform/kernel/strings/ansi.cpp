// The string functions of the API over the ANSI character set.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/kernel/strings/cp1252.h"
#include "win/strings.h"

namespace {

// True when an AnsiUpper/AnsiLower argument carries one character rather
// than pointing at a string.
bool is_single_character(LPSTR s) {
    // Values up to 0xFFFF are a character, not an address; a null pointer falls here too, so
    // AnsiUpper(nullptr) answers nullptr without reading memory.
    return reinterpret_cast<std::uintptr_t>(s) <= 0xFFFF;
}

LPSTR as_character(unsigned char c) {
    return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(c));
}

unsigned char byte_of(LPSTR s) {
    // Only the low byte is taken; any high byte of that word is dropped.
    return static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(s) & 0xFF);
}

}  // namespace

int lstrlen(LPCSTR s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
    if (dst == nullptr || src == nullptr) return nullptr;
    // memmove lets src and dst overlap; the terminator is copied with the text.
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    if (dst == nullptr || src == nullptr) return nullptr;
    std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
    return dst;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    const std::string_view sa = a ? a : "";
    const std::string_view sb = b ? b : "";
    // Orders by folded bytes first; only a folded tie lets the first case difference decide, with
    // the lower-case letter first, so "a" sorts before "A".
    const int folded = kernel::ansi_compare_folded(sa, sb);
    if (folded != 0) return folded;
    // A folded tie means equal lengths, so indexing sb by sa's positions stays in range.
    for (std::size_t i = 0; i < sa.size(); ++i) {
        const auto ca = static_cast<unsigned char>(sa[i]);
        const auto cb = static_cast<unsigned char>(sb[i]);
        if (ca != cb) return kernel::ansi_is_lower(ca) ? -1 : 1;
    }
    return 0;
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    return kernel::ansi_compare_folded(a ? a : "", b ? b : "");
}

LPSTR AnsiUpper(LPSTR s) {
    if (is_single_character(s)) return as_character(kernel::ansi_upper(byte_of(s)));
    for (char* p = s; *p != '\0'; ++p) {
        *p = static_cast<char>(kernel::ansi_upper(static_cast<unsigned char>(*p)));
    }
    return s;
}

LPSTR AnsiLower(LPSTR s) {
    if (is_single_character(s)) return as_character(kernel::ansi_lower(byte_of(s)));
    for (char* p = s; *p != '\0'; ++p) {
        *p = static_cast<char>(kernel::ansi_lower(static_cast<unsigned char>(*p)));
    }
    return s;
}

UINT AnsiUpperBuff(LPSTR s, UINT length) {
    if (s == nullptr) return 0;
    for (UINT i = 0; i < length; ++i) {
        s[i] = static_cast<char>(kernel::ansi_upper(static_cast<unsigned char>(s[i])));
    }
    return length;
}

UINT AnsiLowerBuff(LPSTR s, UINT length) {
    if (s == nullptr) return 0;
    for (UINT i = 0; i < length; ++i) {
        s[i] = static_cast<char>(kernel::ansi_lower(static_cast<unsigned char>(s[i])));
    }
    return length;
}

char AnsiUpperChar(char c) {
    return static_cast<char>(kernel::ansi_upper(static_cast<unsigned char>(c)));
}

char AnsiLowerChar(char c) {
    return static_cast<char>(kernel::ansi_lower(static_cast<unsigned char>(c)));
}

LPSTR AnsiNext(LPCSTR s) {
    if (s == nullptr) return nullptr;
    // Steps one byte at a time; at the terminator it stays put.
    return const_cast<LPSTR>(*s != '\0' ? s + 1 : s);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
    if (current == nullptr) return nullptr;
    // Never steps before start; at start it answers current unchanged.
    return const_cast<LPSTR>(current > start ? current - 1 : current);
}

BOOL IsCharAlpha(char c) {
    return kernel::ansi_is_alpha(static_cast<unsigned char>(c));
}

BOOL IsCharAlphaNumeric(char c) {
    // Only the ASCII digits count as numeric.
    return IsCharAlpha(c) || (c >= '0' && c <= '9');
}

BOOL IsCharUpper(char c) {
    return kernel::ansi_is_upper(static_cast<unsigned char>(c));
}

BOOL IsCharLower(char c) {
    return kernel::ansi_is_lower(static_cast<unsigned char>(c));
}
