/*
 * Builds WindowClass records and supplies the name helpers the class table uses. Numbers become
 * "#n" text, and names compare without regard to ASCII case.
 */
#include "platform/user/window_class.h"

#include <algorithm>
#include <cctype>

namespace user {

std::string name_text(LPCSTR name) {
    if (name == nullptr) return {};
    // MAKEINTRESOURCE(123) becomes "#123".
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    return name;
}

bool same_name(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

WindowClass::WindowClass(const WNDCLASS& wc, ATOM atom, bool system)
    : name_(name_text(wc.lpszClassName)), atom_(atom), system_(system), info_(wc) {
    extra_.assign(static_cast<std::size_t>(std::max(0, wc.cbClsExtra)), 0);
    // The record's name pointers are pointed at strings this object owns, so the caller's buffers
    // may go away.
    info_.lpszClassName = name_.c_str();
    set_menu_name(wc.lpszMenuName);
}

void WindowClass::set_menu_name(LPCSTR name) {
    // A numeric menu name keeps its pointer value in the record and "#n" as its text.
    if (name != nullptr && IS_INTRESOURCE(name)) {
        menu_name_ = name_text(name);
        info_.lpszMenuName = name;
        return;
    }
    menu_name_ = name ? name : "";
    info_.lpszMenuName = name ? menu_name_.c_str() : nullptr;
}

}  // namespace user
