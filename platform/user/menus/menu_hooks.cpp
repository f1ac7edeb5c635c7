// The layer's menus joined to its windows through the menu seam.
#include "platform/user/menu_seam.h"
#include "platform/user/menus/menu_bar.h"
#include "platform/user/menus/menu_table.h"
#include "platform/user/menus/menu_tracker.h"
#include "platform/user/menus/system_menu.h"

namespace user {

MenuSeam menu_hooks() {
    MenuSeam seam;
    seam.load_menu = [](HINSTANCE instance, LPCSTR name) { return LoadMenu(instance, name); };
    seam.draw_menu_bar = draw_menu_bar;
    seam.track_menu = track_window_menu;
    seam.destroy_menu = [](HMENU menu) { MenuTable::instance().destroy(menu); };
    seam.window_destroyed = forget_system_menu;
    return seam;
}

}  // namespace user
