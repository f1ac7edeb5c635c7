// The desktop's table of global atoms: reference-counted names shared by
// every program of a desktop, compared without regard to case.
//
// Integer atoms ("#123", values 1 to 0xBFFF) are not stored: the number is
// the atom. String atoms take the numbers 0xC000 to 0xFFFF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace desktop {

class AtomTable {
public:
    static constexpr std::uint16_t kFirstStringAtom = 0xC000;
    static constexpr std::size_t kMaxNameLength = 255;

    // Parses "#NNN" (decimal digits only) into an integer atom. Answers the
    // number, 0 when it is out of range (0 or from 0xC000 on), or nullopt
    // when the name is not of that form and names a string atom.
    static std::optional<std::uint16_t> parse_integer_atom(std::string_view name);

    // Adds one reference to `name`, creating the atom when it is new.
    // Answers the atom, or 0 for an empty or over-long name, a bad integer
    // atom or a full table.
    std::uint16_t add(std::string_view name);

    // Like add, but the atom is never deleted again (registered messages).
    std::uint16_t add_permanent(std::string_view name);

    // Answers the atom of `name` without adding a reference, or 0.
    std::uint16_t find(std::string_view name) const;

    // Answers the name of `atom` ("#123" for integer atoms), or nullopt for
    // an atom that does not exist.
    std::optional<std::string> name(std::uint16_t atom) const;

    // Removes one reference; the atom goes when none is left. Answers 0 on
    // success and `atom` itself when there was no such atom.
    std::uint16_t remove(std::uint16_t atom);

    // True for a string atom that exists now.
    bool is_string_atom(std::uint16_t atom) const;

private:
    struct Entry {
        std::string name;
        std::uint32_t references = 0;
        bool permanent = false;
        bool used = false;
    };
    Entry* entry(std::uint16_t atom);
    const Entry* entry(std::uint16_t atom) const;
    std::uint16_t add(std::string_view name, bool permanent);

    std::vector<Entry> entries_;  // index i holds atom kFirstStringAtom + i
};

}  // namespace desktop

#pragma GCC visibility pop
