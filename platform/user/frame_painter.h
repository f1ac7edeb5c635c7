// Draws a window's frame (borders, caption, system-menu and size boxes, menu
// bar, scroll-bar areas) or, for a minimized window, its icon: the default
// WM_NCPAINT. A plain look of the period; a richer look can replace it later.
#pragma once

#include "platform/user/window.h"

namespace user {

void paint_frame(Window& w);
// Fills the client area of `w` through `hdc` with the class background
// (COLOR_* + 1 or a brush); answers false when the class has none.
bool erase_background(Window& w, HDC hdc);
// A solid brush of a system colour, made once and kept.
HBRUSH sys_color_brush(int index);

}  // namespace user
