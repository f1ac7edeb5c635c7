// The window that shows an open popup menu: an owned popup window of the
// class "MenuPopup", bordered, never activated, that paints its menu's items
// with the selected one highlighted. It answers the robot's Items question
// with the items as a person reads them (separators empty) and the selected
// index.
#pragma once

#include "win/user.h"

namespace user {

// Opens a window showing `menu` with its top-left at `at` (screen), moved to
// stay on the screen, owned by `owner`, shown without activation. Answers the
// window, or 0.
HWND open_popup_window(HWND owner, HMENU menu, POINT at);
// The menu shown by a popup window.
HMENU popup_menu_of(HWND popup);
// Highlights item `index` (-1: none) and paints it now.
void set_popup_selection(HWND popup, int index);
int popup_selection(HWND popup);
// The item under a screen point, or -1 (outside, or on no item).
int popup_item_at(HWND popup, POINT screen);
// An item's rectangle in screen coordinates.
RECT popup_item_rect(HWND popup, int index);
// True when the screen point lies within the popup window.
bool popup_contains(HWND popup, POINT screen);

}  // namespace user
