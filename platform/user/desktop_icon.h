// A minimized top-level window where no window manager shows icons (own
// frames): the window itself becomes the icon, its class icon with its
// title under it, along the bottom of the screen.
#pragma once

#include "platform/user/window.h"

namespace user {

// True when a minimized `w` shows as an icon with its title under it.
bool shows_icon_title(const Window& w);
// The window rectangle of the icon whose picture lies at `icon` (the icon's
// size): widened to the title's width and lengthened by its line.
RECT icon_with_title(const Window& w, const RECT& icon);
// Draws the icon and its title (highlighted while the window is active).
void paint_icon_with_title(Window& w, HDC hdc);

}  // namespace user
