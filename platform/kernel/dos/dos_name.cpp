/*
 * Implements the DOS naming rules declared in the header, with case handled for ASCII letters
 * only. Matching splits pattern and name at the last period and compares each part as a
 * blank-padded field of 8 or 3 characters, with "*" widened into "?"s. Alias building cleans a
 * host name into a base of at most 6 and an extension of at most 3 characters; hashed parts swap
 * most of the base for a hash of the whole name, and make_alias joins either with a numbered tail.
 */
#include "platform/kernel/dos/dos_name.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kernel {

bool is_dos_name_char(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    // The zero check is needed because strchr also finds the string's terminating zero.
    return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// Splitting at the first period puts any second period in the extension, where it fails the
// character test, so "A.B.C" is not a name.
bool is_83_name(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8) return false;
    if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return false;
    for (unsigned char c : base) {
        if (!is_dos_name_char(c)) return false;
    }
    for (unsigned char c : ext) {
        if (!is_dos_name_char(c)) return false;
    }
    return true;
}

namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The 11-character blank-padded form of one part, with "*" widened into "?"s.
std::string padded_part(std::string_view part, std::size_t width) {
    std::string out;
    for (char c : part) {
        if (out.size() >= width) break;
        if (c == '*') {
            out.append(width - out.size(), '?');
            break;
        }
        out += upper(c);
    }
    out.resize(width, ' ');
    return out;
}

void split_at_last_period(std::string_view name, std::string_view& base, std::string_view& ext) {
    const auto dot = name.rfind('.');
    // A period only at the start does not split, so ".profile" is all base.
    if (dot == std::string_view::npos || dot == 0) {
        base = name;
        ext = {};
    } else {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
}

bool match_part(std::string_view pattern, std::string_view name, std::size_t width) {
    // A name longer than the field never matches, while a longer pattern is cut by padded_part. A
    // "?" past the name's end meets a blank, so "A?" matches "A".
    if (name.size() > width) return false;
    const std::string p = padded_part(pattern, width);
    const std::string n = padded_part(name, width);
    for (std::size_t i = 0; i < width; ++i) {
        if (p[i] != '?' && p[i] != n[i]) return false;
    }
    return true;
}

std::string cleaned(std::string_view part, std::size_t limit) {
    std::string out;
    for (unsigned char c : part) {
        if (out.size() >= limit) break;
        // Blanks and periods are dropped without counting toward the limit.
        if (c == ' ' || c == '.') continue;
        out += is_dos_name_char(c) ? upper(static_cast<char>(c)) : '_';
    }
    return out;
}

}  // namespace

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = upper(c);
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

bool match_dos_pattern(std::string_view pattern, std::string_view name) {
    // "." and ".." match only "*.*" or themselves. "*" against README.TXT fails because its empty
    // extension pads to blanks, not "?"s.
    if (name == "." || name == "..") return pattern == "*.*" || pattern == name;
    std::string_view pbase, pext, nbase, next;
    split_at_last_period(pattern, pbase, pext);
    split_at_last_period(name, nbase, next);
    return match_part(pbase, nbase, 8) && match_part(pext, next, 3);
}

bool has_wildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

AliasParts alias_parts(std::string_view host_name) {
    std::size_t start = 0;
    while (start < host_name.size() && host_name[start] == '.')
        ++start;
    const std::string_view rest = host_name.substr(start);
    const auto dot = rest.rfind('.');
    AliasParts parts;
    if (dot == std::string_view::npos) {
        parts.base = cleaned(rest, 6);
    } else {
        parts.base = cleaned(rest.substr(0, dot), 6);
        parts.extension = cleaned(rest.substr(dot + 1), 3);
    }
    if (parts.base.empty()) parts.base = "_";
    return parts;
}

AliasParts hashed_alias_parts(std::string_view host_name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : host_name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // The high half is folded into the low 16 bits that become the 4 hex digits.
    hash ^= hash >> 16;
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(hash & 0xFFFF));
    AliasParts parts = alias_parts(host_name);
    parts.base = parts.base.substr(0, 2) + digits;
    return parts;
}

std::string make_alias(const AliasParts& parts, unsigned n) {
    const std::string tail = "~" + std::to_string(n);
    // The base is cut to leave room for the tail: "~1" keeps 6 characters, "~10" keeps 5.
    std::string base = parts.base.substr(0, tail.size() < 8 ? 8 - tail.size() : 0);
    std::string out = base + tail;
    if (!parts.extension.empty()) out += "." + parts.extension;
    return out;
}

}  // namespace kernel
