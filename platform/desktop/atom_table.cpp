/*
 * Keeps string atoms in a vector whose index i is atom 0xC000 + i. A freed slot is marked unused,
 * and the next new name takes the lowest such slot. Integer atoms never touch the vector. add
 * looks a name up without regard to case before taking a slot, so one atom and one reference count
 * serve every spelling of a name.
 */
#include "platform/desktop/atom_table.h"

#include "platform/desktop/ansi_fold.h"

namespace desktop {

std::optional<std::uint16_t> AtomTable::parse_integer_atom(std::string_view name) {
    // A lone "#" is too short to be an integer atom and counts as a string atom's name.
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Saturating keeps the value from overflowing, so "#99999999999" ends at 0xC000 and
        // answers 0.
        if (value >= kFirstStringAtom) value = kFirstStringAtom;  // saturate: out of range
    }
    // "#123" gives 123 and "#0" gives 0. "#12a" was already answered nullopt and is a string atom.
    if (value == 0 || value >= kFirstStringAtom) return std::uint16_t{0};
    return static_cast<std::uint16_t>(value);
}

AtomTable::Entry* AtomTable::entry(std::uint16_t atom) {
    if (atom < kFirstStringAtom) return nullptr;
    std::size_t index = atom - kFirstStringAtom;
    if (index >= entries_.size() || !entries_[index].used) return nullptr;
    return &entries_[index];
}

const AtomTable::Entry* AtomTable::entry(std::uint16_t atom) const {
    // The const overload reuses the non-const lookup, which changes nothing.
    return const_cast<AtomTable*>(this)->entry(atom);
}

std::uint16_t AtomTable::add(std::string_view name, bool permanent) {
    if (name.empty() || name.size() > kMaxNameLength) return 0;
    if (auto integer = parse_integer_atom(name)) return *integer;
    std::uint16_t atom = find(name);
    // An unknown name makes find answer 0, and entry(0) is null, so the code goes on to take a new
    // slot.
    if (Entry* e = entry(atom)) {
        ++e->references;
        // Once any add asks for permanence it stays, even if later adds of the same name do not.
        e->permanent = e->permanent || permanent;
        return atom;
    }
    std::size_t index = 0;
    while (index < entries_.size() && entries_[index].used)
        ++index;
    // At most 0x10000 - 0xC000 = 16384 string atoms fit.
    if (index >= 0x10000u - kFirstStringAtom) return 0;
    if (index == entries_.size()) entries_.emplace_back();
    entries_[index] = Entry{std::string(name), 1, permanent, true};
    return static_cast<std::uint16_t>(kFirstStringAtom + index);
}

std::uint16_t AtomTable::add(std::string_view name) {
    return add(name, false);
}

std::uint16_t AtomTable::add_permanent(std::string_view name) {
    return add(name, true);
}

std::uint16_t AtomTable::find(std::string_view name) const {
    if (name.empty() || name.size() > kMaxNameLength) return 0;
    if (auto integer = parse_integer_atom(name)) return *integer;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].used && ansi_equal_nocase(entries_[i].name, name)) {
            return static_cast<std::uint16_t>(kFirstStringAtom + i);
        }
    }
    return 0;
}

std::optional<std::string> AtomTable::name(std::uint16_t atom) const {
    if (atom == 0) return std::nullopt;
    if (atom < kFirstStringAtom) return "#" + std::to_string(atom);
    if (const Entry* e = entry(atom)) return e->name;
    return std::nullopt;
}

std::uint16_t AtomTable::remove(std::uint16_t atom) {
    if (atom == 0) return atom;
    if (atom < kFirstStringAtom) return 0;
    Entry* e = entry(atom);
    // An unknown atom answers itself, the failure signal of remove.
    if (!e) return atom;
    // A permanent entry's count never falls. Resetting the entry clears `used`, which frees the
    // slot for reuse.
    if (!e->permanent && --e->references == 0) *e = Entry{};
    return 0;
}

bool AtomTable::is_string_atom(std::uint16_t atom) const {
    return entry(atom) != nullptr;
}

}  // namespace desktop
