// GlobalAddAtom and its kin, and RegisterWindowMessage, over the desktop.
#include <cstring>
#include <string>

#include "platform/desktop/atom_table.h"
#include "platform/desktop/client.h"
#include "win/atoms.h"

namespace {

// The name a caller passes: text, or an integer atom packed in the pointer
// (MAKEINTATOM), which is spelled "#N" so that both forms mean the same.
std::string name_of(LPCSTR name) {
    // A pointer value of 0xFFFF or less is an integer atom. MAKEINTATOM(5) becomes "#5", which
    // parse_integer_atom then reads as 5, exactly like the text "#5".
    if (IS_INTRESOURCE(name)) {
        return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    }
    return std::string(name);
}

}  // namespace

ATOM GlobalAddAtom(LPCSTR name) {
    if (!name) return 0;
    std::string text = name_of(name);
    // Integer atoms are answered locally without asking the desktop. Out-of-range forms such as
    // "#0" or "#49152" answer 0.
    if (auto integer = desktop::AtomTable::parse_integer_atom(text)) return *integer;
    // Bad lengths are refused here before the round trip to the desktop.
    if (text.empty() || text.size() > desktop::AtomTable::kMaxNameLength) return 0;
    return desktop::Client::get().add_atom(text);
}

ATOM GlobalFindAtom(LPCSTR name) {
    if (!name) return 0;
    std::string text = name_of(name);
    if (auto integer = desktop::AtomTable::parse_integer_atom(text)) return *integer;
    return desktop::Client::get().find_atom(text);
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
    if (!buffer || size <= 0 || atom == 0) return 0;
    std::string name;
    // Integer atoms are named locally, like AtomTable::name does.
    if (atom < desktop::AtomTable::kFirstStringAtom) {
        name = "#" + std::to_string(atom);
    } else {
        auto found = desktop::Client::get().atom_name(atom);
        if (!found) {
            buffer[0] = '\0';
            return 0;
        }
        name = *found;
    }
    // Truncates to fit with its NUL. A size of 4 and the name "Hello" copy "Hel" and answer 3.
    std::size_t n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
}

ATOM GlobalDeleteAtom(ATOM atom) {
    if (atom == 0) return 0;
    // Integer atoms hold no storage. Answering 0 matches the success answer of a string atom's
    // delete.
    if (atom < desktop::AtomTable::kFirstStringAtom) return 0;
    return desktop::Client::get().delete_atom(atom);
}

UINT RegisterWindowMessage(LPCSTR name) {
    // A packed integer is refused, since a registered message needs a real name.
    if (!name || IS_INTRESOURCE(name)) return 0;
    std::string text(name);
    if (text.empty() || text.size() > desktop::AtomTable::kMaxNameLength) return 0;
    return desktop::Client::get().register_message(text);
}
