/*
 * Holds every menu in a map from handle to an owned Menu and hands out odd handles from a wrapping
 * counter. It frees menus together with their popups and finds items by position or by command.
 * The mnemonic and readable-text helpers for item text are also here.
 */
#include "platform/user/menus/menu_table.h"

#include <cctype>

namespace user {

// "&&" is a literal and is skipped, and a '&' in last place has nothing after it. "Save &As" gives
// 'A', while "&&Go" and "&\tX" give 0.
char mnemonic_of(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (text[i + 1] == '\t') return 0;
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

std::string readable_text(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone '&' is dropped: "R&&D &Tools" reads "R&D Tools".
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

MenuTable& MenuTable::instance() {
    static MenuTable table;
    return table;
}

Menu* MenuTable::create() {
    // The counter steps by 2 from 0x1001 and wraps back before 0xFFF0, so handles stay odd and in
    // range. Handles in use are skipped, and the try limit exceeds the odd values in that range.
    for (int tries = 0; tries < 0x7FF0; ++tries) {
        HMENU h = next_;
        next_ = static_cast<HMENU>(next_ + 2);
        if (next_ < 0x1001 || next_ >= 0xFFF0) next_ = 0x1001;
        if (menus_.count(h)) continue;
        auto menu = std::make_unique<Menu>();
        menu->handle = h;
        Menu* m = menu.get();
        menus_[h] = std::move(menu);
        return m;
    }
    return nullptr;
}

Menu* MenuTable::find(HMENU handle) const {
    auto it = menus_.find(handle);
    return it == menus_.end() ? nullptr : it->second.get();
}

bool MenuTable::destroy(HMENU handle) {
    auto it = menus_.find(handle);
    if (it == menus_.end()) return false;
    // The menu is taken out of the map before its popups are freed. A popup that holds its parent
    // then finds it already gone, and the moved pointer keeps the items alive until the loop ends.
    std::unique_ptr<Menu> gone = std::move(it->second);
    menus_.erase(it);
    for (const MenuItem& item : gone->items)
        if (item.is_popup()) destroy(item.popup);
    return true;
}

MenuTable::Place MenuTable::locate(HMENU handle, UINT item, UINT flags) const {
    Menu* m = find(handle);
    if (!m) return {};
    if (flags & MF_BYPOSITION) {
        // Unlike insertion_place, a position past the end finds nothing.
        if (item >= m->items.size()) return {};
        return {m, static_cast<int>(item)};
    }
    return locate_command(*m, item, 0);
}

MenuTable::Place MenuTable::locate_command(Menu& menu, UINT command, int depth) const {
    if (depth > 16) return {};  // a popup held by itself must not loop forever
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& it = menu.items[i];
        if (it.is_popup()) {
            // A popup item matches when the command equals its popup handle; this is checked
            // before the popup is searched. The first match in item order wins, with nested items
            // searched before later ones.
            if (it.popup == command) return {&menu, static_cast<int>(i)};
            if (Menu* sub = find(it.popup)) {
                Place p = locate_command(*sub, command, depth + 1);
                if (p.menu) return p;
            }
        } else if (!it.is_separator() && it.id == command) {
            return {&menu, static_cast<int>(i)};
        }
    }
    return {};
}

Menu* find_menu(HMENU handle) {
    return MenuTable::instance().find(handle);
}

}  // namespace user
