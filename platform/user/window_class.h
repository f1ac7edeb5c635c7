// A registered window class: the WNDCLASS fields, its own copy of the names,
// its class extra bytes and its atom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/user.h"

namespace user {

class WindowClass {
public:
    // Copies every field of `wc`; the class extra bytes start zeroed. `system`
    // marks the platform's own classes, found from every instance.
    WindowClass(const WNDCLASS& wc, ATOM atom, bool system);

    const std::string& name() const { return name_; }
    ATOM atom() const { return atom_; }
    bool system() const { return system_; }
    // The registration record; its name pointers point into this object.
    WNDCLASS& info() { return info_; }
    const WNDCLASS& info() const { return info_; }
    std::vector<std::uint8_t>& extra() { return extra_; }
    // The menu name as given ("" when none; "#n" for a number).
    const std::string& menu_name() const { return menu_name_; }
    void set_menu_name(LPCSTR name);

    // Live windows of this class (UnregisterClass refuses while any exist).
    int windows = 0;

private:
    std::string name_;
    std::string menu_name_;
    ATOM atom_;
    bool system_;
    WNDCLASS info_;
    std::vector<std::uint8_t> extra_;
};

// Turns a name argument that may carry a number (MAKEINTRESOURCE) into text:
// "#123" for a number, the text itself otherwise, "" for null.
std::string name_text(LPCSTR name);
// Compares two names ignoring ASCII case.
bool same_name(const std::string& a, const std::string& b);

}  // namespace user
