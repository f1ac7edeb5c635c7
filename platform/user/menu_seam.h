// Where menus (built elsewhere in the layer) meet windows: loading a class's
// menu by name when a window is created, drawing a menu bar in the frame,
// running the menu for WM_SYSCOMMAND SC_KEYMENU/SC_MOUSEMENU, and destroying
// a window's menu with it. The layer's menus fill the hooks (menus/menu_hooks.cpp).
#pragma once

#include <functional>

#include "win/user.h"

namespace user {

struct MenuSeam {
    // Loads the named menu of an instance; answers 0 when there is none.
    std::function<HMENU(HINSTANCE, LPCSTR)> load_menu;
    // Draws `menu`'s bar into `hdc` (window coordinates) within `bar`.
    std::function<void(HWND, HMENU, HDC, const RECT& bar)> draw_menu_bar;
    // Runs the menu of `hwnd` for SC_KEYMENU (`key`: the character, 0 for Alt
    // alone) or SC_MOUSEMENU (`key` 0, `pt` the screen point).
    std::function<void(HWND, WPARAM command, UINT key, POINT pt)> track_menu;
    // Destroys a window's menu when the window goes.
    std::function<void(HMENU)> destroy_menu;
    // Forgets what belongs to a window that goes (its system menu).
    std::function<void(HWND)> window_destroyed;
};

// The seam record of the program, filled with the layer's menus (menus/).
MenuSeam& menu_seam();
// The hooks of the layer's menus (defined in menus/menu_hooks.cpp).
MenuSeam menu_hooks();

}  // namespace user
