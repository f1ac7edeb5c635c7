// The rules of DOS file names: which names are valid 8.3 names, how two names
// compare, how a pattern with wildcards matches a name, and the pieces an
// 8.3 alias of a long host name is built from.
#pragma once

#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace kernel {

// True when `c` may appear in a DOS name: letters, digits and
// ! # $ % & ' ( ) - @ ^ _ ` { } ~ (bytes of 0x80 and above are not taken, so
// host names in UTF-8 get an alias rather than a name that changes meaning).
bool is_dos_name_char(unsigned char c);

// True when `name` is a valid 8.3 name: 1 to 8 name characters, then
// optionally a period and 1 to 3 more. "." and ".." are not names.
bool is_83_name(std::string_view name);

// `text` with the ASCII letters a-z turned to capitals.
std::string upper_ascii(std::string_view text);

// True when the two names are equal ignoring the case of ASCII letters.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// True when `name` (an 8.3 name or any other) matches the DOS pattern, as the
// DOS directory search matches: base and extension are compared separately
// (split at the last period), "*" matches the rest of its part, "?" any one
// character or none at the end of the part; letters compare without case.
// "*.*" matches every name, "*" only names without an extension.
bool match_dos_pattern(std::string_view pattern, std::string_view name);

// True when `text` holds "*" or "?".
bool has_wildcard(std::string_view text);

// The two parts an alias is made of, taken from a host name: the base (all
// name characters before the last period, periods and blanks dropped, other
// characters not allowed in names replaced by "_", in capitals, at most 6
// long, "_" when nothing is left) and the extension (the first 3 name
// characters after the last period, cleaned the same way; empty when there is
// no period). A leading period does not start an extension.
struct AliasParts {
    std::string base;
    std::string extension;
};
AliasParts alias_parts(std::string_view host_name);

// The alias parts used when several host names of a directory share their
// plain alias parts: the first 2 characters of the base followed by 4 hex
// digits of a hash of the whole host name, and the same extension. They keep
// an entry's alias the same when other names are added beside it.
AliasParts hashed_alias_parts(std::string_view host_name);

// The alias with tail number `n` (1 and up): base cut so that base, "~" and
// the digits of n fit 8 characters, then "." and the extension if any.
// MONTHLY REPORT.SQL with n 1 gives MONTHL~1.SQL; n 10 gives MONTH~10.SQL.
std::string make_alias(const AliasParts& parts, unsigned n);

}  // namespace kernel

#pragma GCC visibility pop
