// A menu of the layer: a menu bar or a popup, as a list of items. Plain data;
// the table (menu_table.h) owns menus by handle, and the operations live in
// the files named after them.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

namespace user {

struct MenuItem {
    // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_MENUBREAK,
    // MF_MENUBARBREAK, MF_HELP, MF_HILITE, MF_BITMAP, MF_OWNERDRAW.
    UINT flags = 0;
    // The command; for a popup item, the popup's handle.
    UINT id = 0;
    HMENU popup = 0;
    // The text as given: '&' marks the mnemonic, a tab starts the part shown
    // at the right.
    std::string text;
    // MF_BITMAP: the bitmap named where the text would be (drawn by the
    // painter that the layer's owner of such items installs, menu_painter.h).
    WORD bitmap = 0;

    bool is_popup() const { return (flags & MF_POPUP) != 0 && popup != 0; }
    bool is_separator() const { return (flags & MF_SEPARATOR) != 0; }
    // Greyed or disabled items cannot be chosen.
    bool choosable() const { return !is_separator() && (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
};

struct Menu {
    HMENU handle = 0;
    std::vector<MenuItem> items;
    // The window whose system menu this is, or 0.
    HWND system_of = 0;
};

// The item flags a menu keeps (the rest of an AppendMenu/ModifyMenu word says
// how to find the item or what to do).
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP |
                            MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE | MF_OWNERDRAW |
                            MF_SEPARATOR | MF_HELP;

// The mnemonic of an item text (the character after a single '&'), folded to
// upper case; 0 when there is none.
char mnemonic_of(const std::string& text);
// The text as a person reads it: '&' prefixes taken out ("&&" stays one '&').
std::string readable_text(const std::string& text);

}  // namespace user
