// The program's menus by handle. Menu handles are odd numbers, so that they
// never look like the window manager's (even) window handles.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/user/menus/menu.h"

namespace user {

class MenuTable {
public:
    // Answers the one table of the program.
    static MenuTable& instance();

    // Makes an empty menu under a fresh handle; answers it, or nullptr when no
    // handle is left.
    Menu* create();
    // Answers the live menu under `handle`, or nullptr.
    Menu* find(HMENU handle) const;
    // Frees a menu and, recursively, the popups it holds. Answers false for an
    // unknown handle.
    bool destroy(HMENU handle);

    // Where an item lies: its menu and its index there.
    struct Place {
        Menu* menu = nullptr;
        int index = -1;
    };
    // Finds an item of `menu` by position (MF_BYPOSITION in `flags`) or by
    // command, the latter searching popups depth first. Answers an empty place
    // when there is none.
    Place locate(HMENU menu, UINT item, UINT flags) const;

private:
    Place locate_command(Menu& menu, UINT command, int depth) const;

    std::unordered_map<HMENU, std::unique_ptr<Menu>> menus_;
    HMENU next_ = 0x1001;
};

// Shorthand for MenuTable::instance().find(handle).
Menu* find_menu(HMENU handle);

}  // namespace user
